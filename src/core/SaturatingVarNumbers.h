#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <limits>

// Numbers read from outside (JSON files, state trees) into fixed-size fields. A plain
// conversion of a var holding a double such as 1e300 into an integer is undefined; these
// saturate at the field's limits instead and read NaN as 0. Any thread.
namespace orlune
{
inline int64_t saturatingInt64 (const juce::var& value) noexcept
{
    if (value.isDouble())
    {
        const double x = value;
        return std::isnan (x) ? 0 : (int64_t)juce::jlimit (-9.2e18, 9.2e18, x);
    }
    return (int64_t)(juce::int64)value;
}

inline int32_t saturatingInt32 (const juce::var& value) noexcept
{
    constexpr auto lowest = (int64_t)std::numeric_limits<int32_t>::min();
    constexpr auto highest = (int64_t)std::numeric_limits<int32_t>::max();
    if (value.isDouble() || value.isInt64())
        return (int32_t)juce::jlimit (lowest, highest, saturatingInt64 (value));
    return (int32_t)(int)value;
}

inline float saturatingFloat (const juce::var& value) noexcept
{
    constexpr auto highest = (double)std::numeric_limits<float>::max();
    const double x = value;
    return std::isnan (x) ? 0.0f : (float)juce::jlimit (-highest, highest, x);
}
} // namespace orlune
