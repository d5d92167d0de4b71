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
} // namespace orlune::ui
