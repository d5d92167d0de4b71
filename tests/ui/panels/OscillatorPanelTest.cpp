#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/OrluneDropdown.h"
#include "ui/foundation/OrluneReadouts.h"
#include "ui/foundation/ThemeMaterialBuilder.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/foundation/VaWaveformDisplay.h"
#include "ui/foundation/WavetableVisualizer.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
// Both oscillator panels of an editor's synth page, each 230 x 380. Every test starts on
// VA, Dedav and grain field off and visualization mode 0, with the posted refreshes run.
class OscillatorPanelTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "osc1_forge_mode", "osc2_forge_mode",
                               "OSC1_GRAINFIELD_ENABLE", "OSC2_GRAINFIELD_ENABLE", "VISUALIZATION_MODE", "OSC1_WAVE",
                               "OSC2_WAVE"})
            setParameter (id, 0.0f);
        OpenEditorTestFixture::SetUp();
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        settle();
    }

    OscillatorPanel& panel (int index) { return *editor->synthPanel->oscillatorPanels[(size_t)index]; }
    static void settle() { ASSERT_TRUE (orlune::test::pumpPostedMessages()); }
};

// Counts a parameter's gestures and value changes.
struct OscPanelParameterWatch : juce::AudioProcessorParameter::Listener
{
    explicit OscPanelParameterWatch (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~OscPanelParameterWatch() override { watched.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& watched;
    int changes = 0, gestures = 0;
};

// What a panel shows of the engine-dependent controls, in a fixed order.
juce::String oscPanelVisibleSet (OscillatorPanel& p)
{
    juce::StringArray shown;
    const std::pair<const char*, juce::Component*> items[] = {
        {"va", p.vaWaveformDisplay.get()},  {"wt", p.wavetableVisualizer.get()},
        {"mandala", p.forgeMandala.get()},  {"sample", p.sampleWaveform.get()},
        {"pw", p.pulseWidthKnob.get()},
        {"wave", &p.waveformSelector},      {"pos", p.wtPositionKnob.get()},
        {"table", &p.wavetableSelector},    {"recipe", &p.forgeRecipeSelector},
        {"slot", p.sampleSlotDropdown.get()}, {"start", p.sampleStartKnob.get()},
        {"grain", p.grainPositionKnob.get()}, {"load", &p.loadButton}};
    for (auto [name, c] : items)
        if (c->isVisible())
            shown.add (name);
    return shown.joinIntoString (" ");
}

juce::String oscPanelLitToggle (OscillatorPanel& p)
{
    juce::StringArray lit;
    for (auto* t : {&p.vaToggle, &p.wtToggle, &p.forgeToggle, &p.smpToggle})
        if (t->getToggleState())
            lit.add (t->getButtonText());
    return lit.joinIntoString (" ");
}
} // namespace

TEST_F (OscillatorPanelTest, BindsEachOscillatorsControlsToItsOwnParameters)
{
    auto& one = panel (0);
    auto& two = panel (1);
    EXPECT_EQ (one.oscillatorNumber(), 1);
    EXPECT_EQ (two.oscillatorNumber(), 2);
    EXPECT_EQ (one.vaToggle.getRadioGroupId(), 100);
    EXPECT_EQ (two.smpToggle.getRadioGroupId(), 200);

    struct Destination
    {
        ModulatableKnob* a;
        ModulatableKnob* b;
        int first, second;
    };
    for (const auto& d : {Destination{one.semitoneKnob.get(), two.semitoneKnob.get(), 2, 3},
                          Destination{one.fineKnob.get(), two.fineKnob.get(), 5, 6},
                          Destination{one.levelKnob.get(), two.levelKnob.get(), 21, 22},
                          Destination{one.pulseWidthKnob.get(), two.pulseWidthKnob.get(), 16, 17},
                          Destination{one.detuneKnob.get(), two.detuneKnob.get(), 23, 25},
                          Destination{one.spreadKnob.get(), two.spreadKnob.get(), 24, 26},
                          Destination{one.blendKnob.get(), two.blendKnob.get(), 27, 30},
                          Destination{one.driftKnob.get(), two.driftKnob.get(), 29, 32},
                          Destination{one.wtPositionKnob.get(), two.wtPositionKnob.get(), 33, 34},
                          Destination{one.sampleStartKnob.get(), two.sampleStartKnob.get(), 183, 185}})
    {
        SCOPED_TRACE (d.a->getParameterId());
        EXPECT_EQ (d.a->destinationId, d.first);
        EXPECT_EQ (d.b->destinationId, d.second);
        EXPECT_TRUE (d.a->getParameterId().startsWith ("OSC1_"));
        EXPECT_TRUE (d.b->getParameterId().startsWith ("OSC2_"));
    }
    EXPECT_EQ (one.grainPositionKnob->grainDestination, 1);
    EXPECT_EQ (two.grainPositionKnob->grainDestination, 10);
    EXPECT_EQ (two.driftKnob->getParameterId(), "OSC2_UNISON_DRIFT");

    // A parameter moves only its own oscillator's knob.
    const double oneFine = one.fineKnob->getValue();
    auto& fine2 = parameter ("OSC2_FINE");
    setParameter ("OSC2_FINE", fine2.convertFrom0to1 (0.8f));
    EXPECT_NEAR (two.fineKnob->getValue(), fine2.convertFrom0to1 (0.8f), 1e-3);
    EXPECT_EQ (one.fineKnob->getValue(), oneFine);

    ASSERT_EQ (one.waveformSelector.getNumItems(), 4);
    EXPECT_EQ (one.waveformSelector.getItemText (0), "Saw");
    EXPECT_EQ (one.waveformSelector.getItemId (0), 1);
    EXPECT_EQ (one.waveformSelector.getItemText (3), "Triangle");
    EXPECT_EQ (one.waveformSelector.getItemId (3), 4);

    EXPECT_EQ (OscillatorPanel::semitoneText (7.0), "+7 st");
    EXPECT_EQ (OscillatorPanel::semitoneText (1.5), "+2 st");
    EXPECT_EQ (OscillatorPanel::semitoneText (0.0), "0 st");
    EXPECT_EQ (OscillatorPanel::semitoneText (-12.0), "-12 st");
    EXPECT_EQ (one.grainPositionKnob->getTextFromValue (0.375), "37.5%");
    EXPECT_EQ (one.grainPositionKnob->getTextFromValue (1.0), "100.0%");

    // The semitone tooltip depends on the readout mode at construction; the editor was
    // built in the native mode.
    EXPECT_EQ (one.semitoneKnob->getTooltip(), "");
    auto& mode = OrluneReadouts::modeStorage();
    const int saved = mode;
    mode = OrluneReadouts::legacy;
    auto legacy = makeEditor();
    EXPECT_EQ (legacy->synthPanel->oscillatorPanels[0]->semitoneKnob->getTooltip(), "Coarse Pitch (+/- 48 Semitones)");
    mode = saved;
}

TEST_F (OscillatorPanelTest, EngineBayWritesTheEngineAndShowsItsControls)
{
    auto& p = panel (0);
    ASSERT_EQ (oscPanelLitToggle (p), "VA");

    // WT, then FORGE: the Dedav flag goes on without a gesture on the engine type.
    p.buttonClicked (&p.wtToggle);
    settle();
    EXPECT_EQ (valueOf ("OSC1_ENGINE_TYPE"), 1.0f);
    {
        OscPanelParameterWatch engine (parameter ("OSC1_ENGINE_TYPE"));
        p.buttonClicked (&p.forgeToggle);
        EXPECT_EQ (engine.gestures, 0);
    }
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 1.0f);
    EXPECT_EQ (oscPanelLitToggle (p), "FORGE");
    EXPECT_EQ (oscPanelVisibleSet (p), "mandala pos recipe");

