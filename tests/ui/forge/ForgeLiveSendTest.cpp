/*
 * Drives a panel through manual sends, automatic sends after edits and puck releases, failed sends
 * and resets, and checks the panel's state, the undo stack and the processor's live design. A send
 * moves the state from 0 to 1, then to 2 when its completion arrives or to 3 when its watch runs
 * first. Delayed calls land in a list that the tests run by delay, while completions need messages
 * to be pumped. Changes made during a send wait in a queue that holds one design and is sent on
 * completion.
 */
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "processor/forge/ForgeTables.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace forge_live_send_test
{
// A settled panel over a fresh processor; its delayed calls are recorded and run by the test,
// so watches and fall-backs never depend on time passing. Completions come from the
// processor's own worker and are waited for by condition.
class ForgeLiveSend : public ::testing::Test
{
protected:
    // The two settings are stored before the panel is built, since a panel reads them at
    // construction. Posted messages are pumped before the delay hook is replaced, so the recorded
    // list starts with calls made after the panel has settled.
    void SetUp() override
    {
        auto& settings = orlune::ui::getGlobalUiProps();
        settings.setValue ("forge.autoSendLastPuck.v1", true);
        settings.setValue ("forge.autoSendLastEdit.v1", true);
        panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        ForgePanelTestAccess::callAfterDelay (*panel) = [this] (int delayMs, std::function<void()> call)
        { scheduled.emplace_back (delayMs, std::move (call)); };
    }

    // Runs, in order, every recorded call with this delay, then forgets them.
    int runScheduled (int delayMs)
    {
        // Matching calls are moved out of the list before any of them runs, because a call may
        // record another one and so invalidate an iterator into the vector. Running the 7000 watch
        // of a pending send, for example, records a 1600 call, which stays in the list for a later
        // runScheduled (1600).
        std::vector<std::function<void()>> due;
        for (auto it = scheduled.begin(); it != scheduled.end();)
            if (it->first == delayMs)
            {
                due.push_back (std::move (it->second));
                it = scheduled.erase (it);
            }
            else
                ++it;
        for (auto& call : due)
            call();
        // The count lets a test tell a call that ran and did nothing from one that was never
        // recorded.
        return (int)due.size();
    }

    int countScheduled (int delayMs) const
    {
        int n = 0;
        for (const auto& entry : scheduled)
            n += entry.first == delayMs ? 1 : 0;
        return n;
    }

    // State 2 is the one shown as "Applied". The wait pumps messages, so the completion can reach
    // the panel meanwhile; false means the state was not reached.
    bool waitForApplied()
    {
        return orlune::test::pumpMessagesUntil ([this] { return ForgePanelTestAccess::sendState (*panel) == 2; });
    }

    void movePuck (float x, float y) { ForgePanelTestAccess::xyPad (*panel)->setPadPosition (x, y); }

    // Declared before the panel, and so destroyed after it, because the panel works on this
    // processor.
    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();
    std::unique_ptr<ForgePanel> panel;
    std::vector<std::pair<int, std::function<void()>>> scheduled;
};

TEST_F (ForgeLiveSend, TargetTogglesNeverLeaveBothOffAndTheClickedOneIsFollowed)
{
    // The toggle is changed without notification and the handler is then called directly, which
    // reproduces a click whose button has already flipped. The first target is still on here, yet
    // the preferred one becomes 2, the button just clicked.
    ForgePanelTestAccess::osc2TargetButton (*panel).setToggleState (false, juce::dontSendNotification);
    ForgePanelTestAccess::handleTargetButtonClicked (*panel, 2);
    EXPECT_EQ (ForgePanelTestAccess::preferredHydrationTarget (*panel), 2);

    // This click would leave both targets off, so the handler switches the clicked button back on
    // and leaves the other one off.
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (false, juce::dontSendNotification);
    ForgePanelTestAccess::handleTargetButtonClicked (*panel, 1);
    EXPECT_TRUE (ForgePanelTestAccess::osc1TargetButton (*panel).getToggleState());
    EXPECT_FALSE (ForgePanelTestAccess::osc2TargetButton (*panel).getToggleState());
    EXPECT_EQ (ForgePanelTestAccess::preferredHydrationTarget (*panel), 1);

    // With a design stored for OSC 2, following the click also loads that design; index 1 of
    // lastForgeJson belongs to the second oscillator.
    processor->getValueTreeState().state.setProperty ("OSC2_FORGE_JSON", "{\"x\":1}", nullptr);
    ForgePanelTestAccess::osc2TargetButton (*panel).setToggleState (true, juce::dontSendNotification);
    ForgePanelTestAccess::handleTargetButtonClicked (*panel, 2);
    EXPECT_EQ (ForgePanelTestAccess::preferredHydrationTarget (*panel), 2);
    EXPECT_EQ (ForgePanelTestAccess::lastForgeJson (*panel)[1], "{\"x\":1}");
}

TEST_F (ForgeLiveSend, ManualSendStartsOneCommitAndCompletes)
{
    // Both sends carry the same design to the same targets, so the second one adds neither a watch
    // nor an undo step while the first is in flight.
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Sending...");
    EXPECT_EQ (countScheduled (7000), 1);
    // The signature starts with 3 when both targets are on and with 2 when only OSC 2 is. A change
    // of targets alone is therefore enough to make a design count as new.
    EXPECT_TRUE (ForgePanelTestAccess::pendingSendSignature (*panel).startsWith ("3|"));
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);

    ASSERT_TRUE (waitForApplied());
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Applied");
    EXPECT_EQ (ForgePanelTestAccess::pendingSendRequestId (*panel), 0);
    EXPECT_TRUE (ForgePanelTestAccess::lastAppliedSendSignature (*panel).startsWith ("3|"));
    EXPECT_EQ (runScheduled (7000), 1); // the watch of a completed send does nothing
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 2);
    // The "Applied" text goes back to "Idle" through a separate call recorded with a delay of
    // 1200.
    EXPECT_EQ (runScheduled (1200), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Idle");

    // Only "OSC 2": another signature, so the same design goes out again.
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (false, juce::dontSendNotification);
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    EXPECT_TRUE (ForgePanelTestAccess::pendingSendSignature (*panel).startsWith ("2|"));
}

