/*
 * Checks how RuntimePublication hands runtime records from a writer to readers and when it frees
 * replaced ones. A writer calls prepare and then commit on the result; a reader pairs
 * acquireReader with releaseReader. Each commit that replaces a record parks the old one in one of
 * 16 retirement slots until a later write finds it without readers. The tests run on one thread,
 * so the order of holds, releases and commits is exact.
 */
#include <gtest/gtest.h>

#include "keyseal/RuntimePublication.h"

#include "support/AllocationCounter.h"

#include <memory>
#include <vector>

using namespace ORLUNE::KeySeal;

namespace
{
// A runtime whose note 0 carries a marker value, so records can be told apart.
std::unique_ptr<Runtime> markedRuntime (float marker)
{
    auto runtime = std::make_unique<Runtime>();
    runtime->notes[0].lockCount = 1;
    runtime->notes[0].locks[0].value = marker;
    // Maps target 0 to the single used slot, in keeping with the lockCount of 1.
    runtime->notes[0].slotOfTarget[0] = 0;
    runtime->revision = 999; // never copied: the publication writes its own sequence
    return runtime;
}

bool publish (RuntimePublication& publication, float marker)
{
    // The temporary runtime dies at the end of this statement, so commit depends on prepare having
    // copied it.
    auto prepared = publication.prepare (*markedRuntime (marker));
    return prepared.isValid() && prepared.commit();
}
} // namespace

TEST (KeySealRuntimePublication, FirstPublicationRetiresNothingAndReadersSeeItsSequence)
{
    RuntimePublication publication;
    // Before the first commit there is no record to acquire, and releasing null is accepted, so a
    // reader can pair the calls without a branch.
    EXPECT_EQ (publication.acquireReader(), nullptr);
    publication.releaseReader (nullptr);

    auto prepared = publication.prepare (*markedRuntime (1.0f));
    ASSERT_TRUE (prepared.isValid());
    // The slot count, one past the last usable index, stands for having no earlier record to
    // retire.
    EXPECT_EQ (prepared.getRetireSlot(), RuntimePublication::kRetirementSlots);
    EXPECT_TRUE (prepared.commit());
    EXPECT_FALSE (prepared.commit()); // spent

    const auto* record = publication.acquireReader();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->sequence, 1u);
    EXPECT_EQ (record->runtime.revision, 1u);
    EXPECT_EQ (record->runtime.notes[0].locks[0].value, 1.0f);
    EXPECT_EQ (record->readers.load(), 1);
    publication.releaseReader (record);
    // Reading the record after its release works here only because it is still the published one
    // and no further write takes place.
    EXPECT_EQ (record->readers.load(), 0);
}

TEST (KeySealRuntimePublication, RetiredRecordsAreFreedOnlyOnceNoReaderHoldsThem)
{
    RuntimePublication publication;
    ASSERT_TRUE (publish (publication, 1.0f));
    const auto* first = publication.acquireReader();

    auto second = publication.prepare (*markedRuntime (2.0f));
    EXPECT_EQ (second.getRetireSlot(), 0u);
    ASSERT_TRUE (second.commit());

    auto third = publication.prepare (*markedRuntime (3.0f));
    // Slot 0 is still taken by the first record, which a reader holds, so the second record goes
    // to slot 1.
    EXPECT_EQ (third.getRetireSlot(), 1u);
    ASSERT_TRUE (third.commit());
    // The second record, which nobody held, went at the end of that same commit.
    EXPECT_EQ (publication.getRetiredCount(), 1);

    EXPECT_EQ (first->runtime.notes[0].locks[0].value, 1.0f); // still readable
    publication.releaseReader (first);
    // Releasing only lowers the reader count. The record stays retired until the next write, so
    // freeing falls to the writer and not to the reader.
    EXPECT_EQ (publication.getRetiredCount(), 1);

    ASSERT_TRUE (publish (publication, 4.0f));
    EXPECT_EQ (publication.getRetiredCount(), 0);
}

// Holds 17 records: the current one plus 16 retired ones that fill every slot. The next prepare
// then has nowhere to put the current record and must refuse without disturbing it.
TEST (KeySealRuntimePublication, SixteenHeldRecordsRefuseTheNextPublicationUntilReleased)
{
    RuntimePublication publication;
    std::vector<const PublishedRuntime*> held;

    ASSERT_TRUE (publish (publication, 0.0f));
    held.push_back (publication.acquireReader());

    for (unsigned i = 0; i < RuntimePublication::kRetirementSlots; ++i)
    {
        auto prepared = publication.prepare (*markedRuntime ((float) i + 1.0f));
        ASSERT_TRUE (prepared.isValid()) << i;
        EXPECT_EQ (prepared.getRetireSlot(), i);
        ASSERT_TRUE (prepared.commit());
        held.push_back (publication.acquireReader());
    }

    const auto* published = publication.acquireReader();
    publication.releaseReader (published);

    auto refused = publication.prepare (*markedRuntime (100.0f));
    EXPECT_FALSE (refused.isValid());
    EXPECT_FALSE (refused.commit());
    EXPECT_EQ (publication.getRetiredCount(), 16);
    EXPECT_EQ (publication.acquireReader(), published);
    publication.releaseReader (published);

    for (const auto* record : held)
        publication.releaseReader (record);

    // All slots were full, so prepare itself has to reclaim released records before it can
    // succeed. The commit then frees the record it has just replaced.
    EXPECT_TRUE (publish (publication, 100.0f));
    EXPECT_EQ (publication.getRetiredCount(), 0);
}

TEST (KeySealRuntimePublication, AbandonedPreparationChangesNothingButUsesASequenceNumber)
{
    RuntimePublication publication;
    ASSERT_TRUE (publish (publication, 1.0f));
    const auto* before = publication.acquireReader();
    publication.releaseReader (before);

    {
        auto abandoned = publication.prepare (*markedRuntime (2.0f));
        ASSERT_TRUE (abandoned.isValid());
        auto moved = std::move (abandoned);
        // Moving hands the pending publication over, so only the new handle gives it up at the end
        // of the scope.
        EXPECT_FALSE (abandoned.isValid());
        EXPECT_TRUE (moved.isValid());
    }

    const auto* still = publication.acquireReader();
    EXPECT_EQ (still, before);
    publication.releaseReader (still);

    // The writer lock was released: the next publication goes through, two sequence numbers on.
    ASSERT_TRUE (publish (publication, 3.0f));
    const auto* after = publication.acquireReader();
    // The first commit took 1, the abandoned preparation used up 2, and this one gets 3. Readers
    // may therefore expect rising numbers but not consecutive ones.
    EXPECT_EQ (after->sequence, 3u);
    EXPECT_EQ (after->runtime.notes[0].locks[0].value, 3.0f);
    publication.releaseReader (after);
}

TEST (KeySealRuntimePublication, ReaderNeverAllocates)
{
    RuntimePublication publication;
    ASSERT_TRUE (publish (publication, 1.0f));

    // Starts counting after the publish above, so the writer's own allocations are left out.
    orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 100; ++i)
        publication.releaseReader (publication.acquireReader());
    EXPECT_EQ (allocations.count(), 0u);
}
