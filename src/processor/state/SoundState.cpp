/*
 * Runs the transactions that save or replace the whole sound and keeps the state they share. A
 * granted outermost begin holds the route bank and, for most kinds, fades the sound out; the token
 * records what was taken, and finish gives back just that. Restores also leave their diagnostics
 * here, and edits held open are resumed once a restore is done.
 */
#include "processor/state/SoundState.h"

#include "processor/modulation/OrluneEQModRouting.h"
#include "processor/state/restore/DeferredStateLoadClear.h"
#include "processor/state/transitions/StateTransitionCoordinator.h"
#include "processor/state/transitions/StateTransitionHost.h"
#include "processor/state/undo/UndoHistory.h"

namespace orlune::state
{
SoundState::SoundState (MirewhelpAudioProcessor& processor, ORLUNE::DSP::OrluneEQModRouting& routes)
    : routeMirror (routes),
      deferredLoadClear (std::make_unique<DeferredStateLoadClear> (loadInProgress)),
      history (std::make_unique<UndoHistory> (processor))
{
    // An edit held open across a restore goes on once the restore's notifications are handled.
    deferredLoadClear->onCleared = [this] { history->resumeHeldEdits(); };
}

// Defaulted here because deleting the owned objects needs their complete types, which the header
// only declares.
SoundState::~SoundState() = default;

void SoundState::createCoordinator (StateTransitionHost& host)
{
    stateCoordinator = std::make_unique<StateTransitionCoordinator> (host);
    transitionHost = &host;
}

namespace
{
// The transactions that change the whole sound by themselves; an undo or a redo does when the
// step it takes did (UndoHistory), a host save never.
bool changesWholeSound (StateAuthorityTransactionKind kind)
{
    return kind != StateAuthorityTransactionKind::HostSave && kind != StateAuthorityTransactionKind::Undo
           && kind != StateAuthorityTransactionKind::Redo;
}
} // namespace

void SoundState::beginWholeSoundChange()
{
    if (wholeSoundChanges++ > 0)
        return;
    // Decided once by the outermost change, so an edit restore that starts or ends later does not
    // alter whether this change fades back in.
    changeFaded = editRestores == 0;
    if (changeFaded && transitionHost != nullptr)
        transitionHost->fadeOutForSoundChange();
}

void SoundState::endWholeSoundChange()
{
    // Nested ends only count down: after two begins the first end takes 2 to 1 and returns, and
    // the second reaches 0 and goes on. An end without a begin leaves the count at 0.
    if (wholeSoundChanges == 0 || --wholeSoundChanges > 0 || !changeFaded)
        return;
    changeFaded = false;
    if (transitionHost != nullptr)
        transitionHost->endSoundChange();
}

StateAuthorityToken SoundState::begin (StateAuthorityTransactionKind kind)
{
    // Advanced before the coordinator answers, so a refused attempt counts too.
    ++generation;
    auto token = stateCoordinator->begin (kind);
    // A nested token takes neither hold, so its finish cannot release what the outer transaction
    // still needs.
    if (token.isGranted() && !token.nested)
    {
        holdRouteBank();
        token.holdsRouteGuards = true;
        if (changesWholeSound (kind))
        {
            beginWholeSoundChange();
            token.holdsSoundChange = true;
        }
    }
    return token;
}

bool SoundState::isStillFinal (StateAuthorityToken token) const
{
    return stateCoordinator->isStillFinal (token);
}

void SoundState::finish (StateAuthorityToken token)
{
    stateCoordinator->finish (token);
    if (token.holdsRouteGuards)
        releaseRouteBank();
    // After the finish, which may have applied a host restore parked meanwhile.
    if (token.holdsSoundChange)
        endWholeSoundChange();
    // A replacement that left nothing to notify lets an edit held across it go on now.
    if (token.isGranted() && !token.nested && juce::MessageManager::existsAndIsCurrentThread())
        history->resumeHeldEdits();
}

bool SoundState::isSupersededAtCheckpoint (StateAuthorityToken token) const
{
    // Without a coordinator no transaction can be running, so the answer is that the token may not
    // go on.
    return stateCoordinator == nullptr || stateCoordinator->isRestoreSuperseded (token);
}

void SoundState::holdRouteBank()
{
    routeMirror.beginBankWrite();
}

void SoundState::releaseRouteBank()
{
    routeMirror.finishBankWrite();
}

void SoundState::endLoadAfterQueuedNotifications()
{
    deferredLoadClear->triggerAsyncUpdate();
}

void SoundState::setRestoreDiagnostics (CanonicalRestoreStage stage, juce::String message)
{
    // Stage and message change under one lock, so a reader never gets the stage of one restore
    // with the message of another.
    const std::lock_guard lock (diagnosticsLock);
    diagnostics.stage = stage;
    diagnostics.message = std::move (message);
}

CanonicalRestoreDiagnostics SoundState::getLastRestoreDiagnostics() const
{
    const std::lock_guard lock (diagnosticsLock);
    return diagnostics;
}

juce::String SoundState::describeLastRestoreFailure() const
{
    // Works on one copy, so both parts of the text come from the same restore.
    const auto last = getLastRestoreDiagnostics();
    auto text = canonicalRestoreStageToString (last.stage);
    if (last.message.isNotEmpty())
        text << ": " << last.message;
    return text;
}

void SoundState::commitStagedIntentPreviewUndoStep()
{
    if (!preview.undoStepStaged)
        return;
    // Cleared before the commit, so a call that comes back here from the history finds nothing
    // staged and the step is recorded once.
    preview.undoStepStaged = false;
    history->commitStaged ({preview.snapshotBlob, preview.snapshotBlobKey});
}
} // namespace orlune::state
