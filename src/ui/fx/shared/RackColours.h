#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <array>

namespace Zuzorudiv
{
// The FX rack's nine colours, taken from a theme's materials: 0 body base, 1 glow and
// outline, 2 text, 3 raised surface, 4 accent; 5 to 8 are spare copies of 0. The module
// panels, the rack and its bay all paint from this one set. Any thread.
using RackColourSet = std::array<juce::Colour, 9>;
RackColourSet rackColoursFor (const OrluneUI::ThemeMaterials& materials);

// The hairline of the rack's dividers and inner outlines.
inline juce::Colour rackHairlineFor (const OrluneUI::ThemeMaterials& materials)
{
    return materials.shell.highlightStrong;
}

// Whether the rack paints in its light style (the one light theme).
inline bool isLightRack (const OrluneUI::ThemeMaterials& materials)
{
    return materials.shell.tone == 1;
}

// A module panel's caption colour: `dark` in the dark style, the rack's text in the light one.
inline juce::Colour rackCaptionColourFor (const OrluneUI::ThemeMaterials& materials, juce::Colour dark)
{
    return isLightRack (materials) ? rackColoursFor (materials)[2] : dark;
}
} // namespace Zuzorudiv
