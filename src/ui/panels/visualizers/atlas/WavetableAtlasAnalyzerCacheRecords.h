#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace orlune::ui
{
// What an analyzer image or path of the atlas was built from; a field the cache does not
// follow stays at its default.
struct WavetableAtlasAnalyzerCacheKey
{
    uint64_t previewRevision = 0;
    juce::Rectangle<int> area; // the layout rectangle to integers, or the density grid at (0, 0)
    int32_t frame = -1;        // the active frame

    bool operator== (const WavetableAtlasAnalyzerCacheKey&) const = default;
};

// One frame's column of the frame ribbon, each value 0..1.
struct WavetableAtlasFrameRibbonStat
{
    float ribbonTilt = 0.5f;  // where the frame's energy leans
    float ribbonSlope = 0.0f; // how much it changes
    float ribbonLevel = 0.0f; // its level
    float ribbonMotion = 0.0f;
};
} // namespace orlune::ui
