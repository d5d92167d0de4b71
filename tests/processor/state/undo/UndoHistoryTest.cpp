#include <gtest/gtest.h>

#include "keyseal/TargetRegistry.h"
#include "processor/state/undo/ScopedNonParameterUndoTransaction.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/ManualCommitClock.h"

using namespace orlune::test;
using Kind = MirewhelpAudioProcessor::StateAuthorityTransactionKind;

namespace
{
const juce::String knob = "FILTER1_CUTOFF";

std::vector<juce::String> keys (const std::vector<MirewhelpAudioProcessor::UndoSnapshot>& stack)
{
    std::vector<juce::String> result;
    for (const auto& step : stack)
        result.push_back (step.key);
    return result;
}

// A non-parameter edit: a root property of the sound state inside a bracket.
void editNonParameter (MirewhelpAudioProcessor& processor, const juce::String& name, int value)
{
    const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction bracket (processor, name);
    processor.getValueTreeState().state.setProperty ("MACRO1_LABEL", value, nullptr);
}
} // namespace

TEST (UndoHistory, GestureStepsAreCommittedAfterTheGestureOnlyWhenTheSoundChanged)
{
    MirewhelpAudioProcessor processor;
    const auto start = processor.getValueTreeState().getParameter (knob)->getValue();

    dragParam (processor, knob, {0.8f, 0.2f, start});
    processor.flushPendingUndoCommit();
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty()) << "released at its start value";

    const auto before = processor.captureUndoSnapshot();
    dragParam (processor, knob, {0.8f});
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty()) << "the step waits for the deferred commit";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return !processor.soundState().undoHistory().getUndoStack().empty(); }));
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), std::vector<juce::String>{before.key});
}

TEST (UndoHistory, KeepsTheNewestFiftyStepsAndAnyNewStepClearsRedo)
{
    MirewhelpAudioProcessor processor;
    std::vector<juce::String> before;
    for (int i = 1; i <= 51; ++i)
    {
        before.push_back (processor.captureUndoSnapshot().key);
        dragParam (processor, knob, {(float)i / 60.0f});
        processor.flushPendingUndoCommit();
    }

    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 50u);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), std::vector<juce::String> (before.begin() + 1, before.end()));

    processor.soundState().undoHistory().undo();
    EXPECT_EQ (processor.soundState().undoHistory().getRedoStack().size(), 1u);
    EXPECT_TRUE (waitForStateLoadClear (processor));
    dragParam (processor, knob, {0.99f});
    processor.flushPendingUndoCommit();
    EXPECT_TRUE (processor.soundState().undoHistory().getRedoStack().empty());

    const auto sound = processor.createCanonicalFullSoundBlob();
    processor.soundState().undoHistory().redo();
    EXPECT_FALSE (processor.isStateLoadInProgress());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), sound) << "nothing to redo";
}

TEST (UndoHistory, UndoThenRedoRestoresTheSameSoundAndStacks)
{
    MirewhelpAudioProcessor processor;
    dragParam (processor, knob, {0.3f});
    processor.flushPendingUndoCommit();
    editNonParameter (processor, "Dedav Edit", 7);

    const auto edited = processor.createCanonicalFullSoundBlob();
    const auto undoKeys = keys (processor.soundState().undoHistory().getUndoStack());
    ASSERT_EQ (undoKeys.size(), 2u);

    processor.soundState().undoHistory().undo();
    EXPECT_EQ (processor.captureUndoSnapshot().key, undoKeys.back());
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("MACRO1_LABEL"));
    EXPECT_TRUE (waitForStateLoadClear (processor));

    processor.soundState().undoHistory().redo();
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), edited);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), undoKeys);
    EXPECT_TRUE (processor.soundState().undoHistory().getRedoStack().empty());
}

TEST (UndoHistory, AKeySealLockEditIsOneStepAndUndoRemovesTheLock)
{
    MirewhelpAudioProcessor processor;
    auto& controller = processor.getKeySealController();
    const auto target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC1_FINE")->id;

    ASSERT_TRUE (controller.setLock (60, target, ORLUNE::KeySeal::LockMode::Relative, 0.25f));
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);
    ASSERT_EQ (controller.listLocks (60).size(), 1u);

    processor.soundState().undoHistory().undo();
    EXPECT_TRUE (controller.listLocks (60).empty());
    EXPECT_EQ (processor.soundState().undoHistory().getRedoStack().size(), 1u);
}

