/*
 * Checks the chorus card, and the delay card beside it, from parameter binding down to painted
 * pixels. The first tests build a bare panel on one lane and read its knobs, captions, picture
 * mode and bounds directly. A second fixture puts choruses and delays into different lanes of a
 * fresh editor, renders audio, then calls the cards' timer callbacks by hand to follow engine data
 * into the right card. The last test paints whole cards in two themes, samples their pixels and
 * writes one picture sheet per theme. It also puts back the sync setting and the theme it changed,
 * so that they do not carry over.
 */
#include "processor/feeds/VisualizerFeeds.h"
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/FXVisualizerTelemetry.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/delay/DelayVisualizer.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/fx/chorus/ZuzorudivChorusPanel.h"
#include "ui/fx/delay/ZuzorudivDelayPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The attachment containers live in the fixture because a panel takes them as constructor
// arguments instead of creating its own. Tests that build several panels therefore pass the same
// three containers each time.
class ChorusCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    std::unique_ptr<Zuzorudiv::ZuzorudivChorusPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivChorusPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                  lane, sliders, combos, buttons);
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};

juce::Rectangle<int> chorusRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// Left a sine, right the same sine a quarter turn on.
juce::AudioBuffer<float> stereoSine (int samples)
{
    juce::AudioBuffer<float> block (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        // Four whole cycles span the block whatever its length, so 512 samples give 128 per cycle.
        // The block can then be fed repeatedly without a jump at the seam. The peak of 0.8 stays
        // below full scale.
        const float t = juce::MathConstants<float>::twoPi * 4.0f * (float)i / (float)samples;
        block.setSample (0, i, 0.8f * std::sin (t));
        block.setSample (1, i, 0.8f * std::cos (t));
    }
    return block;
}
} // namespace

// Lane numbers count from 0 in parameter IDs and from 1 in what the user reads, so lane 4 must
// give IDs with "zuzorudiv_4_" and the name "Chorus 5".
TEST_F (ChorusCard, BindsKnobsAndCaptionsToItsLane)
{
    auto panel = makePanel (4);
    EXPECT_EQ (panel->titleLabel.getText(), "Chorus");
    struct Case
    {
        const char* field;
        const char* name;
        const char* caption;
        int destination;
    };
    // The rows follow the index order of the panel's knob array, because the loop pairs cases[i]
    // with knobs[i] and labels[i]. Reordering the panel's knobs means reordering these rows. The
    // destination numbers are not consecutive (147, 148, 235, 236, 149), so they cannot be
    // computed from the knob index.
    const Case cases[] = {{"rate", "Rate", "RATE", 147},
                          {"depth", "Depth", "DEPTH", 148},
                          {"feedback", "Feedback", "FEEDBACK", 235},
                          {"centre_delay", "Delay", "DELAY", 236},
                          {"mix", "Mix", "MIX", 149}};
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto& knob = *panel->knobs[i];
        EXPECT_EQ (knob.getParameterId(), juce::String ("zuzorudiv_4_chorus_") + c.field);
        // The escaped bytes are the UTF-8 form of the middle dot. They go through fromUTF8 because
        // the plain juce::String constructor expects ASCII.
        EXPECT_EQ (knob.getDisplayName(), "Chorus 5" + juce::String::fromUTF8 (" \xc2\xb7 ") + c.name);
        EXPECT_EQ (knob.destinationId, c.destination);
        EXPECT_EQ (knob.lane, 4);

        const auto& label = panel->labels[i];
        EXPECT_EQ (label.getText(), c.caption);
        EXPECT_EQ (label.getAttachedComponent(), &knob);
        // The caption must be attached above the knob, not to its left; the layout test relies on
        // the same arrangement when it compares caption and knob edges.
        EXPECT_FALSE (label.isAttachedOnLeft());
        EXPECT_EQ (label.getFont().getTypefaceName(), "Orbitron");
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.0f);
        EXPECT_FALSE (label.getFont().isBold());
        // The cast picks the 8-bit overload of withAlpha, where 0xBF is 191 of 255, about 75
        // percent. The float overload would read its argument as a 0 to 1 fraction.
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white.withAlpha ((juce::uint8)0xBF));
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredBottom);
    }
}

