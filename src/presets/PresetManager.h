#pragma once

#include "presets/ABStateManager.h"
#include "presets/DirtyStateTracker.h"
#include "presets/PlayingPreset.h"
#include "presets/PresetHistory.h"
#include "presets/PresetIndex.h"
#include "presets/PresetInfo.h"
#include "presets/PresetQueryEngine.h"
#include "presets/QuerySpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orlune
{
class PresetHost;
}

// The service through which every preset reaches the live sound, owned by the processor for
// its whole life. It loads presets (one undoable step each, inside a state-authority
// transaction), saves the live sound as a new or an existing preset, steps to the next and
// previous preset, resets the sound to the init patch, and keeps the A/B slots, the history of
// loads and the dirty state. It owns the preset index with its scan thread and passes the
// index's change messages on to its own listeners, so they hear about scans, loads and saves
// through one broadcaster.
//
// Message thread only.
class PresetManager : public juce::ChangeBroadcaster, public juce::ChangeListener
{
public:
    enum class SaveStatus : std::int32_t
    {
        Saved = 0,
        Rejected = 2,         // an overwrite of a factory preset
        InvalidName = 4,      // empty, or a name that cannot be a file name in the user folder
        InvalidState = 5,     // the state did not pass validation or did not parse back
        IoError = 6,          // a folder or file could not be created or written
        UnknownOperation = 7
    };

    // What a save should do. operation: 0 save as new, 1 overwrite `target`, 2 save as new
    // with the prompt-to-patch provenance `generated`.
    struct PresetSaveRequest
    {
        std::int32_t operation = 0;
        juce::String name;
        orlune::TagSet tags;
        juce::String author;
        juce::String description;
        orlune::PresetInfo target;
        orlune::GeneratedPresetInfo generated;
    };

    struct SaveResult
    {
        SaveStatus status = SaveStatus::Saved;
        std::int32_t operation = 0;
        juce::String presetName;
        juce::File savedFile; // empty on failure
        juce::String message; // empty on success
    };

    using SaveCallback = std::function<void (const SaveResult&)>;

