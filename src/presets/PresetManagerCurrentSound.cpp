// The preset manager's current preset: the preset the sound that plays comes from, followed
// through undo, redo and restores by the name the sound carries.
#include "presets/PresetManager.h"

#include "presets/PresetFileIdentity.h"

#include <algorithm>

namespace
{
const juce::Identifier presetNameProperty{"uiPresetName"};
} // namespace

const orlune::PresetInfo& PresetManager::getCurrentPreset()
{
    followLiveSound();
    return currentPreset;
}

orlune::PlayingPreset PresetManager::getPlayingPreset()
{
    followLiveSound();
    return {currentPreset, getCurrentPresetName()};
}

std::optional<orlune::PresetInfo> PresetManager::findPlayingPresetEntry()
{
    const auto& entries = index.getEntries();
    const auto row = getPlayingPreset().rowIn (entries);
    if (row < 0)
        return std::nullopt;
    return entries[(size_t)row];
}

orlune::DirtyStateTracker& PresetManager::getDirtyTracker()
{
    followLiveSound();
    return dirtyTracker;
}

void PresetManager::setCurrentPreset (const orlune::PresetInfo& preset)
{
    currentPreset = preset;
    refreshKnownEntry (preset);
}

void PresetManager::nameCurrentSound (const juce::String& name)
{
    parameters.state.setProperty (presetNameProperty, name, nullptr);
    // A sound made, not loaded: no preset file holds it.
    currentPreset = {};
    currentPreset.name = name;
    currentPreset.source = orlune::PresetSourceType::User;
    noteCurrentSound();
}

void PresetManager::resetCurrentPresetEntry()
{
    // Its files are gone: a later undo back to a sound of its name finds no preset to name.
    if (const auto deleted = currentPreset.stateFile; deleted.getFullPathName().isNotEmpty())
        std::erase_if (knownPresets, [&deleted] (const KnownPreset& known)
                       { return orlune::isSamePresetFile (known.entry.stateFile, deleted); });
    currentPreset = {};
    parameters.state.setProperty (presetNameProperty, "Init", nullptr);
    noteCurrentSound();
}

void PresetManager::noteCurrentSound()
{
    currentPresetSound = parameters.state;
    currentPresetSoundName = parameters.state.getProperty (presetNameProperty).toString();
}

void PresetManager::rememberPreset (const orlune::PresetInfo& entry, const juce::ValueTree& loadedState)
{
    const bool hasFile = entry.stateFile.getFullPathName().isNotEmpty();
    std::erase_if (knownPresets,
                   [&entry, hasFile] (const KnownPreset& known)
                   {
                       return hasFile ? orlune::isSamePresetFile (known.entry.stateFile, entry.stateFile)
                                      : known.entry.source == entry.source && known.entry.name == entry.name;
                   });
    knownPresets.push_back ({entry, loadedState});
    if (knownPresets.size() > maxKnownPresets)
        knownPresets.erase (knownPresets.begin(), knownPresets.end() - (std::ptrdiff_t)maxKnownPresets);
}

void PresetManager::refreshKnownEntry (const orlune::PresetInfo& entry)
{
    if (entry.stateFile.getFullPathName().isEmpty())
        return;
    for (auto& known : knownPresets)
        if (orlune::isSamePresetFile (known.entry.stateFile, entry.stateFile))
            known.entry = entry;
}

void PresetManager::followLiveSound()
{
    const auto& live = parameters.state;
    if (live == currentPresetSound && live.getProperty (presetNameProperty).toString() == currentPresetSoundName)
        return;

    // An undo, a redo or a restore put another sound in place, or the sound was named anew.
    // While it carries the current preset's name it is that preset's sound (an edit undone,
    // say); else the newest preset loaded or saved under its name, else a sound made here.
    const auto name = getCurrentPresetName();
    if (name != currentPreset.name)
    {
        const auto known = std::find_if (knownPresets.rbegin(), knownPresets.rend(),
                                         [&name] (const KnownPreset& k) { return k.entry.name == name; });
        if (known != knownPresets.rend())
        {
            currentPreset = known->entry;
            dirtyTracker.setLoadedState (known->loadedState);
            dirtyTracker.setCurrentState (parameters.copyState());
        }
        else
        {
            currentPreset = {};
            currentPreset.name = name;
            currentPreset.source = orlune::PresetSourceType::User;
        }
    }
    noteCurrentSound();
}
