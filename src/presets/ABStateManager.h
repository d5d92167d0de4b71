#pragma once

#include "presets/ABSlot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace orlune
{
// The A/B comparison slots: each holds a private copy of a whole sound state and the name of
// the preset it came from. Loads store into the slot they go to; the preset browser may store
// a preset's state into a slot without loading it. Message thread only.
class ABStateManager
{
public:
    struct Slot
    {
        juce::ValueTree state; // a deep copy, or invalid
        juce::String name;
        bool hasState = false;
    };

    // Stores a deep copy of `state` with `name`; an invalid tree empties the slot.
    void setSlot (ABSlot slot, const juce::ValueTree& state, juce::String name);

    const Slot& getSlot (ABSlot slot) const noexcept;

private:
    static size_t indexOf (ABSlot slot) noexcept { return slot == ABSlot::A ? 0 : 1; }

    std::array<Slot, 2> slots;
};
} // namespace orlune