TEST (UndoHistory, UndoRecordsAnOpenGestureFirstThenUndoesIt)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();

    auto* parameter = processor.getValueTreeState().getParameter (knob);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (0.1f);

    processor.soundState().undoHistory().undo();
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());
    EXPECT_EQ (processor.soundState().undoHistory().getRedoStack().size(), 1u);
    parameter->endChangeGesture();
}

TEST (UndoHistory, BracketsNestIntoOneStepAndRecordNothingDuringARestore)
{
    MirewhelpAudioProcessor processor;
    processor.beginNonParameterUndoTransaction ("Zuzorudiv Add Module");
    editNonParameter (processor, "MSEG Edit", 1);
    editNonParameter (processor, "MSEG Edit", 2);
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());
    processor.endNonParameterUndoTransaction();
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);

    // A bracket that ends while a restore's notifications are still pending records nothing.
    processor.beginNonParameterUndoTransaction ("MSEG Edit");
    processor.getValueTreeState().state.setProperty ("MACRO1_LABEL", 3, nullptr);
    hostRestore (processor, processor.createCanonicalFullSoundBlob());
    processor.endNonParameterUndoTransaction();
    EXPECT_TRUE (waitForStateLoadClear (processor));
    processor.endNonParameterUndoTransaction();
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);
}

TEST (UndoHistory, StagedSnapshotsRepeatingTheNewestStepAreDropped)
{
    MirewhelpAudioProcessor processor;
    const auto first = processor.captureUndoSnapshot();
    editNonParameter (processor, "Dedav Edit", 1);
    editNonParameter (processor, "Dedav Edit", 2);
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 2u);
    const auto newest = processor.soundState().undoHistory().getUndoStack().back();

    processor.commitStagedUndoSnapshot ({newest.blob, newest.key});
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 2u);
    processor.commitStagedUndoSnapshot ({first.blob, first.key});
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 3u) << "equal to an older step, still pushed";
    processor.commitStagedUndoSnapshot ({});
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 3u);
}

TEST (UndoHistory, HostRestoresRecordNoStepOfTheirOwn)
{
    MirewhelpAudioProcessor source;
    setParam (source, "FILTER2_CUTOFF", 0.2f);
    const auto hostState = source.createSessionStateBlobWithoutCoordinator();

    MirewhelpAudioProcessor processor;
    auto ownedClock = std::make_unique<ManualCommitClock>();
    auto& clock = *ownedClock;
    processor.soundState().undoHistory().setDeferredCommitScheduler(std::move (ownedClock));
    // What the message loop does after a restore, in its order: the restore's queued
    // notifications and its deferred state-load clear, then the deferred gesture commit.
    const auto settle = [&]
    {
        EXPECT_TRUE (pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); }));
        EXPECT_TRUE (pumpPostedMessages());
        clock.advanceTo (clock.now + 1000.0);
    };

    hostRestore (processor, hostState);
    settle();
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());

    // A gesture ended just before the restore: its own step, measured against the sound it
    // changed; one still open when the restore arrives records nothing.
    const auto beforeGesture = processor.captureUndoSnapshot();
    dragParam (processor, knob, {0.6f});
    auto* other = processor.getValueTreeState().getParameter ("FILTER1_RESONANCE");
    other->beginChangeGesture();
    other->setValueNotifyingHost (0.9f);
    hostRestore (processor, hostState);
    other->endChangeGesture();
    settle();

    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), std::vector<juce::String>{beforeGesture.key});

    // The next gesture is measured from the restored sound, not from a baseline left over.
    const auto restored = processor.captureUndoSnapshot();
    dragParam (processor, knob, {0.1f});
    processor.flushPendingUndoCommit();
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), (std::vector<juce::String>{beforeGesture.key, restored.key}));
}

