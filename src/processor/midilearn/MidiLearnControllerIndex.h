#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

// The slots each controller key is bound to, so that the audio step finds a controller's slots
// with one lookup instead of a pass over every slot. A table lists the bound slots grouped by
// key (each group in slot order) behind the offset of every key's first entry. Three tables take
// turns: a rebuild fills one that is neither published nor held by a reader and publishes it with
// one atomic store, so a reader never waits, never allocates and always sees one whole table.
//
// Threads: `rebuild` runs on any thread but the audio thread (rebuilds are serialised inside);
// `Reader` is the audio thread's (any thread may read, several at once).
class MidiLearnControllerIndex
{
public:
    static constexpr uint32_t kKeyCount = 1920; // 16 channels of controllers 0..119
    static constexpr int kMaxSlots = 65535;     // slot numbers and offsets are 16-bit

    // Room for `slotCount` slots (clamped to 0..kMaxSlots); no key has a slot yet.
    explicit MidiLearnControllerIndex (int slotCount);

    // Lists every slot under `keyOfSlot (slot)` (a key of kKeyCount or more: not listed) and
    // publishes the list; asks each slot's key once. Allocates nothing; it waits for a table to
    // come free only while two or more readers hold the other two.
    template <typename KeyOfSlot> void rebuild (KeyOfSlot&& keyOfSlot);

    // Holds the table published when it was made, for its lifetime.
    class Reader
    {
    public:
        explicit Reader (const MidiLearnControllerIndex& index) noexcept;
        ~Reader();

        // The slots bound to `key`, in slot order; none for a key of kKeyCount or more.
        std::span<const uint16_t> slotsFor (uint32_t key) const noexcept;

    private:
        const MidiLearnControllerIndex& index;
        int table = 0;

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;
    };

private:
    struct Table
    {
        // Key k's slots are slots[first[k]] up to, not including, slots[first[k + 1]].
        std::array<uint16_t, kKeyCount + 1> first{};
        std::unique_ptr<uint16_t[]> slots;
    };

    // A table neither published nor held by a reader (under writerMutex).
    int claimFreeTable() noexcept;

    int slotCount = 0;
    std::array<Table, 3> tables;
    std::atomic<int> published{0};
    mutable std::array<std::atomic<int>, 3> readers{};

    // The rebuild's own state (under writerMutex): each slot's key as asked, and each key's next
    // free entry.
    std::mutex writerMutex;
    std::unique_ptr<uint16_t[]> keys;
    std::array<uint16_t, kKeyCount> cursor{};
};

template <typename KeyOfSlot> void MidiLearnControllerIndex::rebuild (KeyOfSlot&& keyOfSlot)
{
    const std::lock_guard lock (writerMutex);

    // The keys are asked once and kept, so that the counts and the placing agree even while
    // another thread changes a binding.
    constexpr auto unlisted = (uint16_t)kKeyCount;
    for (int slot = 0; slot < slotCount; ++slot)
    {
        const auto key = (uint32_t)keyOfSlot (slot);
        keys[(size_t)slot] = key < kKeyCount ? (uint16_t)key : unlisted;
    }

    const auto free = claimFreeTable();
    auto& table = tables[(size_t)free];
    table.first.fill (0);
    for (int slot = 0; slot < slotCount; ++slot)
        if (const auto key = keys[(size_t)slot]; key != unlisted)
            ++table.first[(size_t)key + 1];
    for (size_t key = 0; key < kKeyCount; ++key)
        table.first[key + 1] = (uint16_t) (table.first[key + 1] + table.first[key]);

    std::copy (table.first.begin(), table.first.begin() + kKeyCount, cursor.begin());
    for (int slot = 0; slot < slotCount; ++slot)
        if (const auto key = keys[(size_t)slot]; key != unlisted)
            table.slots[cursor[key]++] = (uint16_t)slot;

    published.store (free);
}
