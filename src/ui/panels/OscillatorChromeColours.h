#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_graphics/juce_graphics.h>

// Colours the oscillator panel's toggles and engine bay take from the theme's materials.
namespace orlune::ui::oscillator
{
inline constexpr juce::uint32 darkToggleAccent = 0xFFFF8C00u;

inline bool isLight (const OrluneUI::ThemeMaterials& materials)
{
    return materials.shell.tone == 1;
}

// The accent the labels and "Adv" toggles tick in.
inline juce::Colour toggleAccentOf (const OrluneUI::ThemeMaterials& materials)
{
    return isLight (materials) ? materials.brand.accent : juce::Colour (darkToggleAccent);
}

inline juce::Colour disabledTickOf (const OrluneUI::ThemeMaterials& materials)
{
    return isLight (materials) ? materials.shell.textSecondary.withAlpha ((juce::uint8)82) : juce::Colours::grey;
}
} // namespace orlune::ui::oscillator