    // FORGE -> WT keeps the engine; FORGE -> VA clears the flag and sets the engine 0.
    p.buttonClicked (&p.wtToggle);
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 0.0f);
    EXPECT_EQ (oscPanelVisibleSet (p), "wt pos table load");
    p.buttonClicked (&p.forgeToggle);
    p.buttonClicked (&p.vaToggle);
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 0.0f);
    EXPECT_EQ (valueOf ("OSC1_ENGINE_TYPE"), 0.0f);
    EXPECT_EQ (oscPanelVisibleSet (p), "va pw wave");
    EXPECT_EQ (oscPanelLitToggle (p), "VA");

    // SMP classic, SMP with the grain field, and back through VA into the grain field.
    p.buttonClicked (&p.smpToggle);
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot start load") << "the switch to samples refreshes at once";
    EXPECT_EQ (p.loadButton.getTooltip(), "Load Sample");
    EXPECT_FALSE (p.sampleWaveform->isGrainMode());
    p.setCurrentEngineToGrain();
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot grain load");
    EXPECT_TRUE (p.sampleWaveform->isGrainMode());
    EXPECT_TRUE (p.sampleWaveform->grainView.isVisible());
    p.buttonClicked (&p.vaToggle);
    settle();
    EXPECT_EQ (p.loadButton.getTooltip(), "Load User Wavetable");
    p.buttonClicked (&p.smpToggle);
    settle();
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot grain load");
    EXPECT_EQ (oscPanelLitToggle (p), "SMP");

    // A preset with the Dedav flag on a VA oscillator shows VA.
    setParameter ("osc1_forge_mode", 1.0f);
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    settle();
    EXPECT_EQ (oscPanelLitToggle (p), "VA");
    EXPECT_EQ (oscPanelVisibleSet (p), "va pw wave");
    EXPECT_EQ (panel (1).vaToggle.getToggleState(), true) << "the other oscillator is untouched";
}

