#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Memoryless output shapers shared by the state-variable and formant models.
namespace ORLUNEFilters::OutputShapers
{
// y - y^3/3; not bounded above |y| = sqrt(3).
inline float softCubic (float y) noexcept
{
    return y - y * y * y / 3.0f;
}

// Full tanh for positive input, a softer half-gain tanh for negative input.
inline float asymmetricTanh (float y) noexcept
{
    return y > 0.0f ? std::tanh (y) : 0.5f * std::tanh (2.0f * y);
}

inline float hardClip (float y) noexcept
{
    return juce::jlimit (-1.0f, 1.0f, y);
}
} // namespace ORLUNEFilters::OutputShapers
