#pragma once

#include "core/UndoSnapshot.h"
#include "processor/state/undo/DeferredCommitScheduler.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MirewhelpAudioProcessor;

namespace orlune::state
{
// The processor's undo and redo history of the whole sound. Each step is a canonical
// snapshot taken before a change; steps come from parameter gestures (committed 150 ms
// after the gesture ends, when the sound really changed), from non-parameter brackets,
// from staged snapshots of preset loads and the init patch, and from undo and redo
// themselves. At most 50 steps are kept; a new step clears the redo stack. Nothing is
// recorded while a state load, an undo or redo step or a paused stretch (a prompt-to-patch
// preview) is in progress. While a preview is open, the first user step first records the
// staged step back to the sound before the preview, undo first accepts the preview, and
// redo does nothing.
//
// An edit held open across a restore (a drag whose bracket or host gesture is still open when
// an undo, a redo, a preset load or a host restore comes) stays one edit of its own: the
// restore closes it, and what it does after the restore records one new step from the
// restored sound when it ends. Undo and redo first record its work so far as a step; a load
// leaves that work to the load's own step.
//
// Message thread only.
class UndoHistory
{
public:
    static constexpr size_t kMaxSteps = 50;
    static constexpr int kDeferredCommitDelayMs = 150;

    explicit UndoHistory (MirewhelpAudioProcessor& processor);
    ~UndoHistory();

    // Replaces the clock of the deferred gesture commit (tests step one by hand); a commit
    // armed on the old clock is dropped.
    void setDeferredCommitScheduler (std::unique_ptr<DeferredCommitScheduler> scheduler);

    // A parameter gesture started or ended. A gesture that starts inside a non-parameter
    // bracket is part of the bracket's step and records none of its own.
    void gestureChanged (bool gestureIsStarting);

    // Records the step of the last ended gesture now, when one is waiting.
    void flushPendingCommit();

    // Pushes a staged snapshot as one step unless it repeats the newest step.
    void commitStaged (StagedUndoSnapshot&& staged);

    // A restore is about to replace the sound: the open gesture's and brackets' baselines are
    // dropped (their work so far belongs to the sound before the restore), and their callers'
    // later edits record one step from the restored sound when they end.
    void setAsideOpenEdits();
    // Reopens the edits a restore set aside, from the sound now, once recording runs again (the
    // processor calls it when a restore's notifications have been handled).
    void resumeHeldEdits();

    // Live previews and their rollbacks record no step: while recording is paused (pauses
    // nest) gestures and brackets record nothing. Pausing first records the step of a gesture
    // that ended and waits for its commit.
    void pauseRecording();
    void resumeRecording();

    // Brackets around edits of state that is not a parameter; they nest by depth, and the
    // outermost end records one step when the sound changed.
    void beginNonParameter (const juce::String& name);
    void endNonParameter();
    void cancelNonParameter();

    // Counts every change of the stacks (a step recorded, undone or redone). A control
    // keeps the count at the start of an action whose later part comes as an edit of its
    // own (a double click after the press of its first click).
    std::uint64_t getGeneration() const noexcept { return stackGeneration; }
    // Opens an outermost bracket as beginNonParameter that continues the steps recorded
    // since `sinceGeneration`: when nothing was undone or redone since, those steps leave
    // the stack and the bracket records them and its own edits as one step, back to the
    // sound before the first of them. Inside an open bracket it joins that one.
    void beginContinuingNonParameter (const juce::String& name, std::uint64_t sinceGeneration);

    // The undo and redo steps. Each restores the newest entry of its source stack inside a
    // state-authority transaction and moves entries between the stacks only when the
    // restore completed; one that failed after the new sound went live keeps the sound from
    // before it reachable by undo.
    void undo();
    void redo();