    // Points the index at the library (the factory presets in `factoryFolder`, the user's and
    // the packs under `dataRoot`, creating its user folder "Presets"), listens to it and starts
    // its first full scan. The processor passes the installed factory library and the user's
    // data root; tests may pass folders of their own.
    PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& dataRoot,
                   const juce::File& factoryFolder);
    // The same for a library laid out under one root, its factory presets in "FactoryPresets".
    PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& dataRoot);
    ~PresetManager() override;

    // Runs after the manager has written a whole state into the parameter tree by itself (the
    // init patch, and loads without the processor); the processor brings its engine state in
    // line with the tree here.
    std::function<void()> onStateReplaced;
    // Called with the preset's name after every successful save.
    std::function<void (const juce::String&)> onPresetSaved;
    // Called with the result of every save, failures included.
    std::function<void (const SaveResult&)> onSaveFinished;
    // Reads the installed Community packages of a folder as entries, sorted by name, and adds a
    // reason for each package it passes over to `skipped`. The online layer reads packages, so the
    // processor sets this; until then the Installed list is empty.
    using InstalledPackageScan =
        std::function<std::vector<orlune::PresetInfo> (const juce::File& folder, std::vector<juce::String>* skipped)>;
    InstalledPackageScan scanInstalledPackages;

    //==============================================================================
    // Loading

    // Loads the preset's state file into the live sound and stores it in `slot`, which becomes
    // the current slot. On failure returns false and puts the reason in the last error and in
    // `*error` (when given); both are emptied once the file has been read.
    bool tryLoadPreset (const orlune::PresetInfo& preset, orlune::ABSlot slot, juce::String* error);
    // The refusal of a preset file that gives no sound, with its reason after it ("Preset XML
    // could not be parsed.", the file and the system's word): every load path says this.
    static juce::String unreadableFileRefusal (const juce::String& reason);

    //==============================================================================
    // Saving. Every outcome reaches onPresetSaved (successes), onSaveFinished and `onDone`. A
    // save writes the state file and its sidecar both or neither: when the sidecar cannot be
    // written, the state file is put back as it was (removed when the save made it).

    // Saves the live sound as a new user preset named `name` (trimmed), by "User".
    void savePreset (const juce::String& name, SaveCallback onDone);
    // Checks the request's name and runs the save it asks for.
    void runSaveWithGate (PresetSaveRequest request, SaveCallback onDone);

    //==============================================================================
    // Metadata

    // Keeps a metadata edit of a library preset (favourite, rating, description, tags): in its
    // sidecar, or for a factory preset as the user's mark in the data root, since nothing is
    // written into the factory library. The library shows it (a factory preset's at once,
    // the others after the rescan of their source), and the current preset's entry follows
    // when it is that file. False with the reason in `*error` (when given) when it could not
    // be kept; nothing changes then.
    bool storePresetMetadata (const orlune::PresetInfo& edited, juce::String* error);

    //==============================================================================
    // Navigation and the init patch

    // The live state's "uiPresetName", else the current preset's name while its sound is the
    // live one (no undo, redo or restore has replaced it since), else "Init".
    juce::String getCurrentPresetName() const;
    // Names the live sound (a sound made, not loaded): its "uiPresetName" becomes `name`, which
    // the header shows and a save offers, and the current preset an entry of that name with no
    // file (source User). No file changes; the name is part of the sound, so a restore or an
    // undo of it brings back the name, and the preset of that name, with the sound.
    void nameCurrentSound (const juce::String& name);

    // The browser's list that next and previous walk, until cleared.
    void setNavigationContext (const orlune::QuerySpec& query, const juce::String& packId);
    void clearNavigationContext();
    // True from setNavigationContext until clearNavigationContext.
    bool hasNavigationContextSet() const noexcept { return hasNavigationContext; }
    const orlune::QuerySpec& getNavigationQuery() const noexcept { return navigationQuery; }
    const juce::String& getNavigationPackId() const noexcept { return navigationPackId; }

    // The entries of a query; for the Pack source with a pack id, only that pack's entries.
    std::vector<orlune::PresetInfo> buildNavigationResults (const orlune::QuerySpec& query,
                                                            const juce::String& packId) const;
    // The installed Community packages that match the query's text and all its tags, sorted.
    // Each package that cannot be read is reported on the standard error stream.
    std::vector<orlune::PresetInfo> buildInstalledCommunityNavigationResults (const orlune::QuerySpec& query) const;

    // Load the next or previous preset of the navigation list into the current slot, with
    // wrap-around, passing over presets that fail to load. The list is the browser's when it
    // set one, else the list of the preset that plays (see getPlayingPreset); when that is
    // empty (an empty User folder, a browser list that shows nothing), they step through the
    // factory presets instead. When no other preset of the list loads, the last error and
    // onStepRefused say why, naming each preset passed over with its reason.
    void loadNextPreset();
    void loadPreviousPreset();
    // Called with the message when a step found presets to load but none of them loaded.
    std::function<void (const juce::String& message)> onStepRefused;

    // Resets the whole sound to the init patch as one undoable step: every parameter at its
    // default, no envelope shapes, the init Dedav design, no samples or generated tables, an
    // empty FX rack, no per-note locks and default macro labels.
    void loadInitPreset();

    // Forgets the current preset after its files were deleted: the current entry becomes a
    // default one (no files, source User) and the live sound is named "Init", with the usual
    // notification to the state's listeners.
    void resetCurrentPresetEntry();

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    orlune::PresetIndex& getIndex() noexcept { return index; }
    const orlune::PresetQueryEngine& getQueryEngine() const noexcept { return queryEngine; }
    orlune::ABStateManager& getABState() noexcept { return abState; }
    const orlune::PresetHistory& getHistory() const noexcept { return history; }
    // The processor reports Key Seal edits here as the current state. Its loaded state is the
    // current preset's, as getCurrentPreset follows it.
    orlune::DirtyStateTracker& getDirtyTracker();
    orlune::ABSlot getCurrentSlot() const noexcept { return currentSlot; }
    // The entry of the preset the sound that plays comes from: the preset last loaded or saved
    // while the sound it went into plays, edited or not. Once an undo, a redo or a restore has
    // put another sound in place, or the sound was named anew, it follows the name that sound
    // carries, as the header does: the current preset while the name is its own (an edit
    // undone), else the newest preset of that name loaded or saved in this session (whose
    // loaded state becomes the dirty baseline again), else a sound that is no preset file: an
    // entry of getCurrentPresetName() with no file, source User.
    const orlune::PresetInfo& getCurrentPreset();
    // The preset that plays, as the browser selects it and the arrows step on from it: the
    // current preset and the name the live sound carries, with the rule that finds its entry.
    orlune::PlayingPreset getPlayingPreset();
    // The library's entry of the preset that plays, by that rule; none when the library holds
    // no entry of it (a sound made here, a file no longer in the library).
    std::optional<orlune::PresetInfo> findPlayingPresetEntry();
    // Replaces the current preset's entry by a newer copy of the same preset (the browser
    // does so after writing its sidecar); the live sound is not touched.
    void setCurrentPreset (const orlune::PresetInfo& preset);
    const juce::String& getLastError() const noexcept { return lastError; }

