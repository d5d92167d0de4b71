#include "processor/state/undo/UndoHistory.h"

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <optional>

namespace orlune::state
{
// The deferred commit on the message loop's clock.
class UndoHistory::DeferredUndoCommitTimer final : public DeferredCommitScheduler,
                                                   private juce::Timer
{
public:
    ~DeferredUndoCommitTimer() override { stopTimer(); }

    void arm (int delayMs, std::function<void()> dueCallback) override
    {
        due = std::move (dueCallback);
        startTimer (delayMs);
    }

    void disarm() override { stopTimer(); }

private:
    void timerCallback() override
    {
        stopTimer();
        if (due)
            due();
    }

    std::function<void()> due;
};

UndoHistory::UndoHistory (MirewhelpAudioProcessor& processorToUse)
    : processor (processorToUse)
    , deferredCommitScheduler (std::make_unique<DeferredUndoCommitTimer>())
{
}

void UndoHistory::setDeferredCommitScheduler (std::unique_ptr<DeferredCommitScheduler> scheduler)
{
    deferredCommitScheduler->disarm();
    deferredCommitScheduler = std::move (scheduler);
}

UndoHistory::~UndoHistory()
{
    undoCommitPending.store (false);
    ++undoCommitGeneration;
}

bool UndoHistory::isRecordingPaused() const
{
    return processor.isStateLoadInProgress() || undoRedoInProgress || recordingPauses > 0;
}

void UndoHistory::pauseRecording()
{
    if (recordingPauses == 0)
        flushPendingCommit();
    ++recordingPauses;
}

void UndoHistory::resumeRecording()
{
    if (recordingPauses > 0)
        --recordingPauses;
    resumeHeldEdits();
}

void UndoHistory::trimUndoStack()
{
    if (undoStack.size() > kMaxSteps)
        undoStack.erase (undoStack.begin(), undoStack.end() - (std::ptrdiff_t)kMaxSteps);
}

void UndoHistory::push (UndoSnapshot&& step)
{
    undoStack.push_back (std::move (step));
    trimUndoStack();
    redoStack.clear();
    if (mark.has_value() && *mark < 0)
        mark.reset();
    else if (mark.has_value())
        ++*mark;
    ++stackGeneration;
    processor.sendChangeMessage();
}

void UndoHistory::closeGestureBaseline()
{
    gestureBaselineOpen = false;
    undoCommitPending.store (true);
    // Commits unless a newer gesture end has rescheduled the commit meanwhile.
    const auto generation = ++undoCommitGeneration;
    deferredCommitScheduler->arm (kDeferredCommitDelayMs,
                                  [this, generation]
                                  {
                                      if (undoCommitGeneration.load() == generation)
                                          flushPendingCommit();
                                  });
}

void UndoHistory::gestureChanged (bool gestureIsStarting)
{
    if (isRecordingPaused())
    {
        // A held gesture that ends while a restore runs has nothing left to record.
        if (!gestureIsStarting)
            heldGesture = false;
        return;
    }

    if (gestureIsStarting)
    {
        // A control's own gesture inside a user edit is that edit's step.
        if (nonParameterUndoActive && !gestureBaselineOpen)
            return;
        flushPendingCommit();
        if (!gestureBaselineOpen)
        {
            processor.soundState().commitStagedIntentPreviewUndoStep();
            gestureBaseline = processor.captureUndoSnapshot();
            gestureBaselineOpen = true;
        }
        return;
    }

    if (gestureBaselineOpen)
        closeGestureBaseline();
}

void UndoHistory::flushPendingCommit()
{
    if (!undoCommitPending.exchange (false))
        return;
    if (isRecordingPaused() || gestureBaseline.blob.isEmpty())
        return;

    const auto current = processor.captureUndoSnapshot();
    if (gestureBaseline.key != current.key)
        push (std::exchange (gestureBaseline, {}));
    else
        gestureBaseline = {};
}

void UndoHistory::commitStaged (StagedUndoSnapshot&& staged)
{
    if (staged.blob.isEmpty())
        return;
    if (!undoStack.empty() && undoStack.back().key == staged.key)
        return;

    push ({std::move (staged.blob), std::move (staged.key), true});
}

void UndoHistory::discardOpenGestureBaseline()
{
    gestureBaselineOpen = false;
    gestureBaseline = {};
}

void UndoHistory::closeOpenEditsForRestore (bool recordTheirWork)
{
    flushPendingCommit();
    if (gestureBaselineOpen)
    {
        heldGesture = true;
        if (recordTheirWork)
        {
            closeGestureBaseline();
            flushPendingCommit();
        }
        else
        {
            discardOpenGestureBaseline();
        }
    }
    if (nonParameterUndoActive)
    {
        heldLevels += nonParameterUndoDepth;
        heldName = nonParameterUndoName;
        if (recordTheirWork)
            while (nonParameterUndoActive)
                endNonParameter();
        else
            resetNonParameterBracket();
    }
}

void UndoHistory::setAsideOpenEdits()
{
    closeOpenEditsForRestore (false);
}

void UndoHistory::resumeHeldEdits()
{
    if (isRecordingPaused() || (heldLevels == 0 && !heldGesture))
        return;

    // One picture of the sound now serves both baselines.
    auto now = processor.captureUndoSnapshot();
    if (heldGesture && !gestureBaselineOpen)
    {
        gestureBaseline = now;
        gestureBaselineOpen = true;
    }
    heldGesture = false;
    if (heldLevels > 0 && !nonParameterUndoActive)
    {
        openNonParameterBracket (heldName, std::move (now));
        nonParameterUndoDepth = heldLevels;
    }
    else if (heldLevels > 0)
    {
        nonParameterUndoDepth += heldLevels;
    }
    heldLevels = 0;
    heldName.clear();
}

void UndoHistory::resetNonParameterBracket()
{
    nonParameterUndoActive = false;
    nonParameterUndoDepth = 0;
    nonParameterBaseline = {};
    nonParameterUndoName.clear();
}

void UndoHistory::beginNonParameter (const juce::String& name)
{
    if (isRecordingPaused())
    {
        // A level begun inside an edit a restore set aside is one of its levels.
        if (heldLevels > 0)
            ++heldLevels;
        return;
    }

    flushPendingCommit();
    resumeHeldEdits();
    if (nonParameterUndoActive)
    {
        ++nonParameterUndoDepth;
        return;
    }

    processor.soundState().commitStagedIntentPreviewUndoStep();
    openNonParameterBracket (name, processor.captureUndoSnapshot());
}

void UndoHistory::openNonParameterBracket (const juce::String& name, UndoSnapshot&& baseline)
{
    nonParameterBaseline = std::move (baseline);
    nonParameterUndoName = name;
    nonParameterUndoDepth = 1;
    nonParameterUndoActive = true;
}

void UndoHistory::beginContinuingNonParameter (const juce::String& name, std::uint64_t sinceGeneration)
{
    if (isRecordingPaused())
        return;

    flushPendingCommit();
    const auto recordedSince = stackGeneration - sinceGeneration;
    if (nonParameterUndoActive || heldLevels > 0 || sinceGeneration > stackGeneration ||
        lastUndoRedoGeneration > sinceGeneration || recordedSince == 0 || recordedSince > undoStack.size())
    {
        beginNonParameter (name);
        return;
    }

    // The oldest of the steps recorded since then holds the sound from before them all.
    const auto first = undoStack.end() - (std::ptrdiff_t)recordedSince;
    const bool anyWholeSound = std::any_of (first, undoStack.end(), [] (const UndoSnapshot& step) { return step.wholeSound; });
    auto baseline = std::move (*first);
    baseline.wholeSound = anyWholeSound;
    undoStack.erase (first, undoStack.end());
    ++stackGeneration;
    if (mark.has_value() && (*mark -= (int)recordedSince) < 0)
        mark.reset();
    openNonParameterBracket (name, std::move (baseline));
}

void UndoHistory::endNonParameter()
{
    if (isRecordingPaused())
    {
        if (heldLevels > 0)
            --heldLevels;
        else
            cancelNonParameter();
        return;
    }
    if (!nonParameterUndoActive)
    {
        // A set-aside level that ends before its edit was reopened.
        if (heldLevels > 0 && --heldLevels == 0)
            heldName.clear();
        return;
    }
    if (nonParameterUndoDepth >= 2)
    {
        --nonParameterUndoDepth;
        return;
    }

    auto baseline = std::exchange (nonParameterBaseline, {});
    resetNonParameterBracket();
    if (baseline.blob.isEmpty())
        return;

    const auto current = processor.captureUndoSnapshot();
    if (baseline.key != current.key)
        push (std::move (baseline));
}

void UndoHistory::cancelNonParameter()
{
    if (nonParameterUndoActive)
        resetNonParameterBracket();
    heldLevels = 0;
    heldName.clear();
}

void UndoHistory::clear()
{
    undoStack.clear();
    redoStack.clear();
    // A marked sound that waited in the redo stack can no longer be reached.
    if (mark.has_value() && *mark < 0)
        mark.reset();
    lastUndoRedoGeneration = ++stackGeneration;
    processor.sendChangeMessage();
}

void UndoHistory::undo()
{
    runStep (true);
}

void UndoHistory::redo()
{
    runStep (false);
}

void UndoHistory::runStep (bool isUndo)
{
    // Redo would replace a previewed candidate with a sound from after the pre-preview one;
    // its stack waits until the preview is restored.
    if (isRecordingPaused() || (!isUndo && processor.isIntentPreviewActive()))
        return;

    const auto token = processor.beginStateAuthorityTransaction (isUndo ? StateAuthorityTransactionKind::Undo
                                                                        : StateAuthorityTransactionKind::Redo);
    if (!token.isGranted())
        return;

    // Undo during a preview first keeps the candidate as accepted, so the step undone is the
    // one back to the sound before the preview, and redo brings the candidate back.
    if (processor.isIntentPreviewActive())
        processor.acceptIntentPreviewOnMessageThread();

    // Work in progress becomes a step of its own before it is undone; an edit still held goes
    // on as a new one after the step.
    closeOpenEditsForRestore (true);
    lastUndoRedoGeneration = ++stackGeneration;

    auto& source = isUndo ? undoStack : redoStack;
    if (source.empty())
    {
        processor.finishStateAuthorityTransaction (token);
        resumeHeldEdits();
        return;
    }

    undoRedoInProgress = true;
    auto current = processor.captureUndoSnapshot();
    const auto target = source.back();
    // The step leads the same way back: redoing a load undone replaces the whole sound again.
    current.wholeSound = target.wholeSound;

    bool liveStateReplaced = false;
    bool restored = false;
    {
        // A load taken back or again changes the whole sound, which fades; an edit's step plays
        // on as the edit did.
        std::optional<SoundState::ScopedWholeSoundChange> wholeSound;
        std::optional<SoundState::ScopedEditRestore> edit;
        if (target.wholeSound)
            wholeSound.emplace (processor.soundState());
        else
            edit.emplace (processor.soundState());
        restored = processor.applyCanonicalStateRestoreSubstep (target.blob.getData(), (int)target.blob.getSize(),
                                                                token, &liveStateReplaced);
    }

    if (restored && processor.isStateAuthorityStillFinal (token))
    {
        source.pop_back();
        if (isUndo)
        {
            redoStack.push_back (std::move (current));
        }
        else
        {
            undoStack.push_back (std::move (current));
            trimUndoStack();
        }
        if (mark.has_value())
            *mark += isUndo ? -1 : 1;
        processor.sendChangeMessage();
    }
    else if (liveStateReplaced)
    {
        // The new sound went live but the step did not complete: the sound from before it
        // stays one undo away. The entry that was being restored stays where it was.
        undoStack.push_back (std::move (current));
        trimUndoStack();
        if (mark.has_value() && *mark >= 0)
            ++*mark;
        else
            mark.reset();
        processor.sendChangeMessage();
    }

    processor.finishStateAuthorityTransaction (token);
    undoRedoInProgress = false;
    // At once when the restore left no notifications to handle, else once they are handled.
    resumeHeldEdits();
}
} // namespace orlune::state
