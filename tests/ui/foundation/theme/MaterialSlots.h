#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <cstddef>
#include <cstring>

// Slot-level access to a materials record for tests: the record read as its 598 four-byte
// slots, and which of them hold an int or a float instead of a colour.
namespace orlune::test::ui
{
// The slot number of a member designator, e.g. MATERIAL_SLOT (display.screen) == 43.
#define MATERIAL_SLOT(member) static_cast<int> (offsetof (OrluneUI::ThemeMaterials, member) / 4)

inline juce::uint32 rawSlot (const OrluneUI::ThemeMaterials& materials, int slot)
{
    juce::uint32 value = 0;
    std::memcpy (&value, reinterpret_cast<const unsigned char*> (&materials) + slot * 4, 4);
    return value;
}

inline void setRawSlot (OrluneUI::ThemeMaterials& materials, int slot, juce::uint32 value)
{
    std::memcpy (reinterpret_cast<unsigned char*> (&materials) + slot * 4, &value, 4);
}

enum class SlotKind
{
    colour,
    integer,
    real,
};

inline SlotKind slotKind (int slot)
{
    static const int integerSlots[] = {
        MATERIAL_SLOT (shell.tone),
        MATERIAL_SLOT (display.mode),
        MATERIAL_SLOT (displayAlt.mode),
        MATERIAL_SLOT (forge.shell.tone),
        MATERIAL_SLOT (forge.display.mode),
        MATERIAL_SLOT (livingMatrix.shell.tone),
        MATERIAL_SLOT (orluneEQ.lightTheme),
        MATERIAL_SLOT (fxDisplays.lightTheme),
        MATERIAL_SLOT (fxDisplays.sampler.screen.mode),
    };
    static const int realSlots[] = {
        MATERIAL_SLOT (orluneEQ.glowStrength),
        MATERIAL_SLOT (orluneEQ.bleedStrength),
        MATERIAL_SLOT (orluneEQ.spectrumFillStrength),
        MATERIAL_SLOT (orluneEQ.gridStrength),
        MATERIAL_SLOT (fxDisplays.padSurface.lineWidth),
        MATERIAL_SLOT (fxDisplays.padSurface.glowWidth),
        MATERIAL_SLOT (fxDisplays.sampler.hexTextureStrength),
    };

    for (auto s : integerSlots)
        if (s == slot)
            return SlotKind::integer;
    for (auto s : realSlots)
        if (s == slot)
            return SlotKind::real;

    // The five display scales, then four blocks of a colour, a shadow and four amounts.
    const int scales = MATERIAL_SLOT (fxDisplays.displayScales);
    if (slot >= scales && slot < scales + 5)
        return SlotKind::real;
    const int blocks = MATERIAL_SLOT (fxDisplays.blocks);
    if (slot >= blocks && slot < blocks + 24 && (slot - blocks) % 6 >= 2)
        return SlotKind::real;
    return SlotKind::colour;
}

inline float realAtSlot (const OrluneUI::ThemeMaterials& materials, int slot)
{
    float value = 0.0f;
    std::memcpy (&value, reinterpret_cast<const unsigned char*> (&materials) + slot * 4, 4);
    return value;
}
} // namespace orlune::test::ui
