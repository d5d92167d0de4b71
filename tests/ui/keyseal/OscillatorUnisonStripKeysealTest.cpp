/*
 * Presses one segment of the second oscillator's unison strip with a note armed, and checks that
 * the chosen mode ends up as a lock on that note while the parameter keeps its value.
 */
#include "ui/keyseal/KeysealFixture.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

class OscillatorUnisonStripKeysealTest : public KeysealFixture
{
};

// Under WRITE a press on the unison strip locks the segment's mode for the note; the mode
// parameter stays where it was.
TEST_F (OscillatorUnisonStripKeysealTest, APressLocksTheSegmentsModeForTheNote)
{
    // Starts at 1, away from the 5 pressed below, so a stray write to the parameter would show.
    setPlainValue ("OSC2_UNISON_MODE", 1.0f);
    auto& panel = *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[1];
    panel.setSize (230, 380);
    auto& strip = OscillatorPanelTestAccess::unisonModeStrip (panel);
    armWithNote (60);

    // Aims at the middle of segment 5 of seven, counted from 0: on a strip 210 wide that is x 165,
    // between 150 and 180.
    const juce::Point<float> fifthSegment ((float)strip.getWidth() * 5.5f / 7.0f, 10.0f);
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    strip.mouseDown (orlune::test::ui::syntheticMouseEvent (strip, fifthSegment, fifthSegment, mods));
    EXPECT_EQ (strip.getKeysealGestureState(), 1);
    EXPECT_EQ (strip.getValue(), 5.0) << "the strip shows the locked mode meanwhile";
    strip.mouseUp (orlune::test::ui::syntheticMouseEvent (strip, fifthSegment, fifthSegment, mods));
    orlune::test::pumpPostedMessages();

    const auto locks = controller().listLocks (60);
    const auto* lock = lockOf (locks, "OSC2_UNISON_MODE");
    ASSERT_NE (lock, nullptr);
    EXPECT_EQ (lock->nativeIndex, 5);
    EXPECT_EQ (plainValue ("OSC2_UNISON_MODE"), 1.0f) << "the parameter is not written";
    setPlainValue ("OSC2_UNISON_MODE", 0.0f);
}
