/*
 * Keeps one shared table pointer per slot, with slot 1's table standing in elsewhere. A slot that
 * is still empty looks up slot 1 at every read and so follows its changes, while a slot published
 * as unplayable takes a copy of slot 1's pointer and keeps that table until it is published again.
 */
#include "processor/assets/RealtimeWavetableSlots.h"

namespace ORLUNE
{
std::shared_ptr<const WavetableSet> RealtimeWavetableSlots::load (int index) const
{
    const juce::SpinLock::ScopedLockType lock (stripes[(size_t)(index % kNumStripes)]);
    return slots[(size_t)index];
}

void RealtimeWavetableSlots::store (int index, std::shared_ptr<const WavetableSet> set)
{
    {
        const juce::SpinLock::ScopedLockType lock (stripes[(size_t)(index % kNumStripes)]);
        slots[(size_t)index].swap (set);
    }
    // `set` now holds the replaced table, released here, outside the lock.
}

std::shared_ptr<const WavetableSet> RealtimeWavetableSlots::getWavetableSet (int index) const
{
    if (index < 0 || index >= kNumSlots)
        return {};

    if (auto set = load (index))
        return set;

    if (index == 0)
        return {};
    return load (0);
}

void RealtimeWavetableSlots::publish (int slot, std::shared_ptr<const WavetableSet> set, bool entryPlayable)
{
    if (slot < 1 || slot > kNumSlots)
        return;

    if (slot == 1)
    {
        if (set == nullptr)
            publishFallback (1);
        else
            store (0, std::move (set));
        return;
    }

    if (set == nullptr || !entryPlayable)
        publishFallback (slot);
    else
        store (slot - 1, std::move (set));
}

void RealtimeWavetableSlots::publishFallback (int slot)
{
    if (slot < 1 || slot > kNumSlots)
        return;
    // The argument is complete, and its lock released, before store takes its own. Slot 65 (index
    // 64) shares stripe 0 with index 0, so holding both at once would deadlock on the
    // non-recursive spin lock.
    store (slot - 1, load (0));
}
} // namespace ORLUNE
