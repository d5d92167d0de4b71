// The processor's undo members, forwarded to its undo history.

#include "processor/PluginProcessor.h"

#include "processor/state/UndoHistory.h"

MirewhelpAudioProcessor::UndoSnapshot MirewhelpAudioProcessor::captureUndoSnapshot()
{
    auto blob = createCanonicalFullSoundBlob();
    auto key = orlune::state::makeUndoSnapshotKey (blob);
    return {std::move (blob), std::move (key)};
}

void MirewhelpAudioProcessor::flushPendingUndoCommit()
{
    undoHistory->flushPendingCommit();
}

void MirewhelpAudioProcessor::setDeferredUndoCommitScheduler (
    std::unique_ptr<orlune::state::DeferredCommitScheduler> scheduler)
{
    undoHistory->setDeferredCommitScheduler (std::move (scheduler));
}

void MirewhelpAudioProcessor::commitStagedUndoSnapshot (StagedUndoSnapshot&& staged)
{
    undoHistory->commitStaged (std::move (staged));
}

void MirewhelpAudioProcessor::discardOpenGestureUndoBaseline()
{
    undoHistory->discardOpenGestureBaseline();
}

void MirewhelpAudioProcessor::beginNonParameterUndoTransaction (const juce::String& name)
{
    undoHistory->beginNonParameter (name);
}

void MirewhelpAudioProcessor::endNonParameterUndoTransaction()
{
    undoHistory->endNonParameter();
}

void MirewhelpAudioProcessor::cancelNonParameterUndoTransaction()
{
    undoHistory->cancelNonParameter();
}

std::uint64_t MirewhelpAudioProcessor::getUndoHistoryGeneration() const noexcept
{
    return undoHistory->getGeneration();
}

void MirewhelpAudioProcessor::beginContinuingNonParameterUndoTransaction (const juce::String& name,
                                                                         std::uint64_t sinceGeneration)
{
    undoHistory->beginContinuingNonParameter (name, sinceGeneration);
}

void MirewhelpAudioProcessor::performUndo()
{
    undoHistory->undo();
}

void MirewhelpAudioProcessor::performRedo()
{
    undoHistory->redo();
}

const std::vector<MirewhelpAudioProcessor::UndoSnapshot>& MirewhelpAudioProcessor::getUndoStack() const noexcept
{
    return undoHistory->getUndoStack();
}

const std::vector<MirewhelpAudioProcessor::UndoSnapshot>& MirewhelpAudioProcessor::getRedoStack() const noexcept
{
    return undoHistory->getRedoStack();
}

bool MirewhelpAudioProcessor::isUndoRedoInProgress() const noexcept
{
    return undoHistory->isUndoRedoInProgress();
}
