#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

// How the atlas reads a preview's per-frame measures (RMS, slope, centroid): smoothed over the
// neighbouring frames, and the centroid turned into a 0..1 tilt.
namespace orlune::ui::WavetableAtlasFrameMeasures
{
// 0.24 v[i-1] + 0.52 v[i] + 0.24 v[i+1], indices limited to the vector; `empty` without values.
inline float smoothed (const std::vector<float>& v, int i, float empty) noexcept
{
    if (v.empty())
        return empty;
    const int last = (int)v.size() - 1;
    const auto at = [&] (int k) { return v[(size_t)juce::jlimit (0, last, k)]; };
    return 0.24f * at (i - 1) + 0.52f * at (i) + 0.24f * at (i + 1);
}

// The smoothed RMS (0.5 without values), slope (0) and centroid (0.5) of frame i.
inline float smoothedRms (const std::vector<float>& v, int i) noexcept { return smoothed (v, i, 0.5f); }
inline float smoothedSlope (const std::vector<float>& v, int i) noexcept { return smoothed (v, i, 0.0f); }
inline float smoothedCentroid (const std::vector<float>& v, int i) noexcept { return smoothed (v, i, 0.5f); }

// Where a frame's energy leans, as a 0..1 tilt: 0.5 balanced.
inline float balanceTilt (float centroid) noexcept
{
    const float c = juce::jlimit (-1.0f, 1.0f, 2.0f * (std::min (centroid, 1.0f) - 0.5f));
    return juce::jlimit (0.0f, 1.0f, 0.5f * std::tanh (1.2f * c) + 0.5f);
}
} // namespace orlune::ui::WavetableAtlasFrameMeasures
