/*
 * Checks the Key Seal controller from outside: edits, gestures, copy and paste, rollback, state
 * syncs, reads and hooks. An edit opens an undo step, changes the state tree, publishes a compiled
 * runtime with a new sequence number, and then ends the step and notifies. The tests compare the
 * tree, the published sequence and the hook counters, since a refused edit must leave the first
 * two untouched and cancel the step. A state restore follows a fixed order: prepare the sync,
 * replace the state, commit the sync.
 */
#include "keyseal/ControllerFixture.h"
#include "keyseal/LockTrees.h"

#include "keyseal/Document.h"

#include <vector>

using namespace ORLUNE::KeySeal;
using namespace orlune::test::keyseal;

namespace
{
constexpr auto kSaturated = "Key Seal runtime publication is saturated; logical edit was not committed.";
constexpr auto kBusy = "Key Seal is busy committing another change; the edit was not applied.";
} // namespace

using KeySealController = ControllerFixture;

TEST_F (KeySealController, EditCommitsPublishesAndRecordsOneUndoStep)
{
    // Sequences are compared relative to this number, because SetUp has already published once.
    const auto before = publishedSequence();
    juce::String error;
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.5f, &error)) << error;

    EXPECT_EQ (calls.begun, juce::StringArray ("Key Seal Lock"));
    EXPECT_EQ (calls.ended, 1);
    EXPECT_EQ (calls.cancelled, 0);
    EXPECT_EQ (calls.stateChanged, 1);
    EXPECT_TRUE (error.isEmpty());

    // Readers get the compiled form of the lock, so this checks the published runtime and not just
    // the tree. The record must be released again.
    const auto* record = publication.acquireReader();
    EXPECT_EQ (record->sequence, before + 1);
    const auto* lock = record->runtime.notes[60].lockFor (id ("OSC1_FINE"));
    ASSERT_NE (lock, nullptr);
    EXPECT_EQ (lock->value, 0.5f);
    publication.releaseReader (record);

    ASSERT_EQ (controller.listLocks (60).size(), 1u);
}

TEST_F (KeySealController, RefusedEditChangesNothingAndCancelsItsUndoStep)
{
    // Fills note 60 with targets 0 to 15, the full 16 locks. Target 20 is then a seventeenth lock
    // and not a change to an existing one.
    for (TargetId t = 0; t < 16; ++t)
        ASSERT_TRUE (controller.setLock (60, t, LockMode::Absolute, 0.5f));
    // Drops the 16 successful edits from the counters, so the checks below see only the refused
    // one.
    calls = {};

    // A deep copy, so it keeps the old content to compare with whatever happens to the live tree.
    const auto tree = sound.parameters.copyState();
    const auto sequence = publishedSequence();
    juce::String error;
    EXPECT_FALSE (controller.setLock (60, 20, LockMode::Absolute, 0.5f, &error));
    EXPECT_EQ (error, "This note already contains 16 locks.");
    // The step is opened before the edit is refused, which is why one begin is matched by one
    // cancel.
    EXPECT_EQ (calls.begun.size(), 1);
    EXPECT_EQ (calls.cancelled, 1);
    EXPECT_EQ (calls.ended, 0);
    EXPECT_EQ (calls.stateChanged, 0);
    EXPECT_TRUE (sound.parameters.copyState().isEquivalentTo (tree));
    EXPECT_EQ (publishedSequence(), sequence);
}

