/*
 * Checks two oscillator panels inside a running editor, from parameter wiring and layout to
 * themes, painting and teardown. Tests act by writing parameters, calling the panels' click and
 * mouse handlers directly, or switching the theme, then read the result through the test access
 * helpers. Many panel updates are posted to the message queue, so a test calls settle() before it
 * reads them; places that read without it show that the update is immediate. Visible controls and
 * lit toggles are boiled down to short strings, so one comparison also catches a control that
 * should have been hidden. Both panels share one processor, so tests often change one and check
 * that the other stays put.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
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
        // These writes come before the base set-up, so the panels meet the starting values when
        // the editor opens rather than as later changes. The wave parameters are reset as well
        // because a test below expects the first display to stay on wave 0.
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "osc1_forge_mode", "osc2_forge_mode",
                               "OSC1_GRAINFIELD_ENABLE", "OSC2_GRAINFIELD_ENABLE", "VISUALIZATION_MODE", "OSC1_WAVE",
                               "OSC2_WAVE"})
            setParameter (id, 0.0f);
        OpenEditorTestFixture::SetUp();
        // The size is fixed here because the layout, hit-test and gallery checks use absolute
        // pixel positions that hold for 230 x 380. panel() goes through the editor, so this has to
        // follow the base set-up.
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        // Refreshes queued by the set-up are run now; otherwise they would land in a test's first
        // settle() and mix with the changes it makes.
        settle();
    }

    // Takes a zero-based index, while parameter names and oscillatorNumber() count from one: panel
    // (0) is the OSC1 panel. The reference belongs to the editor's synth page and is valid only
    // while that editor lives.
    OscillatorPanel& panel (int index)
    {
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[(size_t)index];
    }
    // The assertion sits in a helper, so a failed pump is recorded as a fatal failure but returns
    // from settle() alone; the calling test runs on to its next line.
    static void settle() { ASSERT_TRUE (orlune::test::pumpPostedMessages()); }
};

// Counts a parameter's gestures and value changes.
struct OscPanelParameterWatch : juce::AudioProcessorParameter::Listener
{
    // Listens from construction to destruction, so a test limits the count to a few steps by
    // putting the watch in a block of its own. It keeps a reference to the parameter, which must
    // outlive it.
    explicit OscPanelParameterWatch (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~OscPanelParameterWatch() override { watched.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    // A gesture reports twice, once when it starts and once when it ends. Adding on the start
    // alone makes one press and release count as 1.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& watched;
    int changes = 0, gestures = 0;
};

// What a panel shows of the engine-dependent controls, in a fixed order.
juce::String oscPanelVisibleSet (OscillatorPanel& p)
{
    // Names are added in table order, not in the order the controls appeared, so expected strings
    // must follow the table: a VA oscillator gives "va pw wave". A control missing from the table
    // goes unnoticed by tests that compare this string.
    juce::StringArray shown;
    const std::pair<const char*, juce::Component*> items[] = {
        {"va", OscillatorPanelTestAccess::vaWaveformDisplay (p).get()},
        {"wt", OscillatorPanelTestAccess::wavetableVisualizer (p).get()},
        {"mandala", OscillatorPanelTestAccess::forgeMandala (p).get()},
        {"sample", OscillatorPanelTestAccess::sampleWaveform (p).get()},
        {"pw", OscillatorPanelTestAccess::pulseWidthKnob (p).get()},
        {"wave", &OscillatorPanelTestAccess::waveformSelector (p)},
        {"pos", OscillatorPanelTestAccess::wtPositionKnob (p).get()},
        {"table", &OscillatorPanelTestAccess::wavetableSelector (p)},
        {"recipe", &OscillatorPanelTestAccess::forgeRecipeSelector (p)},
        {"slot", OscillatorPanelTestAccess::sampleSlotDropdown (p).get()},
        {"start", OscillatorPanelTestAccess::sampleStartKnob (p).get()},
        {"grain", OscillatorPanelTestAccess::grainPositionKnob (p).get()},
        {"load", &OscillatorPanelTestAccess::loadButton (p)}};
    // isVisible() reads the component's own flag and ignores its parents, so the answer does not
    // depend on whether the synth page is on screen. Pointers are used without a null check, so
    // each listed control must exist whatever the engine, hidden or not.
    for (auto [name, c] : items)
        if (c->isVisible())
            shown.add (name);
    return shown.joinIntoString (" ");
}

// Collects the text of each lit toggle instead of stopping at the first. Two lit at once would
// give a string such as "VA WT" and none would give an empty one, so comparing with a single name
// also proves that exactly one is lit.
juce::String oscPanelLitToggle (OscillatorPanel& p)
{
    juce::StringArray lit;
    for (auto* t : {&OscillatorPanelTestAccess::vaToggle (p), &OscillatorPanelTestAccess::wtToggle (p),
                    &OscillatorPanelTestAccess::forgeToggle (p), &OscillatorPanelTestAccess::smpToggle (p)})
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
    EXPECT_EQ (OscillatorPanelTestAccess::vaToggle (one).getRadioGroupId(), 100);
    EXPECT_EQ (OscillatorPanelTestAccess::smpToggle (two).getRadioGroupId(), 200);

    // One row pairs the same knob of both panels with the destination ids they must carry. The ids
    // are written out because the step between oscillators varies: semitone uses 2 and 3, detune
    // 23 and 25, blend 27 and 30. They cannot be computed from the oscillator number.
    struct Destination
    {
        ModulatableKnob* a;
        ModulatableKnob* b;
        int first, second;
    };
    for (const auto& d : {Destination{OscillatorPanelTestAccess::semitoneKnob (one).get(),
                                      OscillatorPanelTestAccess::semitoneKnob (two).get(), 2, 3},
                          Destination{OscillatorPanelTestAccess::fineKnob (one).get(),
                                      OscillatorPanelTestAccess::fineKnob (two).get(), 5, 6},
                          Destination{OscillatorPanelTestAccess::levelKnob (one).get(),
                                      OscillatorPanelTestAccess::levelKnob (two).get(), 21, 22},
                          Destination{OscillatorPanelTestAccess::pulseWidthKnob (one).get(),
                                      OscillatorPanelTestAccess::pulseWidthKnob (two).get(), 16, 17},
                          Destination{OscillatorPanelTestAccess::detuneKnob (one).get(),
                                      OscillatorPanelTestAccess::detuneKnob (two).get(), 23, 25},
                          Destination{OscillatorPanelTestAccess::spreadKnob (one).get(),
                                      OscillatorPanelTestAccess::spreadKnob (two).get(), 24, 26},
                          Destination{OscillatorPanelTestAccess::blendKnob (one).get(),
                                      OscillatorPanelTestAccess::blendKnob (two).get(), 27, 30},
                          Destination{OscillatorPanelTestAccess::driftKnob (one).get(),
                                      OscillatorPanelTestAccess::driftKnob (two).get(), 29, 32},
                          Destination{OscillatorPanelTestAccess::wtPositionKnob (one).get(),
                                      OscillatorPanelTestAccess::wtPositionKnob (two).get(), 33, 34},
                          Destination{OscillatorPanelTestAccess::sampleStartKnob (one).get(),
                                      OscillatorPanelTestAccess::sampleStartKnob (two).get(), 183, 185}})
    {
        // The first knob's parameter id names the row in a failure message, since the loop itself
        // has no row names.
        SCOPED_TRACE (d.a->getParameterId());
        EXPECT_EQ (d.a->destinationId, d.first);
        EXPECT_EQ (d.b->destinationId, d.second);
        EXPECT_TRUE (d.a->getParameterId().startsWith ("OSC1_"));
        EXPECT_TRUE (d.b->getParameterId().startsWith ("OSC2_"));
    }
    // The grain position knob carries its target in a separate field, grainDestination, so it is
    // checked outside the table above.
    EXPECT_EQ (OscillatorPanelTestAccess::grainPositionKnob (one)->grainDestination, 1);
    EXPECT_EQ (OscillatorPanelTestAccess::grainPositionKnob (two)->grainDestination, 10);
    // The prefix checks in the loop would pass for a wrong parameter of the right oscillator; this
    // pins one full id.
    EXPECT_EQ (OscillatorPanelTestAccess::driftKnob (two)->getParameterId(), "OSC2_UNISON_DRIFT");

    // A parameter moves only its own oscillator's knob.
    const double oneFine = OscillatorPanelTestAccess::fineKnob (one)->getValue();
    auto& fine2 = parameter ("OSC2_FINE");
    // setParameter takes a value in the parameter's own range, as the engine type calls with 2.0f
    // show, so the normalized 0.8 is converted first. The moved knob gets a small tolerance for
    // the float to double step; the other must keep its exact earlier value.
    setParameter ("OSC2_FINE", fine2.convertFrom0to1 (0.8f));
    EXPECT_NEAR (OscillatorPanelTestAccess::fineKnob (two)->getValue(), fine2.convertFrom0to1 (0.8f), 1e-3);
    EXPECT_EQ (OscillatorPanelTestAccess::fineKnob (one)->getValue(), oneFine);

    // Item ids run one ahead of the index because juce::ComboBox keeps id 0 for "nothing
    // selected": Saw at index 0 has id 1, Triangle at index 3 has id 4.
    ASSERT_EQ (OscillatorPanelTestAccess::waveformSelector (one).getNumItems(), 4);
    EXPECT_EQ (OscillatorPanelTestAccess::waveformSelector (one).getItemText (0), "Saw");
    EXPECT_EQ (OscillatorPanelTestAccess::waveformSelector (one).getItemId (0), 1);
    EXPECT_EQ (OscillatorPanelTestAccess::waveformSelector (one).getItemText (3), "Triangle");
    EXPECT_EQ (OscillatorPanelTestAccess::waveformSelector (one).getItemId (3), 4);

    // The text is rounded to whole semitones and only values above zero get a plus sign: 1.5
    // becomes "+2 st", while 0 stays "0 st".
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneText (7.0), "+7 st");
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneText (1.5), "+2 st");
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneText (0.0), "0 st");
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneText (-12.0), "-12 st");
    // The stored 0 to 1 position is shown as a percentage with one decimal, so 0.375 reads 37.5%
    // and a whole value still keeps its ".0".
    EXPECT_EQ (OscillatorPanelTestAccess::grainPositionKnob (one)->getTextFromValue (0.375), "37.5%");
    EXPECT_EQ (OscillatorPanelTestAccess::grainPositionKnob (one)->getTextFromValue (1.0), "100.0%");

    // The semitone tooltip depends on the readout mode at construction; the editor was
    // built in the native mode.
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneKnob (one)->getTooltip(), "");
    auto& mode = OrluneReadouts::modeStorage();
    // mode is a reference to storage shared by all editors, so the old value is saved here and put
    // back at the end; otherwise editors built later would start in the legacy mode. The check in
    // between is an EXPECT, so a failure still reaches the restore.
    const int saved = mode;
    mode = OrluneReadouts::legacy;
    auto legacy = makeEditor();
    EXPECT_EQ (
        OscillatorPanelTestAccess::semitoneKnob (*PluginEditorTestAccess::synthPanel (*legacy)->oscillatorPanels[0])
            ->getTooltip(),
        "Coarse Pitch (+/- 48 Semitones)");
    mode = saved;
}

TEST_F (OscillatorPanelTest, EngineBayWritesTheEngineAndShowsItsControls)
{
    auto& p = panel (0);
    ASSERT_EQ (oscPanelLitToggle (p), "VA");

    // WT, then FORGE: the Dedav flag goes on without a gesture on the engine type.
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::wtToggle (p));
    // The click writes parameters and the panel redraws itself from a posted refresh, so toggles
    // and visible controls are read after settling.
    settle();
    EXPECT_EQ (valueOf ("OSC1_ENGINE_TYPE"), 1.0f);
    {
        OscPanelParameterWatch engine (parameter ("OSC1_ENGINE_TYPE"));
        // The engine is already 1 from the WT click, so FORGE has just the flag left to write.
        // From VA the same click writes both parameters, which the refresh test below relies on.
        OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::forgeToggle (p));
        EXPECT_EQ (engine.gestures, 0);
    }
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 1.0f);
    EXPECT_EQ (oscPanelLitToggle (p), "FORGE");
    // FORGE shares the position knob with WT but swaps the table box for the recipe box and hides
    // the load button.
    EXPECT_EQ (oscPanelVisibleSet (p), "mandala pos recipe");

    // FORGE -> WT keeps the engine; FORGE -> VA clears the flag and sets the engine 0.
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::wtToggle (p));
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 0.0f);
    EXPECT_EQ (oscPanelVisibleSet (p), "wt pos table load");
    // Two clicks follow each other with no settle between them, so the refreshes of both are
    // pending together. The panel must end on the parameters' final values, not on the state of
    // the first click.
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::forgeToggle (p));
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::vaToggle (p));
    settle();
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 0.0f);
    EXPECT_EQ (valueOf ("OSC1_ENGINE_TYPE"), 0.0f);
    EXPECT_EQ (oscPanelVisibleSet (p), "va pw wave");
    EXPECT_EQ (oscPanelLitToggle (p), "VA");

    // SMP classic, SMP with the grain field, and back through VA into the grain field.
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::smpToggle (p));
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot start load") << "the switch to samples refreshes at once";
    EXPECT_EQ (OscillatorPanelTestAccess::loadButton (p).getTooltip(), "Load Sample");
    EXPECT_FALSE (OscillatorPanelTestAccess::sampleWaveform (p)->isGrainMode());
    // Like the switch to samples, this shows its effect before any settle: the grain position knob
    // takes the place of the start knob, and the waveform changes to its grain view.
    OscillatorPanelTestAccess::setCurrentEngineToGrain (p);
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot grain load");
    EXPECT_TRUE (OscillatorPanelTestAccess::sampleWaveform (p)->isGrainMode());
    EXPECT_TRUE (OscillatorPanelTestAccess::sampleWaveform (p)->grainView.isVisible());
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::vaToggle (p));
    settle();
    EXPECT_EQ (OscillatorPanelTestAccess::loadButton (p).getTooltip(), "Load User Wavetable");
    // The grain choice outlasts the visit to VA. This second SMP click therefore brings back
    // "grain", where the first one, with the grain field off, showed "start".
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::smpToggle (p));
    settle();
    EXPECT_EQ (oscPanelVisibleSet (p), "sample slot grain load");
    EXPECT_EQ (oscPanelLitToggle (p), "SMP");

    // A preset with the Dedav flag on a VA oscillator shows VA.
    setParameter ("osc1_forge_mode", 1.0f);
    // The flag is left at 1 while the engine goes to 0. The flag counts only together with engine
    // 1; with engine 0 the panel must show plain VA and light no FORGE toggle.
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    settle();
    EXPECT_EQ (oscPanelLitToggle (p), "VA");
    EXPECT_EQ (oscPanelVisibleSet (p), "va pw wave");
    EXPECT_EQ (OscillatorPanelTestAccess::vaToggle (panel (1)).getToggleState(), true)
        << "the other oscillator is untouched";
}

TEST_F (OscillatorPanelTest, CaptionsFollowTheLabelsSwitchAndTheEngine)
{
    auto& p = panel (1);
    EXPECT_TRUE (OscillatorPanelTestAccess::pulseWidthLabel (p).isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::wtPositionLabel (p).isVisible());
    // A click is played in two steps: dontSendNotification flips the state without running the
    // callback, then onClick() is called by hand. The handler thus sees the new state and runs
    // exactly once.
    OscillatorPanelTestAccess::knobLabelsToggle (p).setToggleState (
        !OscillatorPanelTestAccess::knobLabelsToggle (p).getToggleState(), juce::dontSendNotification);
    OscillatorPanelTestAccess::knobLabelsToggle (p).onClick();
    EXPECT_FALSE (OscillatorPanelTestAccess::showKnobLabels (p));
    // The list includes captions the VA engine already hides, such as the wavetable position, so
    // turning labels off must not bring any of them up by mistake.
    for (auto* label :
         {&OscillatorPanelTestAccess::semitoneLabel (p), &OscillatorPanelTestAccess::fineLabel (p),
          &OscillatorPanelTestAccess::levelLabel (p), &OscillatorPanelTestAccess::pulseWidthLabel (p),
          &OscillatorPanelTestAccess::unisonVoicesLabel (p), &OscillatorPanelTestAccess::detuneLabel (p),
          &OscillatorPanelTestAccess::spreadLabel (p), &OscillatorPanelTestAccess::blendLabel (p),
          &OscillatorPanelTestAccess::wtPositionLabel (p), &OscillatorPanelTestAccess::driftLabel (p),
          &OscillatorPanelTestAccess::sampleStartLabel (p), &OscillatorPanelTestAccess::grainPositionLabel (p)})
        EXPECT_FALSE (label->isVisible()) << label->getText();
    OscillatorPanelTestAccess::knobLabelsToggle (p).setToggleState (
        !OscillatorPanelTestAccess::knobLabelsToggle (p).getToggleState(), juce::dontSendNotification);
    OscillatorPanelTestAccess::knobLabelsToggle (p).onClick();
    EXPECT_TRUE (OscillatorPanelTestAccess::pulseWidthLabel (p).isVisible());
    EXPECT_TRUE (OscillatorPanelTestAccess::semitoneLabel (p).isVisible());
}

TEST_F (OscillatorPanelTest, RefreshesFollowParametersAndStopAfterShutdown)
{
    auto& one = panel (0);
    auto& two = panel (1);

    // VA -> FORGE writes two parameters, so two refreshes run; the host ends on mode 0
    // with the Dedav flag.
    OscillatorPanelTestAccess::buttonClicked (one, &OscillatorPanelTestAccess::forgeToggle (one));
    settle();
    EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (one)->getHostMode(), PrismOrreryHybrid::HostMode::Wavetable);
    EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (one)->getImpl().forgeActive);
    // The test leaves the FORGE flag set while it moves the engine to 2, so the host has to drop
    // forgeActive because of the engine alone.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    settle();
    EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (one)->getHostMode(), PrismOrreryHybrid::HostMode::Sample);
    EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (one)->isVisible())
        << "behind the sample view whatever the mode";
    EXPECT_FALSE (OscillatorPanelTestAccess::orreryHost (one)->getImpl().forgeActive);

    // The wave reaches only its own oscillator's display, hidden or not.
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    ASSERT_FALSE (OscillatorPanelTestAccess::vaWaveformDisplay (two)->isVisible());
    // Read without settling: the wave goes to the display within the parameter write, while engine
    // changes wait for a posted refresh. The display takes it while hidden, so it is already right
    // when VA is shown again.
    setParameter ("OSC2_WAVE", 2.0f);
    EXPECT_EQ (OscillatorPanelTestAccess::vaWaveformDisplay (two)->wave, 2);
    EXPECT_EQ (OscillatorPanelTestAccess::vaWaveformDisplay (one)->wave, 0);

    // Visualization modes on a wavetable oscillator.
    setParameter ("VISUALIZATION_MODE", 3.0f);
    // Visualization modes also take effect at once. On this panel, mode 3 shows the orrery host, 2
    // the overlay, 4 the compass, 5 the hyper core and 0 none of them; each step also checks that
    // the layer of the step before has gone.
    EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedOverlay (two)->isVisible());
    setParameter ("VISUALIZATION_MODE", 2.0f);
    EXPECT_FALSE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());
    EXPECT_TRUE (OscillatorPanelTestAccess::advancedOverlay (two)->isVisible());
    EXPECT_TRUE (OscillatorPanelTestAccess::advancedOverlay (two)->clockworkStyle);
    // Asked straight after the mode change, before messages are pumped, while the fade is still
    // under way.
    EXPECT_TRUE (OscillatorPanelTestAccess::visualAnimator (two).isAnimating (
        OscillatorPanelTestAccess::advancedOverlay (two).get()))
        << "fading in";
    setParameter ("VISUALIZATION_MODE", 4.0f);
    EXPECT_TRUE (OscillatorPanelTestAccess::alienCompass (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::hyperCore (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedOverlay (two)->isVisible());
    setParameter ("VISUALIZATION_MODE", 5.0f);
    EXPECT_FALSE (OscillatorPanelTestAccess::alienCompass (two)->isVisible());
    EXPECT_TRUE (OscillatorPanelTestAccess::hyperCore (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::hyperCore (one)->isVisible())
        << "a sample oscillator shows its orrery host only";
    setParameter ("VISUALIZATION_MODE", 0.0f);
    EXPECT_FALSE (OscillatorPanelTestAccess::hyperCore (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedOverlay (two)->isVisible());

    // A refresh posted before shutdown finds the panel shut down; later changes reach nothing.
    setParameter ("OSC2_ENGINE_TYPE", 0.0f);
    // The engine change just above has queued a refresh that has not run yet. The second call
    // checks that shutting down twice does no harm.
    two.shutdown();
    two.shutdown();
    settle();
    // The parameter now says engine 0, yet the panel still shows the WT state it had before
    // shutdown, which proves that the queued refresh did nothing.
    EXPECT_EQ (oscPanelLitToggle (two), "WT");
    setParameter ("OSC2_WAVE", 3.0f);
    EXPECT_EQ (OscillatorPanelTestAccess::vaWaveformDisplay (two)->wave, 2);
    EXPECT_FALSE (two.isTimerRunning());
    // Change messages are delivered later through the message queue, so the settle that follows is
    // what would carry this one to a panel still listening.
    processor->sendChangeMessage();
    settle();
    EXPECT_EQ (oscPanelLitToggle (one), "SMP") << "the other panel lives on";
}

TEST_F (OscillatorPanelTest, ConstructionShowsTheLayerOfTheVisualizationMode)
{
    for (int mode : {1, 2, 3})
    {
        SCOPED_TRACE (mode);
        // The mode is set before the editor is built, so the layer comes from the panel's
        // constructor and not from a parameter change.
        setParameter ("VISUALIZATION_MODE", (float)mode);
        auto built = makeEditor();
        settle();
        auto& p = *PluginEditorTestAccess::synthPanel (*built)->oscillatorPanels[1];
        EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (p)->isVisible(), mode == 3);
        EXPECT_EQ (OscillatorPanelTestAccess::wavetableVisualizer (p)->coveredByLayer, mode == 3)
            << "drawn only where it can be seen";
        EXPECT_EQ (OscillatorPanelTestAccess::advancedOverlay (p)->isVisible(), mode != 3);
        if (mode != 3)
        {
            // A layer shown at construction stands at full strength, unlike one brought up by a
            // later mode change, which fades in.
            EXPECT_EQ (OscillatorPanelTestAccess::advancedOverlay (p)->getAlpha(), 1.0f);
        }
    }
    setParameter ("VISUALIZATION_MODE", 0.0f);
}

TEST_F (OscillatorPanelTest, LaysBothPanelsOutAsMirrorImages)
{
    using Rect = juce::Rectangle<int>;
    auto& one = panel (0);
    auto& two = panel (1);
    // For a control of width w at x, the mirrored x is 230 - x - w. The 170 px display at 35 on
    // the first panel therefore sits at 230 - 35 - 170 = 25 on the second.
    EXPECT_EQ (OscillatorPanelTestAccess::driftKnob (one)->getX(), 192);
    EXPECT_EQ (OscillatorPanelTestAccess::levelKnob (one)->getX(), 15);
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneKnob (one)->getX(), 88);
    EXPECT_EQ (OscillatorPanelTestAccess::driftKnob (two)->getX(), 3);
    EXPECT_EQ (OscillatorPanelTestAccess::levelKnob (two)->getX(), 180);
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneKnob (two)->getX(), 82);
    // The row is mirrored as a block but the toggles keep their left-to-right order. The last one
    // on the first panel ends at 155 + 32 = 187, which leaves 43 on its right, and 43 is where the
    // second panel's VA toggle starts. Neighbours are 34 apart: 32 for the toggle and 2 for the
    // gap.
    const int oneToggles[] = {53, 87, 121, 155}, twoToggles[] = {43, 77, 111, 145};
    int i = 0;
    for (auto [a, b] :
         {std::pair{&OscillatorPanelTestAccess::vaToggle (one), &OscillatorPanelTestAccess::vaToggle (two)},
          std::pair{&OscillatorPanelTestAccess::wtToggle (one), &OscillatorPanelTestAccess::wtToggle (two)},
          std::pair{&OscillatorPanelTestAccess::forgeToggle (one), &OscillatorPanelTestAccess::forgeToggle (two)},
          std::pair{&OscillatorPanelTestAccess::smpToggle (one), &OscillatorPanelTestAccess::smpToggle (two)}})
    {
        EXPECT_EQ (a->getBounds(), Rect (oneToggles[i], 33, 32, 32));
        EXPECT_EQ (b->getBounds(), Rect (twoToggles[i], 33, 32, 32));
        ++i;
    }
    EXPECT_EQ (OscillatorPanelTestAccess::vaWaveformDisplay (one)->getBounds(), Rect (35, 93, 170, 170));
    EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (two)->getBounds(), Rect (25, 93, 170, 170));
    EXPECT_EQ (OscillatorPanelTestAccess::wtPositionKnob (two)->getBounds(), Rect (28, 261, 49, 49));
    // A caption is wider than its knob and shares its centre: 28 + 49 / 2 and 16 + 73 / 2 both
    // give 52.5. It starts 1 px below the knob, at 261 + 49 + 1 = 311.
    EXPECT_EQ (OscillatorPanelTestAccess::wtPositionLabel (two).getBounds(), Rect (16, 311, 73, 14));
    EXPECT_EQ (OscillatorPanelTestAccess::levelLabel (two).getBounds(), Rect (168, 44, 59, 14));
    // The blend knob reaches 3 px past the panel's outer edge on both sides: x is -3 here, and the
    // right edge is 233 on the 230 px wide first panel.
    EXPECT_EQ (OscillatorPanelTestAccess::blendKnob (two)->getX(), -3);
    EXPECT_EQ (OscillatorPanelTestAccess::blendKnob (one)->getRight(), 233);
    EXPECT_EQ (OscillatorPanelTestAccess::semitoneLabel (two).getBounds(), Rect (82, 292, 60, 15));
    EXPECT_EQ (OscillatorPanelTestAccess::fineLabel (two).getFont().getTypefaceName(), "Rajdhani");
    EXPECT_EQ (OscillatorPanelTestAccess::fineLabel (two).getJustificationType(),
               juce::Justification (juce::Justification::centredTop));
}

TEST_F (OscillatorPanelTest, DoubleClickOnTheStackOpensTheEnginesEditor)
{
    auto& p = panel (1);
    // Both points are in panel coordinates. The first lies inside the display, which covers x 25
    // to 195 and y 93 to 263 on this panel; the second lies below it, in the knob area.
    const auto inStack = juce::Point<float> (100.0f, 150.0f), onKnob = juce::Point<float> (50.0f, 285.0f);

    // A plain double-click on the VA display opens the mutation page with no page button lit.
    editor->setPage (0);
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, inStack));
    EXPECT_EQ (PluginEditorTestAccess::currentPage (*editor), 7);

    int bays = 0, pages = 0;
    // The callbacks are replaced only after the real page change has been checked. From here on a
    // double-click is counted instead of moving the editor.
    OscillatorPanelTestAccess::openSampleBay (p) = [&] { ++bays; };
    OscillatorPanelTestAccess::openMutationPage (p) = [&] { ++pages; };
    // The point is the one that has just opened the page, so the modifier alone must be what makes
    // the panel ignore the click.
    for (auto modifiers : {juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                           juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)})
        p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, inStack, modifiers));
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (p, onKnob));
    EXPECT_EQ (bays + pages, 0);

    // On a sample oscillator, a double-click on the compact waveform reaches the panel.
    OscillatorPanelTestAccess::buttonClicked (p, &OscillatorPanelTestAccess::smpToggle (p));
    auto& compact = *OscillatorPanelTestAccess::sampleWaveform (p);
    ASSERT_TRUE (compact.isVisible());
    // The event is relative to the waveform but handed to the panel, as when a parent listens to
    // its child. The panel has to convert the point first: taken as its own, y = 57 would lie
    // above the display, which starts at 93.
    p.mouseDoubleClick (orlune::test::ui::mouseEventAt (compact, {75.0f, 57.0f}));
    EXPECT_EQ (bays, 1);
    EXPECT_EQ (pages, 0);
}

TEST_F (OscillatorPanelTest, ChromeFollowsTheThemeAndRestoresTheDarkConstants)
{
    auto& p = panel (0);
    // Alpha is forced to full so that these strings compare colour alone; the strengths differ
    // between groups of toggles and are checked separately below. The order is VA, WT, FORGE, SMP.
    const auto ticks = [&]
    {
        juce::StringArray colours;
        for (auto* t : {&OscillatorPanelTestAccess::vaToggle (p), &OscillatorPanelTestAccess::wtToggle (p),
                        &OscillatorPanelTestAccess::forgeToggle (p), &OscillatorPanelTestAccess::smpToggle (p)})
            colours.add (t->findColour (juce::ToggleButton::tickColourId).withAlpha (1.0f).toDisplayString (true));
        return colours.joinIntoString (" ");
    };
    editor->applyThemeByKey ("orlune.ember_night", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    EXPECT_EQ (ticks(), "FFE040FB FFFF8C00 FF3CC8FF FFE39A28");
    EXPECT_EQ (OscillatorPanelTestAccess::vaToggle (p).findColour (juce::ToggleButton::tickColourId).getAlpha(), 235);
    EXPECT_EQ (
        OscillatorPanelTestAccess::advancedVisToggle (p).findColour (juce::ToggleButton::tickColourId).getAlpha(), 209);
    EXPECT_EQ (OscillatorPanelTestAccess::knobLabelsToggle (p).findColour (juce::ToggleButton::tickColourId).getAlpha(),
               184);
    // Kept as a copy, so it can be compared after the trip through the light theme.
    const auto darkChrome = OscillatorPanelTestAccess::engineBayLookAndFeel (p)->plateTop;
    EXPECT_EQ (darkChrome, juce::Colour (0xFF0B0D12u).brighter (0.12f));

    editor->applyThemeByKey ("orlune.paper_lantern", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice,
                             false);
    EXPECT_EQ (ticks(), "FFB46F4C FFD84A3A FFC8102E FF567386");
    EXPECT_TRUE (OscillatorPanelTestAccess::engineBayLookAndFeel (p)->light);

    // This is a copy as well, so clearing its accent leaves the panel's own materials alone. With
    // a transparent accent the light palette must fall back to a fixed red for FORGE, which
    // differs from the themed FFC8102E seen above.
    auto transparentBrand = OscillatorPanelTestAccess::currentMaterials (p);
    transparentBrand.brand.accent = juce::Colours::transparentBlack;
    EXPECT_EQ (OscillatorPanel::EngineChromePalette::pearlLight (transparentBrand).forge, juce::Colour (0xFFC92F2Fu));

    editor->applyThemeByKey ("orlune.ember_night", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    // Going back to dark has to undo each value the light theme replaced; one left over would show
    // here as a wrong tick, plate or glyph colour.
    EXPECT_EQ (ticks(), "FFE040FB FFFF8C00 FF3CC8FF FFE39A28");
    EXPECT_EQ (OscillatorPanelTestAccess::engineBayLookAndFeel (p)->plateTop, darkChrome);
    EXPECT_FALSE (OscillatorPanelTestAccess::engineBayLookAndFeel (p)->light);
    EXPECT_EQ (OscillatorPanelTestAccess::engineBayLookAndFeel (p)->idleGlyph, juce::Colour (0xFF7A828Fu));
}

TEST_F (OscillatorPanelTest, EngineToggleDrawsNothingWhenTooSmallAndSinksItsFaceWhenPressed)
{
    OscillatorPanel::EngineBayChromeLookAndFeel look;
    juce::ToggleButton toggle ("WT");
    toggle.setToggleState (true, juce::dontSendNotification);
    // Each call paints on a new transparent image of the toggle's exact size, so any pixel that is
    // not transparent was drawn by the look. The look is used on its own, without an editor or
    // theme.
    const auto draw = [&] (int w, int h, bool down)
    {
        toggle.setSize (w, h);
        auto image = orlune::test::ui::blankImage (w, h);
        juce::Graphics g (image);
        look.drawToggleButton (g, toggle, false, down);
        return image;
    };
    // One side at 6 px is enough to suppress drawing, even when the other is 32. With the 7 x 7
    // case below, this fixes the limit between 6 and 7 px.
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
    // Walks down column 12 from row 5 to 19 and returns the brightest row; on a tie the upper row
    // wins. Rows grow downwards, so a sunken dot gives a larger number. The shift is not a whole
    // pixel, so the test asks for "lower" and not for an exact distance.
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
    // Row 8 is read below, so a shorter registry has to stop the test here rather than index past
    // its end.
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

        // The sheet holds two 230 px panels with a 20 px gap: the second starts at 250 and ends at
        // 480. The first panel stays on VA, so one picture shows both a VA and a FORGE oscillator.
        juce::Image sheet (juce::Image::ARGB, 480, 380, true);
        {
            // The inner block ends the graphics context before the sheet is saved and its pixels
            // are read.
            juce::Graphics g (sheet);
            g.fillAll (
                PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
            g.drawImageAt (orlune::test::ui::paintToImage (panel (0)), 0, 0);
            g.drawImageAt (orlune::test::ui::paintToImage (panel (1)), 250, 0);
        }
        orlune::test::ui::writeToGallery (sheet, "osc-panels-" + theme.key + ".png");

        // The lit toggle glows in its engine colour; the VA display draws its wave.
        const auto forge = OscillatorPanelTestAccess::forgeToggle (panel (1)).getBounds().translated (250, 0);
        const auto glow = OscillatorPanelTestAccess::engineBayLookAndFeel (panel (1))->engines.forge;
        EXPECT_LT (orlune::test::ui::nearestDistance (sheet, forge, glow), 60);
        const auto va = OscillatorPanelTestAccess::vaWaveformDisplay (panel (0))->getBounds();
        // The middle 40 x 40 of the display is compared with a pixel just inside its corner, taken
        // as background. For bounds of (35, 93, 170, 170) that is x 100 to 140 and y 158 to 198
        // against pixel (37, 95). Comparing within the picture keeps the check independent of the
        // theme's colours.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (sheet, va.withSizeKeepingCentre (40, 40),
                                                              sheet.getPixelAt (va.getX() + 2, va.getY() + 2), 20),
                   0);
        // Captions are drawn.
        const auto caption = OscillatorPanelTestAccess::fineLabel (panel (0)).getBounds();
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
        // Built with the first panel's parameter ids, so it follows OSC1 alongside the page's own
        // panel. The pointer lets the test choose the moment of destruction.
        auto own = std::make_unique<OscillatorPanel> (*editor, processor->getValueTreeState(), sliders, boxes, buttons,
                                                      OscillatorPanelTestAccess::parameterIds (panel (0)));
        own->setSize (230, 380);
        // This write and the change message below leave notifications queued. The panel is
        // destroyed before they are delivered, so it must cancel them or let them find nothing.
        setParameter ("OSC1_ENGINE_TYPE", 1.0f);
        processor->sendChangeMessage();
        if (shutDownFirst)
            own->shutdown();
        // Slider and box attachments refer to controls inside the panel, so they have to go before
        // the panel does.
        sliders.clear();
        boxes.clear();
        own.reset();
        // After the panel is gone, its sources speak once more: parameters, the state tree and the
        // processor's change message. A listener still registered would be called on a dead
        // object, at once or in the settle below.
        setParameter ("OSC1_ENGINE_TYPE", 2.0f);
        setParameter ("OSC1_WAVE", 1.0f);
        processor->getValueTreeState().state.setProperty ("ui.atlasPrototypeEnabled", true, nullptr);
        processor->sendChangeMessage();
        settle();
        // Removed so that the next pass sets it afresh; a value tree sends no notification when a
        // property is set to the value it already has.
        processor->getValueTreeState().state.removeProperty ("ui.atlasPrototypeEnabled", nullptr);
    }
    // The engine was last set to 2, so SMP shows that destroying the extra panel did not cut the
    // page's panel off from the same parameters.
    EXPECT_EQ (oscPanelLitToggle (panel (0)), "SMP") << "the page's own panel still follows";
}