TEST_F (ForgeLiveSend, ARefusedRequestLeavesNoStepAndNoStatus)
{
    // While requests are suspended the send is refused at once: the state stays 0, no request id
    // is kept, no watch is recorded and the undo stack has the size it had before.
    processor->forgeTables().setForgeRequestsSuspended (true);
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 0);
    EXPECT_EQ (ForgePanelTestAccess::pendingSendRequestId (*panel), 0);
    EXPECT_TRUE (scheduled.empty());
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps);
    processor->forgeTables().setForgeRequestsSuspended (false);
}

TEST_F (ForgeLiveSend, AnUncompletedSendFailsAfterTheWatchAndALateCompletionChangesNothing)
{
    // No messages are pumped between this send and the run of its watch, so the send is still
    // pending when the watch fires.
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    movePuck (0.9f, 0.1f);
    ForgePanelTestAccess::requestAutoSendLastEdit (*panel);
    ASSERT_TRUE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));

    // A watch that finds its send still pending ends it: the text becomes "Send failed", the
    // request id returns to 0 and the queued design is dropped, not sent.
    ASSERT_EQ (runScheduled (7000), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Send failed");
    EXPECT_FALSE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    EXPECT_EQ (ForgePanelTestAccess::pendingSendRequestId (*panel), 0);

    // The render still finishes; its completion finds nothing in flight.
    orlune::test::pumpMessagesUntil ([this] { return processor->forgeTables().getLastCompletedForgeRequestId() > 0; });
    // The check is called directly, so the result does not depend on whether the panel was already
    // told of the completion. With no request pending, state 3 stands and does not turn into
    // "Applied".
    ForgePanelTestAccess::checkForgeSendCompletion (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 3);
    // A failure returns to "Idle" through a 1600 call, where a success uses 1200.
    EXPECT_EQ (runScheduled (1600), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Idle");
}

TEST_F (ForgeLiveSend, EditsDuringACommitQueueOnlyTheLastOne)
{
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    // Kept to show later that the signature in flight has become that of the queued design.
    const auto applied = ForgePanelTestAccess::pendingSendSignature (*panel);
    // Each request overwrites the queued design. After 0.2, 0.4 and 0.6 the queue holds 0.6 alone,
    // and the first two are never sent.
    for (const auto x : {0.2f, 0.4f, 0.6f})
    {
        movePuck (x, 0.5f);
        ForgePanelTestAccess::requestAutoSendLastEdit (*panel);
    }
    ASSERT_TRUE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::queuedAutoSendPreset (*panel).xyPadX, 0.6f);

    // Counted after the first send, so the one extra step below belongs to the queued design.
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    // On completion the queued design goes out at once, as one more step.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !ForgePanelTestAccess::hasQueuedAutoSend (*panel); }));
    EXPECT_NE (ForgePanelTestAccess::pendingSendSignature (*panel), applied);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_FLOAT_EQ (processor->forgeTables().getLiveForgePreset (1).xyPadX, 0.6f);
    ASSERT_TRUE (waitForApplied());

    // The design just applied is not sent again.
    ForgePanelTestAccess::requestAutoSendLastEdit (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 2);
}

