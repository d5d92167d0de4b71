// The processor's canonical restore: every replacement of the whole sound (host restore,
// preset load, undo and redo, parked host restores, prompt-to-patch previews) runs
// through these stages inside a state-authority transaction.

#include "processor/PluginProcessor.h"

#include "core/ShallowParsing.h"
#include "core/StateParams.h"
#include "keyseal/Controller.h"
#include "presets/HistoricalGrainMigration.h"
#include "processor/forge/ForgeTables.h"
#include "processor/params/ProcessorParamsPush.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/restore/LegacyFxMigration.h"
#include "processor/state/restore/OrluneEQRestoredValues.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/state/transitions/StateTransitionCoordinator.h"

#include <cmath>

namespace
{
using orlune::state::CanonicalRestoreStage;

const juce::Identifier midiLearnMapType{"MidiLearnMap"};
const juce::Identifier cutoffEnvLawVersionProperty{"cutoffEnvLawVersion"};
const char* const substepBeginFailure = "Canonical restore could not begin its state-authority substep.";
const char* const conversionFailure = "Preset binary state could not be converted to the expected APVTS XML root.";
const char* const keySealPrepareFailure = "KEY SEAL state preparation failed.";
const char* const keySealCommitFailure = "Prepared KEY SEAL runtime publication commit failed.";
const char* const sampleClearFailure = "Sample publication could not be cleared for canonical restore.";
const char* const supersededMessage = "Preset load was superseded by newer session state.";

// Whether the element or any element below it names the parameter: by its tag (ignoring
// case), by an "id" or "ID" attribute with exactly that value, or by an attribute named
// exactly after it. Depth first, in child order.
bool xmlContainsParameterId (const juce::XmlElement& element, const juce::String& id)
{
    if (element.getTagName().equalsIgnoreCase (id))
        return true;
    if (element.hasAttribute ("id") && element.getStringAttribute ("id") == id)
        return true;
    if (element.hasAttribute ("ID") && element.getStringAttribute ("ID") == id)
        return true;
    if (element.hasAttribute (id))
        return true;

    for (const auto* child : element.getChildIterator())
        if (xmlContainsParameterId (*child, id))
            return true;
    return false;
}

bool containsAnyLaneMarker (const juce::XmlElement& element)
{
    for (const auto* id : orlune::state::kLaneMarkerParameterIds)
        if (xmlContainsParameterId (element, id))
            return true;
    return false;
}
} // namespace

MirewhelpAudioProcessor::CanonicalRestoreDiagnostics MirewhelpAudioProcessor::getLastCanonicalRestoreDiagnostics() const
{
    return sound.getLastRestoreDiagnostics();
}

juce::String MirewhelpAudioProcessor::describeLastCanonicalRestoreFailure() const
{
    return sound.describeLastRestoreFailure();
}

bool MirewhelpAudioProcessor::applyCanonicalStateRestoreSubstep (const void* data, int sizeInBytes,
                                                                 StateAuthorityToken token, bool* liveStateReplaced)
{
    bool replaced = false;
    const juce::ScopeGuard reportReplacement{[&]
                                             {
                                                 if (liveStateReplaced != nullptr)
                                                     *liveStateReplaced = replaced;
                                             }};

    sound.setRestoreDiagnostics (CanonicalRestoreStage::STATE_AUTHORITY_BEGIN, {});
    if (!token.isGranted() || !sound.coordinator().isCurrent (token))
    {
        sound.setRestoreDiagnostics (CanonicalRestoreStage::STATE_AUTHORITY_BEGIN, substepBeginFailure);
        return false;
    }

    sound.coordinator().markRestoreStarted (token);
    const bool completed = runCanonicalRestoreStages (data, sizeInBytes, token, replaced);
    sound.coordinator().markRestoreEnded (token);

    if (sound.coordinator().isRestoreSuperseded (token))
    {
        sound.setRestoreDiagnostics (CanonicalRestoreStage::STATE_AUTHORITY_SUPERSEDED, supersededMessage);
        return false;
    }
    if (!completed)
        return false;

    sound.setRestoreDiagnostics (CanonicalRestoreStage::SUCCESS, {});
    return true;
}

bool MirewhelpAudioProcessor::applyCanonicalStateRestoreBody (const void* data, int sizeInBytes,
                                                              StateAuthorityToken token)
{
    bool replaced = false;
    return runCanonicalRestoreStages (data, sizeInBytes, token, replaced);
}

