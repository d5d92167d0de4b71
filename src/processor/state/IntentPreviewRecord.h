#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::state
{
// The processor's bookkeeping of an open prompt-to-patch preview: the sound from before the
// first preview since the last restore, rollback or accept, and what the previews changed
// beyond it. Message thread only.
struct IntentPreviewRecord
{
    juce::ValueTree snapshot;             // the pre-preview parameter state; invalid when none
    juce::MemoryBlock snapshotBlob;       // the pre-preview sound as a state blob (full-candidate previews)
    juce::StringArray touchedParamIds;    // parameters (global and lane) live previews wrote, each once
    juce::StringArray insertedModuleIds;  // FX modules live previews inserted into the rack
    bool snapshotActive = false;          // a preview is open
    bool fullPresetPreviewActive = false; // the open preview is a full-candidate preview

    bool isEmpty() const noexcept
    {
        return !snapshot.isValid() && snapshotBlob.isEmpty() && touchedParamIds.isEmpty() &&
               insertedModuleIds.isEmpty() && !snapshotActive && !fullPresetPreviewActive;
    }

    void clear()
    {
        snapshot = {};
        snapshotBlob.reset();
        touchedParamIds.clear();
        insertedModuleIds.clear();
        snapshotActive = false;
        fullPresetPreviewActive = false;
    }
};
} // namespace orlune::state
