#pragma once

#include "keyseal/LockMode.h"
#include "keyseal/TargetRegistry.h"

#include <array>
#include <cstdint>

namespace ORLUNE::KeySeal
{
inline constexpr int kNoteCount = 128;
inline constexpr int kMaxLocksPerNote = 16;

// One compiled lock. The payload is `value` for a continuous target and `nativeIndex`
// for a discrete one; readers tell which by the target's isDiscrete flag.
struct RuntimeLock
{
    TargetId target = 0;
    LockMode mode = LockMode::Relative;
    union
    {
        float value;
        std::int32_t nativeIndex = 0;
    };
};

// The compiled locks of one MIDI note: slots in the order the locks appear in the tree
// and a TargetId-indexed table of the slot holding each target's lock.
struct RuntimeNote
{
    static constexpr std::uint8_t kNoSlot = 0xFF;

    std::uint8_t lockCount = 0;
    std::array<RuntimeLock, kMaxLocksPerNote> locks{};
    std::array<std::uint8_t, kTargetCount> slotOfTarget = emptySlots();
    std::uint32_t signature = 0; // FNV-1a of the compiled content; 0 for a note without a "Note" node

    // The lock on a target, or null when the note does not lock it. Any thread.
    const RuntimeLock* lockFor (TargetId target) const noexcept
    {
        if (target >= kTargetCount)
            return nullptr;

        const auto slot = slotOfTarget[target];
        return slot < lockCount ? &locks[slot] : nullptr;
    }

private:
    static constexpr std::array<std::uint8_t, kTargetCount> emptySlots() noexcept
    {
        std::array<std::uint8_t, kTargetCount> slots{};
        for (auto& slot : slots)
            slot = kNoSlot;
        return slots;
    }
};

// The audio-thread form of a sound's locks: a flat, trivially copyable table of 128
// notes. A default-constructed runtime is the empty runtime.
struct Runtime
{
    std::array<RuntimeNote, kNoteCount> notes{};
    std::uint64_t revision = 0; // publication sequence number; 0 straight after compilation
};
} // namespace ORLUNE::KeySeal
