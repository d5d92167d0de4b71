/*
 * Drives the state transition coordinator against a fake host and, in several tests, a stub
 * MIDI-learn participant. A transaction opens with begin, which returns a numbered token or the
 * value 0 when refused, and closes with finish, where the newest parked restore is applied through
 * the host and MIDI-learn state is settled. FakeHost records what was applied, on which thread and
 * under which token, so the tests can check the effects afterwards. In the threaded tests the
 * test's own thread is the message thread, so it has to pump messages, or wait inside begin,
 * whenever a worker depends on it.
 */
#include <gtest/gtest.h>

#include "processor/state/transitions/StateTransitionCoordinator.h"
#include "processor/state/transitions/StateTransitionHost.h"
#include "processor/state/StateTestSupport.h"

#include <future>
#include <thread>

using orlune::state::StateAuthorityToken;
using orlune::state::StateAuthorityTransactionKind;
using orlune::state::StateTransitionCoordinator;
using Kind = StateAuthorityTransactionKind;
using orlune::test::StubMidiLearn;

namespace
{
// The processor as far as the coordinator sees it: numbered session blobs, and a record of
// parked restores applied and preview records discarded.
class FakeHost final : public orlune::state::StateTransitionHost
{
public:
    explicit FakeHost (orlune::state::MidiLearnStateParticipant* manager = nullptr)
        : midiLearn (manager)
    {
    }

    juce::MemoryBlock createSessionStateBlobWithoutCoordinator() override
    {
        // Numbering starts at 1, so the text of a blob tells which call built it. The tests use
        // this to tell the blob cached at begin from later ones.
        const auto text = "blob-" + juce::String (++blobsBuilt);
        return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
    }

    bool applyCanonicalStateRestoreBody (const void* data, int size, StateAuthorityToken token) override
    {
        // Restores may be applied on a thread other than the one that opened the transaction, so
        // the three records are filled under one lock. The tests read them without it, after
        // finish has returned or the worker has been joined.
        const std::lock_guard lock (mutex);
        // The size is passed along because parked bytes carry no terminating zero.
        restoresApplied.add (juce::String::fromUTF8 (static_cast<const char*> (data), size));
        restoreThreads.push_back (std::this_thread::get_id());
        restoreTokens.push_back (token.value);
        return true;
    }

    void discardIntentPreviewRecord() override { ++previewDiscards; }
    orlune::state::MidiLearnStateParticipant* getMidiLearnParticipant() noexcept override { return midiLearn; }

    // The counters are atomic because tests poll previewDiscards while a worker may still be
    // running.
    std::atomic<int> blobsBuilt{0};
    std::atomic<int> previewDiscards{0};
    std::mutex mutex;
    juce::StringArray restoresApplied;
    std::vector<std::thread::id> restoreThreads;
    std::vector<std::uint64_t> restoreTokens;

private:
    // Not owned and may be null, which means there is no MIDI-learn participant. Each test
    // declares its stub before the host, so the stub outlives it.
    orlune::state::MidiLearnStateParticipant* midiLearn;
};

juce::String text (const juce::MemoryBlock& block)
{
    return block.toString();
}

// Parks the text without its terminating zero. A failed ASSERT leaves only this helper, and the
// calling test carries on.
void park (StateTransitionCoordinator& coordinator, const char* bytes)
{
    ASSERT_TRUE (coordinator.parkReentrantRestore (bytes, std::strlen (bytes)));
}
} // namespace

TEST (StateTransitionCoordinator, TokensStartAtOneNeverRepeatAndOwnerThreadBeginsAreRefused)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);

    std::uint64_t previous = 0;
    for (int i = 0; i < 5; ++i)
    {
        const auto token = coordinator.begin (Kind::PresetLoad);
        if (i == 0)
        {
            EXPECT_EQ (token.value, 1u);
        }
        EXPECT_GT (token.value, previous);
        EXPECT_FALSE (token.nested);
        EXPECT_FALSE (token.holdsRouteGuards);
        EXPECT_TRUE (coordinator.isStillFinal (token));

        // The thread already owns the open transaction, so waiting for it to end would block
        // forever. The second begin returns the value 0 at once, whatever kind it asks for.
        EXPECT_EQ (coordinator.begin (Kind::PresetLoad).value, 0u);
        EXPECT_EQ (coordinator.begin (Kind::HostSave).value, 0u);
        EXPECT_TRUE (coordinator.isStillFinal (token)) << "a refused begin leaves the open transaction alone";

        coordinator.finish (token);
        EXPECT_FALSE (coordinator.isStillFinal (token));
        coordinator.finish (token); // stale: nothing happens
        previous = token.value;
    }
}

