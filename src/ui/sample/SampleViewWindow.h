#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The visible part of a sample that the waveform editor shows and the overview strip frames:
// 0 <= start <= 0.995 and start + 0.005 <= end <= 1.
namespace SampleViewWindow
{
// Stores the clamped window; false, storing nothing, when neither end moves by 0.00001.
inline bool store (float& start, float& end, float newStart, float newEnd) noexcept
{
    newStart = juce::jlimit (0.0f, 0.995f, newStart);
    newEnd = juce::jlimit (newStart + 0.005f, 1.0f, newEnd);
    if (std::abs (newStart - start) < 0.00001f && std::abs (newEnd - end) < 0.00001f)
        return false;
    start = newStart;
    end = newEnd;
    return true;
}

inline bool isWhole (float start, float end) noexcept
{
    return std::abs (start) < 0.00001f && std::abs (end - 1.0f) < 0.00001f;
}
} // namespace SampleViewWindow
