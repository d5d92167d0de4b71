#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace orlune::intent
{
// The colours the prompt-to-patch surfaces paint with: ten read from the theme's materials,
// and the two display shades, which the theme record does not carry, from the surfaces' own
// record (the same shades in every theme). A light theme paints the surfaces as its dark
// screens. Built per paint on the stack; message thread.
struct VelmiraColours
{
    juce::Colour shellElevated, shellBase, edgeStrong, edgeSoft, shadow, hoverTint, controlFace;
    juce::Colour displayTop{0xFF0C1217u};
    juce::Colour displayBottom{0xFF070B0Fu};
    juce::Colour textPrimary, textSecondary, accentWarm;

    static VelmiraColours from (const OrluneUI::ThemeMaterials& materials) noexcept;

    // A text's ink as it is where it reads on the surfaces' dark plates (the body and the
    // display shades, over a light page too), else moved just far enough to read on each, for
    // text of this size.
    juce::Colour readable (juce::Colour ink, float height, bool bold) const noexcept;
};

} // namespace orlune::intent