// A manual send of a different design does not wait for the one in flight. It goes out at once,
// which makes two recorded watches, and it clears the queue so that the older automatic design
// cannot follow and replace it.
TEST_F (ForgeLiveSend, AManualSendDropsTheQueuedAutoSend)
{
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    movePuck (0.3f, 0.3f);
    ForgePanelTestAccess::requestAutoSendLastEdit (*panel);
    ASSERT_TRUE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    EXPECT_FALSE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    EXPECT_EQ (countScheduled (7000), 2);
}

TEST_F (ForgeLiveSend, LastEditOffSoonAfterAnEditCancelsItsCommit)
{
    // The delayed commit is already recorded when the option goes off. The call still runs, hence
    // the count of 1, but it finds itself cancelled and sends nothing.
    ForgePanelTestAccess::scheduleAutoSendLastEdit (*panel, 140);
    ForgePanelTestAccess::autoSendLastEditButton (*panel).setToggleState (false, juce::dontSendNotification);
    // The second argument names the option that changed: false for the last edit, true for the
    // last puck.
    ForgePanelTestAccess::handleAutoSendToggle (*panel, false);
    EXPECT_EQ (runScheduled (140), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 0);
    EXPECT_EQ (ForgePanelTestAccess::pendingSendRequestId (*panel), 0);
}

TEST_F (ForgeLiveSend, PuckReleasesSendTheLastReleasesDesignOnce)
{
    // Three releases record three calls. All three run below, yet only the newest release leads to
    // a send, so there is one undo step and x is 0.8.
    for (const auto x : {0.1f, 0.5f, 0.8f})
    {
        movePuck (x, 0.25f);
        ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    }
    // The design is captured at the release, not when the delayed call runs. If it were read late,
    // the live x would be 0.0 here.
    movePuck (0.0f, 0.0f); // after the last release: not what is sent
    const auto steps = processor->soundState().undoHistory().getUndoStack().size();
    EXPECT_EQ (runScheduled (85), 3);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 1);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_FLOAT_EQ (processor->forgeTables().getLiveForgePreset (1).xyPadX, 0.8f);
    ASSERT_TRUE (waitForApplied());

    // A release of the design just applied sends nothing.
    movePuck (0.8f, 0.25f);
    ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    runScheduled (85);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 2);
}

TEST_F (ForgeLiveSend, PuckReleasesDuringACommitQueueAndTheNewestReplacesTheQueue)
{
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    movePuck (0.3f, 0.3f);
    ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    runScheduled (85);
    movePuck (0.7f, 0.7f);
    ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    runScheduled (85);
    ASSERT_TRUE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::queuedAutoSendPreset (*panel).xyPadX, 0.7f);

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !ForgePanelTestAccess::hasQueuedAutoSend (*panel); }));
    EXPECT_FLOAT_EQ (processor->forgeTables().getLiveForgePreset (1).xyPadX, 0.7f);
}

TEST_F (ForgeLiveSend, LastPuckOffCancelsTheReleaseForgetsTheQueueAndIsStored)
{
    // This sets up both things the switch must stop: the release at 0.3 has run and is in the
    // queue, while the one at 0.6 is still only a recorded call.
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    movePuck (0.3f, 0.3f);
    ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    runScheduled (85);
    movePuck (0.6f, 0.3f);
    ForgePanelTestAccess::scheduleAutoSendLastPuck (*panel);
    ASSERT_TRUE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));

    ForgePanelTestAccess::autoSendLastPuckButton (*panel).setToggleState (false, juce::dontSendNotification);
    ForgePanelTestAccess::handleAutoSendToggle (*panel, true);
    EXPECT_FALSE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));
    // The recorded release must not fill the queue again after the option went off.
    runScheduled (85);
    EXPECT_FALSE (ForgePanelTestAccess::hasQueuedAutoSend (*panel));

    // A new panel (a restart) reads the stored choice.
    ForgePanel again (*processor);
    EXPECT_FALSE (ForgePanelTestAccess::autoSendLastPuckButton (again).getToggleState());
    // The fallback value is true, so reading false proves that the choice was really stored.
    EXPECT_FALSE (orlune::ui::getGlobalUiProps().getBoolValue ("forge.autoSendLastPuck.v1", true));
}

