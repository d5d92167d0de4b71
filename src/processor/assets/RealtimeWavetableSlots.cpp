#include "processor/assets/RealtimeWavetableSlots.h"

namespace ORLUNE
{
std::shared_ptr<const WavetableSet> RealtimeWavetableSlots::getWavetableSet (int index) const
{
    if (index < 0 || index >= kNumSlots)
        return {};

    if (auto set = slots[(size_t)index].load())
        return set;

    if (index == 0)
        return {};
    return slots[0].load();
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
            slots[0].store (std::move (set));
        return;
    }

    if (set == nullptr || !entryPlayable)
        publishFallback (slot);
    else
        slots[(size_t)(slot - 1)].store (std::move (set));
}

void RealtimeWavetableSlots::publishFallback (int slot)
{
    if (slot < 1 || slot > kNumSlots)
        return;
    slots[(size_t)(slot - 1)].store (slots[0].load());
}
} // namespace ORLUNE