TEST_F (OscillatorPanelTest, CaptionsFollowTheLabelsSwitchAndTheEngine)
{
    auto& p = panel (1);
    EXPECT_TRUE (p.pulseWidthLabel.isVisible());
    EXPECT_FALSE (p.wtPositionLabel.isVisible());
    p.knobLabelsToggle.setToggleState (! p.knobLabelsToggle.getToggleState(), juce::dontSendNotification);
    p.knobLabelsToggle.onClick();
    EXPECT_FALSE (p.showKnobLabels);
    for (auto* label : {&p.semitoneLabel, &p.fineLabel, &p.levelLabel, &p.pulseWidthLabel, &p.unisonVoicesLabel,
                        &p.detuneLabel, &p.spreadLabel, &p.blendLabel, &p.wtPositionLabel, &p.driftLabel,
                        &p.sampleStartLabel, &p.grainPositionLabel})
        EXPECT_FALSE (label->isVisible()) << label->getText();
    p.knobLabelsToggle.setToggleState (! p.knobLabelsToggle.getToggleState(), juce::dontSendNotification);
    p.knobLabelsToggle.onClick();
    EXPECT_TRUE (p.pulseWidthLabel.isVisible());
    EXPECT_TRUE (p.semitoneLabel.isVisible());
}

TEST_F (OscillatorPanelTest, RefreshesFollowParametersAndStopAfterShutdown)
{
    auto& one = panel (0);
    auto& two = panel (1);

    // VA -> FORGE writes two parameters, so two refreshes run; the host ends on mode 0
    // with the Dedav flag.
    one.buttonClicked (&one.forgeToggle);
    settle();
    EXPECT_EQ (one.orreryHost->getHostMode(), PrismOrreryHybrid::HostMode::Wavetable);
    EXPECT_TRUE (one.orreryHost->getImpl().forgeActive);
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    settle();
    EXPECT_EQ (one.orreryHost->getHostMode(), PrismOrreryHybrid::HostMode::Sample);
    EXPECT_TRUE (one.orreryHost->isVisible()) << "behind the sample view whatever the mode";
    EXPECT_FALSE (one.orreryHost->getImpl().forgeActive);

    // The wave reaches only its own oscillator's display, hidden or not.
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    ASSERT_FALSE (two.vaWaveformDisplay->isVisible());
    setParameter ("OSC2_WAVE", 2.0f);
    EXPECT_EQ (two.vaWaveformDisplay->wave, 2);
    EXPECT_EQ (one.vaWaveformDisplay->wave, 0);

    // Visualization modes on a wavetable oscillator.
    setParameter ("VISUALIZATION_MODE", 3.0f);
    EXPECT_TRUE (two.orreryHost->isVisible());
    EXPECT_FALSE (two.advancedOverlay->isVisible());
    setParameter ("VISUALIZATION_MODE", 2.0f);
    EXPECT_FALSE (two.orreryHost->isVisible());
    EXPECT_TRUE (two.advancedOverlay->isVisible());
    EXPECT_TRUE (two.advancedOverlay->clockworkStyle);
    EXPECT_TRUE (two.visualAnimator.isAnimating (two.advancedOverlay.get())) << "fading in";
    setParameter ("VISUALIZATION_MODE", 4.0f);
    EXPECT_TRUE (two.alienCompass->isVisible());
    EXPECT_FALSE (two.hyperCore->isVisible());
    EXPECT_FALSE (two.advancedOverlay->isVisible());
    setParameter ("VISUALIZATION_MODE", 5.0f);
    EXPECT_FALSE (two.alienCompass->isVisible());
    EXPECT_TRUE (two.hyperCore->isVisible());
    EXPECT_FALSE (one.hyperCore->isVisible()) << "a sample oscillator shows its orrery host only";
    setParameter ("VISUALIZATION_MODE", 0.0f);
    EXPECT_FALSE (two.hyperCore->isVisible());
    EXPECT_FALSE (two.orreryHost->isVisible());
    EXPECT_FALSE (two.advancedOverlay->isVisible());

    // A refresh posted before shutdown finds the panel shut down; later changes reach nothing.
    setParameter ("OSC2_ENGINE_TYPE", 0.0f);
    two.shutdown();
    two.shutdown();
    settle();
    EXPECT_EQ (oscPanelLitToggle (two), "WT");
    setParameter ("OSC2_WAVE", 3.0f);
    EXPECT_EQ (two.vaWaveformDisplay->wave, 2);
    EXPECT_FALSE (two.isTimerRunning());
    processor->sendChangeMessage();
    settle();
    EXPECT_EQ (oscPanelLitToggle (one), "SMP") << "the other panel lives on";
}