// The host starts on the mandala in the card's colours; Mode steps 2, 0, 1, 2 and a layout
// keeps the chosen picture.
TEST_F (ChorusCard, ModeButtonCyclesThePicturesAndLayoutKeepsIt)
{
    auto panel = makePanel (0);
    auto& host = *panel->visualizerHost;
    EXPECT_TRUE (panel->hostModeSet);
    EXPECT_EQ (host.mode, FXVisualizerHost::Mandala);
    // The host passes its two accents on to the pictures: the phase weaver takes the first as its
    // trace, the mandala takes both, and colourB of the third picture takes the second. Checking
    // the children as well as the host shows that the colours really arrived.
    EXPECT_EQ (host.primaryAccent, juce::Colour (0xff40e0d0u));
    EXPECT_EQ (host.secondaryAccent, juce::Colour (0xff9370dbu));
    EXPECT_EQ (host.phaseWeaver->traceColour, juce::Colour (0xff40e0d0u));
    EXPECT_EQ (host.mandala->primaryColour, juce::Colour (0xff40e0d0u));
    EXPECT_EQ (host.mandala->secondaryColour, juce::Colour (0xff9370dbu));
    EXPECT_EQ (host.rozevorozu->colourB, juce::Colour (0xff9370dbu));
    EXPECT_EQ (panel->modeButton.getButtonText(), "Mode");

    panel->setSize (400, 300);
    // There are three pictures, so the fourth press has to land where the first one did. That
    // proves the wrap, and it leaves the host on a picture other than the starting one, so a
    // layout that reset the mode would be noticed below.
    for (const auto expected : {FXVisualizerHost::PhaseWeaver, FXVisualizerHost::HexMandala, FXVisualizerHost::Mandala,
                                FXVisualizerHost::PhaseWeaver})
    {
        // Calling the handler directly runs it at once. Button::triggerClick would post a message,
        // and the mode would not have changed yet on the next line.
        panel->modeButton.onClick();
        EXPECT_EQ (host.mode, expected);
    }
    panel->setSize (600, 400);
    panel->setExpandedView (true);
    panel->setExpandedView (false);
    EXPECT_EQ (host.mode, FXVisualizerHost::PhaseWeaver);
}

TEST_F (ChorusCard, LaysOutCompactAndExpanded)
{
    using P = Zuzorudiv::ZuzorudivChorusPanel;
    auto panel = makePanel (0);
    // The compact width adds up as 12 + 3 x 120 + 2 x 8 + 12 = 400. The picture ends at 58 + 148 =
    // 206, which leaves 8 px before the knob row at 214, and that row ends 10 px above the bottom
    // edge.
    panel->setSize (400, 300);
    EXPECT_EQ (panel->modeButton.getBounds(), chorusRect (344, 36, 46, 16));
    EXPECT_EQ (panel->visualizerHost->getBounds(), chorusRect (12, 58, 376, 148));
    EXPECT_EQ (panel->knobs[P::rateKnob]->getBounds(), chorusRect (12, 214, 120, 76));
    EXPECT_EQ (panel->knobs[P::depthKnob]->getBounds(), chorusRect (140, 214, 120, 76));
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), chorusRect (268, 214, 120, 76));
    EXPECT_FALSE (panel->knobs[P::feedbackKnob]->isVisible());
    EXPECT_FALSE (panel->labels[P::feedbackKnob].isVisible());
    EXPECT_FALSE (panel->labels[P::delayKnob].isVisible());
    EXPECT_TRUE (panel->labels[P::mixKnob].isVisible());
    // A caption sits directly above its knob, as wide as it.
    const auto caption = panel->labels[P::depthKnob].getBounds();
    EXPECT_EQ (caption.getBottom(), 214);
    EXPECT_EQ (caption.getX(), 140);
    EXPECT_EQ (caption.getWidth(), 120);

    panel->setSize (600, 400);
    // The expanded grid has columns 182 px wide with 10 px between them, hence x = 17, 209 and
    // 401. Its rows are 54 px high, at 267 and 331. Feedback and delay, hidden in the compact
    // view, must come back here.
    panel->setExpandedView (true);
    EXPECT_EQ (panel->modeButton.getBounds(), chorusRect (544, 36, 46, 16));
    EXPECT_EQ (panel->visualizerHost->getBounds(), chorusRect (16, 62, 568, 188));
    EXPECT_EQ (panel->knobs[P::rateKnob]->getBounds(), chorusRect (17, 267, 182, 54));
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), chorusRect (401, 267, 182, 54));
    EXPECT_EQ (panel->knobs[P::delayKnob]->getBounds(), chorusRect (401, 331, 182, 54));
    EXPECT_EQ (panel->knobs[P::feedbackKnob]->getBounds(), chorusRect (209, 331, 182, 54));
    EXPECT_TRUE (panel->knobs[P::feedbackKnob]->isVisible());
    EXPECT_TRUE (panel->labels[P::delayKnob].isVisible());

    // Narrower than the margins: bounds clamp at 0; nothing under the header: nothing moves.
    panel->setExpandedView (false);
    // By the compact sums, 40 px less the two 12 px margins leaves 16 px, and the two 8 px gaps
    // use all of it, so the knobs get width 0.
    panel->setSize (40, 300);
    EXPECT_EQ (panel->knobs[P::rateKnob]->getWidth(), 0);
    const auto host = panel->visualizerHost->getBounds();
    // Both dimensions change here, yet the picture must keep the bounds it had at 40 x 300: a
    // height of 40 ends above the line where the picture would start, so the layout has to give up
    // before it moves anything.
    panel->setSize (300, 40);
    EXPECT_EQ (panel->visualizerHost->getBounds(), host);
}

