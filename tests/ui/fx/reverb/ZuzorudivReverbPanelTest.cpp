/*
 * Drives the reverb card's panel with a real processor and editor but no audio, from control
 * binding and layout to the snapshot feed and painting. Snapshots take one path: a test claims a
 * slot in the module's ring, fills and publishes it, then a direct timerCallback empties the ring
 * and turns the newest snapshot into one frame of the visualizer's history. The panel has to be
 * showing, and primed by an earlier tick, before a snapshot counts. The processor is static state,
 * so parameters, rack modules and the theme have to be put back after use.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/reverb/OrluneReverb.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/reverb/ReverbNebulaVisualizer.h"
#include "ui/fx/reverb/ZuzorudivReverbPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Fixture that remembers which modules a test put into the rack and which windows it opened. Entry
// i of windows hosts entry i of shownPanels, so the two vectors must grow and shrink together.
// shownPanels is declared last and is therefore destroyed first, while the windows still exist.
class ReverbCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    // GoogleTest calls this before the fixture's members are destroyed, so panels still held in
    // shownPanels would be alive while their modules are removed here. Tests that show panels call
    // TearDownPanels at their end for that reason.
    void TearDown() override
    {
        auto& rack = *processor->getZuzorudivEngine();
        for (const auto& id : insertedModules)
            rack.removeModule (id);
        rack.cleanupPendingDeletion();
        // A test that changes another lane has to restore it itself, as the snapshot test does
        // with the size of lane 2.
        for (int lane : {0, 7})
        {
            setParameter ("zuzorudiv_" + juce::String (lane) + "_reverb_algorithm", 0.0f);
            setParameter ("zuzorudiv_" + juce::String (lane) + "_reverb_size", 0.5f);
        }
        // The gallery test ends on a different theme; this returns the editor to the first
        // registry entry.
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }

    // The panel comes back without bounds and without a parent. That is enough for binding,
    // caption and layout checks, while the snapshot feed needs makeShownPanel.
    std::unique_ptr<Zuzorudiv::ZuzorudivReverbPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivReverbPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                 lane, sliders, combos, buttons);
    }

    // Writes a parameter in its own units, as a preset load or automation would.
    static void setParameter (const juce::String& id, float value)
    {
        // setValueNotifyingHost takes a value from 0 to 1, hence the conversion. An unknown id
        // ends this helper alone, and the calling test runs on after the recorded failure.
        auto* parameter = processor->getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Puts a new panel into its own headless window and keeps both alive in the fixture; the
    // returned pointer is valid until TearDownPanels or the end of the test. The window is made
    // visible last, when the panel already has its bounds and parent, because becoming visible is
    // what starts the panel's feed.
    Zuzorudiv::ZuzorudivReverbPanel* makeShownPanel (int lane, int width = 300, int height = 200)
    {
        auto& window = *windows.emplace_back (std::make_unique<orlune::test::ui::HeadlessWindow>());
        window.setSize (width, height);
        shownPanels.push_back (makePanel (lane));
        auto* panel = shownPanels.back().get();
        panel->setBounds (0, 0, width, height);
        window.addAndMakeVisible (*panel);
        window.addToDesktop (0);
        window.setVisible (true);
        return panel;
    }

    // Inserts at the end of the rack, since getMirrorCount is passed as the position, and then
    // looks the module up by lane. The id is recorded so that TearDown can remove it. The rack
    // owns the module, so the reference must not be used after that. EXPECT is used because ASSERT
    // needs a function that returns void.
    OrluneReverb& insertReverb (int lane)
    {
        auto& rack = *processor->getZuzorudivEngine();
        const auto id = rack.insertModuleAtWithLane (rack.getMirrorCount(), "Reverb", lane);
        EXPECT_TRUE (id.isNotEmpty());
        insertedModules.add (id);
        auto* reverb = Zuzorudiv::findLaneModule<OrluneReverb> (processor->getZuzorudivEngine(), lane);
        EXPECT_NE (reverb, nullptr);
        return *reverb;
    }

    // What the audio thread offers: every dry value `dry`, every wet value `wet`.
    static bool offerSnapshot (OrluneReverb& reverb, float dry, float wet, double sampleRate = 48000.0)
    {
        // Claim, fill, publish is the required order: the reader may see the slot once it is
        // published, so nothing may be written to it afterwards. A negative slot means the ring is
        // full, and the snapshot is dropped without blocking.
        auto& ring = reverb.getSnapshotRing();
        const auto slot = ring.claim();
        if (slot < 0)
            return false;
        auto& snapshot = ring.slot (slot);
        snapshot.dryLevel.fill (dry);
        snapshot.wetLevel.fill (wet);
        snapshot.sampleRate = sampleRate;
        ring.publish (slot);
        return true;
    }

    static bool ringIsEmpty (OrluneReverb& reverb)
    {
        return !reverb.getSnapshotRing().readOldest ([] (const Zuzorudiv::ReverbSnapshot&) {});
    }

    // Not the GoogleTest hook but a helper that tests call by hand. Each panel is detached from
    // its window before either is deleted.
    void TearDownPanels()
    {
        for (size_t i = 0; i < shownPanels.size(); ++i)
            windows[i]->removeChildComponent (shownPanels[i].get());
        shownPanels.clear();
        windows.clear();
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    juce::StringArray insertedModules;
    std::vector<std::unique_ptr<orlune::test::ui::HeadlessWindow>> windows;
    std::vector<std::unique_ptr<Zuzorudiv::ZuzorudivReverbPanel>> shownPanels;
};

juce::Rectangle<int> reverbRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// Every group of one curve of a frame at `level` dB.
::testing::AssertionResult reverbCurveIs (const float* levels, float level)
{
    // The margin of 0.01 dB lets -6.02 stand for 20 * log10(0.5) = -6.0206. The first point
    // outside it is named in the failure.
    for (int k = 0; k < Zuzorudiv::ReverbNebulaVisualizer::numPoints; ++k)
        if (std::abs (levels[k] - level) > 0.01f)
            return ::testing::AssertionFailure() << "point " << k << " is " << levels[k];
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F (ReverbCard, BindsEveryControlToItsLane)
{
    // The tables run parallel to the panel's knob order, so an entry at index i describes knobs[i]
    // and captions[i]. The destination ids do not rise with the index: tone has 142 and mix 141.
    const char* suffixes[] = {"size", "tone", "mix", "pre_delay", "width", "low_decay", "character"};
    const char* names[] = {"Size", "Tone", "Mix", "Pre Delay", "Width", "Low Decay", "Character"};
    const int destinations[] = {140, 142, 141, 143, 144, 145, 146};
    const char* captions[] = {"Room", "Damping", "MIX", "PRE", "WIDTH", "LOW D", "Color"};
    for (const int lane : {0, 7})
    {
        SCOPED_TRACE (lane);
        auto panel = makePanel (lane);
        const juce::String prefix = "zuzorudiv_" + juce::String (lane) + "_reverb_";
        // The lane counts from 0 in parameter ids and from 1 in display names, so lane 7 has the
        // prefix zuzorudiv_7_reverb_ and a name that starts with Reverb 8.
        const juce::String name = "Reverb " + juce::String (lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ");
        EXPECT_EQ (panel->titleLabel.getText(), "Reverb");
        for (int i = 0; i < Zuzorudiv::ZuzorudivReverbPanel::numKnobs; ++i)
        {
            auto& knob = *panel->knobs[(size_t)i];
            EXPECT_EQ (knob.getParameterId(), prefix + suffixes[i]);
            EXPECT_EQ (knob.getDisplayName(), name + names[i]);
            EXPECT_EQ (knob.destinationId, destinations[i]);
            EXPECT_EQ (knob.lane, lane);
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
            EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

            // The knob moves its lane's parameter.
            auto* parameter = processor->getValueTreeState().getParameter (prefix + suffixes[i]);
            ASSERT_NE (parameter, nullptr);
            const auto range = knob.getRange();
            // The synchronous notification carries the change to the parameter before the call
            // returns, so it can be read on the next line. The comparison is made in the
            // parameter's own units, not in the 0 to 1 range.
            knob.setValue (range.getStart() + range.getLength() * 0.25, juce::sendNotificationSync);
            EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), knob.getValue(), 1.0e-3) << suffixes[i];
            // Puts the parameter back for later tests; TearDown resets just the algorithm and the
            // size.
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

            const auto& caption = panel->captions[(size_t)i];
            EXPECT_EQ (caption.getText(), captions[i]);
            EXPECT_EQ (caption.getFont().getTypefaceName(), "Orbitron");
            EXPECT_FLOAT_EQ (caption.getFont().getHeight(), 11.0f);
            EXPECT_EQ (caption.findColour (juce::Label::textColourId), juce::Colours::white.withAlpha ((juce::uint8)0xb8));
        }

        // The freeze toggle moves the lane's freeze switch.
        auto* freeze = processor->getValueTreeState().getParameter (prefix + "freeze");
        ASSERT_NE (freeze, nullptr);
        EXPECT_EQ (panel->freezeToggle->getButtonText(), juce::String::fromUTF8 ("\xe2\x88\x9e"));
        // Both directions are tested, which also leaves freeze switched off for the tests that
        // follow.
        panel->freezeToggle->setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (freeze->getValue(), 1.0f);
        panel->freezeToggle->setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (freeze->getValue(), 0.0f);
    }

    auto panel = makePanel (0);
    ASSERT_EQ (panel->algorithmBox.getNumItems(), 4);
    const char* algorithms[] = {"Legacy", "Event Horizon", "Prism", "Singularity"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel->algorithmBox.getItemText (i), algorithms[i]);
        // A JUCE combo box uses id 0 for no selection, so ids start at 1 and algorithm index 3 is
        // selected id 4.
        EXPECT_EQ (panel->algorithmBox.getItemId (i), i + 1);
    }
    EXPECT_EQ (panel->algorithmBox.getTextWhenNothingSelected(), "ALGO");
    EXPECT_EQ (&panel->algorithmBox.getLookAndFeel(), &panel->menuLookAndFeel);
    EXPECT_EQ (panel->headerCaption.getText(), "E.H.R  //  EVENT HORIZON REVERB");
    EXPECT_TRUE (panel->headerCaption.getFont().isBold());
    EXPECT_EQ (panel->tooltipToggle.getButtonText(), "TT");
}

// The algorithm, written through the parameter, renames three captions; the tooltips are
// empty until TT is switched on and then follow the algorithm.
TEST_F (ReverbCard, CaptionsAndTooltipsFollowTheAlgorithm)
{
    auto panel = makePanel (7);
    // Collects the tooltips in knob order: size, tone, mix, pre-delay, width, low decay,
    // character. The lists compared below must keep that order.
    const auto tooltips = [&panel]
    {
        juce::StringArray texts;
        for (const auto& knob : panel->knobs)
            texts.add (knob->getTooltip());
        return texts;
    };
    using Panel = Zuzorudiv::ZuzorudivReverbPanel;

    // The test writes the parameter and not the box, so it covers the path from the parameter
    // through the selected item to the captions. Pre-delay, width, low decay and mix keep their
    // captions under this algorithm.
    setParameter ("zuzorudiv_7_reverb_algorithm", 3.0f);
    EXPECT_EQ (panel->algorithmBox.getSelectedId(), 4);
    EXPECT_EQ (panel->captions[Panel::sizeKnob].getText(), "Gravity");
    EXPECT_EQ (panel->captions[Panel::toneKnob].getText(), "Color");
    EXPECT_EQ (panel->captions[Panel::characterKnob].getText(), "Orbit");
    EXPECT_EQ (panel->captions[Panel::preDelayKnob].getText(), "PRE");
    EXPECT_EQ (panel->captions[Panel::widthKnob].getText(), "WIDTH");
    EXPECT_EQ (panel->captions[Panel::lowDecayKnob].getText(), "LOW D");
    EXPECT_EQ (panel->captions[Panel::mixKnob].getText(), "MIX");
    EXPECT_EQ (panel->headerCaption.getText(), "E.H.R  //  EVENT HORIZON REVERB");
    EXPECT_EQ (tooltips(), juce::StringArray ("", "", "", "", "", "", ""));

    panel->tooltipToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (panel->tooltipsEnabled);
    EXPECT_EQ (tooltips(), juce::StringArray ("Gravity of the blackhole-style tail", "Tone and color of the singularity field",
                                              "Dry and wet balance for the reverb",
                                              "Pre-delay in milliseconds before the reverb field",
                                              "Stereo width of the reverb field", "Low-frequency decay emphasis",
                                              "Orbit and movement of the tail"));
    EXPECT_EQ (panel->algorithmBox.getSelectedId(), 4) << "the toggle leaves the algorithm alone";

    struct Case
    {
        int algorithm;
        const char *size, *tone, *character, *sizeTip;
    };
    // Tooltips are still on here, so the size tip has to change together with the captions. The
    // last case leaves algorithm 2 active, which the check after the loop relies on.
    for (const auto& c : {Case{0, "Room", "Damping", "Color", "Classic room size (legacy reverb)"},
                          Case{1, "Size", "Tilt", "Warp", "FDN decay and size macro for Event Horizon"},
                          Case{2, "Crystal", "Sheen", "Shift", "Crystal-like space size"}})
    {
        SCOPED_TRACE (c.algorithm);
        setParameter ("zuzorudiv_7_reverb_algorithm", (float)c.algorithm);
        EXPECT_EQ (panel->captions[Panel::sizeKnob].getText(), c.size);
        EXPECT_EQ (panel->captions[Panel::toneKnob].getText(), c.tone);
        EXPECT_EQ (panel->captions[Panel::characterKnob].getText(), c.character);
        EXPECT_EQ (panel->knobs[Panel::sizeKnob]->getTooltip(), c.sizeTip);
    }

    // An index outside the table keeps the three renamed captions and their tooltips.
    panel->updateLabelsForAlgorithm (9);
    EXPECT_EQ (panel->captions[Panel::sizeKnob].getText(), "Crystal");
    EXPECT_EQ (panel->knobs[Panel::sizeKnob]->getTooltip(), "Crystal-like space size");

    panel->tooltipToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (tooltips(), juce::StringArray ("", "", "", "", "", "", ""));
}

TEST_F (ReverbCard, LaysOutCompactExpandedAndNarrow)
{
    using Panel = Zuzorudiv::ZuzorudivReverbPanel;
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    EXPECT_EQ (panel->visualizer->getBounds(), reverbRect (20, 44, 260, 73));
    EXPECT_EQ (panel->visualizer->expanded, 0);
    // The knobs share 252 pixels from x 24 to 276. Less two gaps of 8 that leaves 236, so two
    // columns get 236 / 3 = 78 and the last takes the remaining 80. Captions are 14 high and start
    // where the knobs end, at 129 + 35 = 164.
    EXPECT_EQ (panel->knobs[Panel::sizeKnob]->getBounds(), reverbRect (24, 129, 78, 35));
    EXPECT_EQ (panel->knobs[Panel::toneKnob]->getBounds(), reverbRect (110, 129, 78, 35));
    EXPECT_EQ (panel->knobs[Panel::mixKnob]->getBounds(), reverbRect (196, 129, 80, 35));
    EXPECT_EQ (panel->captions[Panel::mixKnob].getBounds(), reverbRect (196, 164, 80, 14));
    for (auto* hidden : std::initializer_list<juce::Component*>{
             &panel->headerCaption, &panel->algorithmBox, panel->freezeToggle.get(), &panel->tooltipToggle,
             panel->knobs[Panel::preDelayKnob].get(), &panel->captions[Panel::characterKnob]})
        EXPECT_FALSE (hidden->isVisible());

    // The size changes while the panel is still compact, so the expanded bounds below come from
    // the layout that setExpandedView runs.
    panel->setSize (600, 300);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->visualizer->expanded, 1);
    EXPECT_EQ (panel->algorithmBox.getBounds(), reverbRect (401, 35, 157, 20));
    EXPECT_EQ (panel->headerCaption.getBounds(), reverbRect (14, 34, 377, 22));
    EXPECT_EQ (panel->tooltipToggle.getBounds(), reverbRect (564, 36, 26, 18));
    EXPECT_EQ (panel->visualizer->getBounds(), reverbRect (16, 64, 568, 138));
    // Slots of 66 from x 16: pre-delay, size, tone, low decay, character, width (the rest).
    const int order[] = {Panel::preDelayKnob, Panel::sizeKnob, Panel::toneKnob, Panel::lowDecayKnob,
                         Panel::characterKnob};
    // Knobs are inset by 5 on both sides of their slot: slot 1 starts at 82, so its knob lies at
    // 87 and is 66 - 10 = 56 wide. The sixth slot takes the remainder and is 67 wide, which gives
    // the width knob 57.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ (panel->knobs[(size_t)order[slot]]->getBounds(), reverbRect (21 + 66 * slot, 221, 56, 62)) << slot;
    EXPECT_EQ (panel->knobs[Panel::widthKnob]->getBounds(), reverbRect (351, 221, 57, 62));
    EXPECT_EQ (panel->captions[Panel::widthKnob].getBounds(), reverbRect (351, 283, 57, 14));
    EXPECT_EQ (panel->freezeToggle->getBounds(), reverbRect (539, 221, 40, 62));
    EXPECT_EQ (panel->knobs[Panel::mixKnob]->getBounds(), reverbRect (443, 246, 61, 12));
    EXPECT_EQ (panel->captions[Panel::mixKnob].getBounds(), reverbRect (443, 258, 61, 14));
    for (auto* shown : std::initializer_list<juce::Component*>{&panel->headerCaption, &panel->algorithmBox,
                                                              panel->freezeToggle.get(), &panel->tooltipToggle,
                                                              panel->knobs[Panel::characterKnob].get()})
        EXPECT_TRUE (shown->isVisible());

    // Narrow: no room for the mix knob; the row knobs remain.
    panel->setSize (300, 300);
    EXPECT_EQ (panel->knobs[Panel::mixKnob]->getBounds(), reverbRect (0, 0, 0, 0));
    EXPECT_EQ (panel->captions[Panel::mixKnob].getBounds(), reverbRect (0, 0, 0, 0));
    EXPECT_GT (panel->knobs[Panel::sizeKnob]->getWidth(), 0);

    // Nothing under the header: nothing moves, not even the view.
    const auto display = panel->visualizer->getBounds();
    panel->setSize (16, 300);
    panel->setExpandedView (false);
    EXPECT_EQ (panel->visualizer->getBounds(), display);
    // The display still reports the expanded view after setExpandedView (false), because a layout
    // that finds no room stops before it passes the new view on.
    EXPECT_EQ (panel->visualizer->expanded, 1);
}

// A fake chain (modules inserted into the processor's rack, no audio) with the modules' real
// rings, filled as the audio thread fills them; the ticks are called directly.
TEST_F (ReverbCard, FeedsTheNewestSnapshotOfItsOwnLane)
{
    // Two lanes are filled side by side so that a panel reading the wrong module would show up in
    // the frame counts and levels.
    auto& reverb2 = insertReverb (2);
    auto& reverb5 = insertReverb (5);
    // The tick on showing only empties the ring of what came before.
    ASSERT_TRUE (offerSnapshot (reverb2, 0.5f, 0.5f));
    auto* panel2 = makeShownPanel (2);
    auto* panel5 = makeShownPanel (5);
    auto& display2 = *panel2->visualizer;
    auto& display5 = *panel5->visualizer;
    EXPECT_EQ (display2.frameCount, 0);
    EXPECT_TRUE (ringIsEmpty (reverb2));

    // Silence and half scale, each in its own lane.
    ASSERT_TRUE (offerSnapshot (reverb2, 0.0f, 0.0f));
    // Dry goes to the left curve and wet to the right. The sign is ignored, so -0.5 gives -6.02 dB
    // just as 0.5 does, and silence is held at -100 dB because zero has no logarithm.
    ASSERT_TRUE (offerSnapshot (reverb5, 0.5f, -0.5f, 96000.0));
    panel2->timerCallback();
    panel5->timerCallback();
    ASSERT_EQ (display2.frameCount, 1);
    ASSERT_EQ (display5.frameCount, 1);
    EXPECT_TRUE (reverbCurveIs (display2.frameOfAge (0).left, -100.0f));
    EXPECT_TRUE (reverbCurveIs (display2.frameOfAge (0).right, -100.0f));
    EXPECT_TRUE (reverbCurveIs (display5.frameOfAge (0).left, -6.02f));
    EXPECT_TRUE (reverbCurveIs (display5.frameOfAge (0).right, -6.02f));
    EXPECT_EQ (display5.frameOfAge (0).sampleRate, 96000.0);

    // Peak and RMS of a group differ: 0.65 of one level and 0.35 of the other.
    {
        auto& ring = reverb5.getSnapshotRing();
        const auto slot = ring.claim();
        ASSERT_GE (slot, 0);
        auto& snapshot = ring.slot (slot);
        // One value in four is 1, so a group's peak is 1 (0 dB) and its RMS is sqrt(1/4) = 0.5
        // (-6.02 dB). The two are blended in dB, 0.65 * 0 + 0.35 * -6.02 = -2.11; blending the
        // amplitudes first would give 0.825, or -1.67 dB.
        for (int i = 0; i < Zuzorudiv::ReverbSnapshot::kNumLevels; ++i)
            snapshot.dryLevel[(size_t)i] = i % 4 == 0 ? 1.0f : 0.0f;
        snapshot.wetLevel.fill (2.0f);
        ring.publish (slot);
        panel5->timerCallback();
        EXPECT_TRUE (reverbCurveIs (display5.frameOfAge (0).left, (float)(0.35 * 20.0 * std::log10 (0.5))));
        EXPECT_TRUE (reverbCurveIs (display5.frameOfAge (0).right, 0.0f)) << "limited to 0 dB";
    }

    // Three pending: one frame, from the newest; the ring is empty after.
    ASSERT_TRUE (offerSnapshot (reverb2, 0.1f, 0.1f, 44100.0));
    ASSERT_TRUE (offerSnapshot (reverb2, 0.2f, 0.2f, 48000.0));
    ASSERT_TRUE (offerSnapshot (reverb2, 0.5f, 0.5f, 88200.0));
    EXPECT_FALSE (offerSnapshot (reverb2, 0.5f, 0.5f)) << "the ring holds three";
    panel2->timerCallback();
    EXPECT_EQ (display2.frameCount, 2);
    EXPECT_EQ (display2.frameOfAge (0).sampleRate, 88200.0);
    EXPECT_TRUE (reverbCurveIs (display2.frameOfAge (0).left, -6.02f));
    EXPECT_TRUE (ringIsEmpty (reverb2));
    EXPECT_EQ (display5.frameCount, 2) << "the other lane saw none of it";

    // No snapshot: no frame, but the knobs and the bypass still reach the display.
    const auto& sizeKnob = *panel2->knobs[Zuzorudiv::ZuzorudivReverbPanel::sizeKnob];
    setParameter ("zuzorudiv_2_reverb_size", 0.8f);
    // No notification is sent, so the display can learn of the bypass only from the tick, which
    // reads the button's state.
    panel2->bypassButton.setToggleState (true, juce::dontSendNotification);
    panel2->timerCallback();
    EXPECT_EQ (display2.frameCount, 2);
    EXPECT_NEAR (display2.size, 0.8f, 1.0e-4f);
    EXPECT_NEAR (display2.size, (float)sizeKnob.getValue(), 1.0e-6f);
    EXPECT_TRUE (display2.bypassed);
    // Restored here because TearDown does not reset this lane.
    setParameter ("zuzorudiv_2_reverb_size", 0.5f);

    // Hidden, then shown again: the first tick pushes nothing, the next one does.
    windows[0]->setVisible (false);
    ASSERT_TRUE (offerSnapshot (reverb2, 0.5f, 0.5f));
    panel2->timerCallback();
    EXPECT_FALSE (panel2->primed);
    EXPECT_FALSE (ringIsEmpty (reverb2)) << "a hidden panel reads nothing";
    windows[0]->setVisible (true);
    panel2->timerCallback();
    EXPECT_EQ (display2.frameCount, 2);
    ASSERT_TRUE (offerSnapshot (reverb2, 0.5f, 0.5f));
    panel2->timerCallback();
    EXPECT_EQ (display2.frameCount, 3);

    // The history ring keeps 64 frames.
    for (int i = 0; i < 65; ++i)
    {
        ASSERT_TRUE (offerSnapshot (reverb2, 0.25f, 0.25f));
        panel2->timerCallback();
    }
    EXPECT_EQ (display2.frameCount, 64);
    EXPECT_EQ (display2.writeIndex, (3 + 65) % 64);
    // The panels have to go before the fixture's TearDown removes the modules they read from.
    TearDownPanels();
}

// A lane without a reverb, or with another module in it, pushes nothing.
TEST_F (ReverbCard, LaneWithoutReverbPushesNothing)
{
    auto& rack = *processor->getZuzorudivEngine();
    const auto chorus = rack.insertModuleAtWithLane (rack.getMirrorCount(), "Chorus", 3);
    ASSERT_TRUE (chorus.isNotEmpty());
    insertedModules.add (chorus);
    // Lane 3 holds the chorus and lane 4 is empty. Two ticks are needed because the first one
    // after showing may do no more than prime the panel, and a count of 0 would then prove
    // nothing.
    for (const int lane : {3, 4})
    {
        auto* panel = makeShownPanel (lane);
        panel->timerCallback();
        panel->timerCallback();
        EXPECT_EQ (panel->visualizer->frameCount, 0) << lane;
    }
    // The lookup matches the module's type as well as its lane, so a chorus in the right lane
    // still gives null.
    EXPECT_EQ (Zuzorudiv::findLaneModule<OrluneReverb> (processor->getZuzorudivEngine(), 3), nullptr);
    TearDownPanels();
}

namespace
{
// A reverb's output as the fixture offers it: a slow wet tail and a faster dry burst that
// move a little from frame to frame.
bool offerReverbFixture (OrluneReverb& reverb, int frame)
{
    auto& ring = reverb.getSnapshotRing();
    const auto slot = ring.claim();
    if (slot < 0)
        return false;
    auto& snapshot = ring.slot (slot);
    for (int i = 0; i < Zuzorudiv::ReverbSnapshot::kNumLevels; ++i)
    {
        const float x = (float)i;
        snapshot.dryLevel[(size_t)i] = 0.5f * std::exp (-x / 90.0f) * (0.7f + 0.3f * std::sin (x * 0.11f + (float)frame));
        snapshot.wetLevel[(size_t)i] =
            0.35f * std::exp (-x / 260.0f) * (0.75f + 0.25f * std::sin (x * 0.05f + 0.4f * (float)frame));
    }
    snapshot.sampleRate = 48000.0;
    ring.publish (slot);
    return true;
}
} // namespace

// Rows 1 and 9: the card built by the rack's module card, compact 300 x 200 and expanded
// 600 x 300, fed 24 fixture snapshots.
TEST_F (ReverbCard, GalleryCardsInBothThemes)
{
    auto& reverb = insertReverb (0);
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // The sheet holds both cards with margins of 10: 10 + 300 + 10 + 600 + 10 = 930 wide and
        // 10 + 300 + 10 = 320 high.
        juce::Image sheet (juce::Image::ARGB, 930, 320, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));

        // The card is built directly for lane 0, the lane insertReverb filled above, so its panel
        // finds that module's ring.
        auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
            *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor, processor->getValueTreeState(),
            nullptr, 0, Zuzorudiv::Reverb);
        auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivReverbPanel*> (card->modulePanel.get());
        ASSERT_NE (panel, nullptr);
        orlune::test::ui::HeadlessWindow window;
        window.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
        window.setSize (600, 300);
        window.addAndMakeVisible (*card);
        window.addToDesktop (0);
        window.setVisible (true);
        panel->applyThemeDescriptor (descriptor);

        card->setSize (300, 200);
        // This tick comes before the first snapshot so that the panel is primed; otherwise the
        // first one could be thrown away and the count would fall short of 24. Ticking after each
        // offer also keeps the ring of three from filling up.
        panel->timerCallback();
        for (int frame = 0; frame < 24; ++frame)
        {
            ASSERT_TRUE (offerReverbFixture (reverb, frame));
            panel->timerCallback();
        }
        EXPECT_EQ (panel->visualizer->frameCount, 24);
        const auto compact = orlune::test::ui::paintToImage (*card);
        if (row == 0)
        {
            EXPECT_TRUE (orlune::test::ui::pixelMatches (compact, 14, 120, juce::Colour (0xFF05060A)));
        }
        for (const auto& caption : panel->captions)
            if (caption.isVisible())
            {
                // Caption bounds are relative to the panel but are used on the card's image, which
                // requires the panel to lie at the card's origin. A pixel near the caption's
                // corner serves as background, and more than 10 pixels have to differ from it for
                // the text to count as drawn.
                EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                               compact, caption.getBounds(),
                               compact.getPixelAt (caption.getX() + 1, caption.getY() + 1), 40),
                           10)
                    << caption.getText();
            }
        // Strands and the newest line on the screen.
        const auto screen = panel->visualizer->getScreenArea().toNearestInt().reduced (2) +
                            panel->visualizer->getPosition();
        const auto screenColour = compact.getPixelAt (screen.getX() + 1, screen.getCentreY());
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (compact, screen, screenColour, 40), 150);
        g.drawImageAt (compact, 10, 10);

        card->setSize (600, 300);
        panel->setExpandedView (true);
        // The ring is already empty, so this tick adds no frame and the expanded card shows the
        // same 24 as the compact one.
        panel->timerCallback();
        const auto expanded = orlune::test::ui::paintToImage (*card);
        EXPECT_EQ (panel->algorithmBox.getText(), "Legacy");
        for (auto* drawn : std::initializer_list<juce::Component*>{&panel->algorithmBox, &panel->headerCaption})
        {
            const auto area = drawn->getBounds().reduced (4, 3);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (expanded, area,
                                                                  expanded.getPixelAt (area.getX(), area.getY()), 40),
                       20)
                << drawn->getName();
        }
        g.drawImageAt (expanded, 320, 10);

        // The card and the look-and-feel are taken off the window before it is destroyed at the
        // end of the pass, so the window keeps no link to either.
        window.removeChildComponent (card.get());
        window.setLookAndFeel (nullptr);
        // The file name uses the part of the key after its first dot, so a.b becomes b. A key
        // without a dot gives an empty part, and two such themes would write to the same file.
        const auto key = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-reverb-" + key + ".png");
    }
}

// The freeze toggle's sign comes from DejaVu Sans, which has it: the toggle draws it.
TEST_F (ReverbCard, FreezeToggleDrawsInfinityInDejaVuSans)
{
    const juce::Font dejaVu ("DejaVu Sans", 12.0f, juce::Font::plain);
    // JUCE falls back to another typeface when the requested one is not found, so the name is
    // checked before the outline says anything about this font.
    EXPECT_EQ (dejaVu.getTypefacePtr()->getName(), "DejaVu Sans");
    juce::Path sign;
    dejaVu.getTypefacePtr()->getOutlineForGlyph (0x221E, sign);
    EXPECT_FALSE (sign.isEmpty());

    auto panel = makePanel (0);
    // As a child of the editor the panel, and with it the toggle, inherits the editor's
    // look-and-feel for painting.
    editor->addAndMakeVisible (*panel);
    auto& toggle = *panel->freezeToggle;
    toggle.setBounds (0, 0, 40, 40);
    const auto withSign = orlune::test::ui::paintToImage (toggle);
    // The same toggle is painted again with nothing changed but its text, so the differing pixels
    // belong to the sign. More than 15 of the 1600 must differ.
    toggle.setButtonText ({});
    const auto without = orlune::test::ui::paintToImage (toggle);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            differing += withSign.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 15);
    // The panel is local to this test, so it is taken out of the longer-lived editor before it is
    // destroyed.
    editor->removeChildComponent (panel.get());
}