TEST_F (OscillatorPanelTest, ConstructionShowsTheLayerOfTheVisualizationMode)
{
    for (int mode : {1, 2, 3})
    {
        SCOPED_TRACE (mode);
        setParameter ("VISUALIZATION_MODE", (float)mode);
        auto built = makeEditor();
        settle();
        auto& p = *built->synthPanel->oscillatorPanels[1];
        EXPECT_EQ (p.orreryHost->isVisible(), mode == 3);
        EXPECT_EQ (p.wavetableVisualizer->coveredByLayer, mode == 3) << "drawn only where it can be seen";
        EXPECT_EQ (p.advancedOverlay->isVisible(), mode != 3);
        if (mode != 3)
        {
            EXPECT_EQ (p.advancedOverlay->getAlpha(), 1.0f);
        }
    }
    setParameter ("VISUALIZATION_MODE", 0.0f);
}

TEST_F (OscillatorPanelTest, LaysBothPanelsOutAsMirrorImages)
{
    using Rect = juce::Rectangle<int>;
    auto& one = panel (0);
    auto& two = panel (1);
    EXPECT_EQ (one.driftKnob->getX(), 192);
    EXPECT_EQ (one.levelKnob->getX(), 15);
    EXPECT_EQ (one.semitoneKnob->getX(), 88);
    EXPECT_EQ (two.driftKnob->getX(), 3);
    EXPECT_EQ (two.levelKnob->getX(), 180);
    EXPECT_EQ (two.semitoneKnob->getX(), 82);
    const int oneToggles[] = {53, 87, 121, 155}, twoToggles[] = {43, 77, 111, 145};
    int i = 0;
    for (auto [a, b] : {std::pair{&one.vaToggle, &two.vaToggle}, std::pair{&one.wtToggle, &two.wtToggle},
                        std::pair{&one.forgeToggle, &two.forgeToggle}, std::pair{&one.smpToggle, &two.smpToggle}})
    {
        EXPECT_EQ (a->getBounds(), Rect (oneToggles[i], 33, 32, 32));
        EXPECT_EQ (b->getBounds(), Rect (twoToggles[i], 33, 32, 32));
        ++i;
    }
    EXPECT_EQ (one.vaWaveformDisplay->getBounds(), Rect (35, 93, 170, 170));
    EXPECT_EQ (two.orreryHost->getBounds(), Rect (25, 93, 170, 170));
    EXPECT_EQ (two.wtPositionKnob->getBounds(), Rect (28, 261, 49, 49));
    EXPECT_EQ (two.wtPositionLabel.getBounds(), Rect (16, 311, 73, 14));
    EXPECT_EQ (two.levelLabel.getBounds(), Rect (168, 44, 59, 14));
    EXPECT_EQ (two.blendKnob->getX(), -3);
    EXPECT_EQ (one.blendKnob->getRight(), 233);
    EXPECT_EQ (two.semitoneLabel.getBounds(), Rect (82, 292, 60, 15));
    EXPECT_EQ (two.fineLabel.getFont().getTypefaceName(), "Rajdhani");
    EXPECT_EQ (two.fineLabel.getJustificationType(), juce::Justification (juce::Justification::centredTop));
}

