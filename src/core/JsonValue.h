#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orlune
{
// True only for a JSON object. JUCE's var::isObject() is also true for arrays, which
// readers of outside JSON must tell apart. Any thread.
inline bool isJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

// True for a JSON number: an integer of either width or a floating-point number (never a
// boolean or a numeric string). Any thread.
inline bool isJsonNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble();
}

// A JSON number as a 32-bit integer; numbers beyond the range saturate instead of
// overflowing, and a value that is no number reads as 0. Any thread.
inline int32_t jsonToInt32 (const juce::var& value)
{
    const auto number = (double)value;
    if (std::isnan (number))
        return 0;
    return (int32_t)juce::jlimit ((double)std::numeric_limits<int32_t>::min(),
                                  (double)std::numeric_limits<int32_t>::max(), number);
}

// A JSON number as a double; a number written beyond the double range (which the parser
// reads as an infinity) saturates, so it writes back as a number. Any thread.
inline double jsonToDouble (const juce::var& value)
{
    const auto limit = std::numeric_limits<double>::max();
    return juce::jlimit (-limit, limit, (double)value);
}

// A JSON number as a float; numbers beyond the float range saturate. Any thread.
inline float jsonToFloat (const juce::var& value)
{
    const auto limit = (double)std::numeric_limits<float>::max();
    return (float)juce::jlimit (-limit, limit, (double)value);
}
} // namespace orlune
