// The two ends of a prompt-to-patch preview: Restore brings back the sound from before the
// first preview, Accept keeps the candidate. Neither loses an unsaved sound: Accept records the
// staged step back to the pre-preview sound, and a Restore after the user's own edits first
// records the edited sound.

#include "processor/PluginProcessor.h"

#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/intentpreview/ScopedIntentTransaction.h"

namespace
{
const char* const restoreOffMessageThread = "Intent preview restore must run on the message thread.";
const char* const nothingToRestore = "No intent preview snapshot is available to restore.";
const char* const fullRestoreNoAuthority = "Intent full-preview restore could not acquire state authority.";
const char* const fullRestoreSuperseded = "Intent full-preview restore superseded by newer session state.";
const char* const fullRestored = "Restored the full pre-preview plugin SOUND state.";
const char* const supersededFailure = "Superseded by newer session state.";
const char* const acceptOffMessageThread = "Intent preview accept must run on the message thread.";
const char* const nothingToAccept = "No active intent preview can be accepted.";
const char* const acceptedFull = "Intent preview accepted (full preset). Current loaded state is kept.";
const char* const acceptedLive = "Intent preview accepted. Snapshot cleared; current live APVTS state is kept.";
} // namespace

// Brings back the sound from before the first preview inside `token`'s transaction: the
// engine-owned state (rack, tables, samples, locks, routes) through the canonical restore
// of the record's blob, then the parameter tree exactly as it was (when the record holds
// it). False, with the failure in `failure`, when either step fails.
bool MirewhelpAudioProcessor::bringBackSoundBeforeFirstPreview (StateAuthorityToken token, juce::String& failure)
{
    const auto& record = sound.intentPreview();
    const auto& blob = record.snapshotBlob;
    if (blob.isEmpty() || !applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token) ||
        !isStateAuthorityStillFinal (token))
    {
        failure = describeLastCanonicalRestoreFailure();
        return false;
    }

    // The canonical restore leaves the tree as the canonical writer made it: the rack's chain
    // and module states as the rebuild renewed them, the sample slots, the tables' stable ids
    // and the law stamp written in. The tree from before the preview, where it is known, goes
    // back as it was, so the sound's state reads exactly as before.
    if (!record.snapshot.isValid())
        return true;
    juce::String report;
    if (putIntentStateSnapshotBack (record.snapshot, token, &report) && isStateAuthorityStillFinal (token))
        return true;
    failure = report;
    return false;
}

bool MirewhelpAudioProcessor::acceptIntentPreviewOnMessageThread (juce::String* report)
{
    orlune::state::ScopedIntentTransaction call (sound, report);
    auto& record = sound.intentPreview();
    if (!call.accepts ([&record] { return record.snapshotActive; }, acceptOffMessageThread, nothingToAccept))
        return false;

    // The candidate stays as it is (inserted FX modules included), one undo step away from
    // the sound before the first preview.
    const bool full = record.fullPresetPreviewActive;
    sound.commitStagedIntentPreviewUndoStep();
    record.clear();
    call.say (full ? acceptedFull : acceptedLive);
    return true;
}

bool MirewhelpAudioProcessor::restoreIntentPreviewStateOnMessageThread (juce::String* error,
                                                                       IntentPreviewTransactionDiagnostics* diagnostics)
{
    orlune::state::ScopedIntentTransaction call (sound, error);
    const auto say = [&call] (juce::String text) { call.say (std::move (text)); };
    auto& record = sound.intentPreview();
    IntentPreviewTransactionDiagnostics scratch;
    auto& diag = diagnostics != nullptr ? *diagnostics : scratch;
    diag = {};
    // The state hash costs a walk of the whole tree: only for a caller that reads it.
    const auto stateHash = [this, diagnostics]
    { return diagnostics != nullptr ? orlune::state::hashIntentValueTree (apvts.copyState()) : juce::String(); };

    if (!call.accepts ([&record]
                       { return record.snapshotActive && (record.fullPresetPreviewActive || record.snapshot.isValid()); },
                       restoreOffMessageThread, nothingToRestore))
        return false;

    // One change of the whole sound: the tables and the modules the preview put in go with it.
    const orlune::state::SoundState::ScopedWholeSoundChange wholeSound (sound);

    // The user's own edits during the preview recorded the pre-preview step already; the
    // edited sound becomes a step too, so undo brings the edits back after the restore.
    if (!record.undoStepStaged)
    {
        flushPendingUndoCommit();
        auto edited = captureUndoSnapshot();
        commitStagedUndoSnapshot ({std::move (edited.blob), std::move (edited.key)});
    }

    if (!record.fullPresetPreviewActive)
    {
        const int touchedCount = record.touchedParamIds.size();
        juce::String report;
        const bool restored = restoreIntentStateSnapshotOnMessageThread (record.snapshot, &report);
        if (restored)
        {
            putBackIntentPreviewMutatedTables();
            removeIntentPreviewInsertedZuzorudivModules();
            record.clear();
            diag.previewApplyPassed = diag.previewApplyVerified = true;
        }
        else
        {
            diag.previewApplyFirstFailure = report;
        }
        diag.previewApplyTouchedParamCount = touchedCount;
        diag.candidatePreviewStateCleared = restored;
        diag.postPreviewSnapshotHash = stateHash();
        say (report);
        return restored;
    }

    if (!call.begin (StateAuthorityTransactionKind::IntentPreviewRestore, fullRestoreNoAuthority, true))
        return false;
    const auto token = call.token();

    juce::String failure;
    const bool restored = bringBackSoundBeforeFirstPreview (token, failure);
    diag.previewApplyPassed = diag.previewApplyVerified = restored;
    if (restored)
    {
        // The rack was rebuilt from the blob: modules live previews inserted are gone with it.
        record.clear();
        diag.candidatePreviewStateCleared = true;
        diag.postPreviewSnapshotHash = stateHash();
        say (fullRestored);
        return true;
    }

    if (!isStateAuthorityStillFinal (token))
    {
        record.clear();
        diag.candidatePreviewStateCleared = true;
        diag.previewApplyFirstFailure = supersededFailure;
        say (fullRestoreSuperseded);
        return false;
    }

    // Failed while nothing superseded it: the blob stays and the preview open, so another
    // restore can succeed.
    failure = "Intent full-preview restore failed at " + failure;
    diag.previewApplyFirstFailure = failure;
    diag.postPreviewSnapshotHash = stateHash();
    say (failure);
    return false;
}
