#pragma once

#include "dsp/generators/BoundedConversions.h"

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

// The end of a frame rendered into channels[0]: its non-finite samples become 0, then the first
// count samples of every channel are scaled by the gain that brings the first channel's peak to
// target, kept within [minimumGain, 1]. A silent frame (peak up to 1e-6) is left as it is.
inline void finishChannels (float* const* channels, int numChannels, int count, float target,
                            float minimumGain) noexcept
{
    float* out = channels[0];
    for (int i = 0; i < count; ++i)
        if (!std::isfinite (out[i]))
            out[i] = 0.0f;

    const float peak = of (out, count);
    if (peak > 0.000001f)
    {
        const float gain = Bounded::clamp (gainTo (target, peak), minimumGain, 1.0f);
        for (int channel = 0; channel < numChannels; ++channel)
            scale (channels[channel], count, gain);
    }
}
} // namespace ORLUNE::Generators::FramePeak