TEST_F (KeySealController, GestureMakesSeveralEditsOneUndoStep)
{
    const auto sequence = publishedSequence();

    controller.beginGestureTransaction ("Key Seal Write");
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.1f));
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.2f));
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("OSC1_WAVE"), 2));
    controller.endGestureTransaction (true);

    // The edits inside do not open steps under their own names; only the gesture's name is
    // recorded.
    EXPECT_EQ (calls.begun, juce::StringArray ("Key Seal Write"));
    EXPECT_EQ (calls.ended, 1);
    EXPECT_EQ (calls.cancelled, 0);
    // Undo is grouped but the rest is not: each of the three edits notifies and publishes by
    // itself.
    EXPECT_EQ (calls.stateChanged, 3);
    EXPECT_EQ (publishedSequence(), sequence + 3);

    // A refused edit inside a gesture cancels the whole gesture once.
    controller.beginGestureTransaction ("Edit Key Seal Lock");
    controller.beginGestureTransaction ("nested");
    // Note 200 lies outside 0 to 127, so the edit is refused.
    EXPECT_FALSE (controller.setLock (200, 0, LockMode::Relative, 0.0f));
    EXPECT_EQ (calls.cancelled, 0); // joined the open gesture: its hooks stay with the gesture
    // Two begins are open here. The first end, reporting failure, already runs the cancel hook,
    // and the second must not run the end hook after it, even though it reports success.
    controller.endGestureTransaction (false);
    EXPECT_EQ (calls.cancelled, 1);
    controller.endGestureTransaction (true); // nothing open any more
    EXPECT_EQ (calls.ended, 1);

    ASSERT_TRUE (controller.removeLock (60, id ("OSC1_FINE")));
    EXPECT_EQ (calls.begun[calls.begun.size() - 1], "Remove Key Seal Lock"); // depth was back at 0
}

// After the first publication, 16 more retire records that readers keep holding; the
// 18th publication finds no free slot and the edit is refused whole.
TEST_F (KeySealController, SaturatedPublicationRefusesTheEditUntilReadersRelease)
{
    // Readers are acquired and kept on purpose: a retired record cannot be reused while someone
    // holds it.
    std::vector<const PublishedRuntime*> held { publication.acquireReader() };
    ASSERT_EQ (held.front()->sequence, 1u);

    for (int i = 0; i < 16; ++i)
    {
        ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, (float) i / 16.0f)) << i;
        // Each round retires the record held before it and then holds the new current one. After
        // 16 rounds 17 records are held: sequences 1 to 16 retired, 17 current.
        held.push_back (publication.acquireReader());
    }
    EXPECT_EQ (publication.getRetiredCount(), 16);
    calls = {};

    const auto tree = sound.parameters.copyState();
    juce::String error;
    EXPECT_FALSE (controller.setLock (60, id ("OSC1_LEVEL"), LockMode::Absolute, 1.0f, &error));
    EXPECT_EQ (error, kSaturated);
    EXPECT_EQ (calls.begun, juce::StringArray ("Key Seal Lock"));
    EXPECT_EQ (calls.cancelled, 1);
    // The counters only go up, so a sum of 0 means that both are 0.
    EXPECT_EQ (calls.ended + calls.stateChanged, 0);
    EXPECT_TRUE (sound.parameters.copyState().isEquivalentTo (tree));
    // Readers still get the last good record, sequence 17.
    EXPECT_EQ (publishedSequence(), held.back()->sequence);

    for (const auto* record : held)
        publication.releaseReader (record);

    // The very edit that was refused now succeeds, so the refusal left nothing behind that blocks
    // the controller.
    EXPECT_TRUE (controller.setLock (60, id ("OSC1_LEVEL"), LockMode::Absolute, 1.0f, &error)) << error;
    EXPECT_EQ (calls.ended, 1);
}

TEST_F (KeySealController, FailedCommitLeavesTreeAndRuntimeTogether)
{
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, 0.25f));
    const auto tree = sound.parameters.copyState();
    const auto sequence = publishedSequence();
    calls = {};

    // Spoil the prepared publication between preparation and commit.
    controller.setPublishFaultInjector ([] (RuntimePublication::PreparedPublish& prepared) { prepared = {}; });
    juce::String error;
    EXPECT_FALSE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, 0.75f, &error));
    EXPECT_EQ (error, "Prepared Key Seal publication commit failed.");
    // The lock must still read 0.25 and not 0.75; otherwise the tree would disagree with the
    // runtime that readers see.
    EXPECT_TRUE (sound.parameters.copyState().isEquivalentTo (tree));
    EXPECT_EQ (publishedSequence(), sequence);
    EXPECT_EQ (calls.cancelled, 1);

    // Without the injector the same edit goes through, which shows that the failure came from it
    // alone.
    controller.setPublishFaultInjector (nullptr);
    EXPECT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, 0.75f, &error)) << error;
}