TEST (StateTransitionCoordinator, OnlyAnIntentSnapshotRestoreNestsAndOnlyInsideAnIntentCandidate)
{
    struct Case
    {
        Kind outer, inner;
        bool nests;
    };
    // The first row is the single pairing that nests. Swapping the two kinds, repeating the outer
    // kind or starting from IntentFullCandidate is refused like any other begin on the owner's
    // thread.
    const Case cases[] = {
        {Kind::IntentCandidate, Kind::IntentSnapshotRestore, true},
        {Kind::IntentCandidate, Kind::IntentCandidate, false},
        {Kind::IntentSnapshotRestore, Kind::IntentCandidate, false},
        {Kind::PresetLoad, Kind::IntentSnapshotRestore, false},
        {Kind::IntentFullCandidate, Kind::IntentSnapshotRestore, false},
    };

    for (const auto& c : cases)
    {
        FakeHost host;
        StateTransitionCoordinator coordinator (host);
        const auto outer = coordinator.begin (c.outer);
        const auto inner = coordinator.begin (c.inner);

        if (!c.nests)
        {
            EXPECT_EQ (inner.value, 0u) << (int)c.outer << " / " << (int)c.inner;
            // A refused token opened nothing, so only the outer one has to be finished.
            coordinator.finish (outer);
            continue;
        }

        // The nested token carries the same number as the outer one, and only its nested flag
        // tells them apart. That flag matters at finish, where the number alone would close the
        // outer transaction.
        EXPECT_EQ (inner.value, outer.value);
        EXPECT_TRUE (inner.nested);
        coordinator.finish (inner);
        EXPECT_TRUE (coordinator.isStillFinal (outer)) << "finishing the nested token does nothing";
        coordinator.finish (outer);
        EXPECT_FALSE (coordinator.isStillFinal (outer));
    }
}

TEST (StateTransitionCoordinator, BeginOnAnotherThreadWaitsForTheOpenTransaction)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);
    const auto first = coordinator.begin (Kind::PresetLoad);

    std::atomic<bool> granted{false};
    // A plain integer is enough because it is read only after join, whereas granted is read while
    // the worker runs and has to be atomic.
    std::uint64_t secondValue = 0;
    std::thread worker (
        [&]
        {
            const auto second = coordinator.begin (Kind::HostSave);
            granted = true;
            secondValue = second.value;
            coordinator.finish (second);
        });

    // Gives the worker time to reach begin and block there before the flag is checked.
    juce::Thread::sleep (50);
    EXPECT_FALSE (granted.load()) << "the worker's begin must wait";
    // Must come before join: the worker cannot leave begin until this transaction ends, so joining
    // first would hang.
    coordinator.finish (first);
    worker.join();
    EXPECT_TRUE (granted.load());
    EXPECT_GT (secondValue, first.value);
}

TEST (StateTransitionCoordinator, ReentrantSavesGetTheBlobCachedAtBeginOtherThreadsDoNot)
{
    StubMidiLearn manager;
    FakeHost host (&manager);
    StateTransitionCoordinator coordinator (host);
    juce::MemoryBlock saved;

    EXPECT_FALSE (coordinator.copyCachedBlobForReentrantSave (saved)) << "no transaction";

    // This begin builds blob-1 and keeps it. The direct call on the next line builds blob-2, so
    // getting blob-1 back shows that the save was answered from the cache and not built anew.
    const auto token = coordinator.begin (Kind::PresetLoad);
    host.createSessionStateBlobWithoutCoordinator(); // the sound moves on after begin

    ASSERT_TRUE (coordinator.copyCachedBlobForReentrantSave (saved));
    EXPECT_EQ (text (saved), "blob-1");

    std::thread other (
        [&]
        {
            juce::MemoryBlock fromOther;
            EXPECT_FALSE (coordinator.copyCachedBlobForReentrantSave (fromOther));
            // A thread that does not own the transaction is refused, but inside a MIDI-learn call
            // it counts as reentrant and receives the cached blob too.
            const orlune::test::ScopedMidiLearnCall call (manager);
            EXPECT_TRUE (coordinator.copyCachedBlobForReentrantSave (fromOther));
            EXPECT_EQ (text (fromOther), "blob-1");
        });
    other.join();
    coordinator.finish (token);
}

TEST (StateTransitionCoordinator, OfTwoParkedRestoresOnlyTheNewestIsAppliedAtFinish)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);

    EXPECT_FALSE (coordinator.parkReentrantRestore ("idle", 4)) << "nothing to park into";

    const auto token = coordinator.begin (Kind::PresetLoad);
    park (coordinator, "first");
    // Parking takes away the token's finality but not its currency: the transaction is still open,
    // though a newer state is waiting to replace its result.
    EXPECT_FALSE (coordinator.isStillFinal (token));
    EXPECT_TRUE (coordinator.isCurrent (token));
    park (coordinator, "second");

    coordinator.finish (token);
    EXPECT_EQ (host.restoresApplied, juce::StringArray ({"second"}));
    // The parked restore runs under the token of the transaction it was parked in, and by the time
    // finish returns that token is no longer current.
    EXPECT_EQ (host.restoreTokens, std::vector<std::uint64_t>{token.value});
    EXPECT_EQ (host.previewDiscards.load(), 1) << "a host restore discards the preview record";
    EXPECT_FALSE (coordinator.isCurrent (token));
}

