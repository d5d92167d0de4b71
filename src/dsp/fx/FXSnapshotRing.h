#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Four-slot single-producer single-consumer ring through which an FX module hands live
// data to its panel. The audio thread claims the slot at the write index (refused when
// advancing would reach the read index, so at most three slots wait), fills it and
// publishes it; the panel's timer on the message thread reads the oldest published slot
// and frees it. The two indices live on separate cache lines.
template <typename Slot>
class FXSnapshotRing
{
public:
    static constexpr int32_t kNumSlots = 4;

    // Audio thread: the slot to fill next, or -1 while the ring is full.
    int32_t claim() const noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        return next (write) == readIndex.load (std::memory_order_acquire) ? -1 : write;
    }

    // Audio thread: a claimed slot, to be filled.
    Slot& slot (int32_t index) noexcept { return slots[(size_t) index]; }

    // Audio thread: hands a filled slot to the reader.
    void publish (int32_t claimed) noexcept { writeIndex.store (next (claimed), std::memory_order_release); }

    // Message thread: calls reader with the oldest published slot and frees it; false
    // when nothing is waiting.
    template <typename Reader>
    bool readOldest (Reader&& reader)
    {
        const auto read = readIndex.load (std::memory_order_relaxed);
        if (read == writeIndex.load (std::memory_order_acquire))
            return false;

        reader (static_cast<const Slot&> (slots[(size_t) read]));
        readIndex.store (next (read), std::memory_order_release);
        return true;
    }

private:
    static constexpr int32_t next (int32_t index) noexcept { return (index + 1) % kNumSlots; }

    std::array<Slot, kNumSlots> slots {};
    alignas (64) std::atomic<int32_t> writeIndex { 0 };
    alignas (64) std::atomic<int32_t> readIndex { 0 };
};