TEST_F (OscillatorPanelTest, DoubleClickOnTheStackOpensTheEnginesEditor)
{
    auto& p = panel (1);
    const auto inStack = juce::Point<float> (100.0f, 150.0f), onKnob = juce::Point<float> (50.0f, 285.0f);

    // A plain double-click on the VA display opens the mutation page with no page button lit.
    editor->setPage (0);
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, inStack));
    EXPECT_EQ (editor->currentPage, 7);

    int bays = 0, pages = 0;
    p.openSampleBay = [&] { ++bays; };
    p.openMutationPage = [&] { ++pages; };
    for (auto modifiers : {juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                           juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)})
        p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, inStack, modifiers));
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, onKnob));
    EXPECT_EQ (bays + pages, 0);

    // On a sample oscillator, a double-click on the compact waveform reaches the panel.
    p.buttonClicked (&p.smpToggle);
    auto& compact = *p.sampleWaveform;
    ASSERT_TRUE (compact.isVisible());
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (compact, {75.0f, 57.0f}));
    EXPECT_EQ (bays, 1);
    EXPECT_EQ (pages, 0);
}

TEST_F (OscillatorPanelTest, ChromeFollowsTheThemeAndRestoresTheDarkConstants)
{
    auto& p = panel (0);
    const auto ticks = [&]
    {
        juce::StringArray colours;
        for (auto* t : {&p.vaToggle, &p.wtToggle, &p.forgeToggle, &p.smpToggle})
            colours.add (t->findColour (juce::ToggleButton::tickColourId).withAlpha (1.0f).toDisplayString (true));
        return colours.joinIntoString (" ");
    };
    editor->applyThemeByKey ("orlune.ember_night", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    EXPECT_EQ (ticks(), "FFE040FB FFFF8C00 FF3CC8FF FFE39A28");
    EXPECT_EQ (p.vaToggle.findColour (juce::ToggleButton::tickColourId).getAlpha(), 235);
    EXPECT_EQ (p.advancedVisToggle.findColour (juce::ToggleButton::tickColourId).getAlpha(), 209);
    EXPECT_EQ (p.knobLabelsToggle.findColour (juce::ToggleButton::tickColourId).getAlpha(), 184);
    const auto darkChrome = p.engineBayLookAndFeel->plateTop;
    EXPECT_EQ (darkChrome, juce::Colour (0xFF0B0D12u).brighter (0.12f));

    editor->applyThemeByKey ("orlune.paper_lantern", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice,
                             false);
    EXPECT_EQ (ticks(), "FFB46F4C FFD84A3A FFC8102E FF567386");
    EXPECT_TRUE (p.engineBayLookAndFeel->light);

    auto transparentBrand = p.currentMaterials;
    transparentBrand.brand.accent = juce::Colours::transparentBlack;
    EXPECT_EQ (OscillatorPanel::EngineChromePalette::pearlLight (transparentBrand).forge, juce::Colour (0xFFC92F2Fu));

    editor->applyThemeByKey ("orlune.ember_night", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    EXPECT_EQ (ticks(), "FFE040FB FFFF8C00 FF3CC8FF FFE39A28");
    EXPECT_EQ (p.engineBayLookAndFeel->plateTop, darkChrome);
    EXPECT_FALSE (p.engineBayLookAndFeel->light);
    EXPECT_EQ (p.engineBayLookAndFeel->idleGlyph, juce::Colour (0xFF7A828Fu));
}

TEST_F (OscillatorPanelTest, EngineToggleDrawsNothingWhenTooSmallAndSinksItsFaceWhenPressed)
{
    OscillatorPanel::EngineBayChromeLookAndFeel look;
    juce::ToggleButton toggle ("WT");
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto draw = [&] (int w, int h, bool down)
    {
        toggle.setSize (w, h);
        auto image = orlune::test::ui::blankImage (w, h);
        juce::Graphics g (image);
        look.drawToggleButton (g, toggle, false, down);
        return image;
    };
    for (auto [w, h] : {std::pair{6, 32}, std::pair{32, 6}})
    {
        const auto image = draw (w, h, false);
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0),
                   0);
    }
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (draw (7, 7, false), {0, 0, 7, 7},
                                                          juce::Colours::transparentBlack, 0),
               0);

    // The white dot of a lit face sits 1.4 px lower while pressed.
    const auto up = draw (32, 32, false), down = draw (32, 32, true);
    const auto dotRow = [] (const juce::Image& image)
    {
        float best = 0.0f, row = 0.0f;
        for (int y = 5; y < 20; ++y)
        {
            const float brightness = image.getPixelAt (12, y).getBrightness();
            if (brightness > best)
                best = brightness, row = (float)y;
        }
        return row;
    };
    EXPECT_GT (dotRow (down), dotRow (up));
}

