#include "processor/midilearn/MidiLearnControllerIndex.h"

#include <algorithm>
#include <thread>

static_assert (std::atomic<int>::is_always_lock_free, "the audio thread takes a table lock-free");

MidiLearnControllerIndex::MidiLearnControllerIndex (int count)
    : slotCount (std::clamp (count, 0, kMaxSlots))
{
    for (auto& table : tables)
        table.slots = std::make_unique<uint16_t[]> ((size_t)slotCount);
    keys = std::make_unique<uint16_t[]> ((size_t)slotCount);
}

int MidiLearnControllerIndex::claimFreeTable() noexcept
{
    // Only rebuilds publish, and they hold the mutex, so the published table stays as read here.
    // A reader that took a table which is no longer published counts itself in, sees the change
    // and lets go without reading it (see Reader), so a table with no reader counted can be
    // filled. One reader holds at most one table: with three, one is always free.
    const auto current = published.load();
    for (;;)
    {
        for (int table = 0; table < (int)tables.size(); ++table)
            if (table != current && readers[(size_t)table].load() == 0)
                return table;
        std::this_thread::yield();
    }
}

MidiLearnControllerIndex::Reader::Reader (const MidiLearnControllerIndex& i) noexcept
    : index (i)
{
    // Count in on the published table, then check that it is still the published one: a rebuild
    // that came between may already be filling it.
    for (;;)
    {
        table = index.published.load();
        index.readers[(size_t)table].fetch_add (1);
        if (index.published.load() == table)
            return;
        index.readers[(size_t)table].fetch_sub (1);
    }
}

MidiLearnControllerIndex::Reader::~Reader()
{
    index.readers[(size_t)table].fetch_sub (1);
}

std::span<const uint16_t> MidiLearnControllerIndex::Reader::slotsFor (uint32_t key) const noexcept
{
    if (key >= kKeyCount)
        return {};
    const auto& t = index.tables[(size_t)table];
    return {t.slots.get() + t.first[key], (size_t) (t.first[key + 1] - t.first[key])};
}
