#pragma once

#include "dsp/generators/WavetableSet.h"

#include <array>
#include <memory>

namespace ORLUNE
{
// The table the voices' wavetables come from: one immutable set per catalog slot
// (1 .. 4096, at index slot - 1). Each read or write of a slot is atomic: it copies the
// shared pointer under a spin lock shared by a stripe of slots, held for nothing but the
// copy (a replaced set is released after the lock). Slot 1 holds "Basic Shapes" and stands
// in for every slot that has nothing playable. Every operation may run on any thread and
// allocates nothing; the audio thread does not read it, since voices get their tables
// through their own oscillators' publications.
class RealtimeWavetableSlots
{
public:
    static constexpr int kNumSlots = 4096;

    RealtimeWavetableSlots() = default;

    // The set at a 0-based index; an empty index other than 0 answers with slot 1's set.
    // Empty for indices outside 0 .. 4095, and for index 0 when slot 1 is empty.
    std::shared_ptr<const WavetableSet> getWavetableSet (int index) const;

    // Makes the set the table of a 1-based slot. Slot 1 takes any non-empty set and keeps
    // its table when given an empty one; another slot gets slot 1's table instead when the
    // set is empty or its catalog entry is not playable. Slots outside 1 .. 4096: nothing.
    void publish (int slot, std::shared_ptr<const WavetableSet> set, bool entryPlayable);

    // Copies slot 1's table (possibly empty) into a 1-based slot; outside 1 .. 4096: nothing.
    void publishFallback (int slot);

private:
    static constexpr int kNumStripes = 64;

    std::shared_ptr<const WavetableSet> load (int index) const;
    void store (int index, std::shared_ptr<const WavetableSet> set);

    std::array<std::shared_ptr<const WavetableSet>, kNumSlots> slots{};
    mutable std::array<juce::SpinLock, kNumStripes> stripes{};

    RealtimeWavetableSlots (const RealtimeWavetableSlots&) = delete;
    RealtimeWavetableSlots& operator= (const RealtimeWavetableSlots&) = delete;
};
} // namespace ORLUNE