TEST_F (KeySealController, RemovingTheLastLockRemovesTheKeySealChild)
{
    ASSERT_TRUE (controller.setLock (61, id ("OSC1_LEVEL"), LockMode::Absolute, 0.25f));
    ASSERT_TRUE (liveKeySeal().isValid());

    ASSERT_TRUE (controller.removeLock (61, id ("OSC1_LEVEL")));
    // An emptied Key Seal child is not kept, so a state without locks looks as if it never had
    // any.
    EXPECT_FALSE (liveKeySeal().isValid());

    const auto* record = publication.acquireReader();
    EXPECT_EQ (record->runtime.notes[61].lockCount, 0);
    // A note without locks publishes the signature 0.
    EXPECT_EQ (record->runtime.notes[61].signature, 0u);
    publication.releaseReader (record);
}

TEST_F (KeySealController, CopyAndPasteReplaceWholeNotes)
{
    juce::String error;
    EXPECT_FALSE (controller.pasteNote (62, &error));
    EXPECT_EQ (error, "No Key Seal note has been copied.");
    EXPECT_TRUE (calls.begun.isEmpty()); // no transaction for an empty clipboard

    // Copying a note without locks reports failure.
    EXPECT_FALSE (controller.copyNote (60)); // nothing to copy
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Relative, -0.5f));
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("OSC1_WAVE"), 3));
    // Gives the destination a lock that the copied note lacks, so that merging would leave three
    // locks instead of two.
    ASSERT_TRUE (controller.setLock (62, id ("OSC1_LEVEL"), LockMode::Absolute, 0.1f));
    ASSERT_TRUE (controller.copyNote (60));

    ASSERT_TRUE (controller.pasteNote (62, &error)) << error;
    EXPECT_EQ (calls.begun[calls.begun.size() - 1], "Paste Key Seal Note");
    const auto pasted = controller.listLocks (62);
    ASSERT_EQ (pasted.size(), 2u); // replaced, not merged
    EXPECT_EQ (pasted[0].persistentTargetId, "OSC1_FINE");
    EXPECT_EQ (pasted[1].nativeIndex, 3);

    // A ValueTree is a handle to shared data. Without createCopy both sides of the comparison
    // could be the same node and would always match.
    const auto copied = Document::findNoteNode (liveKeySeal(), 60).createCopy();
    ASSERT_TRUE (controller.pasteNote (60)); // onto the copied note: an equal note
    EXPECT_TRUE (Document::findNoteNode (liveKeySeal(), 60).isEquivalentTo (copied));

    // Pasting clamps the note number, whereas setLock refuses one that is out of range.
    ASSERT_TRUE (controller.pasteNote (500)); // clamped to 127
    EXPECT_EQ (controller.listLocks (127).size(), 2u);

    // A note grown past 16 locks behind the controller's back cannot be pasted.
    auto note = Document::findNoteNode (liveKeySeal(), 60);
    // Adds 15 locks to the two already there, which makes 17.
    for (TargetId t = 1; t <= 15; ++t)
        note.appendChild (lock (kDefinitions[t].persistentId, "abs", 0.5), nullptr);
    // Copying does not check the limit; the paste does, after its undo step has been opened, hence
    // the one cancel below.
    ASSERT_TRUE (controller.copyNote (60));
    calls = {};
    EXPECT_FALSE (controller.pasteNote (63, &error));
    EXPECT_EQ (error, "Copied Key Seal payload exceeds 16 locks.");
    EXPECT_EQ (calls.cancelled, 1);
    EXPECT_TRUE (controller.listLocks (63).empty());
}

