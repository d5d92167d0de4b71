// The prompt-to-patch feature's base transactions on the sound state: the transform seed
// copy, the exact snapshot restore with its hash proof, the mutated tables a live preview
// keeps for it, and the supersede checkpoint.

#include "processor/PluginProcessor.h"

#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "keyseal/Controller.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/intentpreview/IntentFxRackLanes.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/intentpreview/ScopedIntentTransaction.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/state/undo/UndoHistory.h"

namespace
{
// The classic module types whose global FX parameters a transform seed takes from the rack.
constexpr const char* kSeedFxTypes[] = {"Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser"};

const char* const restoreOffMessageThread = "Intent transaction restore must run on the message thread.";
const char* const restoreBadSnapshot = "Intent transaction snapshot is invalid or has an unexpected root type.";
const char* const restoreNoAuthority = "Intent transaction restore could not acquire state authority.";
const char* const restoreKeySealPreflight = "Intent transaction Key Seal preflight failed: ";
const char* const restoreKeySealCommit = "Intent transaction Key Seal publication commit failed.";
const char* const restoreSuperseded = "Intent transaction restore superseded by newer session state.";
} // namespace

juce::ValueTree MirewhelpAudioProcessor::copyCurrentStateForIntentTransformSeed()
{
    auto copy = apvts.copyState();
    if (zuzorudivEngine == nullptr)
        return copy;

    for (const auto* type : kSeedFxTypes)
    {
        const auto lanes = orlune::state::intentProjectionLanesForType (zuzorudivEngine.get(), type, false);
        if (lanes.empty())
            continue;

        for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
        {
            const auto laneId = Orlune::ZuzorudivParams::makeLaneParamId (lanes.front(), type, binding.suffix);
            if (const auto* laneParameter = apvts.getParameter (laneId))
                orlune::state::writeIntentNativeValueToState (copy, binding.legacyId,
                                                              orlune::state::getNativeValue (*laneParameter));
        }
    }
    return copy;
}

bool MirewhelpAudioProcessor::stateAuthoritySupersededAtCheckpoint (StateAuthorityToken token) const
{
    return sound.isSupersededAtCheckpoint (token);
}

bool MirewhelpAudioProcessor::restoreIntentStateSnapshotOnMessageThread (const juce::ValueTree& snapshot,
                                                                        juce::String* report)
{
    orlune::state::ScopedIntentTransaction call (sound, report);
    if (!call.accepts ([&] { return snapshot.isValid() && snapshot.getType() == apvts.state.getType(); },
                       restoreOffMessageThread, restoreBadSnapshot) ||
        !call.begin (StateAuthorityTransactionKind::IntentSnapshotRestore, restoreNoAuthority, false))
        return false;
    return putIntentStateSnapshotBack (snapshot, call.token(), report);
}

// The body of restoreIntentStateSnapshotOnMessageThread inside `token`'s open transaction.
bool MirewhelpAudioProcessor::putIntentStateSnapshotBack (const juce::ValueTree& snapshot, StateAuthorityToken token,
                                                         juce::String* report)
{
    const auto say = [report] (juce::String text)
    {
        if (report != nullptr)
            *report = std::move (text);
    };
    const orlune::state::UndoHistory::ScopedRecordingPause noUndoStep (sound.undoHistory());

    const auto expectedHash = orlune::state::hashIntentValueTree (snapshot);

    // The snapshot's per-note locks, compiled before anything of the sound changes.
    std::optional<ORLUNE::KeySeal::Controller::PreparedStateSync> keySealSync;
    if (auto* keySealController = keySeal.controllerIfStarted(); keySealController != nullptr)
    {
        juce::String keySealError;
        keySealSync.emplace (keySealController->prepareStateSync (snapshot, &keySealError));
        if (!keySealSync->isValid())
        {
            say (restoreKeySealPreflight + keySealError);
            return false;
        }
    }

    // The replacement counts as a state load (no undo capture, no table follow-ups) until
    // the message thread has handled the notifications it queues; the sound fades out first.
    const orlune::state::SoundState::ScopedWholeSoundChange wholeSound (sound);
    sound.markLoadStarted();
    const juce::ScopeGuard endStateLoad{[this] { sound.endLoadAfterQueuedNotifications(); }};

    apvts.state.removeListener (this);
    apvts.replaceState (snapshot.createCopy());
    orlune::state::keepStoredParameterValuesAfterReplace (apvts, snapshot);
    const bool keySealCommitted = !keySealSync.has_value() || keySealSync->commit();
    apvts.state.addListener (this);
    if (!keySealCommitted)
    {
        say (restoreKeySealCommit);
        return false;
    }

    if (stateAuthoritySupersededAtCheckpoint (token))
    {
        say (restoreSuperseded);
        return false;
    }

    rebuildOrluneEQModRoutingFromState();
    rememberRestoredWavetableChoices();
    requestParameterPush();
    sendChangeMessage();

    const auto actualHash = orlune::state::hashIntentValueTree (apvts.copyState());
    const bool passed = actualHash == expectedHash;
    say ("Exact APVTS transaction restore expectedHash=" + expectedHash + "; actualHash=" + actualHash
         + "; passed=" + (passed ? "true" : "false") + ".");
    return passed;
}

// The exact restore of the pre-preview parameter state puts back the mutated tables the
// first live preview kept (a table choice the preview wrote ended the mutation, and the tree
// alone cannot bring that table back).
void MirewhelpAudioProcessor::putBackIntentPreviewMutatedTables()
{
    {
        const juce::ScopedLock lock (wavetableSetsMutex);
        const auto& kept = sound.intentPreview().mutatedTables;
        for (size_t k = 0; k < kept.size(); ++k)
            mutationState->putBackPlayedMutatedWavetable_NoLock ((int)k + 1, kept[k]);
    }
    updateVoiceWavetableAssignments();
}

void MirewhelpAudioProcessor::removeIntentPreviewInsertedZuzorudivModules()
{
    if (zuzorudivEngine != nullptr)
        for (const auto& id : sound.intentPreview().insertedModuleIds)
            zuzorudivEngine->removeModule (id);
    sound.intentPreview().insertedModuleIds.clear();
}
