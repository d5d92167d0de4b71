/*
 * Turns stored vars into numbers under two policies. toInt and toFloat give a result for whatever
 * they are handed and bend doubles that do not fit to a limit or an infinity, while
 * readNativeIndex refuses what is not exactly an index.
 */
#include "keyseal/StoredValues.h"

#include <cmath>
#include <limits>

namespace ORLUNE::KeySeal::StoredValues
{
namespace
{
constexpr auto kIntMin = std::numeric_limits<int>::min();
constexpr auto kIntMax = std::numeric_limits<int>::max();

int saturate (juce::int64 value) noexcept
{
    return static_cast<int> (juce::jlimit<juce::int64> (kIntMin, kIntMax, value));
}
} // namespace

int toInt (const juce::var& v) noexcept
{
    if (v.isDouble())
    {
        const auto d = static_cast<double> (v);
        // NaN would fail both range tests below and reach the cast, which is undefined for it.
        if (std::isnan (d))
            return kIntMin;
        if (d <= static_cast<double> (kIntMin))
            return kIntMin;
        if (d >= static_cast<double> (kIntMax))
            return kIntMax;
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int> (d);
    }

    if (v.isInt64())
        return saturate (static_cast<juce::int64> (v));

    return static_cast<int> (v);
}

float toFloat (const juce::var& v) noexcept
{
    const auto d = static_cast<double> (v);
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());

    // NaN fails both comparisons and passes through as NaN.
    if (d > largest)
        return std::numeric_limits<float>::infinity();
    if (d < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (d);
}

std::optional<int> readNativeIndex (const juce::var& v)
{
    if (v.isInt())
        return static_cast<int> (v);

    if (v.isInt64())
    {
        const auto wide = static_cast<juce::int64> (v);
        if (wide < kIntMin || wide > kIntMax)
            return std::nullopt;
        return static_cast<int> (wide);
    }

    if (!v.isString())
        return std::nullopt;

    const auto text = v.toString();
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    // Refuses both an empty string and a lone minus sign.
    if (p.isEmpty())
        return std::nullopt;

    juce::int64 magnitude = 0;
    for (; !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return std::nullopt;

        magnitude = magnitude * 10 + (c - '0');
        // One more than the highest int is let through because the lowest int has that magnitude.
        // Testing after each digit also stops a long string before the 64-bit sum can overflow.
        if (magnitude > static_cast<juce::int64> (kIntMax) + 1)
            return std::nullopt;
    }

    const auto value = negative ? -magnitude : magnitude;
    // Settles the extra value by sign: "-2147483648" is accepted, "2147483648" is not.
    if (value < kIntMin || value > kIntMax)
        return std::nullopt;
    return static_cast<int> (value);
}
} // namespace ORLUNE::KeySeal::StoredValues
