// The preset manager's save: a new user preset, or an existing preset overwritten.
#include "presets/PresetManager.h"

#include "core/FileReplacement.h"
#include "core/FolderContainment.h"
#include "presets/PresetStorage.h"
#include "presets/PresetHost.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
using SaveStatus = PresetManager::SaveStatus;
using SaveResult = PresetManager::SaveResult;

const juce::Identifier presetNameProperty{"uiPresetName"};

const char* const emptyNameMessage = "Preset name is empty.";
const char* const unsafeNameMessage = "Preset name cannot contain / or \\ or be . or ..";
const char* const hiddenNameMessage = "Preset name cannot start with a dot.";
const char* const controlCharacterMessage = "Preset name cannot contain control characters such as tab or new line.";
const char* const longNameMessage = "Preset name is too long for a file name.";

// The longest file name a file system takes, in bytes.
constexpr size_t kMaxFileNameBytes = 255;

SaveResult failure (SaveStatus status, std::int32_t operation, const juce::String& name, const juce::String& message)
{
    return {status, operation, name, {}, message};
}

// A typed name becomes a file name in the user folder. Anything that could name another
// folder is refused: separators, and the names of the folder itself and of its parent.
bool isSafePresetFileName (const juce::String& name)
{
    const auto trimmed = name.trim();
    return !name.containsAnyOf ("/\\") && trimmed != "." && trimmed != "..";
}

// A name starting with a dot would make a hidden file, which the library's scan passes over
// as a save in progress: the preset would be written but never listed.
bool wouldBeHiddenFile (const juce::String& name)
{
    return name.trim().startsWithChar ('.');
}

// Tabs, line breaks and other control characters have no place in a file name or a list
// of presets.
bool containsControlCharacter (const juce::String& name)
{
    for (auto p = name.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c < 0x20 || (c >= 0x7f && c < 0xa0))
            return true;
    return false;
}

// Every file a save writes must fit the file system's name length: the state file and the
// sidecar are each written through a hidden staging file named "." + the file's name + "_temp"
// + up to 8 hex digits.
bool fitsFileNameLength (const juce::String& name)
{
    const auto longestExtension = std::max (std::strlen (orlune::PresetStorage::stateFileExtension),
                                            std::strlen (orlune::PresetStorage::metaFileExtension));
    return name.getNumBytesAsUTF8() + std::strlen ("._temp01234567") + longestExtension <= kMaxFileNameBytes;
}

// What a preset's state file held before a save replaced it, so that a save whose sidecar
// cannot be written puts it back: the state file and its sidecar are written both or neither.
class StateFileBeforeSave
{
public:
    explicit StateFileBeforeSave (const juce::File& stateFile)
        : file (stateFile)
        , existed (stateFile.existsAsFile())
        , read (existed && stateFile.loadFileAsData (bytes))
    {
    }

    // Puts the file back as it was, or removes it when the save made it. The text to add to the
    // failure's message: empty when that worked.
    juce::String putBack() const
    {
        if (existed ? read && file.replaceWithData (bytes.getData(), bytes.getSize()) : file.deleteFile())
            return {};
        return " The preset file " + file.getFullPathName() + " could not be put back as it was.";
    }

private:
    juce::File file;
    bool existed;
    juce::MemoryBlock bytes;
    bool read;
};

// A writer's failure: broken or unreadable state is InvalidState, anything else IoError. The
// failures of the file system ("Could not ...") name a path, which may hold any word.
SaveResult writeFailure (std::int32_t operation, const juce::String& name, const juce::String& writerError,
                         const juce::String& fallbackMessage)
{
    const bool invalidState = !writerError.startsWith ("Could not ")
                              && (writerError.containsIgnoreCase ("validation") || writerError.containsIgnoreCase ("parse")
                                  || writerError.containsIgnoreCase ("ValueTree"));
    return failure (invalidState ? SaveStatus::InvalidState : SaveStatus::IoError, operation, name,
                    writerError.isNotEmpty() ? writerError : fallbackMessage);
}
} // namespace

void PresetManager::savePreset (const juce::String& name, SaveCallback onDone)
{
    PresetSaveRequest request;
    request.operation = 0;
    request.name = name.trim();
    request.author = "User";
    request.description = "Created with ORLUNE";
    runSaveWithGate (std::move (request), std::move (onDone));
}

void PresetManager::runSaveWithGate (PresetSaveRequest request, SaveCallback onDone)
{
    const auto result = request.name.trim().isEmpty()
                            ? failure (SaveStatus::InvalidName, request.operation, request.name, emptyNameMessage)
                            : performAuthorizedSave (request);
    finishSaveAttempt (result, std::move (onDone));
}

SaveResult PresetManager::performAuthorizedSave (const PresetSaveRequest& request)
{
    switch (request.operation)
    {
        case 0:
        case 2:
            return performAuthorizedSaveAsNew (request);
        case 1:
            return performOverwrite (request);
        default:
            return failure (SaveStatus::UnknownOperation, request.operation, request.name,
                            "Unknown preset save operation.");
    }
}

juce::ValueTree PresetManager::captureStateToSave()
{
    // With the processor: its canonical state, which also carries the engine state kept
    // outside the tree and the sound's cutoff-envelope law, so the preset plays back as it
    // sounds now. The MIDI-learn map is not part of a preset.
    if (auto* processor = findHost())
        return processor->createCanonicalFullSoundState();
    return parameters.copyState();
}

