#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace orlune::test
{
// The largest absolute sample of a frame.
inline float peakOf (const std::vector<float>& frame)
{
    float peak = 0.0f;
    for (const float v : frame)
        peak = std::max (peak, std::abs (v));
    return peak;
}

inline bool allFinite (const std::vector<float>& frame)
{
    return std::all_of (frame.begin(), frame.end(), [] (float v) { return std::isfinite (v); });
}
} // namespace orlune::test
