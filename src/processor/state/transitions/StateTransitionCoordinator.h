#pragma once

#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"

#include <juce_data_structures/juce_data_structures.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orlune::state
{
class MessageThreadJob;
class MidiLearnStateParticipant;
class StateTransitionHost;

// Grants state-authority transactions one at a time: every save or replacement of the
// whole sound runs inside one. A transaction has a kind, a token that is never 0 and an
// owner thread. A begin from another thread waits until the open transaction finishes; a
// begin from the owner thread is refused, except an intent snapshot restore inside an
// intent candidate, which gets the open token marked nested. A host restore made by the
// owner thread during a transaction is parked (newest wins), supersedes the transaction
// and is applied by its finish; a host save made by the owner thread is answered from the
// session blob cached at begin.
//
// Work that must happen on the message thread (closing MIDI-learn gestures, settling MIDI
// learn, applying a parked restore) is brought there while the owner waits. A message
// thread that is itself waiting to begin a transaction runs that work from inside its
// wait, so an owner on another thread never deadlocks against it.
//
// Any thread; the mutex is held only briefly and never while the session blob is built,
// a restore body runs, or the MIDI-learn manager is called.
class StateTransitionCoordinator
{
public:
    explicit StateTransitionCoordinator (StateTransitionHost& owner);
    ~StateTransitionCoordinator();

    // Grants a transaction of `kind` to the calling thread, waiting while another thread
    // holds one. A refused begin returns a token of value 0. The token never holds route
    // guards; the processor adds them.
    StateAuthorityToken begin (StateAuthorityTransactionKind kind);

    // Ends the transaction of `token`: applies parked host restores, settles MIDI learn and
    // wakes waiting begins. A refused, nested or stale token does nothing. Owner thread.
    void finish (StateAuthorityToken token);

    // True while `token` names the open transaction and nothing has superseded it.
    bool isStillFinal (StateAuthorityToken token) const;

    // True while `token` names the open transaction (superseded or not).
    bool isCurrent (StateAuthorityToken token) const;

    // A host save from the owner thread, or from inside a MIDI-learn parameter call, during
    // an open transaction: copies the blob cached at begin into `destination` and returns
    // true. Otherwise returns false and changes nothing.
    bool copyCachedBlobForReentrantSave (juce::MemoryBlock& destination) const;

    // A host save inside its own transaction: copies the cached blob when `token` is still
    // the open transaction and the blob is not empty; false otherwise.
    bool copyCachedBlob (StateAuthorityToken token, juce::MemoryBlock& destination) const;

    // A host restore from the owner thread, or from inside a MIDI-learn parameter call,
    // during an open transaction: keeps a private copy of the bytes for the finish (the
    // newest wins), supersedes the transaction and returns true. Otherwise false.
    bool parkReentrantRestore (const void* data, size_t sizeInBytes);

    // The restore body's bookkeeping (canonical restore), for `token`'s transaction only.
    void markRestoreStarted (StateAuthorityToken token);
    void markRestoreEnded (StateAuthorityToken token);
    // Superseded when the transaction is gone, or (while a restore body runs) a newer host
    // restore was parked after it began, or (otherwise) any host restore was parked.
    bool isRestoreSuperseded (StateAuthorityToken token) const;
    // The "MidiLearnMap" a restore found (an invalid tree for none); applied by the finish.
    void setPendingMidiLearnMap (StateAuthorityToken token, const juce::ValueTree& map);

    // Runs `action` on the message thread and returns when it has run. Runs it at once on
    // the message thread, without a message manager, or once the message loop has stopped.
    // With a time-out of 0 or more milliseconds, gives up when the message thread has not
    // started the action by then: the action never runs and false is returned.
    bool runOnMessageThreadAndWait (std::function<void()> action, int timeoutMs = -1);

    StateTransitionCoordinator (const StateTransitionCoordinator&) = delete;
    StateTransitionCoordinator& operator= (const StateTransitionCoordinator&) = delete;

private:
    bool isCurrentLocked (std::uint64_t tokenValue) const;
    bool callerMayReenterLocked (const MidiLearnStateParticipant* midiLearn) const;
    void runWaitingMessageThreadWorkLocked (std::unique_lock<std::mutex>& lock);
    void settleMidiLearn (MidiLearnStateParticipant& midiLearn);

    StateTransitionHost& owner;

    mutable std::mutex mutex;
    std::condition_variable released;
    bool active = false;
    bool preparing = false;
    std::thread::id preparingThread;
    std::thread::id ownerThread;
    StateAuthorityTransactionKind kind = StateAuthorityTransactionKind::HostSave;
    std::uint64_t token = 0;
    std::uint64_t nextToken = 1;
    juce::MemoryBlock cachedSessionBlob;
    bool superseded = false;
    bool settleMidiLearnOnFinish = false;
    bool captureSuspended = false;
    bool hostRestoreApplied = false;
    juce::MemoryBlock pendingRestoreBlob;
    std::uint64_t pendingRestoreSequence = 0;
    std::uint64_t pendingSequenceCounter = 0;
    bool restoreInProgress = false;
    std::uint64_t restoreStartSequence = 0;
    bool hasPendingMidiLearnMap = false;
    juce::ValueTree pendingMidiLearnMap;

    // Message-thread work that owners on other threads wait for; a message thread waiting
    // in begin runs it.
    std::deque<std::shared_ptr<MessageThreadJob>> messageThreadWork;
};
} // namespace orlune::state

// MirewhelpAudioProcessor's host state and transactions (src/processor/state/transitions/StateAuthority.cpp,
// and SoundState.cpp for the transactions)
//
// getStateInformation: The session blob. A save from any thread never fails; asked by the
//   owner of an open transaction, it is the sound from when that transaction began.
// setStateInformation: Takes a "PARAMS_V2" blob (root compared ignoring case) and ignores
//   anything else silently. A restore from another thread is carried out on the message thread
//   while the caller waits (10 s at most); one made during a transaction by its owner is parked
//   and applied at its end.
// beginStateAuthorityTransaction: Begins a state-authority transaction of `kind` (waiting while
//   another thread holds one) and, for a granted outermost token, opens the route-bank write
//   transaction. Token value 0: refused. Any thread; sound-changing kinds run on the message
//   thread.
// isStateAuthorityStillFinal: True while `token`'s transaction is open and no host restore has
//   superseded it. Any thread.
// finishStateAuthorityTransaction: Ends `token`'s transaction (exactly once per begin, on every
//   path) and releases its route guards. The begin's thread.
// soundState().getGeneration(): Advanced by every begin attempt except host saves. Any thread.
