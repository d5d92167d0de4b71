#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>

namespace orlune::ui
{
// What a cache of the atlas was built from, for the timer to tell when it is due again: the
// build time, the preview and policy revisions, and the area it was laid out in (the density
// field's grid as (0, 0, columns, rows)) with the active frame it followed (-1: none).
struct WavetableAtlasCacheStamp
{
    double timeSeconds = 0.0;
    uint64_t previewRevision = 0;
    uint64_t policyRevision = 0;
    juce::Rectangle<int> area;
    int32_t activeFrame = -1;
};

// x, y, width and height each to the nearest integer, ties to even.
inline juce::Rectangle<int> roundedToEvenInts (juce::Rectangle<float> r) noexcept
{
    const auto i = [] (float v) { return std::isfinite (v) ? (int)std::nearbyint (juce::jlimit (-1.0e9f, 1.0e9f, v)) : 0; };
    return {i (r.getX()), i (r.getY()), i (r.getWidth()), i (r.getHeight())};
}

// The density field's grid over `content`: 0.42 of its width by 0.24 of its height in cells
// (0.72 of that in guard mode), rounded to the nearest (ties to even), within 72..200 by 32..96,
// as (0, 0, columns, rows).
inline juce::Rectangle<int> densityGridFor (juce::Rectangle<float> content, bool guardMode) noexcept
{
    const float q = guardMode ? 0.72f : 1.0f;
    const auto cells = [q] (float size, float share, int lo, int hi)
    {
        const float v = share * size * q;
        return std::isfinite (v) ? juce::jlimit (lo, hi, (int)std::nearbyint (juce::jlimit (-1.0e6f, 1.0e6f, v))) : lo;
    };
    return {0, 0, cells (content.getWidth(), 0.42f, 72, 200), cells (content.getHeight(), 0.24f, 32, 96)};
}
} // namespace orlune::ui