TEST (UndoHistory, AnUndoSupersededAfterItsSoundWentLiveKeepsThePreviousSoundReachable)
{
    MirewhelpAudioProcessor processor;
    dragParam (processor, knob, {0.3f});
    processor.flushPendingUndoCommit();
    dragParam (processor, knob, {0.6f});
    processor.flushPendingUndoCommit();
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 2u);
    const auto beforeUndo = processor.captureUndoSnapshot();

    MirewhelpAudioProcessor source;
    setParam (source, "FILTER2_CUTOFF", 0.7f);
    {
        SupersedeWhenLive supersede (processor, source.createSessionStateBlobWithoutCoordinator());
        processor.soundState().undoHistory().undo();
        ASSERT_TRUE (supersede.fired);
    }
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), source.createCanonicalFullSoundBlob())
        << "the host's state won";
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 3u);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().back().key, beforeUndo.key);
    EXPECT_TRUE (processor.soundState().undoHistory().getRedoStack().empty());

    EXPECT_TRUE (waitForStateLoadClear (processor));
    processor.soundState().undoHistory().undo();
    EXPECT_EQ (processor.captureUndoSnapshot().key, beforeUndo.key);
}

// A control's own gestures inside a user edit (a pattern action opens one per value) belong
// to the edit's step; a gesture begun before the edit keeps its own.
TEST (UndoHistory, GesturesInsideABracketAreItsStep)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.captureUndoSnapshot();
    {
        const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction edit (processor, "Arp Humanize Pattern");
        for (int step = 1; step <= 16; ++step)
            for (const auto* lane : {"arpStepHTiming_", "arpStepHVel_"})
                dragParam (processor, juce::String (lane) + juce::String (step - 1), {0.3f});
    }
    processor.flushPendingUndoCommit();
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), std::vector<juce::String>{before.key});

    const auto beforeGesture = processor.captureUndoSnapshot();
    auto* parameter = processor.getValueTreeState().getParameter (knob);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (0.2f);
    const auto beforeEdit = processor.captureUndoSnapshot();
    editNonParameter (processor, "MSEG Edit", 4);
    parameter->endChangeGesture();
    processor.flushPendingUndoCommit();
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()),
               (std::vector<juce::String>{before.key, beforeEdit.key, beforeGesture.key}));
}

// A bracket continuing from a generation takes back the steps recorded since, so a double
// click's action and its first press are one step; an undo or redo in between, or a mark
// from before a step of another action, keeps the steps apart.
TEST (UndoHistory, AContinuingBracketJoinsTheStepsSinceItsMark)
{
    MirewhelpAudioProcessor processor;
    editNonParameter (processor, "Older Edit", 1);
    const auto olderSteps = keys (processor.soundState().undoHistory().getUndoStack());

    const auto beforePress = processor.captureUndoSnapshot();
    const auto mark = processor.soundState().undoHistory().getGeneration();
    dragParam (processor, knob, {0.3f});
    processor.soundState().undoHistory().beginContinuingNonParameter("Reset", mark); // records the press first
    processor.getValueTreeState().getParameter (knob)->setValueNotifyingHost (0.5f);
    processor.endNonParameterUndoTransaction();
    auto expected = olderSteps;
    expected.push_back (beforePress.key);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), expected);

    // Continuing from a mark with nothing recorded since is a plain bracket.
    const auto beforeLone = processor.captureUndoSnapshot();
    processor.soundState().undoHistory().beginContinuingNonParameter("Reset", processor.soundState().undoHistory().getGeneration());
    processor.getValueTreeState().getParameter (knob)->setValueNotifyingHost (0.7f);
    processor.endNonParameterUndoTransaction();
    expected.push_back (beforeLone.key);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), expected);

    // An undo since the mark: the steps stay as they are.
    const auto staleMark = processor.soundState().undoHistory().getGeneration();
    processor.soundState().undoHistory().undo();
    ASSERT_TRUE (waitForStateLoadClear (processor));
    expected.pop_back();
    const auto afterUndo = processor.captureUndoSnapshot();
    processor.soundState().undoHistory().beginContinuingNonParameter("Reset", staleMark);
    processor.getValueTreeState().getParameter (knob)->setValueNotifyingHost (0.9f);
    processor.endNonParameterUndoTransaction();
    expected.push_back (afterUndo.key);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), expected);
}