    // A mark on the sound as it is now, which the history follows: each later step puts the
    // present one step past it, undo one step back (behind it once the step that made the
    // marked sound is undone) and redo one forward. A step recorded while the present is behind
    // the mark clears the redo stack the marked sound waits in, and a step that merges the ones
    // before it across the mark leaves no step at the marked sound: either way the mark is
    // lost. A new mark replaces the old one.
    void markPresent() noexcept { mark = 0; }
    // Steps from the mark to the present: 0 at the marked sound, above 0 after it, below 0
    // behind it; no value without a mark or once it is lost.
    std::optional<int> stepsSinceMark() const noexcept { return mark; }

    // Forgets every undo and redo step, as a new session starts with none. A gesture or a
    // bracket in progress goes on and records its step when it ends; no step from before the
    // clear is continued.
    void clear();

    bool isUndoRedoInProgress() const noexcept { return undoRedoInProgress; }
    const std::vector<UndoSnapshot>& getUndoStack() const noexcept { return undoStack; }
    const std::vector<UndoSnapshot>& getRedoStack() const noexcept { return redoStack; }

    // Pauses recording for a scope.
    class ScopedRecordingPause
    {
    public:
        explicit ScopedRecordingPause (UndoHistory& historyToPause)
            : history (historyToPause)
        {
            history.pauseRecording();
        }
        ~ScopedRecordingPause() { history.resumeRecording(); }

        ScopedRecordingPause (const ScopedRecordingPause&) = delete;
        ScopedRecordingPause& operator= (const ScopedRecordingPause&) = delete;

    private:
        UndoHistory& history;
    };

    UndoHistory (const UndoHistory&) = delete;
    UndoHistory& operator= (const UndoHistory&) = delete;

private:
    class DeferredUndoCommitTimer;

    bool isRecordingPaused() const;
    // Closes the open gesture and brackets for a restore, recording their work as a step or
    // dropping it; their callers still hold them (heldLevels, heldGesture).
    void closeOpenEditsForRestore (bool recordTheirWork);
    void discardOpenGestureBaseline();
    void push (UndoSnapshot&& step);
    void openNonParameterBracket (const juce::String& name, UndoSnapshot&& baseline);
    void trimUndoStack();
    void closeGestureBaseline();
    void resetNonParameterBracket();
    void runStep (bool isUndo);

    MirewhelpAudioProcessor& processor;

    std::vector<UndoSnapshot> undoStack; // oldest first
    std::vector<UndoSnapshot> redoStack; // oldest first
    bool gestureBaselineOpen = false;
    UndoSnapshot gestureBaseline;
    bool nonParameterUndoActive = false;
    int nonParameterUndoDepth = 0;
    UndoSnapshot nonParameterBaseline;
    juce::String nonParameterUndoName;
    // Levels of brackets a restore closed whose callers have not ended them yet, and whether a
    // host gesture a restore closed still runs: resumeHeldEdits reopens them.
    int heldLevels = 0;
    juce::String heldName;
    bool heldGesture = false;
    std::atomic<bool> undoCommitPending{false};
    std::atomic<std::uint64_t> undoCommitGeneration{0};
    bool undoRedoInProgress = false;
    std::uint64_t stackGeneration = 0;
    std::uint64_t lastUndoRedoGeneration = 0;
    int recordingPauses = 0;
    std::optional<int> mark;
    std::unique_ptr<DeferredCommitScheduler> deferredCommitScheduler;
};
} // namespace orlune::state

// MirewhelpAudioProcessor's undo members (src/processor/state/undo/ProcessorUndoCommands.cpp),
// forwarded to its history (soundState().undoHistory(), which the editor's undo and redo and
// the history's other callers use directly). Message thread only.
//
// captureUndoSnapshot: A snapshot of the current sound: canonical blob and its MD5 key.
// setAsideOpenUndoEdits: Before a restore: the open gesture and brackets leave their work so far
//   to the restore's step, and what their callers do after the restore records one new step.
// beginNonParameterUndoTransaction: A bracket around an edit of state that is not a parameter
//   (a Key Seal lock, an envelope shape, the FX chain): the outermost end records one step when
//   the sound changed.
// isUndoRedoInProgress: True while an undo or redo step is being applied.
