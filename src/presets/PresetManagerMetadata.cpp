// The preset manager's keeping of metadata edits: favourites, ratings, descriptions and tags.
#include "presets/PresetManager.h"

#include "presets/PresetFileIdentity.h"
#include "presets/PresetStorage.h"

#include <algorithm>

bool PresetManager::storePresetMetadata (const orlune::PresetInfo& edited, juce::String* error)
{
    const auto fail = [error] (const juce::String& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };

    auto kept = edited;
    if (edited.source == orlune::PresetSourceType::Factory)
    {
        // The factory library is the installed one, read-only and replaced by each install.
        if (!index.markFactoryPreset (edited, error))
            return false;
        // The library's entry with the mark laid over it: a mark keeps the preset's own date.
        const auto& entries = index.getEntries();
        const auto marked = std::find_if (entries.begin(), entries.end(), [&edited] (const orlune::PresetInfo& entry)
                                          { return entry.source == orlune::PresetSourceType::Factory
                                                   && orlune::isSamePresetFile (entry.stateFile, edited.stateFile); });
        if (marked != entries.end())
            kept = *marked;
    }
    else
    {
        if (!isExistingStateFile (edited.stateFile))
            return fail ("The preset file is missing. It may have been moved or deleted.");
        if (juce::String why; !orlune::PresetStorage::saveMeta (edited, &why))
            return fail ("Could not write " + why);
        index.rescanSourceAsync (edited.source, edited.packId);
    }

    // Only the very same file is the current preset: on a case-sensitive file system
    // "Pad.orlpreset" and "pad.orlpreset" are two presets.
    if (orlune::isSamePresetFile (currentPreset.stateFile, edited.stateFile))
        currentPreset = kept;
    refreshKnownEntry (kept);
    return true;
}
