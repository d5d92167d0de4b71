/*
 * Sends synthetic presses and releases to one text button and checks where each press ends up: in
 * the click handler or in a gesture on the recording adapter. The fixture binds the button's
 * bridge to a parameter resting at 0; a test then sets the adapter's answers, presses, releases
 * and compares the adapter's counters with the click count. The parameter has to stay at 0
 * throughout, since a press handled by the adapter must not move it.
 */
#include "ui/keyseal/KeysealFixture.h"

#include "ui/keyseal/OrluneKeysealDiscreteTextButton.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

namespace keyseal_text_button_test
{
// A text button bound to a two-state target, answered by a recording adapter.
class KeysealTextButtonTest : public KeysealFixture
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below dereference the service and the processor.
        KeysealFixture::SetUp();
        adapter = &orlune::test::ui::RecordingGestureAdapter::installOn (*service);
        setPlainValue ("FILTER_LINK", 0.0f);
        button.setBounds (0, 0, 80, 24);
        button.setVisible (true); // a button takes clicks only while visible
        button.bridge.processor = processor.get();
        button.bridge.parameters = &processor->getValueTreeState();
        button.bridge.parameterId = "FILTER_LINK";
        button.keysealEnabled = true;
        button.onClick = [this] { ++clicks; };
    }

    void press()
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        button.mouseDown (orlune::test::ui::syntheticMouseEvent (button, {10, 10}, {10, 10}, left));
    }
    // The release lands on the press point, inside the 80 by 24 bounds, because a JUCE button
    // clicks only when let go over itself.
    void release() { button.mouseUp (orlune::test::ui::syntheticMouseEvent (button, {10, 10}, {10, 10}, {})); }

    orlune::test::ui::RecordingGestureAdapter* adapter = nullptr;
    OrluneKeysealDiscreteTextButton button{"FREEZE"};
    int clicks = 0;
};

TEST_F (KeysealTextButtonTest, APressGoesToKeySealOrToTheButton)
{
    struct Case
    {
        const char* name;
        int answer;
        bool writeAccepted;
        int clicks, writes, ends, cancels;
    };
    // The writes column counts attempts, not successes: the refused row still expects one write,
    // but then a cancel in place of an end.
    for (const auto& c : {Case{"not handled: a plain click", Adapter::NotHandled, true, 1, 0, 0, 0},
                          Case{"began: the inverse index is locked", Adapter::Began, true, 0, 1, 1, 0},
                          Case{"began, write refused: cancelled", Adapter::Began, false, 0, 1, 0, 1},
                          Case{"blocked: swallowed", Adapter::Blocked, true, 0, 0, 0, 0}})
    {
        SCOPED_TRACE (c.name);
        adapter->beginAnswer = c.answer;
        adapter->discreteAnswer = c.writeAccepted;
        // Adapter and button are shared by all rows, so the counters restart here; otherwise the
        // third row would find two writes.
        adapter->discreteWrites.clear();
        adapter->ends = adapter->cancels = clicks = 0;
        press();
        // A blocked press is pending too, which is how its release gets swallowed without a click.
        EXPECT_EQ (button.keysealPressPending, c.answer != Adapter::NotHandled);
        release();
        EXPECT_EQ (clicks, c.clicks);
        ASSERT_EQ ((int)adapter->discreteWrites.size(), c.writes);
        if (c.writes > 0)
        {
            EXPECT_EQ (adapter->discreteWrites[0], (std::pair<std::string, int> ("FILTER_LINK", 1)));
        }
        EXPECT_EQ (adapter->ends, c.ends);
        EXPECT_EQ (adapter->cancels, c.cancels);
        // The begun list is not cleared between rows, so the last entry is this row's. Even the
        // unhandled row has one: the button asks before it falls back to a click.
        EXPECT_EQ (adapter->begun.back(), "FILTER_LINK / Key Seal Discrete Toggle");
        EXPECT_FALSE (button.getToggleState()) << "shows the parameter, which stays off";
        EXPECT_EQ (plainValue ("FILTER_LINK"), 0.0f);
        EXPECT_FALSE (button.keysealPressPending || button.plainPressPending);
        EXPECT_EQ (button.bridge.state, 0);
    }

    // Unbound or disabled, it never asks Key Seal.
    adapter->beginAnswer = Adapter::Began;
    // Drops the entries of the four rows above, so that an empty list proves neither press below
    // asked.
    adapter->begun.clear();
    button.keysealEnabled = false;
    press();
    release();
    button.keysealEnabled = true;
    button.setEnabled (false);
    press();
    release();
    EXPECT_TRUE (adapter->begun.empty());
}

TEST_F (KeysealTextButtonTest, GoingMidPressCancelsItsGesture)
{
    adapter->beginAnswer = Adapter::Began;
    {
        // The inner block destroys the button while its press is still held, so the checks after
        // it see what the destructor did.
        OrluneKeysealDiscreteTextButton doomed ("FREEZE");
        doomed.bridge.processor = processor.get();
        doomed.bridge.parameters = &processor->getValueTreeState();
        doomed.bridge.parameterId = "FILTER_LINK";
        doomed.keysealEnabled = true;
        doomed.mouseDown (orlune::test::ui::syntheticMouseEvent (doomed, {5, 5}, {5, 5}, {}));
        ASSERT_EQ (doomed.bridge.state, 1);
    }
    EXPECT_EQ (adapter->cancels, 1);
    EXPECT_EQ (adapter->ends, 0);
}
} // namespace keyseal_text_button_test