TEST_F (KeySealController, LegacyAndRollbackEdits)
{
    // A lock whose target this build does not know, put in by a restore.
    auto incoming = sound.parameters.copyState();
    incoming.appendChild (keySeal ({ note (64, { lock ("RETIRED_TARGET", "abs", 0.5), lock ("OSC1_FINE", "rel", 0.1) }) }),
                          nullptr);
    auto sync = controller.prepareStateSync (incoming, nullptr);
    ASSERT_TRUE (sync.isValid());
    // The prepared sync is held while the state is replaced, and committed only then. The runtime
    // is compiled before the live tree changes, so a bad state can be refused in time.
    sound.parameters.replaceState (incoming);
    ASSERT_TRUE (sync.commit());

    juce::String error;
    // An id of nothing but spaces counts as no id.
    EXPECT_FALSE (controller.removeLockByPersistentTargetId (64, "   ", &error));
    EXPECT_EQ (error, "Key Seal persistent target identity is invalid.");
    EXPECT_FALSE (controller.removeLockByPersistentTargetId (128, "RETIRED_TARGET", &error));

    const auto sequence = publishedSequence();
    // Removing an id that is not there is a success, not an error.
    EXPECT_TRUE (controller.removeLockByPersistentTargetId (64, "NOTHING_MATCHES", &error));
    EXPECT_EQ (publishedSequence(), sequence + 1); // republished all the same
    EXPECT_TRUE (controller.removeLockByPersistentTargetId (64, "RETIRED_TARGET", &error));
    // Only OSC1_FINE is left; the unknown target could be removed by its text id although it has
    // no TargetId.
    ASSERT_EQ (controller.listLocks (64).size(), 1u);
    EXPECT_EQ (calls.begun[calls.begun.size() - 1], "Remove Legacy Key Seal Lock");

    // Discrete rollback puts back a lock exactly as listed, index-less or not.
    const auto subWave = id ("SUB_WAVE"); // 0..2
    // The flag false means that the listed lock had no native index, so none may be written. The
    // index is then derived from the value: 0.5 over the range 0 to 2 gives 1.
    ASSERT_TRUE (controller.restoreDiscreteLockForRollback (65, subWave, 0.5f, false, 0, &error)) << error;
    auto restored = Document::findNoteNode (liveKeySeal(), 65).getChild (0);
    EXPECT_FALSE (restored.hasProperty (Ids::nativeIndex));
    EXPECT_EQ (static_cast<double> (restored[Ids::value]), 0.5);
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (65, subWave), 1);

    // With an index, the value must mirror it: 2 of 2 gives 1.0.
    ASSERT_TRUE (controller.restoreDiscreteLockForRollback (65, subWave, 1.0f, true, 2, &error)) << error;
    EXPECT_EQ (static_cast<int> (Document::findNoteNode (liveKeySeal(), 65).getChild (0)[Ids::nativeIndex]), 2);

    struct Refusal
    {
        TargetId target;
        float value;
        bool hasIndex;
        int index;
        const char* message;
    };
    // In order: a target that is not discrete, a value above 1, a value that is no number, an
    // index above the maximum of 2, and a value that does not match its index, since 1 of 2 must
    // be 0.5 and not 0.4.
    const Refusal refusals[] = {
        { id ("OSC1_FINE"), 0.5f, false, 0, "Key Seal discrete rollback snapshot is invalid." },
        { subWave, 1.5f, false, 0, "Key Seal discrete rollback snapshot is invalid." },
        { subWave, std::numeric_limits<float>::quiet_NaN(), false, 0, "Key Seal discrete rollback snapshot is invalid." },
        { subWave, 1.0f, true, 3, "Key Seal discrete rollback index is invalid." },
        { subWave, 0.4f, true, 1, "Key Seal discrete rollback mirror is inconsistent." },
    };
    for (const auto& r : refusals)
    {
        EXPECT_FALSE (controller.restoreDiscreteLockForRollback (65, r.target, r.value, r.hasIndex, r.index, &error));
        EXPECT_EQ (error, r.message);
    }

    // The value -0.5 is valid here because a relative lock can move a target down as well as up.
    ASSERT_TRUE (controller.restoreLockForRollback (66, id ("OSC1_LEVEL"), LockMode::Relative, -0.5f));
    EXPECT_EQ (calls.begun[calls.begun.size() - 1], "Restore Key Seal Lock");
    ASSERT_TRUE (controller.removeLockForRollback (66, id ("OSC1_LEVEL")));
    EXPECT_TRUE (controller.listLocks (66).empty());
}

TEST_F (KeySealController, ClearAllLocksPublishesWithoutUndoOrNotification)
{
    const auto sequence = publishedSequence();
    ASSERT_TRUE (controller.clearAllLocks()); // already empty: still publishes
    EXPECT_EQ (publishedSequence(), sequence + 1);

    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.5f));
    calls = {};
    // The clear succeeds and removes the tree child, yet no hook runs: a caller that needs an undo
    // step or a notification has to provide it.
    ASSERT_TRUE (controller.clearAllLocks());
    EXPECT_FALSE (liveKeySeal().isValid());
    EXPECT_TRUE (calls.begun.isEmpty());
    EXPECT_EQ (calls.ended + calls.cancelled + calls.stateChanged, 0);
}

