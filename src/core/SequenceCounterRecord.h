#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A small record that one writer thread updates and other threads copy without locks. The
// writer makes the sequence odd, stores the fields, and makes it even again; a reader keeps a
// copy only when it saw the same even sequence before and after copying, so it never takes a
// half-written record. The fields are kept as atomic words so that racing copies are defined.
// Each field is stored with release and loaded with acquire, which orders it after the odd
// sequence on the writer's side and before the second sequence load on the reader's, with no
// separate fences (which ThreadSanitizer cannot follow); on x86 these are plain moves.
//
// write: one writer thread at a time (the audio thread here). read: any thread.
template <typename T>
class SequenceCounterRecord
{
    static_assert (std::is_trivially_copyable_v<T>);
    static_assert (sizeof (T) % sizeof (uint32_t) == 0);

public:
    void write (const T& value) noexcept
    {
        std::array<uint32_t, kWords> words;
        std::memcpy (words.data(), &value, sizeof (T));

        int32_t s = sequence.load (std::memory_order_relaxed);
        s += (s & 1) + 1; // odd while the fields change
        sequence.store (s, std::memory_order_relaxed);
        for (size_t i = 0; i < kWords; ++i)
            stored[i].store (words[i], std::memory_order_release);
        sequence.store (s + 1, std::memory_order_release);
    }

    // Copies the record into out and returns true, or returns false (out unchanged) when a
    // write was in progress.
    bool read (T& out) const noexcept
    {
        const int32_t before = sequence.load (std::memory_order_acquire);
        if ((before & 1) != 0)
            return false;
        std::array<uint32_t, kWords> words;
        for (size_t i = 0; i < kWords; ++i)
            words[i] = stored[i].load (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) != before)
            return false;
        std::memcpy (static_cast<void*> (&out), words.data(), sizeof (T));
        return true;
    }

    int32_t getSequence() const noexcept { return sequence.load(); }

private:
    static constexpr size_t kWords = sizeof (T) / sizeof (uint32_t);

    std::atomic<int32_t> sequence{0};
    std::array<std::atomic<uint32_t>, kWords> stored{};
};