TEST_F (ForgeLiveSend, ResetRestartsTheWorkerAndForgetsTheSendInFlight)
{
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    std::vector<juce::String> seen;
    ForgePanelTestAccess::sendStatusLabel (*panel).onTextChange = [&]
    { seen.push_back (ForgePanelTestAccess::sendStatusLabel (*panel).getText()); };
    // The reset is over when the call returns: the state is 0, the button is enabled again, and
    // the request id and signature of the abandoned send are cleared.
    ForgePanelTestAccess::resetForgeEngineFromUI (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 0);
    EXPECT_TRUE (ForgePanelTestAccess::resetButton (*panel).isEnabled());
    EXPECT_EQ (ForgePanelTestAccess::pendingSendRequestId (*panel), 0);
    EXPECT_TRUE (ForgePanelTestAccess::pendingSendSignature (*panel).isEmpty());

    // The abandoned send's watch and any completion change nothing.
    runScheduled (7000);
    // With the pending id cleared, neither the old watch nor this check has a send to act on, so
    // the state stays at 0.
    ForgePanelTestAccess::checkForgeSendCompletion (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 0);
}

TEST_F (ForgeLiveSend, ResetWhileARestartIsInForceFails)
{
    // Suspended requests make the reset fail at once. The button must still be enabled afterwards,
    // or the user could not try again.
    processor->forgeTables().setForgeRequestsSuspended (true);
    ForgePanelTestAccess::resetForgeEngineFromUI (*panel);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Send failed");
    EXPECT_TRUE (ForgePanelTestAccess::resetButton (*panel).isEnabled());
    // Requests have to be accepted again before the send below, which would otherwise be refused
    // without a status.
    processor->forgeTables().setForgeRequestsSuspended (false);
    // The worker was left alone: a send still completes.
    ASSERT_EQ (runScheduled (1600), 1);
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Idle");
    ForgePanelTestAccess::sendToLiveOscillator (*panel);
    EXPECT_TRUE (waitForApplied());
}

// The dark rows: label text, label background and RESET text by status.
TEST_F (ForgeLiveSend, StatusColoursInADarkTheme)
{
    // Colours are written as 0xAARRGGBB. The label background of "Sending...", 0x2EFFA500, is
    // therefore orange at alpha 46 of 255, and that of "Idle" is fully transparent.
    struct Row
    {
        int state;
        const char* text;
        juce::uint32 label, background, reset;
    };
    const Row rows[] = {
        {0, "Idle", 0xA6FFFFFF, 0x00000000, 0xE6D3D3D3},
        {1, "Sending...", 0xFFFFB42A, 0x2EFFA500, 0xBFD3D3D3},
        {2, "Applied", 0xFF54D554, 0x2E32CD32, 0xA6D3D3D3},
        {3, "Send failed", 0xFFFF2A2A, 0x2EFF0000, 0xF2FFA500},
        {4, "Resetting...", 0xFFFFAD17, 0x1FFFA500, 0xF2FFA500},
    };
    for (const auto& row : rows)
    {
        // Writing the state directly makes it possible to examine each status on its own,
        // including "Resetting...", which a reset has already left by the time it returns.
        ForgePanelTestAccess::sendState (*panel) = row.state;
        ForgePanelTestAccess::updateSendStatusUI (*panel);
        SCOPED_TRACE (row.text);
        EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), row.text);
        EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).findColour (juce::Label::textColourId).getARGB(),
                   row.label);
        EXPECT_EQ (
            ForgePanelTestAccess::sendStatusLabel (*panel).findColour (juce::Label::backgroundColourId).getARGB(),
            row.background);
        EXPECT_EQ (ForgePanelTestAccess::resetButton (*panel).findColour (juce::TextButton::textColourOffId).getARGB(),
                   row.reset);
    }
}
} // namespace forge_live_send_test
