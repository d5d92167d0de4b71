/*
 * Reads single members out of parsed JSON without raising errors: a member of an unexpected type
 * gives an empty result or the caller's fallback. The text readers rest on isScalar and
 * scalarText, the integer readers on isNumber and leadingInteger. Nothing is kept between calls,
 * so they can be called in any order.
 */
#include "online/LenientJson.h"

#include "core/JsonValue.h"
#include "core/SaturatingVarNumbers.h"

#include <limits>

namespace orlune::online
{
namespace
{
bool isScalar (const juce::var& v) { return v.isString() || v.isInt() || v.isInt64() || v.isDouble() || v.isBool(); }

// Expects a scalar; getStrArray also passes nested arrays, which take the toString path.
juce::String scalarText (const juce::var& v)
{
    if (v.isBool())
        return static_cast<bool> (v) ? "1" : "0";
    return v.toString();
}

bool isNumber (const juce::var& v) { return v.isInt() || v.isInt64() || v.isDouble(); }

// The leading decimal number of the text: an optional sign, then digits; 0 without digits.
// Saturates at the 64-bit limits.
juce::int64 leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    constexpr auto highest = std::numeric_limits<juce::int64>::max();
    juce::int64 magnitude = 0;
    // Stops at the first character that is not a digit, so "12.9" gives 12 and "4k" gives 4.
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (juce::int64) (*p - '0');
        // Tested before multiplying, because signed overflow is undefined. After
        // 922337203685477580 a 7 still fits and gives the largest value, an 8 saturates, and
        // further digits leave it there.
        magnitude = magnitude > (highest - digit) / 10 ? highest : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}
} // namespace

juce::String getStr (const juce::var& object, const juce::Identifier& key)
{
    const auto& member = object[key];
    return isScalar (member) ? scalarText (member) : juce::String();
}

juce::StringArray getStrArray (const juce::var& object, const juce::Identifier& key)
{
    juce::StringArray result;
    const auto* elements = object[key].getArray();
    if (elements == nullptr)
        return result;

    for (const auto& element : *elements)
    {
        if (element.isString())
        {
            result.add (element.toString());
        }
        else if (isJsonObject (element))
        {
            // The first field with text wins: an empty "slug" beside the name "Warm Pad" adds
            // "Warm Pad".
            for (const auto* field : { "slug", "name", "label" })
            {
                if (const auto text = getStr (element, field); text.isNotEmpty())
                {
                    result.add (text);
                    break;
                }
            }
        }
        else if (! element.isVoid() && ! element.isUndefined())
        {
            result.add (scalarText (element)); // numbers, booleans and nested arrays as text
        }
    }
    return result;
}
int getInt (const juce::var& object, const juce::Identifier& key, int fallback)
{
    const auto& member = object[key];
    if (isNumber (member))
        return saturatingInt32 (member);
    if (! member.isString())
        return fallback;

    const auto text = member.toString().trim();
    if (text.isEmpty())
        return fallback;
    // Clamped while still 64 bits wide, since the cast alone would not keep the value:
    // "3000000000" gives 2147483647.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), leadingInteger (text));
}

juce::int64 getInt64 (const juce::var& object, const juce::Identifier& key, juce::int64 fallback)
{
    const auto& member = object[key];
    if (isNumber (member))
        return saturatingInt64 (member);
    if (member.isString())
        return leadingInteger (member.toString().trim());
    return fallback;
}
} // namespace orlune::online
