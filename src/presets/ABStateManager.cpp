/*
 * Keeps both comparison slots by value and deep-copies each stored tree, so later edits to the
 * caller's tree do not reach the slot.
 */
#include "presets/ABStateManager.h"

namespace orlune
{
void ABStateManager::setSlot (ABSlot slot, const juce::ValueTree& state, juce::String name)
{
    auto& target = slots[indexOf (slot)];
    if (!state.isValid())
    {
        target = {};
        return;
    }

    target.state = state.createCopy();
    target.name = std::move (name);
    target.hasState = true;
}

const ABStateManager::Slot& ABStateManager::getSlot (ABSlot slot) const noexcept
{
    return slots[indexOf (slot)];
}
} // namespace orlune
