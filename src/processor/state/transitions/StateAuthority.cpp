// The processor's state-authority transactions and host state requests.

#include "processor/PluginProcessor.h"

#include "core/ShallowParsing.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/transitions/StateTransitionCoordinator.h"
#include "processor/state/undo/UndoHistory.h"

namespace
{
// How long a host's thread waits for the message thread to take its restore.
constexpr int hostRestoreWaitMs = 10000;
} // namespace

MirewhelpAudioProcessor::StateAuthorityToken
MirewhelpAudioProcessor::beginStateAuthorityTransaction (StateAuthorityTransactionKind kind)
{
    return sound.begin (kind);
}

bool MirewhelpAudioProcessor::isStateAuthorityStillFinal (StateAuthorityToken token) const
{
    return sound.isStillFinal (token);
}

void MirewhelpAudioProcessor::finishStateAuthorityTransaction (StateAuthorityToken token)
{
    sound.finish (token);
}

void MirewhelpAudioProcessor::fadeOutForSoundChange()
{
    fxRackState.takeModulesRenewed();
    audioBlock.soundChange.fadeOut();
}

void MirewhelpAudioProcessor::endSoundChange()
{
    // What the rack's modules still hold of the old sound (a reverb's tail, a delay's echoes, a
    // compressor's envelope) would play into the new one: unless the change rebuilt them, they
    // start afresh.
    if (!fxRackState.takeModulesRenewed())
    {
        fxRackState.renewModules();
        fxRackState.takeModulesRenewed();
    }
    eqOwners.bindOrluneEQTelemetryAfterRebuild();
    // The rack's edits reach the audio thread through its ring before the new sound plays; those
    // that wait for room in it are fed now rather than at the rack's next tick.
    for (int round = 0; zuzorudivEngine->getBacklogCount() > 0 && round < 100; ++round)
    {
        zuzorudivEngine->cleanupPendingDeletion();
        if (zuzorudivEngine->feedBacklog() == 0)
            juce::Thread::sleep (1);
    }
    // The voices' first notes start at the new sound's values, wherever their last notes left
    // their smoothers.
    sound.noteSoundLoaded();
    requestParameterPush();
    audioBlock.soundChange.changeDone();
}

void MirewhelpAudioProcessor::discardIntentPreviewRecord()
{
    // After a host restore the prompt-to-patch preview can no longer be rolled back. The
    // record belongs to the message thread: a host thread finishing a save that applied a
    // parked restore hands the clearing over and waits for it.
    sound.coordinator().runOnMessageThreadAndWait ([this] { sound.intentPreview().clear(); });
}

void MirewhelpAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Asked by the owner of an open transaction (or from inside a MIDI-learn parameter
    // call): the sound as it was when that transaction began, not a half-restored one.
    if (sound.coordinator().copyCachedBlobForReentrantSave (destData))
        return;

    const auto token = sound.coordinator().begin (StateAuthorityTransactionKind::HostSave);
    if (!token.isGranted())
    {
        destData = createSessionStateBlobWithoutCoordinator();
        return;
    }

    if (!sound.coordinator().copyCachedBlob (token, destData))
        destData = createSessionStateBlobWithoutCoordinator();
    sound.coordinator().finish (token);
}

void MirewhelpAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = orlune::parsing::xmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    if (sound.coordinator().parkReentrantRestore (data, (size_t)sizeInBytes))
        return;

    // The restore rebuilds engine state that only the message thread may edit (the FX
    // rack's command ring has the message thread as its one producer, listeners of the
    // sound state include the editor): a host thread hands the restore over and waits, but
    // not forever: a message thread that is stuck (waiting for the host, say) must not
    // hang the host's thread too. The host's bytes are read only while it waits.
    const bool restored = sound.coordinator().runOnMessageThreadAndWait (
        [this, data, sizeInBytes] { applyHostRestoreHere (data, sizeInBytes); }, hostRestoreWaitMs);
    if (!restored)
        sound.setRestoreDiagnostics (CanonicalRestoreStage::STATE_AUTHORITY_BEGIN,
                                     "Host restore gave up: the message thread did not take it within "
                                         + juce::String (hostRestoreWaitMs / 1000) + " s.");
}

void MirewhelpAudioProcessor::applyHostRestoreHere (const void* data, int sizeInBytes)
{
    const auto token = beginStateAuthorityTransaction (StateAuthorityTransactionKind::HostRestore);
    if (!token.isGranted())
        return;

    // A host restore records no undo step of its own: a gesture that ended before it is
    // committed against the sound it changed; what an edit still open did so far goes with the
    // sound it replaces, and what it does after records a step of its own.
    sound.undoHistory().flushPendingCommit();
    sound.undoHistory().setAsideOpenEdits();

    applyCanonicalStateRestoreSubstep (data, sizeInBytes, token);
    finishStateAuthorityTransaction (token);
}
