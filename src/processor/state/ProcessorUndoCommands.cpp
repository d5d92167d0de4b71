// The processor's undo members, forwarded to its undo history.

#include "processor/PluginProcessor.h"

#include "processor/state/UndoHistory.h"

// Takes the whole sound as one blob together with the key computed from it, so the two parts of a
// snapshot always describe the same state.
MirewhelpAudioProcessor::UndoSnapshot MirewhelpAudioProcessor::captureUndoSnapshot()
{
    auto blob = createCanonicalFullSoundBlob();
    auto key = orlune::state::makeUndoSnapshotKey (blob);
    // The key has to be computed before this line, because the move hands the blob's contents to
    // the returned snapshot.
    return {std::move (blob), std::move (key)};
}

void MirewhelpAudioProcessor::flushPendingUndoCommit()
{
    stateRecords.undoHistory->flushPendingCommit();
}

// Ownership of the scheduler passes to the history, and the caller's pointer is null afterwards.
void MirewhelpAudioProcessor::setDeferredUndoCommitScheduler (
    std::unique_ptr<orlune::state::DeferredCommitScheduler> scheduler)
{
    stateRecords.undoHistory->setDeferredCommitScheduler (std::move (scheduler));
}

void MirewhelpAudioProcessor::commitStagedUndoSnapshot (StagedUndoSnapshot&& staged)
{
    // An rvalue reference is still an lvalue by name, so the explicit move is what passes the
    // staged snapshot on as movable. Callers should not read theirs afterwards.
    stateRecords.undoHistory->commitStaged (std::move (staged));
}

void MirewhelpAudioProcessor::discardOpenGestureUndoBaseline()
{
    stateRecords.undoHistory->discardOpenGestureBaseline();
}

void MirewhelpAudioProcessor::beginNonParameterUndoTransaction (const juce::String& name)
{
    stateRecords.undoHistory->beginNonParameter (name);
}

void MirewhelpAudioProcessor::endNonParameterUndoTransaction()
{
    stateRecords.undoHistory->endNonParameter();
}

void MirewhelpAudioProcessor::cancelNonParameterUndoTransaction()
{
    stateRecords.undoHistory->cancelNonParameter();
}

std::uint64_t MirewhelpAudioProcessor::getUndoHistoryGeneration() const noexcept
{
    return stateRecords.undoHistory->getGeneration();
}

void MirewhelpAudioProcessor::beginContinuingNonParameterUndoTransaction (const juce::String& name,
                                                                         std::uint64_t sinceGeneration)
{
    stateRecords.undoHistory->beginContinuingNonParameter (name, sinceGeneration);
}

void MirewhelpAudioProcessor::performUndo()
{
    stateRecords.undoHistory->undo();
}

void MirewhelpAudioProcessor::performRedo()
{
    stateRecords.undoHistory->redo();
}

// Hands out a reference instead of a copy, so a caller that needs the steps to stay as they are
// across a later commit, undo or redo has to copy them first.
const std::vector<MirewhelpAudioProcessor::UndoSnapshot>& MirewhelpAudioProcessor::getUndoStack() const noexcept
{
    return stateRecords.undoHistory->getUndoStack();
}

const std::vector<MirewhelpAudioProcessor::UndoSnapshot>& MirewhelpAudioProcessor::getRedoStack() const noexcept
{
    return stateRecords.undoHistory->getRedoStack();
}

bool MirewhelpAudioProcessor::isUndoRedoInProgress() const noexcept
{
    return stateRecords.undoHistory->isUndoRedoInProgress();
}
