#include "core/SequenceCounterRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace
{
// Every field holds the same number, so a copy that mixes two writes shows at once.
struct Stamp
{
    std::array<uint32_t, 24> fields{};
};
} // namespace

// One writer stamps record after record while a reader copies as fast as it can: every copy
// the record hands out is one whole write, the copies never go back in time, and the reader
// gets through while the writer runs.
TEST (SequenceCounterRecordTest, ReadersNeverTakeAHalfWrittenRecord)
{
    SequenceCounterRecord<Stamp> record;
    std::atomic<bool> writing{true};
    constexpr uint32_t kWrites = 200000;

    std::thread writer ([&] {
        Stamp stamp;
        for (uint32_t n = 1; n <= kWrites; ++n)
        {
            stamp.fields.fill (n);
            record.write (stamp);
        }
        writing = false;
    });

    uint32_t torn = 0, backwards = 0, taken = 0, last = 0;
    bool more = true;
    while (more)
    {
        more = writing.load();
        Stamp copy;
        if (! record.read (copy))
            continue;
        ++taken;
        for (auto f : copy.fields)
            torn += f != copy.fields[0] ? 1u : 0u;
        backwards += copy.fields[0] < last ? 1u : 0u;
        last = copy.fields[0];
    }
    writer.join();

    EXPECT_EQ (torn, 0u);
    EXPECT_EQ (backwards, 0u);
    EXPECT_GT (taken, 0u);

    Stamp final;
    ASSERT_TRUE (record.read (final));
    EXPECT_EQ (final.fields[0], kWrites);
    EXPECT_EQ (record.getSequence() % 2, 0);
}
