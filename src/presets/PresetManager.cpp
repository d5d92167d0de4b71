// The preset manager's construction and its load.
#include "presets/PresetManager.h"

#include "core/ParamIDs.h"
#include "core/StateParams.h"
#include "presets/HistoricalGrainMigration.h"
#include "presets/PresetHost.h"
#include "presets/PresetStorage.h"

namespace
{
using Kind = orlune::PresetHost::TransactionKind;

// Kept on the live tree's root, so the name travels with the sound into every copy of the state.
const juce::Identifier presetNameProperty{"uiPresetName"};

const char* const missingFileMessage = "The selected preset file is missing or invalid.";
const char* const unreadableFileMessage = "The selected preset file could not be loaded.";
const char* const noAuthorityMessage = "Preset load could not acquire state authority.";
const char* const supersededMessage = "Preset load superseded by newer session state.";
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& libraryRoot)
    : PresetManager (parameterTree, libraryRoot, libraryRoot.getChildFile ("FactoryPresets"))
{
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& libraryRoot,
                              const juce::File& factoryFolder)
    : parameters (parameterTree)
    , dataRoot (libraryRoot)
{
    index.useLibraryFolders (dataRoot, factoryFolder);
    noteCurrentSound();
    // Listening starts before the scan, so the change message of the first results reaches this
    // manager's own listeners.
    index.addChangeListener (this);
    index.startFullScan();
}

PresetManager::~PresetManager()
{
    // The index is a member and outlives this body, so the listener has to go before the manager's
    // parts are torn down.
    index.removeChangeListener (this);
}

void PresetManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &index)
        sendChangeMessage();
}

orlune::PresetHost* PresetManager::findHost() const
{
    // The pointer form of the cast yields nullptr for a processor that is no PresetHost; that
    // result alone picks the load path in tryLoadPreset.
    return dynamic_cast<orlune::PresetHost*> (&parameters.processor);
}

bool PresetManager::isExistingStateFile (const juce::File& stateFile)
{
    return stateFile.getFullPathName().isNotEmpty() && stateFile.existsAsFile();
}

juce::String PresetManager::nameForLoad (const orlune::PresetInfo& preset)
{
    // An empty sidecar name with the file "Pad.orlpreset" loads as "Pad".
    return preset.name.isNotEmpty() ? preset.name : preset.stateFile.getFileNameWithoutExtension();
}

juce::String PresetManager::unreadableFileRefusal (const juce::String& reason)
{
    return juce::String (unreadableFileMessage) + " " + reason;
}

bool PresetManager::failLoad (const juce::String& message, juce::String* error)
{
    // Always returns false, so a refusing caller can record the reason and leave in one statement.
    lastError = message;
    if (error != nullptr)
        *error = message;
    return false;
}

bool PresetManager::tryLoadPreset (const orlune::PresetInfo& preset, orlune::ABSlot slot, juce::String* error)
{
    // Works on a copy because the resolved name has to go with the entry into the live tree, the
    // slot and the history.
    auto entry = preset;
    entry.name = nameForLoad (preset);
    if (!isExistingStateFile (entry.stateFile) || entry.name.isEmpty())
        return failLoad (missingFileMessage, error);

    // The file is parsed before any transaction or edit begins, so an unreadable one leaves the
    // live sound, slots and history as they were.
    auto state = orlune::PresetStorage::loadStateTree (entry.stateFile);
    if (!state.isValid())
        return failLoad (unreadableFileRefusal (orlune::PresetStorage::whyStateFileGivesNoTree (entry.stateFile)),
                         error);

    lastError.clear();
    if (error != nullptr)
        error->clear();

    if (auto* processor = findHost())
        return loadThroughTransaction (*processor, state, entry, slot, error);
    return loadDirectly (std::move (state), entry, slot, error);
}

