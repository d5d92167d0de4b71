/*
 * Turns a button's size into the centre, radius and icon box of its hexagon, builds the hexagon's
 * path and looks up its accent. computeHexagonGeometry runs first, as makeHexagon works from the
 * centre and radius it returns.
 */
#include "ui/foundation/lookandfeel/HexagonGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
HexagonGeometry computeHexagonGeometry (float width, float height, float iconInset)
{
    const float w = juce::jmax (0.0f, width - 4.0f), h = juce::jmax (0.0f, height - 4.0f);
    HexagonGeometry geometry;
    geometry.centre = {w / 2.0f + 2.0f, h / 2.0f + 2.0f};
    geometry.radius = juce::jmin (w, h) / 2.0f;

    const float u = iconInset * geometry.radius;
    // A 44 x 44 button with an inset of 0.45 has w = 40, radius 20 and u = 9: the box starts at
    // (11, 11) and is 22 x 22.
    geometry.iconBox = {2.0f + u, 2.0f + u, juce::jmax (0.0f, w - 2.0f * u), juce::jmax (0.0f, h - 2.0f * u)};
    return geometry;
}

juce::Path makeHexagon (const HexagonGeometry& geometry)
{
    // Polygon angles run clockwise from straight up; starting at -30 degrees puts a
    // flat edge on top.
    juce::Path hexagon;
    hexagon.addPolygon (geometry.centre, 6, geometry.radius, -juce::MathConstants<float>::pi / 6.0f);
    return hexagon;
}

juce::Colour hexagonAccent (const juce::Component& button)
{
    if (const auto* parent = button.getParentComponent())
        return parent->getLookAndFeel().findColour (juce::Slider::thumbColourId);
    return juce::Colour (0xFFFF8C00);
}
} // namespace OrluneUI
