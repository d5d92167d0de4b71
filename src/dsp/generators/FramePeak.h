#pragma once

#include <algorithm>
#include <cmath>

// Peak measurement and level changes of one generated frame (any thread).
namespace ORLUNE::Generators::FramePeak
{
// The largest absolute sample; NaN samples are passed over.
inline float of (const float* samples, int count) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

// target / peak, lowered by one step where rounding would take the peak sample itself above the
// target, so that a frame scaled by it never peaks above the target. peak must be positive.
inline float gainTo (float target, float peak) noexcept
{
    float gain = target / peak;
    if (peak * gain > target)
        gain = std::nextafter (gain, 0.0f);
    return gain;
}

inline void scale (float* samples, int count, float gain) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] *= gain;
}
} // namespace ORLUNE::Generators::FramePeak
