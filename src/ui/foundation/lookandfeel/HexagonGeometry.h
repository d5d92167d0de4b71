#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce
{
class Component;
}

// The measurements of the hexagonal buttons, as pure functions of the button's size, so the
// drawing and its tests share one source of numbers. Any thread, except hexagonAccent
// (message thread).
namespace OrluneUI
{
struct HexagonGeometry
{
    juce::Point<float> centre;      // of the button less a 2 px margin all round
    float radius = 0.0f;            // r = min(width - 4, height - 4) / 2, never negative
    juce::Rectangle<float> iconBox; // the button less 2 px and an inset of iconInset x r all round
};

// For a button of width x height; iconInset is the icon's inset as a fraction of r (0.45
// for the toggle's icons, 0.5 for the icon button's arch).
HexagonGeometry computeHexagonGeometry (float width, float height, float iconInset);

// The regular hexagon around the centre with the radius: flat top and bottom edges, points
// at the left and the right.
juce::Path makeHexagon (const HexagonGeometry& geometry);

// The accent a hexagonal button draws with: its parent's look-and-feel colour for
// Slider::thumbColourId (the theme's thumb in the themed look), FFFF8C00 without a parent.
juce::Colour hexagonAccent (const juce::Component& button);
} // namespace OrluneUI
