#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace orlune::ui
{
// The atlas's drawing area: its outline (a rectangle or the Prism hexagon) and the content
// rectangle the picture is laid out and fitted in. Built the same way by paint, the tick, the
// layout and the caches from the component's bounds and viewport settings.
struct WavetableAtlasViewport
{
    juce::Rectangle<float> bounds;  // the area inset on each side
    juce::Rectangle<float> content; // where the atlas is drawn and fitted
    juce::Path outline;
    int32_t shape = 0; // 0 rectangle, 1 Prism hexagon

    // The inset area as outline; content = that area scaled about its centre by contentScale
    // (limited to 0.1..1).
    static WavetableAtlasViewport makeRectangular (juce::Rectangle<float> area, float inset, float contentScale);
    // A regular hexagon with flat top and bottom edges in the inset area, radius = half its
    // smaller side x radiusScale (0.1..1); content = the hexagon's box scaled by contentScale
    // (0.1..1) x (0.89, 0.82), centred and lifted by 1.2 % of the hexagon's height.
    static WavetableAtlasViewport makePrismHex (juce::Rectangle<float> area, float inset, float radiusScale,
                                                float contentScale);

    // Reduces the clip of `g` to the outline, when it has any segment. A rectangle on whole
    // pixels clips as a rectangle, which gives the same pixels as its path and keeps every later
    // fill off the path-clip route.
    void clipTo (juce::Graphics& g) const;
};
} // namespace orlune::ui
