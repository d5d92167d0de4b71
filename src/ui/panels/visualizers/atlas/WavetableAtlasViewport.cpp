/*
 * Builds the atlas's drawing area in two shapes and clips to it. Both factories first inset the
 * area, then derive the outline from the inset bounds and the content rectangle from the outline's
 * extent, so changing the inset moves all three together.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasViewport.h"

namespace orlune::ui
{
namespace
{
juce::Rectangle<float> insetArea (juce::Rectangle<float> area, float inset)
{
    // An inset wider than half the area gives a zero size instead of a negative one.
    return {area.getX() + inset, area.getY() + inset, juce::jmax (0.0f, area.getWidth() - 2.0f * inset),
            juce::jmax (0.0f, area.getHeight() - 2.0f * inset)};
}
} // namespace

WavetableAtlasViewport WavetableAtlasViewport::makeRectangular (juce::Rectangle<float> area, float inset,
                                                                float contentScale)
{
    WavetableAtlasViewport viewport;
    viewport.bounds = insetArea (area, inset);
    const float s = juce::jlimit (0.1f, 1.0f, contentScale);
    const auto& b = viewport.bounds;
    const float w = s * b.getWidth(), h = s * b.getHeight();
    viewport.content = {b.getX() + b.getWidth() / 2.0f - w / 2.0f, b.getY() + b.getHeight() / 2.0f - h / 2.0f, w, h};
    viewport.outline.addRectangle (b);
    viewport.shape = 0;
    return viewport;
}

WavetableAtlasViewport WavetableAtlasViewport::makePrismHex (juce::Rectangle<float> area, float inset,
                                                             float radiusScale, float contentScale)
{
    WavetableAtlasViewport viewport;
    viewport.bounds = insetArea (area, inset);
    const auto& b = viewport.bounds;
    const float radius = juce::jmin (b.getWidth(), b.getHeight()) * 0.5f * juce::jlimit (0.1f, 1.0f, radiusScale);
    // JUCE starts a polygon with a corner at the top; the turn of 30 degrees puts flat edges there
    // instead.
    viewport.outline.addPolygon (b.getCentre(), 6, radius, 0.5235988f);

    const auto hex = viewport.outline.getBounds();
    const float s = juce::jlimit (0.1f, 1.0f, contentScale);
    // A radius of 100 gives a box of about 200 x 173, so at full scale the content is about 178 x
    // 142.
    const float w = s * hex.getWidth() * 0.89f, h = s * hex.getHeight() * 0.82f;
    viewport.content = {hex.getX() + hex.getWidth() / 2.0f - w / 2.0f,
                        hex.getY() + hex.getHeight() / 2.0f - h / 2.0f - 0.012f * hex.getHeight(), w, h};
    viewport.shape = 1;
    return viewport;
}
void WavetableAtlasViewport::clipTo (juce::Graphics& g) const
{
    if (outline.isEmpty())
        return;
    // The exact comparison sends bounds with a fractional edge to the path route, where rounding
    // cannot shift the edge.
    const auto whole = bounds.toNearestInt();
    if (shape == 0 && whole.toFloat() == bounds)
        g.reduceClipRegion (whole);
    else
        g.reduceClipRegion (outline);
}
} // namespace orlune::ui