TEST_F (KeySealController, ReadsGlobalAndEffectiveValues)
{
    const auto cutoff = id ("FILTER1_CUTOFF");
    EXPECT_FLOAT_EQ (controller.readGlobalBase (cutoff), 1000.0f);
    // A target without a parameter in the state still gives a usable value.
    EXPECT_FLOAT_EQ (controller.readGlobalBase (id ("FILTER2_CUTOFF")), 20.0f); // not in this tree
    // An id that is out of range is read as target 0 and does not fail.
    EXPECT_FLOAT_EQ (controller.readGlobalBase (9999), controller.readGlobalBase (0));

    ASSERT_TRUE (controller.setLock (60, cutoff, LockMode::Relative, 0.5f));
    // The relative lock moves the base of 1000 up by about 6145. Over the base of 20 further down,
    // the same 0.5 adds only about 4282, so the distance depends on where the base lies.
    EXPECT_NEAR (controller.readEffectiveNoteBase (60, cutoff), 7144.8f, 0.5f);
    EXPECT_FLOAT_EQ (controller.readEffectiveNoteBase (61, cutoff), 1000.0f);
    // A note number out of range reads like a note without locks: the global value.
    EXPECT_FLOAT_EQ (controller.readEffectiveNoteBase (128, cutoff), 1000.0f);

    // The locked note follows the global value: the lock is a travel, not a value.
    sound.setRaw ("FILTER1_CUTOFF", 20.0f);
    EXPECT_NEAR (controller.readEffectiveNoteBase (60, cutoff), 4301.9f, 0.5f);

    struct Case
    {
        float raw;
        int expected;
    };
    const auto syncMode = id ("SYNC_MODE"); // 0..4; the test parameter runs -1..4
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The raw -1 lies below the
    // target's range and is clamped to 0.
    for (const auto& c : { Case { 2.5f, 2 }, Case { 3.5f, 4 }, Case { -1.0f, 0 }, Case { 4.0f, 4 } })
    {
        sound.setRaw ("SYNC_MODE", c.raw);
        EXPECT_EQ (controller.readGlobalDiscreteIndex (syncMode), c.expected) << c.raw;
    }
    // Asking a continuous target for an index gives 0.
    EXPECT_EQ (controller.readGlobalDiscreteIndex (cutoff), 0);
    EXPECT_EQ (controller.readGlobalDiscreteIndex (id ("DELTA_WAVE")), 0); // not in this tree

    ASSERT_TRUE (controller.setDiscreteLock (60, syncMode, 3));
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, syncMode), 3);
    // Note 61 has no lock and reads the global index, still 4 from the last round of the loop.
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (61, syncMode), 4);
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, cutoff), 0);
}