bool PresetManager::loadThroughTransaction (orlune::PresetHost& processor, const juce::ValueTree& state,
                                            const orlune::PresetInfo& preset, orlune::ABSlot slot, juce::String* error)
{
    // From a granted token on, every way out must finish the transaction: failures go through
    // `abandon`, success does it at the end. A refused token returns before there is anything to
    // finish.
    const auto token = processor.beginStateAuthorityTransaction (Kind::PresetLoad);
    if (!token.isGranted())
        return failLoad (noAuthorityMessage, error);

    // An open prompt-to-patch preview ends as if accepted: its candidate and the sound before
    // it stay reachable by undo.
    if (processor.isIntentPreviewActive())
        processor.acceptIntentPreviewOnMessageThread();

    // An edit still open would otherwise record its step against the loaded sound: what it did
    // so far belongs to the step of the load, what it does after to a step of its own.
    processor.flushPendingUndoCommit();
    processor.setAsideOpenUndoEdits();
    // Captured after the preview and open edits are settled and before the restore; any later and
    // the undo step would lead back to the loaded preset itself.
    auto before = processor.captureUndoSnapshot();
    orlune::state::StagedUndoSnapshot staged{std::move (before.blob), std::move (before.key)};
    bool liveStateReplaced = false;

    // Once the preset's tree went live the user's sound is gone, whatever happens next (a
    // host restore superseding the load, a later stage failing): the step back to it is kept.
    const auto abandon = [&] (const juce::String& message)
    {
        // With the old sound still live there is nothing to step back to, so the staged snapshot
        // is dropped uncommitted.
        if (liveStateReplaced)
            processor.commitStagedUndoSnapshot (std::move (staged));
        processor.finishStateAuthorityTransaction (token);
        return failLoad (message, error);
    };

    // The same form a host restore receives.
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), blob);
    const bool restored = processor.applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token,
                                                                       &liveStateReplaced);

    if (!restored || !processor.isStateAuthorityStillFinal (token))
    {
        // Losing authority is reported ahead of a restore failure, since a newer transaction may
        // be the very reason the restore did not complete.
        if (!processor.isStateAuthorityStillFinal (token))
            return abandon (supersededMessage);

        return abandon ("Preset load failed at " + processor.describeLastCanonicalRestoreFailure());
    }

    applyLoadedPresetProperties (preset.name);
    // Finality is asked again after each step that touches shared state: tree listeners run
    // synchronously inside setProperty and could start a newer transaction.
    if (!processor.isStateAuthorityStillFinal (token))
        return abandon (supersededMessage);

    recordLoad (preset, slot);
    if (!processor.isStateAuthorityStillFinal (token))
        return abandon (supersededMessage);

    // The undo step is committed only once the load has held to the end. The change message is
    // delivered asynchronously, so listeners run after the transaction is finished.
    processor.commitStagedUndoSnapshot (std::move (staged));
    sendChangeMessage();
    processor.finishStateAuthorityTransaction (token);
    return true;
}

bool PresetManager::loadDirectly (juce::ValueTree state, const orlune::PresetInfo& preset, orlune::ABSlot slot,
                                  juce::String* error)
{
    // Without the processor's restore nothing else checks the root: another kind of tree
    // would replace the whole sound.
    if (!state.getType().toString().equalsIgnoreCase (parameters.state.getType().toString()))
        return failLoad (unreadableFileRefusal ("Preset state root is '" + state.getType().toString() + "', expected '"
                                                + parameters.state.getType().toString() + "'."),
                         error);

    // The check above ignores case, but a tree's type cannot be changed in place. A root that
    // differs only in case has its properties and children copied under the live tree's exact
    // type.
    if (state.getType() != parameters.state.getType())
    {
        juce::ValueTree retyped (parameters.state.getType());
        retyped.copyPropertiesAndChildrenFrom (state, nullptr);
        state = retyped;
    }

    // Migration and the removal of non-finite values both edit the tree while it is still
    // detached, so no parameter ever receives the old or invalid values.
    ORLUNE::Granular::migrateHistoricalStateInPlace (state);
    // A stored value that is no finite number gives its parameter the default.
    orlune::dropNonFiniteParameterValues (state);
    parameters.replaceState (state);
    if (onStateReplaced)
        onStateReplaced();

    applyLoadedPresetProperties (preset.name);
    recordLoad (preset, slot);
    sendChangeMessage();
    return true;
}

void PresetManager::applyLoadedPresetProperties (const juce::String& presetName)
{
    auto& live = parameters.state;
    // Fills in only labels the preset lacks, so stored ones survive; macro 0 without a label
    // becomes "MACRO 1". No undo manager is passed, as the load is recorded as a step of its own.
    for (int macro = 0; macro < 8; ++macro)
    {
        const juce::Identifier label (ParamIDs::getMacroLabelID (macro));
        if (!live.hasProperty (label))
            live.setProperty (label, "MACRO " + juce::String (macro + 1), nullptr);
    }
    live.setProperty (presetNameProperty, presetName, nullptr);
}

void PresetManager::recordLoad (const orlune::PresetInfo& preset, orlune::ABSlot slot)
{
    // Taken after the name and labels are set, so slot, history and tracker hold them too. It is a
    // detached copy: later edits of the live tree do not reach it.
    const auto state = parameters.copyState();
    abState.setSlot (slot, state, preset.name);
    // Any slot value other than A counts as B.
    currentSlot = slot == orlune::ABSlot::A ? orlune::ABSlot::A : orlune::ABSlot::B;
    history.push (state, preset.name);
    // Loaded and current state start out as the same tree, so a fresh load has no difference to
    // show.
    dirtyTracker.setLoadedState (state);
    dirtyTracker.setCurrentState (state);
    currentPreset = preset;
    rememberPreset (preset, state);
    // Must follow the tree replacement and the naming; otherwise the next look at the live sound
    // would take it for one the current preset does not name.
    noteCurrentSound();
}
