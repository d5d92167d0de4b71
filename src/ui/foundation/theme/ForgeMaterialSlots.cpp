/*
 * Treats the material record as a run of four-byte slots: both accessors pass the same slot test,
 * then copy four bytes at slot times 4, so slot 14 starts at byte 56.
 */
#include "ui/foundation/theme/ForgeMaterialSlots.h"

#include <cstddef>
#include <cstring>

namespace OrluneUI
{
// Resizing the record or shifting either int stops the build; swapping two colours would not.
static_assert (sizeof (ForgeMaterial) == forgeMaterialSlotCount * 4);
static_assert (offsetof (ForgeMaterial, shell.tone) / 4 == 13 && offsetof (ForgeMaterial, display.mode) / 4 == 26);

bool isForgeColourSlot (int slot) noexcept
{
    return slot >= 0 && slot < forgeMaterialSlotCount && slot != 13 && slot != 26;
}

juce::Colour getForgeSlotColour (const ForgeMaterial& material, int slot) noexcept
{
    juce::Colour colour;
    if (isForgeColourSlot (slot))
        std::memcpy (&colour, reinterpret_cast<const unsigned char*> (&material) + (std::size_t)slot * 4, 4);
    return colour;
}

bool setForgeSlotColour (ForgeMaterial& material, int slot, juce::Colour colour) noexcept
{
    if (!isForgeColourSlot (slot))
        return false;
    std::memcpy (reinterpret_cast<unsigned char*> (&material) + (std::size_t)slot * 4, &colour, 4);
    return true;
}
} // namespace OrluneUI