namespace
{
// Delays in lanes 1 and 4, choruses in lanes 0 and 3, each lane with its own settings.
class LaneCards : public orlune::test::ui::FxRackFreshEditor
{
protected:
    void SetUp() override
    {
        FxRackFreshEditor::SetUp();
        auto& engine = *processor.getZuzorudivEngine();
        // A successful insert returns a non-empty string. The ASSERT form leaves SetUp on failure,
        // and GoogleTest then skips the test body but still runs TearDown.
        ASSERT_FALSE (engine.insertModuleAtWithLane (0, "Chorus", 0).isEmpty());
        ASSERT_FALSE (engine.insertModuleAtWithLane (1, "Delay", 1).isEmpty());
        ASSERT_FALSE (engine.insertModuleAtWithLane (2, "Chorus", 3).isEmpty());
        ASSERT_FALSE (engine.insertModuleAtWithLane (3, "Delay", 4).isEmpty());
        // The two delays and the two choruses get clearly different values, so that a mix-up of
        // lanes shows as a wrong number. They are set before the render that produces the data the
        // cards read.
        orlune::test::setRaw (processor, "zuzorudiv_1_delay_time", 50.0f);
        orlune::test::setRaw (processor, "zuzorudiv_4_delay_time", 400.0f);
        orlune::test::setRaw (processor, "zuzorudiv_0_chorus_mix", 0.2f);
        orlune::test::setRaw (processor, "zuzorudiv_3_chorus_mix", 0.9f);
        processor.prepareToPlay (48000.0, 512);
        orlune::test::render (processor, 4096, 512);
    }

