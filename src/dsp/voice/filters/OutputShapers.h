#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

// Memoryless output shapers shared by the state-variable and formant models.
namespace ORLUNEFilters::OutputShapers
{
// tanh as its [9/8] Pade approximant with the input limited to +-7 and the result to +-1:
// within 6e-7 of tanh for |y| <= 5 and 7e-6 everywhere, never above 1 in magnitude, and a
// fraction of the library call's cost. NaN stays NaN. Always inline: the filters' sample
// loops call it at every sample, whatever their translation unit's inlining budget.
[[gnu::always_inline]] inline float tanh (float y) noexcept
{
    const float x = std::clamp (y, -7.0f, 7.0f);
    const float x2 = x * x;
    const float n = x * (34459425.0f + x2 * (4729725.0f + x2 * (135135.0f + x2 * (990.0f + x2))));
    const float d = 34459425.0f + x2 * (16216200.0f + x2 * (945945.0f + x2 * (13860.0f + x2 * 45.0f)));
    return std::clamp (n / d, -1.0f, 1.0f);
}

// y - y^3/3; not bounded above |y| = sqrt(3).
inline float softCubic (float y) noexcept
{
    return y - y * y * y / 3.0f;
}

// Full tanh for positive input, a softer half-gain tanh for negative input.
inline float asymmetricTanh (float y) noexcept
{
    return y > 0.0f ? tanh (y) : 0.5f * tanh (2.0f * y);
}

inline float hardClip (float y) noexcept
{
    return juce::jlimit (-1.0f, 1.0f, y);
}
} // namespace ORLUNEFilters::OutputShapers
