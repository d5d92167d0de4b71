#include <gtest/gtest.h>

#include "processor/midilearn/MidiLearnControllerIndex.h"

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace
{
std::vector<int> listed (const MidiLearnControllerIndex& index, uint32_t key)
{
    const MidiLearnControllerIndex::Reader reader (index);
    const auto slots = reader.slotsFor (key);
    return {slots.begin(), slots.end()};
}
} // namespace

TEST (MidiLearnControllerIndex, ListsEverySlotUnderItsKeyInSlotOrderAndNothingElse)
{
    // Keys at both ends and side by side, shared keys, and the keys that list nothing (the
    // unbound key and the first one past the range).
    const std::vector<uint32_t> keys = {5, 2047, 0, 1919, 5, 1920, 1, 0, 119, 120, 5, 1918};
    MidiLearnControllerIndex index ((int)keys.size());
    for (uint32_t key = 0; key < MidiLearnControllerIndex::kKeyCount; ++key)
        ASSERT_TRUE (listed (index, key).empty()) << "a new index lists nothing, key " << key;

    const auto expectListing = [&index] (const std::vector<uint32_t>& slotKeys)
    {
        std::map<uint32_t, std::vector<int>> expected;
        for (int slot = 0; slot < (int)slotKeys.size(); ++slot)
            if (slotKeys[(size_t)slot] < MidiLearnControllerIndex::kKeyCount)
                expected[slotKeys[(size_t)slot]].push_back (slot);
        for (uint32_t key = 0; key < MidiLearnControllerIndex::kKeyCount; ++key)
            EXPECT_EQ (listed (index, key), expected[key]) << "key " << key;
        EXPECT_TRUE (listed (index, 2047).empty());
    };

    index.rebuild ([&keys] (int slot) { return keys[(size_t)slot]; });
    expectListing (keys);

    // A second and a third rebuild reuse the other tables; nothing of the first stays behind.
    auto moved = keys;
    moved[0] = 1919; // re-bound
    moved[2] = 2047; // unbound
    moved[5] = 7;    // newly bound
    index.rebuild ([&moved] (int slot) { return moved[(size_t)slot]; });
    expectListing (moved);
    const std::vector<uint32_t> none (keys.size(), 2047);
    index.rebuild ([&none] (int slot) { return none[(size_t)slot]; });
    expectListing (none);
    index.rebuild ([&keys] (int slot) { return keys[(size_t)slot]; });
    expectListing (keys);
}

TEST (MidiLearnControllerIndex, AReaderAlwaysSeesOneWholeTableWhileRebuildsRun)
{
    // Rebuild r lists slot s under key (7 s + r) mod 1920. Two readers hold their table a while
    // and check that every listed slot belongs to one and the same rebuild and that each slot is
    // listed once: a rebuild writing into a table a reader holds breaks one or the other.
    constexpr int slots = 64;
    constexpr uint32_t keyCount = MidiLearnControllerIndex::kKeyCount;
    MidiLearnControllerIndex index (slots);
    index.rebuild ([] (int slot) { return (uint32_t) (7 * slot) % keyCount; });

    std::atomic<bool> done{false};
    std::atomic<int> faults{0}, reads{0};
    const auto read = [&]
    {
        while (!done.load())
        {
            const MidiLearnControllerIndex::Reader reader (index);
            for (int pass = 0; pass < 2; ++pass)
            {
                int round = -1, count = 0;
                for (uint32_t key = 0; key < keyCount; ++key)
                    for (const int slot : reader.slotsFor (key))
                    {
                        const auto r = (int) ((key + keyCount - (uint32_t) (7 * slot) % keyCount) % keyCount);
                        if (round < 0)
                            round = r;
                        faults += r != round ? 1 : 0;
                        ++count;
                    }
                faults += count != slots ? 1 : 0;
                std::this_thread::yield();
            }
            ++reads;
        }
    };
    std::thread first (read), second (read);

    for (uint32_t round = 1; round <= 3000; ++round)
        index.rebuild ([round] (int slot) { return ((uint32_t) (7 * slot) + round) % keyCount; });
    while (reads.load() < 100)
        std::this_thread::yield();
    done = true;
    first.join();
    second.join();
    EXPECT_EQ (faults.load(), 0);

    // The last rebuild is the one published.
    EXPECT_EQ (listed (index, (7 * 3 + 3000) % keyCount), std::vector<int> ({3}));
}
