// The full-candidate preview: a whole candidate sound (FX rack, tables, Dedav content,
// samples, Key Seal locks, routes) is heard by loading it through the canonical restore, the
// path a preset load takes. The first preview since the last restore, rollback or accept keeps
// the whole sound from before it, which is what every restore and failed preview goes back to.

#include "processor/PluginProcessor.h"

#include "processor/state/intentpreview/ScopedIntentTransaction.h"

namespace
{
const char* const offMessageThread = "Intent full-preset preview must run on the message thread.";
const char* const invalidCandidate = "Intent full candidate state is invalid or has an unexpected root type.";
const char* const noAuthority = "Intent full-preset preview could not acquire state authority.";
const char* const notSerialisable = "Intent full candidate state could not be serialized.";
const char* const supersededError = "Intent full-preset preview superseded by newer session state.";
const char* const loaded = "Loaded full candidate preset via the controlled canonical SOUND state path. All FX, "
                           "wavetables and Dedav content are live and audible.";
} // namespace

bool MirewhelpAudioProcessor::applyIntentFullCandidateStateOnMessageThread (const juce::ValueTree& candidate,
                                                                           juce::String* error)
{
    orlune::state::ScopedIntentTransaction call (sound, error);
    if (!call.accepts ([&] { return candidate.isValid() && candidate.getType() == apvts.state.getType(); },
                       offMessageThread, invalidCandidate) ||
        !call.begin (StateAuthorityTransactionKind::IntentFullCandidate, noAuthority, true))
        return false;
    const auto say = [&call] (juce::String text) { call.say (std::move (text)); };
    const auto token = call.token();

    // A preview that fails before anything changed leaves an earlier preview's record as it was.
    auto& record = sound.intentPreview();
    const bool opensPreview = !record.snapshotActive;
    const auto forgetIfOpenedHere = [&record, opensPreview]
    {
        if (opensPreview)
            record.clear();
    };
    if (opensPreview)
    {
        record.clear();
        record.snapshot = apvts.copyState();
        record.stageUndoStep (captureUndoSnapshot());
    }

    const auto xml = candidate.createXml();
    if (xml == nullptr)
    {
        forgetIfOpenedHere();
        say (notSerialisable);
        return false;
    }
    juce::MemoryBlock candidateBlob;
    copyXmlToBinary (*xml, candidateBlob);

    bool liveStateReplaced = false;
    const bool applied = applyCanonicalStateRestoreSubstep (candidateBlob.getData(), (int)candidateBlob.getSize(),
                                                            token, &liveStateReplaced);
    if (applied && isStateAuthorityStillFinal (token))
    {
        record.snapshotActive = true;
        record.fullPresetPreviewActive = true;
        // The candidate's rack replaced the modules earlier live previews inserted.
        record.insertedModuleIds.clear();
        say (loaded);
        return true;
    }

    // A newer state transaction owns the sound now: the preview is over, whatever it left.
    if (!isStateAuthorityStillFinal (token))
    {
        record.clear();
        say (supersededError);
        return false;
    }

    const auto failure = "Intent full-preset preview failed at " + describeLastCanonicalRestoreFailure();
    if (!liveStateReplaced)
    {
        forgetIfOpenedHere();
        say (failure);
        return false;
    }

    // The candidate went live only in part: back to the sound from before the first preview.
    // When that fails too, the preview stays open so a restore can try again.
    juce::String rollbackFailure;
    const bool rolledBack = bringBackSoundBeforeFirstPreview (token, rollbackFailure);
    if (rolledBack || !isStateAuthorityStillFinal (token))
    {
        record.clear();
    }
    else
    {
        record.snapshotActive = true;
        record.fullPresetPreviewActive = true;
    }
    say (failure + (rolledBack ? juce::String ("\nThe sound from before the preview is back.")
                               : "\nGoing back to the sound from before the preview failed at " + rollbackFailure));
    return false;
}