private:
    // The checks a preset must pass before it is loaded: a state file that exists as a file,
    // and a name. A sidecar with an empty name leaves the state file's base name as the name.
    static bool isExistingStateFile (const juce::File& stateFile);
    static juce::String nameForLoad (const orlune::PresetInfo& preset);

    // The processor whose tree this is, as the host of transactions; nullptr for any other.
    orlune::PresetHost* findHost() const;
    bool failLoad (const juce::String& message, juce::String* error);
    bool loadThroughTransaction (orlune::PresetHost& processor, const juce::ValueTree& state,
                                 const orlune::PresetInfo& preset, orlune::ABSlot slot, juce::String* error);
    bool loadDirectly (juce::ValueTree state, const orlune::PresetInfo& preset, orlune::ABSlot slot,
                       juce::String* error);
    void applyLoadedPresetProperties (const juce::String& presetName);
    void recordLoad (const orlune::PresetInfo& preset, orlune::ABSlot slot);

    SaveResult performAuthorizedSave (const PresetSaveRequest& request);
    SaveResult performAuthorizedSaveAsNew (const PresetSaveRequest& request);
    SaveResult performOverwrite (const PresetSaveRequest& request);
    juce::ValueTree captureStateToSave();
    void adoptSavedState (const juce::ValueTree& liveState, const orlune::PresetInfo& entry);
    void finishSaveAttempt (const SaveResult& result, SaveCallback onDone);

    void step (int direction);
    bool tryLoadNavigationCandidate (const orlune::PresetInfo& candidate, juce::String* error);

    // A preset loaded or saved in this session and the state it was loaded or saved as.
    struct KnownPreset
    {
        orlune::PresetInfo entry;
        juce::ValueTree loadedState;
    };
    static constexpr size_t maxKnownPresets = 20;
    // Brings the current preset in line with the live sound when another sound or name has
    // come since it was noted (see getCurrentPreset).
    void followLiveSound();
    // The live sound, tree and name, is the current preset's now.
    void noteCurrentSound();
    void rememberPreset (const orlune::PresetInfo& entry, const juce::ValueTree& loadedState);
    void refreshKnownEntry (const orlune::PresetInfo& entry);

    juce::AudioProcessorValueTreeState& parameters;
    const juce::File dataRoot;
    orlune::PresetIndex index;
    orlune::PresetQueryEngine queryEngine{index.getEntries()};
    orlune::PresetHistory history{20};
    orlune::ABStateManager abState;
    orlune::ABSlot currentSlot = orlune::ABSlot::A;
    orlune::DirtyStateTracker dirtyTracker;
    orlune::PresetInfo currentPreset;
    // The live tree the current preset was loaded, saved or made into, and the name it carried
    // then: a restore replaces the tree, so another one is a sound the current preset no longer
    // names by itself.
    juce::ValueTree currentPresetSound;
    juce::String currentPresetSoundName;
    std::vector<KnownPreset> knownPresets; // oldest first, as many as the history keeps
    bool hasNavigationContext = false;
    orlune::QuerySpec navigationQuery;
    juce::String navigationPackId;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