TEST_F (KeySealController, PredicatesDecideEligibilityAndDiscreteValues)
{
    // The hooks capture these flags by reference, so changing a flag changes the answer without
    // installing the hooks again.
    bool eligible = true;
    bool allowed = true;
    Controller::Callbacks callbacks;
    callbacks.targetEligibleForNote = [&] (TargetId, int) { ++calls.predicates; return eligible; };
    callbacks.discreteValueAllowed = [&] (TargetId, int, int) { ++calls.predicates; return allowed; };
    // Replaces the whole set of hooks, so the undo and notification counters of the fixture stand
    // still from here on.
    controller.setCallbacks (std::move (callbacks));

    const auto fine = id ("OSC1_FINE");
    const auto wave = id ("OSC1_WAVE");
    ASSERT_TRUE (controller.setLock (60, fine, LockMode::Absolute, 1.0f));
    ASSERT_TRUE (controller.setDiscreteLock (60, wave, 2));
    // OSC1_FINE runs from -100 to 100, so the absolute value 1.0 gives 100.
    EXPECT_FLOAT_EQ (controller.readEffectiveNoteBase (60, fine), 100.0f);
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, wave), 2);

    eligible = false;
    // The lock is still stored but ignored while the target is not eligible, so the read gives the
    // global value 0.
    EXPECT_FLOAT_EQ (controller.readEffectiveNoteBase (60, fine), 0.0f);
    EXPECT_FALSE (controller.isTargetEligible ("OSC1_FINE", 60));
    eligible = true;
    allowed = false;
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, wave), 0);
    EXPECT_FALSE (controller.isDiscreteValueAllowed (wave, 60, 1));
    allowed = true;

    // Starts a fresh count, since the edits and reads above may have asked the predicates too.
    calls.predicates = 0;
    EXPECT_FALSE (controller.isTargetEligible ("NOT_A_TARGET", 60));
    EXPECT_FALSE (controller.isTargetEligible ("OSC1_FINE", -1));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (wave, 128, 1));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (fine, 60, 0));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (wave, 60, 4));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (wave, 60, -1));
    // All six calls fail on the controller's own checks: unknown target, note -1, note 128, a
    // continuous target, and the indices 4 and -1 outside 0 to 3. The predicates are never handed
    // such arguments.
    EXPECT_EQ (calls.predicates, 0);
    EXPECT_TRUE (controller.isTargetEligible ("OSC1_FINE", 60));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (wave, 60, 3));
    // One question for each of the two valid calls.
    EXPECT_EQ (calls.predicates, 2);

    // Without predicates everything counts as eligible.
    controller.setCallbacks ({});
    EXPECT_TRUE (controller.isTargetEligible ("OSC1_WAVE", 0));
}

TEST_F (KeySealController, StateSyncPublishesAPreparedStateOrNothing)
{
    const auto sequence = publishedSequence();

    auto unsupported = sound.parameters.copyState();
    unsupported.appendChild (keySeal ({}, 2), nullptr);
    juce::String error;
    auto refused = controller.prepareStateSync (unsupported, &error);
    EXPECT_FALSE (refused.isValid());
    // Committing a refused sync is allowed and simply reports failure.
    EXPECT_FALSE (refused.commit());
    EXPECT_EQ (error, "Key Seal compile: unsupported schema version 2.");
    EXPECT_EQ (publishedSequence(), sequence);

    {
        // Going out of scope without a commit publishes nothing and must release what the
        // preparation holds, or the edit below could not run.
        auto abandoned = controller.prepareStateSync (sound.parameters.copyState(), &error);
        ASSERT_TRUE (abandoned.isValid());
    }
    EXPECT_EQ (publishedSequence(), sequence);
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, 0.5f)); // both locks released
    // One edit moves the number on by two: a number taken by a preparation that was never
    // published is not used again. Readers may rely on rising sequences but not on gaps of one.
    EXPECT_EQ (publishedSequence(), sequence + 2);

    auto incoming = sound.parameters.copyState();
    // The old child goes first; appending alone would leave two Key Seal children in the state.
    incoming.removeChild (incoming.getChildWithName (Ids::keySeal), nullptr);
    incoming.appendChild (keySeal ({ note (70, { lock ("OSC1_LEVEL", "abs", 0.25) }) }), nullptr);
    auto sync = controller.prepareStateSync (incoming, &error);
    ASSERT_TRUE (sync.isValid());
    sound.parameters.replaceState (incoming);
    EXPECT_TRUE (sync.commit());
    // A sync can be committed once.
    EXPECT_FALSE (sync.commit());
    EXPECT_EQ (calls.stateChanged, 1); // the restore announces itself; the sync does not

    const auto* record = publication.acquireReader();
    // Note 60 was locked before the restore. Its empty entry shows that the sync replaces the
    // whole runtime and does not merge into it.
    EXPECT_EQ (record->runtime.notes[60].lockCount, 0);
    EXPECT_EQ (record->runtime.notes[70].lockCount, 1);
    publication.releaseReader (record);
}

