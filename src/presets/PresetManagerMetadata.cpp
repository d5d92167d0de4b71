// The preset manager's keeping of metadata edits: favourites, ratings, descriptions and tags.
#include "presets/PresetManager.h"

#include "presets/PresetFileIdentity.h"
#include "presets/PresetStorage.h"

bool PresetManager::storePresetMetadata (const orlune::PresetInfo& edited, juce::String* error)
{
    const auto fail = [error] (const juce::String& why)
    {
        if (error != nullptr)
            *error = why;
        return false;
    };

    if (edited.source == orlune::PresetSourceType::Factory)
    {
        // The factory library is the installed one, read-only and replaced by each install.
        if (!index.markFactoryPreset (edited, error))
            return false;
    }
    else
    {
        if (!isExistingStateFile (edited.stateFile))
            return fail ("The preset file is missing. It may have been moved or deleted.");
        if (!orlune::PresetStorage::saveMeta (edited))
            return fail ("Could not write " + orlune::PresetStorage::metaFileFor (edited.stateFile).getFullPathName()
                         + ".");
        index.rescanSourceAsync (edited.source, edited.packId);
    }

    // Only the very same file is the current preset: on a case-sensitive file system
    // "Pad.orlpreset" and "pad.orlpreset" are two presets.
    if (orlune::isSamePresetFile (currentPreset.stateFile, edited.stateFile))
        currentPreset = edited;
    return true;
}
