#pragma once

#include <algorithm>
#include <cmath>

// The cutoff scale knobs and modulation move along: 20..20000 Hz as a position 0..1 with
// exponent 0.45, so equal travel covers the low frequencies more finely than a linear sweep.
// Any thread.
namespace PerceptualCutoff
{
inline constexpr float kMinHz = 20.0f;
inline constexpr float kMaxHz = 20000.0f;
inline constexpr float kCurve = 0.45f;

// ((clamp(hz, 20, 20000) - 20) / 19980) ^ 0.45; 0 below 20 Hz.
inline float toPosition (float hz) noexcept
{
    const float x = hz < kMinHz ? 0.0f : (std::min (hz, kMaxHz) - kMinHz) / (kMaxHz - kMinHz);
    return std::pow (std::clamp (x, 0.0f, 1.0f), kCurve);
}

// position ^ (1 / 0.45) * 19980 + 20, within 20..20000 Hz; 20 Hz for a position of 0 or less.
inline float toHz (float position) noexcept
{
    const float hz = position > 0.0f ? std::pow (position, 1.0f / kCurve) * (kMaxHz - kMinHz) + kMinHz : kMinHz;
    return std::clamp (hz, kMinHz, kMaxHz);
}
} // namespace PerceptualCutoff