// Follows one token through a restore body. Between the start and end marks only a restore parked
// after the start supersedes it, so "before" does not count and "during" does. A token that is
// already finished reports superseded as well, so late work under it can be dropped.
TEST (StateTransitionCoordinator, RestoreSupersedeFollowsTheParkedSequence)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);
    const auto token = coordinator.begin (Kind::Undo);

    park (coordinator, "before");
    coordinator.markRestoreStarted (token);
    EXPECT_FALSE (coordinator.isRestoreSuperseded (token)) << "parked before this restore began";
    park (coordinator, "during");
    EXPECT_TRUE (coordinator.isRestoreSuperseded (token));
    coordinator.markRestoreEnded (token);
    EXPECT_TRUE (coordinator.isRestoreSuperseded (token)) << "after the body the superseded flag counts";

    coordinator.finish (token);
    EXPECT_TRUE (coordinator.isRestoreSuperseded (token)) << "a finished transaction is gone";
    EXPECT_EQ (host.restoresApplied, juce::StringArray ({"during"}));
}

TEST (StateTransitionCoordinator, FinishSettlesMidiLearnFromTheRestoredMapOrStartsANewGeneration)
{
    StubMidiLearn manager;
    FakeHost host (&manager);
    StateTransitionCoordinator coordinator (host);

    // A preset load whose state had no map keeps the bindings but renews their generation.
    auto token = coordinator.begin (Kind::PresetLoad);
    // Both suspend counts are raised while a preset load is open, and they must fall back to 0
    // once the transactions are finished, as checked at the end.
    EXPECT_EQ (manager.transitionSuspend.load(), 1);
    EXPECT_EQ (manager.captureSuspend.load(), 1);
    coordinator.finish (token);
    EXPECT_EQ (manager.newGenerations.load(), 1);
    EXPECT_TRUE (manager.mapsApplied().empty());

    // A restore that found a map hands it over at finish.
    token = coordinator.begin (Kind::HostRestore);
    juce::ValueTree map ("MidiLearnMap");
    map.setProperty ("version", 1, nullptr);
    // The map is only stored here and reaches the manager at finish. A host restore applies it in
    // place of a new generation, which is why the generation count goes from 1 to 2 only with the
    // next preset load.
    coordinator.setPendingMidiLearnMap (token, map);
    coordinator.finish (token);
    ASSERT_EQ (manager.mapsApplied().size(), 1u);
    EXPECT_TRUE (manager.mapsApplied()[0].isEquivalentTo (map));

    // A preset that carries a map leaves the user's bindings alone: only a new generation.
    token = coordinator.begin (Kind::PresetLoad);
    coordinator.setPendingMidiLearnMap (token, map);
    coordinator.finish (token);
    EXPECT_EQ (manager.newGenerations.load(), 2);
    EXPECT_EQ (manager.mapsApplied().size(), 1u);

    // A host save neither suspends capture nor settles anything.
    token = coordinator.begin (Kind::HostSave);
    EXPECT_EQ (manager.captureSuspend.load(), 0);
    coordinator.finish (token);
    EXPECT_EQ (manager.newGenerations.load(), 2);
    EXPECT_EQ (manager.mapsApplied().size(), 1u);

    EXPECT_EQ (manager.transitionSuspend.load(), 0);
    EXPECT_EQ (manager.captureSuspend.load(), 0);
    // Gestures were closed at each non-save begin and finish.
    EXPECT_EQ (manager.closeCallThreads().size(), 6u);
}