// The processor's route writes are one step each and join the bracket of the edit that makes
// them (a knob's removal that first clears a grain target); making the processor records none.
TEST (UndoHistory, RouteAddsAndClearsAreOneStepAndJoinAnOuterEdit)
{
    MirewhelpAudioProcessor processor;
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());

    const auto beforeAdd = processor.captureUndoSnapshot();
    const int slot = processor.addModulationRoute (1, 8, -1, {}, {});
    ASSERT_GE (slot, 0);
    const auto beforeClear = processor.captureUndoSnapshot();
    processor.clearModulationRoute (slot);
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()), (std::vector<juce::String>{beforeAdd.key, beforeClear.key}));

    const auto beforeEdit = processor.captureUndoSnapshot();
    {
        const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction edit (processor, "Swap Routes");
        processor.clearModulationRoute (processor.addModulationRoute (2, 9, -1, {}, {}));
        processor.addModulationRoute (3, 11, -1, {}, {});
    }
    EXPECT_EQ (keys (processor.soundState().undoHistory().getUndoStack()),
               (std::vector<juce::String>{beforeAdd.key, beforeClear.key, beforeEdit.key}));

    processor.soundState().undoHistory().undo();
    EXPECT_EQ (processor.captureUndoSnapshot().key, beforeEdit.key);
}

// The mark on a sound follows the history: steps after it count up, undo counts back and goes
// behind it, redo forward again; a step recorded behind it, or one that merges the steps across
// it, loses it, and so does nothing else.
TEST (UndoHistory, AMarkFollowsStepsUndoAndRedoUntilAStepLeavesItBehind)
{
    MirewhelpAudioProcessor processor;
    auto& history = processor.soundState().undoHistory();
    const auto step = [&] (float value)
    {
        dragParam (processor, knob, {value});
        processor.flushPendingUndoCommit();
    };
    const auto undo = [&]
    {
        history.undo();
        ASSERT_TRUE (waitForStateLoadClear (processor));
    };
    const auto redo = [&]
    {
        history.redo();
        ASSERT_TRUE (waitForStateLoadClear (processor));
    };
    EXPECT_FALSE (history.stepsSinceMark().has_value());

    step (0.2f);
    history.markPresent();
    const auto marked = processor.captureUndoSnapshot().key;
    EXPECT_EQ (history.stepsSinceMark(), 0);
    step (0.4f);
    step (0.6f);
    EXPECT_EQ (history.stepsSinceMark(), 2);
    undo();
    undo();
    EXPECT_EQ (history.stepsSinceMark(), 0);
    EXPECT_EQ (processor.captureUndoSnapshot().key, marked);
    undo();
    EXPECT_EQ (history.stepsSinceMark(), -1);
    redo();
    EXPECT_EQ (history.stepsSinceMark(), 0);
    redo();
    EXPECT_EQ (history.stepsSinceMark(), 1);

    // A staged snapshot that repeats the newest step records none and moves nothing.
    auto repeat = history.getUndoStack().back();
    history.commitStaged ({std::move (repeat.blob), std::move (repeat.key)});
    EXPECT_EQ (history.stepsSinceMark(), 1);

    undo();
    undo();
    ASSERT_EQ (history.stepsSinceMark(), -1);
    step (0.9f);
    EXPECT_FALSE (history.stepsSinceMark().has_value()) << "the marked sound left the redo stack";
    redo();
    EXPECT_FALSE (history.stepsSinceMark().has_value());

    // A continuing bracket that takes back the step which made the marked sound loses it too.
    const auto generation = history.getGeneration();
    step (0.1f);
    history.markPresent();
    history.beginContinuingNonParameter ("Reset", generation);
    processor.getValueTreeState().getParameter (knob)->setValueNotifyingHost (0.3f);
    processor.endNonParameterUndoTransaction();
    EXPECT_FALSE (history.stepsSinceMark().has_value());
}