TEST_F (OscillatorPanelTest, GalleryBothPanelsInTheFirstAndNinthThemes)
{
    const auto& rows = registry();
    ASSERT_GE (rows.size(), 9u);
    for (size_t row : {size_t (0), size_t (8)})
    {
        const auto& theme = rows[row];
        SCOPED_TRACE (theme.key);
        editor->applyThemeByKey (theme.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        setParameter ("OSC2_ENGINE_TYPE", 1.0f);
        setParameter ("osc2_forge_mode", 1.0f);
        settle();
        ASSERT_EQ (oscPanelLitToggle (panel (1)), "FORGE");

        juce::Image sheet (juce::Image::ARGB, 480, 380, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (editor->lookAndFeel->findColour (juce::ResizableWindow::backgroundColourId));
            g.drawImageAt (orlune::test::ui::paintToImage (panel (0)), 0, 0);
            g.drawImageAt (orlune::test::ui::paintToImage (panel (1)), 250, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "osc-panels-" + theme.key + ".png");

        // The lit toggle glows in its engine colour; the VA display draws its wave.
        const auto forge = panel (1).forgeToggle.getBounds().translated (250, 0);
        const auto glow = panel (1).engineBayLookAndFeel->engines.forge;
        EXPECT_LT (orlune::test::ui::nearestDistance (sheet, forge, glow), 60);
        const auto va = panel (0).vaWaveformDisplay->getBounds();
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (sheet, va.withSizeKeepingCentre (40, 40),
                                                              sheet.getPixelAt (va.getX() + 2, va.getY() + 2), 20),
                   0);
        // Captions are drawn.
        const auto caption = panel (0).fineLabel.getBounds();
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (sheet, caption, sheet.getPixelAt (caption.getX(), caption.getY()), 40),
                   0);
    }
}

TEST_F (OscillatorPanelTest, ADestroyedPanelHearsNothingMore)
{
    // A panel of its own, destroyed with or without shutdown while notifications are on
    // their way.
    for (bool shutDownFirst : {false, true})
    {
        SCOPED_TRACE (shutDownFirst);
        PanelBase::SliderAttachments sliders;
        PanelBase::ComboBoxAttachments boxes;
        PanelBase::ButtonAttachments buttons;
        auto own = std::make_unique<OscillatorPanel> (*editor, processor->getValueTreeState(), sliders, boxes, buttons,
                                                      panel (0).parameterIds);
        own->setSize (230, 380);
        setParameter ("OSC1_ENGINE_TYPE", 1.0f);
        processor->sendChangeMessage();
        if (shutDownFirst)
            own->shutdown();
        sliders.clear();
        boxes.clear();
        own.reset();
        setParameter ("OSC1_ENGINE_TYPE", 2.0f);
        setParameter ("OSC1_WAVE", 1.0f);
        processor->getValueTreeState().state.setProperty ("ui.atlasPrototypeEnabled", true, nullptr);
        processor->sendChangeMessage();
        settle();
        processor->getValueTreeState().state.removeProperty ("ui.atlasPrototypeEnabled", nullptr);
    }
    EXPECT_EQ (oscPanelLitToggle (panel (0)), "SMP") << "the page's own panel still follows";
}