// Listeners of the live tree run while the controller commits. Whatever they call back,
// nothing deadlocks: reads see a whole state, old or new, and edits are refused.
TEST_F (KeySealController, ListenersFiredByACommitCanCallBackIn)
{
    // Calls back from inside the tree's notifications, with reads that must work and with an edit
    // and a sync that must be turned away. It records the results for the test to check
    // afterwards, because the calls happen in the middle of a commit.
    struct CallingBack : juce::ValueTree::Listener
    {
        Controller& controller;
        std::vector<std::size_t> lockCounts;
        juce::StringArray editErrors;
        int syncRefusals = 0;

        explicit CallingBack (Controller& c) : controller (c) {}

        void callBack()
        {
            lockCounts.push_back (controller.listLocks (60).size());
            controller.readEffectiveNoteBase (60, 0);
            juce::String error;
            if (! controller.setLock (61, 0, LockMode::Relative, 0.1f, &error))
                editErrors.add (error);
            // The refused sync must come back invalid at once; waiting for the running commit on
            // the same thread would never end.
            if (! controller.prepareStateSync (juce::ValueTree ("PARAMS_V2"), &error).isValid())
                ++syncRefusals;
        }

        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { callBack(); }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { callBack(); }
        // Replacing the state points the tree handle at other data, which arrives as a redirect
        // and not as a child being added or removed.
        void valueTreeRedirected (juce::ValueTree&) override { callBack(); }
    };

    ASSERT_TRUE (controller.setLock (60, id ("OSC1_FINE"), LockMode::Absolute, 0.5f));

    CallingBack listener (controller);
    sound.parameters.state.addListener (&listener);

    juce::String error;
    ASSERT_TRUE (controller.setLock (60, id ("OSC1_LEVEL"), LockMode::Absolute, 0.5f, &error)) << error;
    // The commit notifies twice. The first read still lists the one old lock and the second lists
    // both, with no empty state in between.
    EXPECT_EQ (listener.lockCounts, (std::vector<std::size_t> { 1, 2 })); // old whole, then new whole
    EXPECT_EQ (listener.editErrors, juce::StringArray ({ kBusy, kBusy }));
    EXPECT_EQ (listener.syncRefusals, 2);
    // The refused edits on note 61 were not queued for later either.
    EXPECT_TRUE (controller.listLocks (61).empty());

    // The same guard holds while a state sync is held across a replacement.
    listener.lockCounts.clear();
    listener.editErrors.clear();
    auto incoming = sound.parameters.copyState();
    incoming.removeChild (incoming.getChildWithName (Ids::keySeal), nullptr);
    auto sync = controller.prepareStateSync (incoming, &error);
    ASSERT_TRUE (sync.isValid());
    sound.parameters.replaceState (incoming);
    ASSERT_TRUE (sync.commit());
    // The replacement arrives as a single redirect, and the read made during it already sees the
    // new state, which has no locks.
    EXPECT_EQ (listener.lockCounts, (std::vector<std::size_t> { 0 }));
    EXPECT_EQ (listener.editErrors, juce::StringArray (kBusy));

    // Otherwise the edits below would call back in as well.
    sound.parameters.state.removeListener (&listener);

    // Hooks run without the mutex: a cancel hook after a failed commit may call back in.
    Controller::Callbacks callbacks;
    // The start value 99 tells a hook that never ran from one that saw no locks.
    std::size_t seenByCancel = 99;
    callbacks.cancelUndoTransaction = [&] { seenByCancel = controller.listLocks (60).size(); };
    callbacks.stateChanged = [&] { controller.copyNote (60); };
    controller.setCallbacks (std::move (callbacks));
    // An absolute value of 2.0 is out of range, so the edit fails and the cancel hook runs.
    EXPECT_FALSE (controller.setLock (60, id ("OSC1_LEVEL"), LockMode::Absolute, 2.0f));
    // Note 60 has been empty since the state was replaced above.
    EXPECT_EQ (seenByCancel, 0u);
    EXPECT_TRUE (controller.setLock (60, id ("OSC1_LEVEL"), LockMode::Absolute, 0.5f));
}