// A clear forgets both stacks; a gesture that was open records its step at its end, and no
// later bracket continues a step from before the clear.
TEST (UndoHistory, AClearForgetsEveryStepButNotTheEditInProgress)
{
    MirewhelpAudioProcessor processor;
    auto& history = processor.soundState().undoHistory();
    editNonParameter (processor, "First", 1);
    editNonParameter (processor, "Second", 2);
    history.undo();
    ASSERT_TRUE (waitForStateLoadClear (processor));
    ASSERT_FALSE (history.getUndoStack().empty());
    ASSERT_FALSE (history.getRedoStack().empty());

    const auto mark = history.getGeneration();
    auto* parameter = processor.getValueTreeState().getParameter (knob);
    const auto beforeGesture = processor.captureUndoSnapshot();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (0.15f);
    history.clear();
    EXPECT_TRUE (history.getUndoStack().empty());
    EXPECT_TRUE (history.getRedoStack().empty());

    parameter->endChangeGesture();
    processor.flushPendingUndoCommit();
    EXPECT_EQ (keys (history.getUndoStack()), std::vector<juce::String>{beforeGesture.key});

    const auto beforeReset = processor.captureUndoSnapshot();
    history.beginContinuingNonParameter ("Reset", mark);
    parameter->setValueNotifyingHost (0.45f);
    processor.endNonParameterUndoTransaction();
    EXPECT_EQ (keys (history.getUndoStack()), (std::vector<juce::String>{beforeGesture.key, beforeReset.key}));
}

// An edit held open (a drag's bracket, or a host gesture) when an undo, a redo or a host
// restore comes: the transition closes it, and every move after it belongs to one new step
// from the sound the transition left, recorded when the drag ends.
TEST (UndoHistory, AnEditHeldAcrossAnUndoRedoOrRestoreGoesOnAsOneStep)
{
    enum class Held
    {
        bracket,
        gesture
    };
    enum class Transition
    {
        undo,
        redo,
        hostRestore
    };
    const struct
    {
        const char* name;
        Held held;
        Transition transition;
    } rows[] = {
        {"a bracket across an undo", Held::bracket, Transition::undo},
        {"a bracket across a redo", Held::bracket, Transition::redo},
        {"a bracket across a host restore", Held::bracket, Transition::hostRestore},
        {"a gesture across an undo", Held::gesture, Transition::undo},
        {"a gesture across a redo", Held::gesture, Transition::redo},
        {"a gesture across a host restore", Held::gesture, Transition::hostRestore},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        MirewhelpAudioProcessor processor;
        auto& history = processor.soundState().undoHistory();
        auto ownedClock = std::make_unique<ManualCommitClock>();
        auto& clock = *ownedClock;
        history.setDeferredCommitScheduler (std::move (ownedClock));
        auto* parameter = processor.getValueTreeState().getParameter (knob);
        const auto settle = [&]
        {
            EXPECT_TRUE (waitForStateLoadClear (processor));
            EXPECT_TRUE (pumpPostedMessages());
            clock.advanceTo (clock.now + 1000.0);
        };

        // Two steps behind the drag, the second undone for the redo to bring back.
        editNonParameter (processor, "First", 1);
        editNonParameter (processor, "Second", 2);
        const auto restoredByHost = processor.createSessionStateBlobWithoutCoordinator();
        if (row.transition == Transition::redo)
        {
            history.undo();
            settle();
        }

        // The drag: its press, one move, then the transition.
        if (row.held == Held::bracket)
            processor.beginNonParameterUndoTransaction ("Drag");
        else
            parameter->beginChangeGesture();
        const auto move = [&] (float value)
        {
            if (row.held == Held::bracket)
            {
                // A move of a drag writes inside an edit of its own, joined to the drag's.
                const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction step (processor, "Move");
                parameter->setValueNotifyingHost (value);
            }
            else
            {
                parameter->setValueNotifyingHost (value);
            }
        };
        if (row.transition != Transition::redo) // work in progress would be a step that ends the redo
            move (0.11f);
        if (row.transition == Transition::undo)
            history.undo();
        else if (row.transition == Transition::redo)
            history.redo();
        else
            hostRestore (processor, restoredByHost);
        settle();
        const auto afterTransition = processor.captureUndoSnapshot();
        const auto stepsBefore = keys (history.getUndoStack());

        for (const float value : {0.2f, 0.3f, 0.4f, 0.5f})
            move (value);
        EXPECT_EQ (keys (history.getUndoStack()), stepsBefore) << "the moves record no step of their own";
        if (row.held == Held::bracket)
            processor.endNonParameterUndoTransaction();
        else
            parameter->endChangeGesture();
        settle();

        auto expected = stepsBefore;
        expected.push_back (afterTransition.key);
        EXPECT_EQ (keys (history.getUndoStack()), expected) << "the rest of the drag is one step";
        history.undo();
        settle();
        EXPECT_EQ (processor.captureUndoSnapshot().key, afterTransition.key) << "Undo takes back the rest of the drag";
    }
}