    void TearDown() override
    {
        processor.releaseResources();
        FxRackFreshEditor::TearDown();
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};
} // namespace

// Each card shows the module of its own lane: the delay cards their lane's taps, the chorus
// cards their lane's settings, and every ring has one reader.
TEST_F (LaneCards, EachCardShowsTheModuleOfItsLane)
{
    // The window is declared before the maps, so it outlives the cards it shows. It has to be
    // visible on the desktop for its children to count as showing.
    orlune::test::ui::HeadlessWindow window;
    window.setSize (800, 600);
    window.addToDesktop (0);
    window.setVisible (true);

    std::map<int, std::unique_ptr<Zuzorudiv::ZuzorudivDelayPanel>> delays;
    std::map<int, std::unique_ptr<Zuzorudiv::ZuzorudivChorusPanel>> choruses;
    for (const int lane : {1, 4})
    {
        delays[lane] = std::make_unique<Zuzorudiv::ZuzorudivDelayPanel> (
            *editor, processor, processor.getValueTreeState(), lane, sliders, combos, buttons);
        delays[lane]->setSize (400, 300);
        window.addAndMakeVisible (*delays[lane]);
        // The tick is called by hand, so the test decides exactly how many reads each card makes.
        delays[lane]->timerCallback();
    }
    for (const int lane : {0, 3})
    {
        choruses[lane] = std::make_unique<Zuzorudiv::ZuzorudivChorusPanel> (
            *editor, processor, processor.getValueTreeState(), lane, sliders, combos, buttons);
        choruses[lane]->setSize (400, 300);
        window.addAndMakeVisible (*choruses[lane]);
        choruses[lane]->timerCallback();
    }

    for (const int lane : {1, 4})
    {
        SCOPED_TRACE (lane);
        DelayTelemetry record;
        // The card has already ticked, yet the same record can still be read here and compared
        // with what the card took. The chorus ring tested further down behaves differently, as its
        // entries are used up by reading.
        ASSERT_TRUE (processor.getVisualizerFeeds().readDelayTelemetry (lane, record));
        const auto& taps = delays[lane]->visualizer->taps;
        ASSERT_EQ (taps.size(), (size_t)record.tapCount);
        ASSERT_FALSE (taps.empty());
        for (size_t t = 0; t < taps.size(); ++t)
            EXPECT_EQ (taps[t].timeSeconds, (double)record.taps[t].timeSeconds);
    }
    // The loop above would also pass if both lanes returned the same record. The 50 and 400
    // settings must give different first taps, which rules that out.
    EXPECT_NE (delays[1]->visualizer->taps[0].timeSeconds, delays[4]->visualizer->taps[0].timeSeconds);

    for (const auto& [lane, mix] : {std::pair{0, 0.2f}, std::pair{3, 0.9f}})
    {
        SCOPED_TRACE (lane);
        const auto& host = *choruses[lane]->visualizerHost;
        // The chorus mix reaches the picture as mutateAmount, so lane 0 should show 0.2 and lane 3
        // should show 0.9.
        EXPECT_NEAR (host.telemetry.mutateAmount, mix, 1.0e-3);
        EXPECT_GT (host.audioCopy.getNumSamples(), 0);
    }

    // One entry per tick: three ticks take what the ring held, the next one finds it empty
    // and the host keeps what it last received.
    auto& host = *choruses[3]->visualizerHost;
    for (int i = 0; i < 3; ++i)
        choruses[3]->timerCallback();
    // The phase serves as a probe for reads: it moves when the host receives an entry and stands
    // still when the ring gives nothing.
    const float phase = host.phase;
    choruses[3]->timerCallback();
    EXPECT_EQ (host.phase, phase);

    // Hidden, the card leaves the ring alone; shown again it reads on.
    orlune::test::render (processor, 2048, 512);
    // New audio was rendered just before this, so the ring has something to offer. Without it the
    // unchanged phase would prove nothing about being hidden.
    choruses[3]->setVisible (false);
    choruses[3]->timerCallback();
    EXPECT_EQ (host.phase, phase);
    choruses[3]->setVisible (true);
    choruses[3]->timerCallback();
    EXPECT_NE (host.phase, phase);

    for (auto& [lane, panel] : delays)
        window.removeChildComponent (panel.get());
    for (auto& [lane, panel] : choruses)
        window.removeChildComponent (panel.get());
}

namespace
{
// The card is painted into its own image first and then placed on the sheet, so its layout and
// painting still start at 0, 0.
void paintCardAt (juce::Graphics& g, Zuzorudiv::FXModuleComponent& card, int x, int y)
{
    g.drawImageAt (orlune::test::ui::paintToImage (card), x, y);
}

// A caption is really drawn: enough pixels in its bounds differ from its corner.
void expectCaptionDrawn (const juce::Image& image, const juce::Label& label, const juce::String& theme)
{
    // The label's bounds are relative to its panel but are used on an image of the whole card, so
    // this works only while the panel sits at the card's origin. The top-left pixel of the area
    // stands for the background and must not be covered by text.
    const auto area = label.getBounds();
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, area, image.getPixelAt (area.getX(), area.getY()), 40),
               8)
        << label.getText() << " " << theme;
}
} // namespace