TEST_F (KeySealController, NoteFreeEligibilityAsksOnlyTheTargetHook)
{
    bool eligible = false;
    Controller::Callbacks callbacks;
    callbacks.targetEligible = [&] (TargetId) { return eligible; };
    callbacks.targetEligibleForNote = [&] (TargetId, int) { ADD_FAILURE() << "no note to ask about"; return true; };
    controller.setCallbacks (std::move (callbacks));

    EXPECT_FALSE (controller.isTargetEligibleWithoutNote (id ("OSC1_FINE")));
    eligible = true;
    EXPECT_TRUE (controller.isTargetEligibleWithoutNote (id ("OSC1_FINE")));
    // Valid ids end at kTargetCount - 1. The hook would say yes at this point, so the refusal
    // comes from the range check.
    EXPECT_FALSE (controller.isTargetEligibleWithoutNote (kTargetCount)) << "no such target";
    controller.setCallbacks ({});
    EXPECT_TRUE (controller.isTargetEligibleWithoutNote (id ("OSC1_WAVE")));
}

// The reads keep one compiled runtime and listing; whatever changes the live lock tree, the
// next read sees the change.
TEST_F (KeySealController, KeptReadsFollowEveryChangeOfTheLiveLocks)
{
    const auto fine = id ("OSC1_FINE");
    // Builds a tree with a single absolute lock on note 60. OSC1_FINE maps 0..1 to -100..100, so
    // 0.75 gives 50 and 0.25 gives -50.
    const auto lockedAt = [] (float unit) { return keySeal ({ note (60, { lock ("OSC1_FINE", "abs", unit) }) }); };
    // Looked up on each call, because replacing the state leaves older handles pointing at the
    // previous tree.
    const auto liveLock = [this] { return liveKeySeal().getChild (0).getChild (0); };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::size_t locks;
        float fineOn60;
    };
    // The cases run in this order on one controller, and each starts from the state the one before
    // it left: the value set in the tree changes the lock from the replaced state, and the
    // appended lock joins it to make two. In the last case 0.0 is the global value, the same
    // number as the locked 0.5, so the lock count tells them apart.
    const Case cases[] = {
        { "an edit", [&] { ASSERT_TRUE (controller.setLock (60, fine, LockMode::Absolute, 0.75f)); }, 1, 50.0f },
        { "a state sync",
          [&]
          {
              auto incoming = sound.parameters.copyState();
              incoming.removeChild (incoming.getChildWithName (Ids::keySeal), nullptr);
              incoming.appendChild (lockedAt (0.25f), nullptr);
              auto sync = controller.prepareStateSync (incoming, nullptr);
              ASSERT_TRUE (sync.isValid());
              sound.parameters.replaceState (incoming);
              ASSERT_TRUE (sync.commit());
          },
          1, -50.0f },
        { "a state replaced without a sync",
          [&]
          {
              auto incoming = sound.parameters.copyState();
              incoming.removeChild (incoming.getChildWithName (Ids::keySeal), nullptr);
              incoming.appendChild (lockedAt (1.0f), nullptr);
              sound.parameters.replaceState (incoming);
          },
          1, 100.0f },
        { "a lock value set in the live tree", [&] { liveLock().setProperty (Ids::value, 0.5, nullptr); }, 1, 0.0f },
        { "a lock appended in the live tree",
          [&] { liveKeySeal().getChild (0).appendChild (lock ("OSC1_LEVEL", "abs", 0.5), nullptr); }, 2, 0.0f },
        { "the lock tree removed", [&] { sound.parameters.state.removeChild (liveKeySeal(), nullptr); }, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reads before the change fill what is kept.
        controller.listLocks (60);
        controller.readEffectiveNoteBase (60, fine);
        c.change();
        EXPECT_EQ (controller.listLocks (60).size(), c.locks);
        EXPECT_NEAR (controller.readEffectiveNoteBase (60, fine), c.fineOn60, 0.01f);
        RuntimeNote compiled;
        // The compiled note has to follow the change as well, and not just the listing and the
        // single value.
        ASSERT_TRUE (controller.readCompiledNote (60, compiled));
        EXPECT_EQ (compiled.lockCount, c.locks);
    }

    RuntimeNote compiled;
    // Note 128 is refused here and not answered with an empty note.
    EXPECT_FALSE (controller.readCompiledNote (128, compiled));
    auto unsupported = sound.parameters.copyState();
    unsupported.appendChild (keySeal ({}, 2), nullptr);
    sound.parameters.replaceState (unsupported);
    // The read must fail and not hand out the runtime kept from the last tree that compiled.
    EXPECT_FALSE (controller.readCompiledNote (60, compiled)) << "a lock tree that does not compile";
}
