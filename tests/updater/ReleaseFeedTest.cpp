/*
 * Pins down the small checks that feed parsing rests on: which timestamps, integers and digests
 * count as well formed.
 */
#include "updater/ReleaseFeed.h"

#include <gtest/gtest.h>

using plinkhaus::updater::isC7UtcTimestamp;
using plinkhaus::updater::isLowercaseSha256;

// The day is checked against the calendar, not just its range: 2000 is a leap year because 400
// divides it, 1900 is not. Fractional seconds are optional but need at least one digit, and the
// zone must be a literal Z.
TEST (ReleaseFeedTest, TimestampsNameARealUtcTime)
{
    for (const std::string text :
         {"2024-02-29T23:59:59Z", "2024-01-01T00:00:00.5Z", "2000-02-29T00:00:00Z", "0001-12-31T23:59:59.123456Z"})
        EXPECT_TRUE (isC7UtcTimestamp (text)) << text;
    for (const std::string text :
         {"2023-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2024-04-31T00:00:00Z", "2024-01-01T24:00:00Z",
          "2024-01-01T00:60:00Z", "2024-01-01T00:00:60Z", "2024-13-01T00:00:00Z", "0000-01-01T00:00:00Z",
          "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00+00:00", "2024-01-01 00:00:00Z", "2024-01-01T00:00:00",
          "2024-1-01T00:00:00Z", "2024-01-01T00:00:0aZ", "2024-01-01T00:00:00.5xZ"})
        EXPECT_FALSE (isC7UtcTimestamp (text)) << text;
}

// The JSON type decides, not the value: 1.0 is refused although it equals 1. 12345678901234 needs
// more than 32 bits.
TEST (ReleaseFeedTest, IntegersAreNumbersWithoutFraction)
{
    const auto record =
        juce::JSON::parse (R"({"a": 1, "b": 1.0, "c": "1", "d": 12345678901234, "e": true, "f": null})");
    int64_t value = 0;
    EXPECT_TRUE (plinkhaus::updater::intProperty (record, "a", value));
    EXPECT_EQ (value, 1);
    EXPECT_TRUE (plinkhaus::updater::intProperty (record, "d", value));
    EXPECT_EQ (value, 12345678901234);
    for (const char* key : {"b", "c", "e", "f", "missing"})
        EXPECT_FALSE (plinkhaus::updater::intProperty (record, key, value)) << key;

    // Exactly 64 characters are needed, and 'g' is the first letter past the hex digits.
    EXPECT_TRUE (isLowercaseSha256 (std::string (64, 'a')));
    EXPECT_FALSE (isLowercaseSha256 (std::string (63, 'a')));
    EXPECT_FALSE (isLowercaseSha256 (std::string (64, 'g')));
}
