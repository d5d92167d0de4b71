#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

// The Dedav material read and written by slot number (0 to 106, as ThemeMaterials.h lays
// the record out), for code that derives one slot from another by table. Slots 13 (the
// shell's light flag) and 26 (the display mode) hold ints, not colours. Pure; any thread.
namespace OrluneUI
{
constexpr int forgeMaterialSlotCount = 107;

// True for 0..106 except the two int slots.
bool isForgeColourSlot (int slot) noexcept;

// The colour in a slot; transparent black for an int slot or a number outside 0..106.
juce::Colour getForgeSlotColour (const ForgeMaterial& material, int slot) noexcept;

// Writes the colour into a colour slot and returns true; an int slot or a number outside
// 0..106 is left alone and gives false.
bool setForgeSlotColour (ForgeMaterial& material, int slot, juce::Colour colour) noexcept;
} // namespace OrluneUI
