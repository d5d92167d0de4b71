// The processor's undo members, forwarded to its undo history.

#include "processor/PluginProcessor.h"

#include "processor/state/undo/UndoHistory.h"

MirewhelpAudioProcessor::UndoSnapshot MirewhelpAudioProcessor::captureUndoSnapshot()
{
    auto blob = createCanonicalFullSoundBlob();
    // The key must be made before the blob is moved from. The undo history compares keys to tell
    // whether an edit changed the sound.
    auto key = orlune::state::makeUndoSnapshotKey (blob);
    return {std::move (blob), std::move (key)};
}

void MirewhelpAudioProcessor::flushPendingUndoCommit()
{
    sound.undoHistory().flushPendingCommit();
}

void MirewhelpAudioProcessor::commitStagedUndoSnapshot (StagedUndoSnapshot&& staged)
{
    // Nothing is pushed when the staged blob is empty or its key equals that of the newest undo
    // step.
    sound.undoHistory().commitStaged (std::move (staged));
}

void MirewhelpAudioProcessor::setAsideOpenUndoEdits()
{
    // Records no step; the open edits get a fresh baseline when recording resumes.
    sound.undoHistory().setAsideOpenEdits();
}

void MirewhelpAudioProcessor::beginNonParameterUndoTransaction (const juce::String& name)
{
    sound.undoHistory().beginNonParameter (name);
}

void MirewhelpAudioProcessor::endNonParameterUndoTransaction()
{
    sound.undoHistory().endNonParameter();
}

void MirewhelpAudioProcessor::cancelNonParameterUndoTransaction()
{
    // Drops all nested levels at once, not just the innermost.
    sound.undoHistory().cancelNonParameter();
}

bool MirewhelpAudioProcessor::isUndoRedoInProgress() const noexcept
{
    return sound.undoHistory().isUndoRedoInProgress();
}
