/*
 * Carries a state-authority transaction from begin to finish, with its shared state behind one
 * mutex that is let go while the session blob is built and message-thread work runs. begin claims
 * the slot in two stages, preparing and then active, so other threads already wait while the blob
 * is made. parkReentrantRestore stores bytes and marks the transaction superseded; finish applies
 * them in a loop, settles MIDI learn, resets the state and wakes the waiters. Since the lock is
 * dropped so often, later steps check again that their token still names the open transaction.
 */
#include "processor/state/transitions/StateTransitionCoordinator.h"

#include "processor/state/transitions/MessageThreadJob.h"
#include "processor/state/transitions/MidiLearnStateParticipant.h"
#include "processor/state/transitions/StateTransitionHost.h"

#include <juce_events/juce_events.h>

#include <limits>

namespace orlune::state
{
namespace
{
bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

// Whether work meant for the message thread has to run where it is instead: no message
// loop exists, or it has stopped and will not dispatch again.
bool messageLoopUnavailable()
{
    // Asking without creating keeps this query from bringing a message manager into being as a
    // side effect.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->hasStopMessageBeenSent();
}

bool involvesMidiLearnCapture (StateAuthorityTransactionKind kind)
{
    // For a host save, begin leaves capture and gestures alone, and finish skips settling unless a
    // restore was parked or marked started.
    return kind != StateAuthorityTransactionKind::HostSave;
}
} // namespace

StateTransitionCoordinator::StateTransitionCoordinator (StateTransitionHost& ownerToUse)
    : owner (ownerToUse)
{
}

StateTransitionCoordinator::~StateTransitionCoordinator() = default;

bool StateTransitionCoordinator::isCurrentLocked (std::uint64_t tokenValue) const
{
    // The idle state stores token 0, so a refused token must not match it. A claim still being
    // prepared is not current either, because active is false.
    return active && token == tokenValue && tokenValue != 0;
}

bool StateTransitionCoordinator::callerMayReenterLocked (const MidiLearnStateParticipant* midiLearn) const
{
    // Needs the mutex held. The second test admits a thread that is not the owner but is inside a
    // call of this same participant.
    return ownerThread == std::this_thread::get_id() ||
           (midiLearn != nullptr && gOrluneMidiLearnPublicationContext == midiLearn);
}

void StateTransitionCoordinator::runWaitingMessageThreadWorkLocked (std::unique_lock<std::mutex>& lock)
{
    while (!messageThreadWork.empty())
    {
        auto job = std::move (messageThreadWork.front());
        messageThreadWork.pop_front();
        // Enters and leaves with the lock held, but drops it for each job: the action may call
        // back into this coordinator, and the mutex is not recursive. The job leaves the queue
        // first, so the loop cannot pick it twice.
        lock.unlock();
        job->run();
        lock.lock();
    }
}

StateAuthorityToken StateTransitionCoordinator::begin (StateAuthorityTransactionKind newKind)
{
    const auto self = std::this_thread::get_id();
    auto* midiLearn = owner.getMidiLearnParticipant();
    const bool insideMidiLearnCall = midiLearn != nullptr && gOrluneMidiLearnPublicationContext == midiLearn;
    const bool onMessageThread = isMessageThread();

    std::unique_lock lock (mutex);

    if (active && ownerThread == self)
    {
        // The nested token shares the open value, but finish returns early on it, so only the
        // outer token ends the transaction.
        if (newKind == StateAuthorityTransactionKind::IntentSnapshotRestore &&
            kind == StateAuthorityTransactionKind::IntentCandidate)
            return {token, true, false};
        return {};
    }

    // A begin from inside the blob creation of this thread's own claim.
    if (preparing && preparingThread == self)
        return {};

    for (;;)
    {
        if (!active && !preparing)
            break;

        // A MIDI-learn parameter call holds the manager's drain barrier that the other
        // transaction's begin waits for, or is the gesture closing that its owner waits
        // for: waiting here would never end.
        if (insideMidiLearnCall)
            return {};

        if (onMessageThread && !messageThreadWork.empty())
        {
            runWaitingMessageThreadWorkLocked (lock);
            // The lock was released while the jobs ran, so the slot has to be tested again before
            // waiting.
            continue;
        }

        // Notified both when a transaction ends and when message-thread work is queued; any
        // wake-up goes round the loop and tests everything afresh.
        released.wait (lock);
    }

    if (midiLearn != nullptr)
    {
        midiLearn->raiseTransitionSuspend();
        if (involvesMidiLearnCapture (newKind))
            midiLearn->raiseCaptureSuspend();
    }

    preparing = true;
    preparingThread = self;
    ownerThread = self;
    kind = newKind;
    token = nextToken++;
    // Keeps 0 reserved across overflow: after the largest value is handed out nextToken is 0, so
    // the next claim reads 0 here, takes 1 instead and leaves 2 for the one after.
    if (token == 0)
    {
        token = 1;
        nextToken = 2;
    }
    const auto claimedToken = token;
    superseded = false;
    settleMidiLearnOnFinish = involvesMidiLearnCapture (newKind);
    captureSuspended = involvesMidiLearnCapture (newKind);
    hostRestoreApplied = newKind == StateAuthorityTransactionKind::HostRestore;
    pendingRestoreBlob.reset();
    pendingRestoreSequence = 0;
    restoreInProgress = false;
    restoreStartSequence = pendingSequenceCounter;
    hasPendingMidiLearnMap = false;
    pendingMidiLearnMap = {};
    cachedSessionBlob.reset();
    lock.unlock();

    // A begin made from inside a MIDI-learn call skips the drain, which would otherwise wait for
    // the very call it is in.
    if (midiLearn != nullptr && !insideMidiLearnCall)
        midiLearn->waitUntilDrained();

    auto blob = owner.createSessionStateBlobWithoutCoordinator();

    lock.lock();
    if (preparing && token == claimedToken && preparingThread == self)
    {
        cachedSessionBlob = std::move (blob);
        active = true;
        preparing = false;
        preparingThread = {};
        lock.unlock();

        if (involvesMidiLearnCapture (newKind))
        {
            if (midiLearn != nullptr)
                runOnMessageThreadAndWait ([midiLearn] { midiLearn->closeAllGesturesForStateTransition(); });

            lock.lock();
            // Closing gestures can make the host park a restore. finish then applies it and ends
            // the transaction, and the caller gets a refused token. A host save skips this check,
            // so its parked restore waits for the caller's own finish.
            const bool stillOurs = isCurrentLocked (claimedToken) && !superseded;
            lock.unlock();

            if (!stillOurs)
            {
                finish ({claimedToken, false, false});
                return {};
            }
        }
        return {claimedToken, false, false};
    }

    // The claim was lost: give everything back.
    lock.unlock();
    if (midiLearn != nullptr)
    {
        if (involvesMidiLearnCapture (newKind))
            midiLearn->lowerCaptureSuspend();
        midiLearn->lowerTransitionSuspend();
    }
    released.notify_all();
    return {};
}

void StateTransitionCoordinator::finish (StateAuthorityToken finishing)
{
    if (finishing.value == 0 || finishing.nested)
        return;

    auto* midiLearn = owner.getMidiLearnParticipant();

    for (;;)
    {
        std::unique_lock lock (mutex);
        if (!isCurrentLocked (finishing.value))
            return;

        // The sequence number, not the blob's size, tells whether a restore is parked, so an empty
        // blob still counts.
        if (pendingRestoreSequence != 0)
        {
            auto bytes = std::move (pendingRestoreBlob);
            pendingRestoreBlob.reset();
            const auto sequence = pendingRestoreSequence;
            pendingRestoreSequence = 0;
            hostRestoreApplied = true;
            settleMidiLearnOnFinish = true;
            // A transaction begun as a host save has not suspended capture yet. It is raised once
            // here, and captureSuspended makes the end of finish lower it again.
            const bool raiseCapture = !captureSuspended;
            captureSuspended = true;
            lock.unlock();

            if (raiseCapture && midiLearn != nullptr)
                midiLearn->raiseCaptureSuspend();

            lock.lock();
            if (isCurrentLocked (finishing.value))
            {
                restoreInProgress = true;
                // Uses the number of the restore taken, not the current counter, so one parked
                // since then counts as newer: with 5 taken and the counter at 6,
                // isRestoreSuperseded answers true at once.
                restoreStartSequence = sequence != 0 ? sequence : pendingSequenceCounter;
                settleMidiLearnOnFinish = true;
            }
            lock.unlock();

            runOnMessageThreadAndWait (
                [this, &bytes, finishing]
                { owner.applyCanonicalStateRestoreBody (bytes.getData(), (int)bytes.getSize(), finishing); });

            lock.lock();
            if (isCurrentLocked (finishing.value))
                restoreInProgress = false;
            // Another restore may have been parked while the body ran, so look again before
            // settling.
            continue;
        }

        const bool settle = settleMidiLearnOnFinish;
        lock.unlock();

        if (!settle || midiLearn == nullptr)
            break;

        runOnMessageThreadAndWait ([midiLearn] { midiLearn->closeAllGesturesForStateTransition(); });

        lock.lock();
        // Closing the gestures may have parked a restore too; it must be applied before MIDI learn
        // is settled, or the settling would use the older map.
        const bool parkedMeanwhile = pendingRestoreSequence != 0;
        lock.unlock();
        if (parkedMeanwhile)
            continue;

        runOnMessageThreadAndWait ([this, midiLearn] { settleMidiLearn (*midiLearn); });
        break;
    }

    std::unique_lock lock (mutex);
    const bool discardPreview = isCurrentLocked (finishing.value) && hostRestoreApplied;
    lock.unlock();
    if (discardPreview)
        owner.discardIntentPreviewRecord();

    lock.lock();
    if (!isCurrentLocked (finishing.value))
        return;

    // Read before the reset below clears it, since the suspends are lowered after the lock is
    // released.
    const bool lowerCapture = captureSuspended;
    active = false;
    ownerThread = {};
    kind = StateAuthorityTransactionKind::HostSave;
    token = 0;
    superseded = false;
    settleMidiLearnOnFinish = false;
    captureSuspended = false;
    hostRestoreApplied = false;
    cachedSessionBlob.reset();
    pendingRestoreBlob.reset();
    pendingRestoreSequence = 0;
    hasPendingMidiLearnMap = false;
    pendingMidiLearnMap = {};
    restoreInProgress = false;
    lock.unlock();

    if (midiLearn != nullptr)
    {
        if (lowerCapture)
            midiLearn->lowerCaptureSuspend();
        midiLearn->lowerTransitionSuspend();
    }
    released.notify_all();
}

void StateTransitionCoordinator::settleMidiLearn (MidiLearnStateParticipant& midiLearn)
{
    // Only a host restore brings the user's bindings back; a preset never replaces them, even
    // one that carries a map.
    std::unique_lock lock (mutex);
    const bool hasMap = hasPendingMidiLearnMap && hostRestoreApplied;
    // A ValueTree shares its data by reference, so a deep copy is taken for use outside the lock.
    const auto map = pendingMidiLearnMap.createCopy();
    lock.unlock();

    if (hasMap)
        midiLearn.applySessionMapNoCallbacks (map);
    else
        midiLearn.startNewBindingGeneration();
}

bool StateTransitionCoordinator::isStillFinal (StateAuthorityToken query) const
{
    const std::lock_guard lock (mutex);
    return isCurrentLocked (query.value) && !superseded;
}

bool StateTransitionCoordinator::isCurrent (StateAuthorityToken query) const
{
    const std::lock_guard lock (mutex);
    return isCurrentLocked (query.value);
}

bool StateTransitionCoordinator::copyCachedBlobForReentrantSave (juce::MemoryBlock& destination) const
{
    const auto* midiLearn = owner.getMidiLearnParticipant();
    const std::lock_guard lock (mutex);
    if (!active || !callerMayReenterLocked (midiLearn))
        return false;

    destination = cachedSessionBlob;
    return true;
}

bool StateTransitionCoordinator::copyCachedBlob (StateAuthorityToken query, juce::MemoryBlock& destination) const
{
    const std::lock_guard lock (mutex);
    if (!isCurrentLocked (query.value) || cachedSessionBlob.isEmpty())
        return false;

    destination = cachedSessionBlob;
    return true;
}

bool StateTransitionCoordinator::parkReentrantRestore (const void* data, size_t sizeInBytes)
{
    const auto* midiLearn = owner.getMidiLearnParticipant();
    const bool insideMidiLearnCall = midiLearn != nullptr && gOrluneMidiLearnPublicationContext == midiLearn;

    const std::lock_guard lock (mutex);
    // A claim still being prepared counts when the caller is inside a MIDI-learn call: the
    // preparing begin is waiting for that call to return and will find the restore parked.
    const bool open = active || (preparing && insideMidiLearnCall);
    if (!open || !callerMayReenterLocked (midiLearn))
        return false;

    pendingRestoreBlob = juce::MemoryBlock (data, sizeInBytes);
    // Steps over 0, which means nothing is parked: from the largest value, adding 2 wraps to 1.
    pendingSequenceCounter += pendingSequenceCounter == std::numeric_limits<std::uint64_t>::max() ? 2u : 1u;
    pendingRestoreSequence = pendingSequenceCounter;
    superseded = true;
    return true;
}

void StateTransitionCoordinator::markRestoreStarted (StateAuthorityToken restoring)
{
    const std::lock_guard lock (mutex);
    if (!isCurrentLocked (restoring.value))
        return;

    restoreInProgress = true;
    restoreStartSequence = pendingSequenceCounter;
    settleMidiLearnOnFinish = true;
}

void StateTransitionCoordinator::markRestoreEnded (StateAuthorityToken restoring)
{
    const std::lock_guard lock (mutex);
    if (isCurrentLocked (restoring.value))
        restoreInProgress = false;
}

bool StateTransitionCoordinator::isRestoreSuperseded (StateAuthorityToken restoring) const
{
    const std::lock_guard lock (mutex);
    if (!isCurrentLocked (restoring.value))
        return true;
    // During a body only restores parked after its start count: started at 3, a counter of 4
    // supersedes it. Otherwise the superseded flag decides, and it stays set until the transaction
    // ends.
    if (restoreInProgress)
        return pendingSequenceCounter > restoreStartSequence;
    return superseded;
}

void StateTransitionCoordinator::setPendingMidiLearnMap (StateAuthorityToken restoring, const juce::ValueTree& map)
{
    const auto copy = map.createCopy();
    const std::lock_guard lock (mutex);
    if (!isCurrentLocked (restoring.value))
        return;

    // An invalid tree clears the map of an earlier restore, so the latest call decides.
    hasPendingMidiLearnMap = map.isValid();
    pendingMidiLearnMap = copy;
}

bool StateTransitionCoordinator::runOnMessageThreadAndWait (std::function<void()> action, int timeoutMs)
{
    if (isMessageThread() || messageLoopUnavailable())
    {
        action();
        return true;
    }

    auto job = std::make_shared<MessageThreadJob> (std::move (action));
    {
        const std::lock_guard lock (mutex);
        messageThreadWork.push_back (job);
    }
    // Wakes a message thread blocked in begin, which cannot dispatch the posted message but can
    // take the job from the queue.
    released.notify_all();

    // The posted message holds only the job, so it is harmless when it arrives after the
    // job ran elsewhere and this coordinator is gone.
    juce::MessageManager::callAsync ([job] { job->run(); });
    const bool ran = job->waitUntilDone (messageLoopUnavailable, timeoutMs);

    const std::lock_guard lock (mutex);
    // The job is still queued if the posted message ran it or the wait timed out; removing it
    // keeps begin from picking it up later.
    std::erase (messageThreadWork, job);
    return ran;
}
} // namespace orlune::state
