#include <gtest/gtest.h>

#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/assets/WavetableFixtures.h"

#include <atomic>
#include <thread>
#include <vector>

using orlune::test::namedSet;

TEST (RealtimeWavetableSlots, LookupsFallBackToSlotOneOnlyInsideTheTable)
{
    ORLUNE::RealtimeWavetableSlots slots;
    EXPECT_EQ (slots.getWavetableSet (0), nullptr);
    EXPECT_EQ (slots.getWavetableSet (5), nullptr); // empty slot 1: no further fallback

    const auto basic = namedSet ("basic");
    slots.publish (1, basic, false); // the entry is not consulted for slot 1
    EXPECT_EQ (slots.getWavetableSet (0), basic);
    EXPECT_EQ (slots.getWavetableSet (5), basic);
    EXPECT_EQ (slots.getWavetableSet (4095), basic);
    EXPECT_EQ (slots.getWavetableSet (4096), nullptr);
    EXPECT_EQ (slots.getWavetableSet (-1), nullptr);
}

TEST (RealtimeWavetableSlots, PublishingRespectsRangeAndPlayability)
{
    ORLUNE::RealtimeWavetableSlots slots;
    const auto basic = namedSet ("basic");
    const auto other = namedSet ("other");
    slots.publish (1, basic, true);

    slots.publish (0, other, true);
    slots.publish (4097, other, true);
    slots.publish (1, nullptr, true); // slot 1 keeps its table
    EXPECT_EQ (slots.getWavetableSet (0), basic);

    slots.publish (40, other, false); // not playable: the fallback is stored
    EXPECT_EQ (slots.getWavetableSet (39), basic);
    slots.publish (40, other, true);
    EXPECT_EQ (slots.getWavetableSet (39), other);
    slots.publish (40, nullptr, true);
    EXPECT_EQ (slots.getWavetableSet (39), basic);

    // The fallback is copied, so a later slot 1 does not reach slots published before it.
    const auto replacement = namedSet ("replacement");
    slots.publish (1, replacement, true);
    EXPECT_EQ (slots.getWavetableSet (39), basic);
    slots.publishFallback (40);
    EXPECT_EQ (slots.getWavetableSet (39), replacement);
}

// Readers on other threads always get a whole set while the message thread swaps slots;
// run under ThreadSanitizer by make test-tsan.
TEST (RealtimeWavetableSlots, ConcurrentReadersSeeWholeSets)
{
    ORLUNE::RealtimeWavetableSlots slots;
    const std::shared_ptr<const WavetableSet> sets[] = {namedSet ("a"), namedSet ("b"), namedSet ("c")};
    slots.publish (1, sets[0], true);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r)
        readers.emplace_back (
            [&]
            {
                while (!stop.load())
                {
                    const auto set = slots.getWavetableSet (9);
                    ASSERT_NE (set, nullptr);
                    ASSERT_EQ (set->name.size(), 1u);
                    reads.fetch_add (1);
                }
            });

    for (int k = 0; k < 20000 || reads.load() < 1000; ++k)
    {
        slots.publish (10, sets[k % 3], (k & 1) == 0);
        if (k % 7 == 0)
            slots.publish (1, sets[(k + 1) % 3], true);
    }
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_GE (reads.load(), 1000);
}