TEST (StateTransitionCoordinator, WorkerOwnerDoesNotDeadlockAgainstAMessageThreadWaitingToBegin)
{
    StubMidiLearn manager;
    FakeHost host (&manager);
    StateTransitionCoordinator coordinator (host);
    const auto messageThread = std::this_thread::get_id();

    // A host thread owns a restore and needs the message thread to close gestures at its
    // begin and again at its finish; a parked restore it applies runs there too.
    std::promise<StateAuthorityToken> workerToken;
    std::thread worker (
        [&]
        {
            const auto token = coordinator.begin (Kind::HostRestore);
            workerToken.set_value (token);
            // Keeps the claim long enough for the message thread to arrive at its own begin and
            // wait there.
            juce::Thread::sleep (20);
            coordinator.finish (token);
        });

    // The message thread asks for its own transaction while the worker holds the claim.
    while (manager.transitionSuspend.load() == 0)
        std::this_thread::yield();
    // The loop above ends once the worker's begin has suspended transitions, so the worker is
    // first in line. While this begin waits it must still serve the worker's requests to close
    // gestures; otherwise the worker would wait for this thread and this thread for the worker's
    // claim.
    const auto mine = coordinator.begin (Kind::PresetLoad);
    worker.join();

    const auto theirs = workerToken.get_future().get();
    EXPECT_EQ (theirs.value, 1u);
    EXPECT_EQ (mine.value, 2u);
    coordinator.finish (mine);

    const auto closes = manager.closeCallThreads();
    // Two transactions that are not saves close gestures at begin and finish, hence four calls.
    // The worker's pair has to run here as well, although another thread asked for it.
    ASSERT_EQ (closes.size(), 4u);
    for (const auto& id : closes)
        EXPECT_EQ (id, messageThread) << "gesture closing runs on the message thread";
    for (const auto& id : manager.settleCallThreads())
        EXPECT_EQ (id, messageThread);
}

TEST (StateTransitionCoordinator, ParkedRestoreOfAWorkerTransactionIsAppliedOnTheMessageThread)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);

    std::thread worker (
        [&]
        {
            const auto token = coordinator.begin (Kind::HostSave);
            park (coordinator, "parked");
            coordinator.finish (token);
        });
    // Pumping comes before join so that this thread can run the restore the worker parked. The
    // discard count serves as the signal that it has been handled.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return host.previewDiscards.load() == 1; }));
    worker.join();

    ASSERT_EQ (host.restoreThreads.size(), 1u);
    EXPECT_EQ (host.restoreThreads[0], std::this_thread::get_id());
}

TEST (StateTransitionCoordinator, MidiLearnCallsNeverWaitForAClaimThatWaitsForThem)
{
    StubMidiLearn manager;
    FakeHost host (&manager);
    StateTransitionCoordinator coordinator (host);

    // A manager operation is running on this thread while a host thread begins a save: the
    // host thread waits for the operation to drain.
    manager.holdInFlight();
    std::uint64_t saveToken = 0;
    std::thread hostThread (
        [&]
        {
            const auto token = coordinator.begin (Kind::HostSave);
            saveToken = token.value;
            coordinator.finish (token);
        });
    // Without this wait the calls below could run before the host thread has begun waiting for the
    // operation, and the conflict would not arise.
    manager.waitForDrainWaiter();

    {
        // Inside the operation's parameter call the host asks for a transaction and restores
        // a state: the begin is refused at once and the restore is parked for the claim.
        const orlune::test::ScopedMidiLearnCall call (manager);
        // This thread does not own the claim, yet begin must not wait: the host thread holds out
        // for the running operation, and the operation would then hold out for the host thread.
        // Being inside a MIDI-learn call is what makes it return 0 at once.
        EXPECT_EQ (coordinator.begin (Kind::PresetLoad).value, 0u);
        park (coordinator, "from-midi-learn");
    }
    // Ends the held operation, which lets the host thread's begin complete. The restore parked
    // above is then applied when that save finishes, with this thread pumping messages.
    manager.releaseInFlight();

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return host.previewDiscards.load() == 1; }));
    hostThread.join();
    EXPECT_EQ (saveToken, 1u);
    EXPECT_EQ (host.restoresApplied, juce::StringArray ({"from-midi-learn"}));
}

// A thread that waits for the message thread gives up after its time-out when nobody serves
// it; the action is then never run, not even once the message thread comes back. Served in
// time, it runs there.
TEST (StateTransitionCoordinator, AWaitForTheMessageThreadCanTimeOutAndThenNeverRuns)
{
    FakeHost host;
    StateTransitionCoordinator coordinator (host);
    std::atomic<int> runs{0};
    // Starts as true so that the false expected below has to come from the timed-out call.
    bool served = true;

    // This thread is the message thread and serves nothing while the worker waits.
    std::thread stuck ([&] { served = coordinator.runOnMessageThreadAndWait ([&] { ++runs; }, 100); });
    // Joining blocks the message thread without serving messages, so the 100 ms limit is bound to
    // expire.
    stuck.join();
    EXPECT_FALSE (served);
    // Gives an action left in the queue the chance to run, so a count of 0 shows that it was
    // really withdrawn. The next wait then brings the count to exactly 1.
    orlune::test::pumpMessagesFor (100);
    EXPECT_EQ (runs.load(), 0);

    std::atomic<bool> done{false};
    std::thread waiting (
        [&]
        {
            served = coordinator.runOnMessageThreadAndWait ([&] { ++runs; }, 10000);
            done = true;
        });
    // This time the thread pumps until the worker reports done, so the action is served well
    // within its 10000 ms limit.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return done.load(); }));
    waiting.join();
    EXPECT_TRUE (served);
    EXPECT_EQ (runs.load(), 1);
}