void PresetManager::adoptSavedState (const juce::ValueTree& liveState, const orlune::PresetInfo& entry)
{
    // The live sound is the saved one now: clean until the next tracked change.
    dirtyTracker.setLoadedState (liveState);
    dirtyTracker.setCurrentState (liveState);
    currentPreset = entry;
    rememberPreset (entry, liveState);
    noteCurrentSound();
}

SaveResult PresetManager::performAuthorizedSaveAsNew (const PresetSaveRequest& request)
{
    const auto& name = request.name;
    const auto operation = request.operation;
    if (!isSafePresetFileName (name))
        return failure (SaveStatus::InvalidName, operation, name, unsafeNameMessage);
    if (wouldBeHiddenFile (name))
        return failure (SaveStatus::InvalidName, operation, name, hiddenNameMessage);
    if (containsControlCharacter (name))
        return failure (SaveStatus::InvalidName, operation, name, controlCharacterMessage);
    if (!fitsFileNameLength (name))
        return failure (SaveStatus::InvalidName, operation, name, longNameMessage);

    const auto userFolder = index.userDir;
    if (!userFolder.isDirectory())
        if (const auto created = orlune::createFolderWithParents (userFolder); created.failed())
            return failure (SaveStatus::IoError, operation, name,
                            "Could not create the user preset directory \"" + userFolder.getFullPathName()
                                + "\". " + created.getErrorMessage() + ".");

    const auto file = orlune::childFileNamed (userFolder, name + orlune::PresetStorage::stateFileExtension);
    // A preset saved under its own name again keeps the user's marks on it.
    const auto replaced = file.existsAsFile() ? std::optional (orlune::PresetStorage::loadMeta (file)) : std::nullopt;

    // The saved file carries the new name; the live sound keeps it only once the save is done.
    auto liveState = parameters.state;
    const auto previousName = liveState.hasProperty (presetNameProperty)
                                  ? std::optional<juce::var> (liveState.getProperty (presetNameProperty))
                                  : std::nullopt;
    const auto restorePreviousName = [&]
    {
        if (previousName.has_value())
            liveState.setProperty (presetNameProperty, *previousName, nullptr);
        else
            liveState.removeProperty (presetNameProperty, nullptr);
    };
    liveState.setProperty (presetNameProperty, name, nullptr);
    const auto state = captureStateToSave();

    const StateFileBeforeSave before (file);
    juce::String writerError;
    if (!orlune::PresetStorage::saveStateTree (file, state, &writerError))
    {
        restorePreviousName();
        return writeFailure (operation, name, writerError, "Could not write preset state.");
    }

    orlune::PresetInfo entry;
    entry.stateFile = file;
    entry.metaFile = orlune::PresetStorage::metaFileFor (file);
    entry.name = name;
    entry.author = request.author;
    entry.description = request.description;
    entry.tags = request.tags;
    entry.source = orlune::PresetSourceType::User;
    entry.createdUtc = juce::Time::getCurrentTime();
    entry.modifiedUtc = juce::Time::getCurrentTime();
    if (replaced.has_value())
    {
        entry.favorite = replaced->favorite;
        entry.rating = replaced->rating;
    }
    if (operation == 2)
        entry.generated = request.generated;

    if (juce::String why; !orlune::PresetStorage::saveMeta (entry, &why))
    {
        restorePreviousName();
        return failure (SaveStatus::IoError, operation, name,
                        "Could not write preset metadata. " + why + before.putBack());
    }

    index.rescanFileAsync (file, orlune::PresetSourceType::User, "User");
    adoptSavedState (parameters.copyState(), entry);
    return {SaveStatus::Saved, operation, name, file, {}};
}

SaveResult PresetManager::performOverwrite (const PresetSaveRequest& request)
{
    const auto& target = request.target;
    const auto operation = request.operation;
    if (target.source == orlune::PresetSourceType::Factory)
        return failure (SaveStatus::Rejected, operation, target.name, "Factory presets cannot be overwritten.");
    if (!isExistingStateFile (target.stateFile))
        return failure (SaveStatus::IoError, operation, target.name, "Target preset file does not exist.");

    const auto state = captureStateToSave();
    const StateFileBeforeSave before (target.stateFile);
    juce::String writerError;
    if (!orlune::PresetStorage::saveStateTree (target.stateFile, state, &writerError))
        return writeFailure (operation, target.name, writerError, "Could not overwrite preset state.");

    auto entry = target;
    entry.modifiedUtc = juce::Time::getCurrentTime();
    if (juce::String why; !orlune::PresetStorage::saveMeta (entry, &why))
        return failure (SaveStatus::IoError, operation, target.name,
                        "Could not update preset metadata. " + why + before.putBack());

    adoptSavedState (parameters.copyState(), entry);
    index.rescanFileAsync (entry.stateFile, entry.source, entry.packId);
    return {SaveStatus::Saved, operation, target.name, target.stateFile, {}};
}

void PresetManager::finishSaveAttempt (const SaveResult& result, SaveCallback onDone)
{
    if (result.status == SaveStatus::Saved && onPresetSaved)
        onPresetSaved (result.presetName);
    if (onSaveFinished)
        onSaveFinished (result);
    if (onDone)
        onDone (result);
}