bool MirewhelpAudioProcessor::runCanonicalRestoreStages (const void* data, int sizeInBytes, StateAuthorityToken token,
                                                         bool& liveStateReplaced)
{
    liveStateReplaced = false;

    // 1. Conversion. Nothing changes when it fails.
    sound.setRestoreDiagnostics (CanonicalRestoreStage::BINARY_STATE_CONVERSION, {});
    const auto xml = orlune::parsing::xmlFromBinary (data, sizeInBytes);
    const auto stateType = apvts.state.getType();
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (stateType.toString()))
    {
        sound.setRestoreDiagnostics (CanonicalRestoreStage::BINARY_STATE_CONVERSION, conversionFailure);
        return false;
    }

    // 2. What the state held before anything migrates it.
    const bool hadSyncMode = xmlContainsParameterId (*xml, "SYNC_MODE");
    const bool hadOscSync = xmlContainsParameterId (*xml, "OSC_SYNC");
    const bool hadLaneParams = containsAnyLaneMarker (*xml);

    // 3. From here on every exit triggers the deferred clear of the state-load flag. The sound
    //    that plays has faded out before anything of it changes (nothing waits when a
    //    transaction around the restore faded it already).
    const orlune::state::SoundState::ScopedWholeSoundChange wholeSound (sound);
    sound.markLoadStarted();
    sound.holdRouteBank();
    const juce::ScopeGuard releaseRouteBank{[this] { sound.releaseRouteBank(); }};
    // Dedav renders requested for the old sound never reach the new one.
    forgeState->abandonForgeJobsForRestore();

    const auto endRestore = [this]
    {
        apvts.state.removeProperty (orlune::state::loadedHadLaneParamsProperty, nullptr);
        voiceParameterPush->advanceFilterSettingsVersion();
        sound.noteSoundLoaded();
        sound.endLoadAfterQueuedNotifications();
    };
    const auto fail = [&] (CanonicalRestoreStage stage, juce::String message)
    {
        endRestore();
        sound.setRestoreDiagnostics (stage, std::move (message));
        return false;
    };
    const auto superseded = [&]
    {
        if (!sound.coordinator().isRestoreSuperseded (token))
            return false;
        endRestore();
        sound.setRestoreDiagnostics (CanonicalRestoreStage::STATE_AUTHORITY_SUPERSEDED, supersededMessage);
        return true;
    };

    // 4. The tree, under the state type whatever case the blob used (replaceState keeps the
    //    type it is given). The MIDI-learn map never enters the live state.
    auto tree = juce::ValueTree::fromXml (*xml);
    if (tree.getType() != stateType)
    {
        juce::ValueTree retyped (stateType);
        retyped.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = retyped;
    }
    const auto midiLearnMap = tree.getChildWithName (midiLearnMapType).createCopy();
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (midiLearnMapType))
            tree.removeChild (i, nullptr);

    // 5. The law version; applied only once the tree is live, so a restore that fails
    //    before that changes nothing of the sound.
    const int lawVersion =
        tree.hasProperty (cutoffEnvLawVersionProperty) ? (int)tree.getProperty (cutoffEnvLawVersionProperty) : 1;

    // 6. States saved before the grain parameters existed get them at their defaults, and so
    //    does a parameter whose stored value is not a finite number.
    ORLUNE::Granular::migrateHistoricalStateInPlace (tree);
    orlune::dropNonFiniteParameterValues (tree);
    // 7. Every EQ lane parameter and route EQ destination gets an acceptable value here,
    //    before the tree reaches the parameter tree.
    orlune::state::normaliseRestoredOrluneEQValues (tree);

    // 8. The new sound's per-note locks, compiled and ready to publish. The prepared sync
    //    holds the Key Seal controller until it is committed or dropped on any exit.
    juce::String keySealError;
    auto keySealSync = keySeal.getController().prepareStateSync (tree, &keySealError);
    if (!keySealSync.isValid())
        return fail (CanonicalRestoreStage::KEYSEAL_PREPARE_SYNC,
                     keySealError.isEmpty() ? juce::String (keySealPrepareFailure) : keySealError);

    // 9. Samples of the old sound are withdrawn from the voices.
    if (!clearPublishedSampleAssetsForRestore())
        return fail (CanonicalRestoreStage::SAMPLE_PUBLICATION_CLEAR, sampleClearFailure);

    // 10. The new sound goes live.
    sound.setRestoreDiagnostics (CanonicalRestoreStage::APVTS_REPLACE_STATE, {});
    apvts.state.removeListener (this);
    apvts.replaceState (tree.createCopy());
    orlune::state::keepStoredParameterValuesAfterReplace (apvts, tree);
    liveStateReplaced = true;
    sound.setCutoffEnvLawVersion (lawVersion);
    sound.coordinator().setPendingMidiLearnMap (token, midiLearnMap);

    // 11. The new locks reach the audio thread.
    if (!keySealSync.commit())
    {
        apvts.state.addListener (this);
        return fail (CanonicalRestoreStage::KEYSEAL_PUBLICATION_COMMIT, keySealCommitFailure);
    }

    // 12. Stamps the listener does not see.
    apvts.state.setProperty (cutoffEnvLawVersionProperty, lawVersion, nullptr);
    apvts.state.setProperty (orlune::state::loadedHadLaneParamsProperty, hadLaneParams, nullptr);
    apvts.state.addListener (this);
    if (superseded())
        return false;

    // 13. States from before the FX lanes get their lanes seeded from the legacy FX
    //     parameters, in the lanes of their chain or of the fixed legacy layout.
    if (!hadLaneParams)
    {
        if (apvts.state.getChildWithName (orlune::state::zuzorudivChainType).isValid())
            orlune::state::seedLegacyZuzorudivStateFromExistingChain (apvts);
        else
            orlune::state::seedLegacyFixedZuzorudivState (apvts);
        if (superseded())
            return false;
    }

    // 14. Oscillator sync: the older switch and the newer mode agree.
    const auto syncMode = (int)orlune::state::loadParamSafe (apvts, "SYNC_MODE");
    if (apvts.getParameter ("OSC_SYNC") != nullptr && !hadSyncMode && hadOscSync &&
        orlune::state::loadParamSafe (apvts, "OSC_SYNC") > 0.5f && syncMode == 0)
    {
        orlune::state::setDiscreteParameterByNativeValue (apvts, "SYNC_MODE", 1.0f);
        if (superseded())
            return false;
        orlune::state::setDiscreteParameterByNativeValue (apvts, "OSC_SYNC", 1.0f);
    }
    else
    {
        orlune::state::setDiscreteParameterByNativeValue (apvts, "OSC_SYNC", syncMode > 0 ? 1.0f : 0.0f);
    }
    if (superseded())
        return false;

    // 15. Engine state outside the tree, one named stage after another.
    // Most stages belong to a feature's calls (bases of the processor); the conversion of their
    // member pointers to the processor's is no constant expression, so the table is built here.
    using SyncStage = void (MirewhelpAudioProcessor::*)();
    const std::pair<CanonicalRestoreStage, SyncStage> syncStages[] = {
        {CanonicalRestoreStage::MSEG_SYNC, &MirewhelpAudioProcessor::syncMsegsFromState},
        {CanonicalRestoreStage::FORGE_SYNC, &MirewhelpAudioProcessor::syncForgeFromState},
        {CanonicalRestoreStage::AWC_SYNC, &MirewhelpAudioProcessor::syncAWCFromState},
        {CanonicalRestoreStage::GENERATED_WT_SYNC, &MirewhelpAudioProcessor::syncGeneratedWavetablesFromState},
        {CanonicalRestoreStage::WT_STABLE_ID_HYDRATION,
         &MirewhelpAudioProcessor::hydrateWavetableStableIdSelectionsFromState},
        {CanonicalRestoreStage::SAMPLE_SYNC, &MirewhelpAudioProcessor::syncSamplesFromState},
        {CanonicalRestoreStage::ZUZORUDIV_REBUILD, &MirewhelpAudioProcessor::rebuildZuzorudivChainFromState},
    };
    for (const auto& [stage, sync] : syncStages)
    {
        sound.setRestoreDiagnostics (stage, {});
        (this->*sync)();
        if (superseded())
            return false;
    }

    // 16. Routes into the old fixed FX move to the rebuilt rack's lanes here, with a check
    //     after each slot that changed.
    sound.setRestoreDiagnostics (CanonicalRestoreStage::MOD_ROUTE_MIGRATION, {});
    if (!migrateModulationRoutesFromState ([&] { return sound.coordinator().isRestoreSuperseded (token); }) &&
        superseded())
        return false;

    // 17. The EQ modulation routing follows the restored routes; the restored tables become
    //     the oscillators' remembered choices, so a later change is told from the restore.
    rebuildOrluneEQModRoutingFromState();
    rememberRestoredWavetableChoices();
    if (superseded())
        return false;

    // 18. Done.
    endRestore();
    sendChangeMessage();
    return true;
}

// After a restore replaced the state: its table choices become the oscillators'
// remembered ones, so a later change is told from the restore.
void MirewhelpAudioProcessor::rememberRestoredWavetableChoices()
{
    for (size_t k = 0; k < listenerRecords.lastSeenWavetable.size(); ++k)
        listenerRecords.lastSeenWavetable[k].store (
            (int)std::lround (orlune::state::loadParamSafe (apvts, k == 0 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE)));
}