// Rows 1 and 9: the delay card compact and expanded (eight taps, 120 BPM sync, a flash) and the
// chorus card in modes 2 and 0 fed a stereo sine.
TEST_F (ChorusCard, GalleryDelayAndChorusCardsInBothThemes)
{
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        const auto theme = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // The sheet holds four cards with a 10 px border: compact ones 400 x 300 in the top row at
        // x = 10 and 420, expanded ones 600 x 400 below at x = 10 and 620. The last ends at 1220,
        // 720.
        juce::Image sheet (juce::Image::ARGB, 1230, 730, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));

        orlune::test::ui::HeadlessWindow window;
        window.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
        window.setSize (1230, 730);
        window.addToDesktop (0);
        window.setVisible (true);

        {
            // Sync on shows the division box in the expanded card.
            orlune::test::setRaw (*processor, "zuzorudiv_2_delay_sync", 1.0f);
            Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor,
                                               *processor, processor->getValueTreeState(), nullptr, 2,
                                               Zuzorudiv::Delay);
            auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivDelayPanel*> (card.modulePanel.get());
            ASSERT_NE (panel, nullptr);
            window.addAndMakeVisible (card);
            DelayTelemetry record;
            record.tapCount = 8;
            // Tap 0 is at 0.11 s with level 1.0 and tap 7 at 0.88 s with level 0.23, so all eight
            // fall inside the 1 s line. The sine scatters the pans within 0.9 of the centre.
            for (int t = 0; t < 8; ++t)
                record.taps[(size_t)t] = {0.11f * (float)(t + 1), 1.0f - 0.11f * (float)t,
                                          std::sin (1.3f * (float)t) * 0.9f};
            record.sync = 1;
            record.tempo = 120.0;
            record.tone = 0.2f;
            record.lineSeconds = 1.0;
            record.onsetCount = 7;
            // The record goes straight to the panel, with no engine involved. Its onset count of 7
            // differs from the new panel's starting count, which sets the flash to full.
            panel->showRecord (record);
            EXPECT_EQ (panel->visualizer->onsetFlash, 1.0f);

            card.setSize (400, 300);
            const auto compact = orlune::test::ui::paintToImage (card);
            for (const auto* label : {&panel->labels[0], &panel->labels[1], &panel->labels[2]})
                expectCaptionDrawn (compact, *label, theme);
            // The expected colours belong to the dark theme, so only the first row is checked. The
            // pixel lies halfway down the 300 px card, hence the even mix of the two colours.
            if (row == 0)
            {
                // The dark body's rim between the shell and the well.
                const auto rim = compact.getPixelAt (9, 150);
                EXPECT_LT (orlune::test::ui::colourDistance (rim, juce::Colour (0xff454954u)
                                                                      .interpolatedWith (juce::Colour (0xff32353du), 0.5f)),
                           40);
            }
            g.drawImageAt (compact, 10, 10);

            card.setSize (600, 400);
            panel->setExpandedView (true);
            const auto expanded = orlune::test::ui::paintToImage (card);
            // Captions 3 and 7 belong to controls that the compact view hides, one from each of
            // the two expanded rows.
            for (const auto* label : {&panel->labels[3], &panel->labels[7]})
                expectCaptionDrawn (expanded, *label, theme);
            EXPECT_TRUE (panel->rateSyncBox.isVisible());
            g.drawImageAt (expanded, 10, 320);
            window.removeChildComponent (&card);
            orlune::test::setRaw (*processor, "zuzorudiv_2_delay_sync", 0.0f);
        }

        int x = 420;
        for (const auto mode : {FXVisualizerHost::Mandala, FXVisualizerHost::PhaseWeaver})
        {
            Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor,
                                               *processor, processor->getValueTreeState(), nullptr, 4,
                                               Zuzorudiv::Chorus);
            auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivChorusPanel*> (card.modulePanel.get());
            ASSERT_NE (panel, nullptr);
            window.addAndMakeVisible (card);
            card.setSize (mode == FXVisualizerHost::Mandala ? 400 : 600, mode == FXVisualizerHost::Mandala ? 300 : 400);
            panel->setExpandedView (mode != FXVisualizerHost::Mandala);
            auto& host = *panel->visualizerHost;
            // The mode is set after the size and view, and directly, so the picture does not
            // depend on how many presses would lead to it.
            host.setModeImmediate (mode);
            ORLUNE::Visualization::FXVisualizerTelemetry values;
            values.rateHz = 0.8f;
            values.depth = 0.6f;
            values.feedback = 0.3f;
            values.mix = 0.5f;
            const auto sine = stereoSine (512);
            for (int i = 0; i < 6; ++i)
            {
                host.updateAudioSnapshot (sine);
                host.updateTelemetry (values);
            }
            const auto image = orlune::test::ui::paintToImage (card);
            for (const auto& label : panel->labels)
                if (label.isVisible())
                    expectCaptionDrawn (image, label, theme);
            // The picture shows the card's accent pair (the phase trace out to the edges of its plot).
            const auto picture = mode == FXVisualizerHost::PhaseWeaver
                                     ? host.getBounds()
                                     : host.getBounds().reduced (host.getWidth() / 4, host.getHeight() / 4);
            // Either accent is enough, so the smaller of the two distances counts. For the mandala
            // the search covers the middle half in each direction: a 376 x 148 host is searched in
            // its central 188 x 74.
            EXPECT_LT (juce::jmin (orlune::test::ui::nearestDistance (image, picture, juce::Colour (0xff40e0d0u)),
                                   orlune::test::ui::nearestDistance (image, picture, juce::Colour (0xff9370dbu))),
                       90)
                << theme << " mode " << (int)mode;
            if (mode == FXVisualizerHost::Mandala)
                paintCardAt (g, card, x, 10);
            else
                paintCardAt (g, card, 620, 320);
            x += 410;
            window.removeChildComponent (&card);
        }
        // The window does not own this look, so it lets go of it before leaving scope.
        window.setLookAndFeel (nullptr);
        orlune::test::ui::writeToGallery (sheet, "fx-delay-chorus-" + theme + ".png");
    }
    editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
}
