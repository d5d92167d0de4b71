#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>

class WavetableSet;

namespace orlune::state
{
// The processor's bookkeeping of an open prompt-to-patch preview: the sound from before the
// first preview since the last restore, rollback or accept, and what the previews changed
// beyond it. The blob is also the undo step back to that sound: staged by the first preview,
// it joins the undo history when the preview is accepted (or ended by an undo, a preset load
// or the init patch) or when the user's first own edit during the preview begins. A live
// preview also keeps the oscillators' mutated tables from before it: a table choice it writes
// ends a mutation, and the parameter state alone cannot bring that table back. Message thread
// only.
struct IntentPreviewRecord
{
    juce::ValueTree snapshot;             // the pre-preview parameter tree as it was; invalid when none
    juce::MemoryBlock snapshotBlob;       // the whole pre-preview sound as a canonical state blob
    juce::String snapshotBlobKey;         // its undo key
    juce::StringArray touchedParamIds;    // parameters (global and lane) live previews wrote, each once
    juce::StringArray insertedModuleIds;  // FX modules live previews inserted into the rack
    bool snapshotActive = false;          // a preview is open
    bool fullPresetPreviewActive = false; // the open preview is a full-candidate preview
    bool undoStepStaged = false;          // the pre-preview sound still waits to become an undo step
    std::array<std::shared_ptr<const WavetableSet>, 2> mutatedTables; // each oscillator's, when it played one

    bool isEmpty() const noexcept
    {
        return !snapshot.isValid() && snapshotBlob.isEmpty() && snapshotBlobKey.isEmpty() &&
               touchedParamIds.isEmpty() && insertedModuleIds.isEmpty() && !snapshotActive &&
               !fullPresetPreviewActive && !undoStepStaged && mutatedTables[0] == nullptr &&
               mutatedTables[1] == nullptr;
    }

    void clear()
    {
        snapshot = {};
        snapshotBlob.reset();
        snapshotBlobKey.clear();
        touchedParamIds.clear();
        insertedModuleIds.clear();
        snapshotActive = false;
        fullPresetPreviewActive = false;
        undoStepStaged = false;
        mutatedTables = {};
    }
};
} // namespace orlune::state
