/*
 * Pins down how values are read from JSON whose types may not be the expected ones: what converts,
 * what is skipped and when the caller's fallback is used. The tests parse one object with a key
 * for each kind of value and compare exact results. The two integer readers share a table because
 * they differ in a few rows.
 */
#include "online/LenientJson.h"

#include <gtest/gtest.h>

namespace
{
using orlune::online::getInt;
using orlune::online::getInt64;
using orlune::online::getStr;
using orlune::online::getStrArray;

TEST (LenientJson, GetStrGivesTheTextOfScalarsOnly)
{
    const auto object = juce::JSON::parse (
        R"({"s": " x ", "i": 42, "b": true, "f": false, "d": 1.5, "n": null, "a": [1], "o": {"k": 1}})");

    // Text is returned untrimmed and booleans become "1" or "0". Null, arrays and objects read
    // like a missing key.
    const std::pair<const char*, juce::String> cases[] = {
        { "s", " x " }, { "i", "42" }, { "b", "1" }, { "f", "0" }, { "d", "1.5" },
        { "n", "" },    { "a", "" },   { "o", "" },  { "missing", "" },
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ (getStr (object, key), expected) << key;

    EXPECT_EQ (getStr (juce::var ("not an object"), "s"), "");
}

TEST (LenientJson, GetStrArrayReadsStringsObjectsAndScalars)
{
    const auto object = juce::JSON::parse (
        R"({"genres": ["Ambient", {"slug": "", "name": "Techno"}, {"label": ""}, null, 7, "", true], "one": "Solo"})");

    // Seven elements give five: an object yields its first non-empty name field, and null and the
    // object with an empty label are dropped, yet a plain empty string is kept. A lone string is
    // not treated as a list of one.
    EXPECT_EQ (getStrArray (object, "genres"), (juce::StringArray { "Ambient", "Techno", "7", "", "1" }));
    EXPECT_TRUE (getStrArray (object, "one").isEmpty());
    EXPECT_TRUE (getStrArray (object, "missing").isEmpty());
}
TEST (LenientJson, GetIntAndGetInt64ReadNumbersAndLeadingDigits)
{
    const auto object = juce::JSON::parse (
        R"({"i": 42, "neg": -7, "d": 2.9, "dn": -2.9, "big": 1e300, "s": " 42 ", "lead": "12abc", "sign": "+5",)"
        R"( "letters": "abc", "blank": "  ", "b": true, "n": null, "a": [1], "o": {"k": 1}, "huge": "99999999999999999999",)"
        R"( "i64": 5000000000})");

    struct Case
    {
        const char* key;
        int asInt;         // with fallback -1
        juce::int64 as64;  // with fallback -1
    };
    // Fractions are cut towards zero and values out of range are clamped. The upper clamp of
    // getInt64 depends on the source: 1e300 as a number stops at 9.2e18, digits in text at the
    // largest 64-bit value.
    const Case cases[] = {
        { "i", 42, 42 },
        { "neg", -7, -7 },
        { "d", 2, 2 },
        { "dn", -2, -2 },
        { "big", 2147483647, 9'200'000'000'000'000'000 },
        { "s", 42, 42 },
        { "lead", 12, 12 },
        { "sign", 5, 5 },
        { "letters", 0, 0 },       // text without a number is 0, not the fallback
        { "blank", -1, 0 },        // empty text: getInt's fallback, getInt64's 0
        { "b", -1, -1 },
        { "n", -1, -1 },
        { "a", -1, -1 },
        { "o", -1, -1 },
        { "missing", -1, -1 },
        { "huge", 2147483647, 9'223'372'036'854'775'807 },
        { "i64", 2147483647, 5'000'000'000 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (getInt (object, c.key, -1), c.asInt) << c.key;
        EXPECT_EQ (getInt64 (object, c.key, -1), c.as64) << c.key;
    }
    EXPECT_EQ (getInt (juce::var ("42"), "i", 9), 9);
}
} // namespace
