/*
 * Checks the phaser's rack panel: its bindings and colours, both of its layouts, and the feed from
 * the module's audio and telemetry rings to the visualizer host. No audio runs; the helpers play
 * the producer by claiming a slot, filling it and publishing it. The tests then call timerCallback
 * by hand, which hands the waiting data to the host, so each test decides what is in the rings at
 * a tick. Modules put into the rack are noted by id so that TearDown can take them out again.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/Phaser.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/fx/phaser/ZuzorudivPhaserPanel.h"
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
class PhaserCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        // The panels are locals of the test bodies, so they are already destroyed when the modules
        // whose rings they read leave the rack here.
        auto& rack = *processor->getZuzorudivEngine();
        for (const auto& id : insertedIds)
            rack.removeModule (id);
        insertedIds.clear();
    }

    std::unique_ptr<Zuzorudiv::ZuzorudivPhaserPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivPhaserPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                  lane, sliders, combos, buttons);
    }

    // Passed to every panel that makePanel builds, so several panels in one test share them. As
    // fixture members they outlive those panels.
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    juce::StringArray insertedIds;
};

juce::Rectangle<int> phaserRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// Publishes a 512-sample stereo block at `gain` into the phaser's audio ring.
void publishPhaserBlock (::Phaser& phaser, float gain)
{
    // Three full cycles fit the block, so sample 384 lies at 2.25 cycles, where the sine is 1. The
    // magnitude of channel 0 is therefore `gain` itself, and a test can tell blocks apart by their
    // peak.
    auto& ring = phaser.getSnapshots().getAudioRing();
    const int slot = ring.claim();
    ASSERT_GE (slot, 0);
    auto& block = ring.slot (slot);
    block.setSize (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        const float t = juce::MathConstants<float>::twoPi * 3.0f * (float)i / 512.0f;
        block.setSample (0, i, gain * std::sin (t));
        block.setSample (1, i, gain * std::cos (t));
    }
    ring.publish (slot);
}

// Only the mix varies between calls, which makes it the mark by which a test recognises a record.
// The helper returns void because ASSERT_GE leaves the function with a plain return.
void publishPhaserTelemetry (::Phaser& phaser, float mix)
{
    auto& ring = phaser.getSnapshots().getTelemetryRing();
    const int slot = ring.claim();
    ASSERT_GE (slot, 0);
    auto& record = ring.slot (slot);
    record.rateHz = 1.0f;
    record.depth = 0.5f;
    record.feedback = 0.25f;
    record.mix = mix;
    ring.publish (slot);
}

// True if neither ring has an entry to read. The telemetry ring is asked only when the audio ring
// had nothing, because && stops at the first false.
bool phaserRingEmpty (::Phaser& phaser)
{
    auto& feed = phaser.getSnapshots();
    return !feed.getAudioRing().readOldest ([] (const auto&) {}) &&
           !feed.getTelemetryRing().readOldest ([] (const auto&) {});
}
} // namespace

TEST_F (PhaserCard, BindsKnobsCaptionsAndColours)
{
    auto panel = makePanel (2);
    EXPECT_EQ (panel->titleLabel.getText(), "Phaser");
    EXPECT_EQ (panel->moduleTypeName, "Phaser");
    struct Case
    {
        const char* field;
        const char* name;
        const char* caption;
        int destination;
    };
    // The rows follow the panel's knob order, since the loop uses the row number as index into
    // both knobs and captions. The destination ids do not run in that order: Feedback and Centre
    // have 237 and 238, while Mix follows Depth with 152.
    const Case cases[] = {{"rate", "Rate", "RATE", 150},
                          {"depth", "Depth", "DEPTH", 151},
                          {"feedback", "Feedback", "FEEDBACK", 237},
                          {"centre_freq", "Centre", "CENTRE", 238},
                          {"mix", "Mix", "MIX", 152}};
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        const auto& knob = *panel->knobs[i];
        // Parameter ids count lanes from 0 and display names from 1, so lane 2 gives
        // "zuzorudiv_2_phaser_rate" but "Phaser 3".
        EXPECT_EQ (knob.getParameterId(), juce::String ("zuzorudiv_2_phaser_") + c.field);
        // The two bytes are the UTF-8 form of the middle dot. They go through fromUTF8 because a
        // juce::String built straight from a char pointer expects ASCII.
        EXPECT_EQ (knob.getDisplayName(), "Phaser 3" + juce::String::fromUTF8 (" \xc2\xb7 ") + c.name);
        EXPECT_EQ (knob.destinationId, c.destination);
        EXPECT_EQ (knob.lane, 2);
        const auto& caption = panel->captions[i];
        EXPECT_EQ (caption.getText(), c.caption);
        EXPECT_EQ (caption.getAttachedComponent(), &knob);
        EXPECT_EQ (caption.getFont().getTypefaceName(), "Orbitron");
        EXPECT_EQ (caption.getJustificationType(), juce::Justification::centredBottom);
    }

    auto& host = *panel->visualizerHost;
    // The orange goes to the weaver's trace and the mandala's first colour, the blue to the
    // mandala's second colour and colourB of the third display.
    EXPECT_EQ (host.phaseWeaver->traceColour, juce::Colour (0xffD05C00u));
    EXPECT_EQ (host.mandala->primaryColour, juce::Colour (0xffD05C00u));
    EXPECT_EQ (host.mandala->secondaryColour, juce::Colour (0xff20A0E0u));
    EXPECT_EQ (host.rozevorozu->colourB, juce::Colour (0xff20A0E0u));

    // The host starts on the hex mandala; Mode steps 2, 0, 1, 2.
    EXPECT_EQ (host.mode, FXVisualizerHost::HexMandala);
    EXPECT_EQ (panel->modeButton.getButtonText(), "Mode");
    panel->setSize (300, 200);
    for (const auto expected : {FXVisualizerHost::Mandala, FXVisualizerHost::PhaseWeaver, FXVisualizerHost::HexMandala,
                                FXVisualizerHost::Mandala})
    {
        // Calling the handler directly runs the step at once, without a message loop. Four clicks
        // on three modes also show the wrap back to the start.
        panel->modeButton.onClick();
        EXPECT_EQ (host.mode, expected);
    }

    // Builds the whole module card for the same lane, to show that the Phaser type leads to this
    // panel class and not just to some panel.
    Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor,
                                       processor->getValueTreeState(), nullptr, 2, Zuzorudiv::Phaser);
    EXPECT_NE (dynamic_cast<Zuzorudiv::ZuzorudivPhaserPanel*> (card.modulePanel.get()), nullptr);
}

TEST_F (PhaserCard, LaysOutCompactAndExpanded)
{
    using P = Zuzorudiv::ZuzorudivPhaserPanel;
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    EXPECT_EQ (panel->modeButton.getBounds(), phaserRect (244, 36, 46, 16));
    EXPECT_EQ (panel->visualizerHost->getBounds(), phaserRect (12, 58, 276, 83));
    // The three knobs share 276 pixels: less two gaps of 8, that is 260, or 86 each, and the last
    // one takes the 2 left over. The x positions are therefore 12, 106 and 200.
    EXPECT_EQ (panel->knobs[P::rateKnob]->getBounds(), phaserRect (12, 149, 86, 41));
    EXPECT_EQ (panel->knobs[P::depthKnob]->getBounds(), phaserRect (106, 149, 86, 41));
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), phaserRect (200, 149, 88, 41));
    for (const auto k : {P::feedbackKnob, P::centreKnob})
        EXPECT_FALSE (panel->knobs[(size_t)k]->isVisible() || panel->captions[(size_t)k].isVisible());

    panel->setSize (300, 300);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->visualizerHost->getBounds(), phaserRect (16, 62, 268, 128));
    // Expanded, the columns start 92 apart at 17, 109 and 201, and the second row lies 44 below
    // the first. Feedback and Centre take the middle and right columns of that row.
    EXPECT_EQ (panel->knobs[P::rateKnob]->getBounds(), phaserRect (17, 207, 82, 34));
    EXPECT_EQ (panel->knobs[P::mixKnob]->getBounds(), phaserRect (201, 207, 82, 34));
    EXPECT_EQ (panel->knobs[P::feedbackKnob]->getBounds(), phaserRect (109, 251, 82, 34));
    EXPECT_EQ (panel->knobs[P::centreKnob]->getBounds(), phaserRect (201, 251, 82, 34));
    for (const auto k : {P::feedbackKnob, P::centreKnob})
        EXPECT_TRUE (panel->knobs[(size_t)k]->isVisible() && panel->captions[(size_t)k].isVisible());
    // A caption sits above its knob.
    EXPECT_EQ (panel->captions[P::centreKnob].getBottom(), panel->knobs[P::centreKnob]->getY());

    // Too small: nothing moves.
    const auto before = panel->visualizerHost->getBounds();
    // Width and height are tried one at a time, each against the bounds of the last valid layout,
    // so either one alone must be enough to stop the layout.
    panel->setSize (16, 300);
    EXPECT_EQ (panel->visualizerHost->getBounds(), before);
    panel->setSize (300, 40);
    EXPECT_EQ (panel->visualizerHost->getBounds(), before);
}

// Phasers in lanes 1 and 4: each card takes only its own module's rings, the newest entry of
// each, audio and telemetry independently; a hidden card or one without a module takes nothing.
TEST_F (PhaserCard, EachCardReadsItsOwnLanesRings)
{
    auto& rack = *processor->getZuzorudivEngine();
    // The mirror count as index appends each module at the end. The lane is given separately, so
    // position in the rack and lane differ here.
    for (const int lane : {1, 4})
        insertedIds.add (rack.insertModuleAtWithLane (rack.getMirrorCount(), "Phaser", lane));
    auto* first = Zuzorudiv::findLaneModule<::Phaser> (&rack, 1);
    auto* second = Zuzorudiv::findLaneModule<::Phaser> (&rack, 4);
    ASSERT_TRUE (first != nullptr && second != nullptr);

    auto panelA = makePanel (1);
    auto panelB = makePanel (4);
    auto lonely = makePanel (6);
    for (auto* p : {panelA.get(), panelB.get(), lonely.get()})
        p->setSize (300, 200);
    // Declared after the panels, so these windows are destroyed first and never hold a panel that
    // is gone. The panels must be showing, or their ticks would take nothing.
    orlune::test::ui::ShownInWindow shownA (*panelA), shownB (*panelB), shownC (*lonely);
    auto& hostA = *panelA->visualizerHost;
    auto& hostB = *panelB->visualizerHost;

    // Lane 1: two blocks, no telemetry; lane 4: telemetry only.
    publishPhaserBlock (*first, 0.2f);
    publishPhaserBlock (*first, 0.6f);
    publishPhaserTelemetry (*second, 0.3f);
    publishPhaserTelemetry (*second, 0.9f);
    // All blocks and records are waiting before the first tick, so one tick has to pass over the
    // older entry and still leave both rings empty.
    panelA->timerCallback();
    panelB->timerCallback();
    lonely->timerCallback();
    ASSERT_EQ (hostA.audioCopy.getNumSamples(), 512);
    EXPECT_NEAR (hostA.audioCopy.getMagnitude (0, 0, 512), 0.6f, 1.0e-3f) << "the newest block";
    EXPECT_EQ (hostA.telemetry.mutateAmount, 0.0f) << "no telemetry waited";
    EXPECT_EQ (hostB.audioCopy.getNumSamples(), 0) << "no block waited";
    // The record's mix arrives in the host as mutateAmount, so 0.9 here is the mix of the second
    // record and 0.3 would be the stale one.
    EXPECT_NEAR (hostB.telemetry.mutateAmount, 0.9f, 1.0e-6f) << "the newest record";
    EXPECT_EQ (lonely->visualizerHost->audioCopy.getNumSamples(), 0);
    EXPECT_TRUE (phaserRingEmpty (*first));
    EXPECT_TRUE (phaserRingEmpty (*second));

    // Nothing new: the hosts keep what they have.
    const float phase = hostB.phase;
    // An unchanged phase shows that a tick without new data does not move the animation on.
    panelB->timerCallback();
    EXPECT_EQ (hostB.phase, phase);

    // Hidden, the card leaves its rings alone.
    shownA.window.setVisible (false);
    // The new peak of 0.4 differs from the 0.6 already held, so a tick that read the ring while
    // hidden would show in the copy as well as in the emptied ring.
    publishPhaserBlock (*first, 0.4f);
    panelA->timerCallback();
    EXPECT_NEAR (hostA.audioCopy.getMagnitude (0, 0, 512), 0.6f, 1.0e-3f);
    EXPECT_FALSE (phaserRingEmpty (*first));
}
