/*
 * Checks how version text is parsed and ordered, for release versions and for minimum system
 * versions. The first test parses text and feeds the results to compare, so it depends on the
 * parsing that the second test pins down. The third covers parseMinOs, whose rules differ by
 * platform.
 */
#include "updater/SemanticVersion.h"

#include <gtest/gtest.h>

using plinkhaus::updater::compare;
using plinkhaus::updater::OsVersion;
using plinkhaus::updater::parseMinOs;
using plinkhaus::updater::parseSemVer;
using plinkhaus::updater::Platform;

TEST (SemanticVersionTest, PrecedenceFollowsSemanticVersioning)
{
    // Listed in strictly ascending order, so a pair's indices alone give the expected result.
    // Numeric identifiers compare as numbers: beta.2 stands before beta.11, though as text "11"
    // sorts first. The last entry's major is the largest 64-bit value.
    const std::vector<std::string> ascending = {
        "1.0.0-alpha",
        "1.0.0-alpha.1",
        "1.0.0-alpha.beta",
        "1.0.0-beta",
        "1.0.0-beta.2",
        "1.0.0-beta.11",
        "1.0.0-rc.1",
        "1.0.0",
        "1.0.1",
        "1.1.0",
        "2.0.0",
        "10.0.0",
        "18446744073709551615.0.0",
    };
    for (size_t i = 0; i < ascending.size(); ++i)
        for (size_t j = 0; j < ascending.size(); ++j)
        {
            const auto a = parseSemVer (ascending[i]);
            const auto b = parseSemVer (ascending[j]);
            // ASSERT ends the test here, before an empty result could be dereferenced below.
            ASSERT_TRUE (a && b) << ascending[i] << " " << ascending[j];
            EXPECT_EQ (compare (*a, *b), i < j ? -1 : (i > j ? 1 : 0)) << ascending[i] << " vs " << ascending[j];
        }

    EXPECT_EQ (compare (*parseSemVer ("1.0.0+build.5"), *parseSemVer ("1.0.0")), 0);
    // Neither number fits in 64 bits, yet 20 nines must still rank below the 21-digit value. Plain
    // text order would reverse them, since '1' sorts before '9'.
    EXPECT_EQ (compare (*parseSemVer ("1.0.0-99999999999999999999"), *parseSemVer ("1.0.0-100000000000000000000")), -1);
}

TEST (SemanticVersionTest, ParsesOnlyWellFormedVersions)
{
    for (const std::string text : {"1.2.3", "0.0.0", "1.2.3-0", "1.2.3-x-y", "1.2.3+001", "1.2.3-rc.1+b.7"})
        EXPECT_TRUE (parseSemVer (text)) << text;
    for (const std::string text :
         {"", "01.2.3", "1.2", "1.2.3.4", "1.2.3-01", "1.2.3+a+b", "1.2.3-", "1.2.3+", " 1.2.3", "v1.2.3", "1..3",
          "1.2.3-a..b", "1.2.3-a.", "1.2.3-é", "18446744073709551616.0.0"})
        EXPECT_FALSE (parseSemVer (text)) << text;

    const auto parsed = parseSemVer ("2.10.3-rc.1+build");
    ASSERT_TRUE (parsed);
    EXPECT_EQ (parsed->major, 2u);
    EXPECT_EQ (parsed->minor, 10u);
    EXPECT_EQ (parsed->patch, 3u);
    EXPECT_EQ (parsed->preRelease, (std::vector<std::string>{"rc", "1"}));
}

TEST (SemanticVersionTest, MinimumSystemVersions)
{
    struct Case
    {
        Platform platform;
        std::string text;
        std::optional<OsVersion> expected;
    };
    // macOS takes two or three parts and fills a missing third with 0, while Windows needs all
    // three. 4294967295 is the 32-bit maximum; one more is refused, not wrapped to 0.
    const Case cases[] = {
        {Platform::macos, "11.0", OsVersion{11, 0, 0}},
        {Platform::macos, "10.15.7", OsVersion{10, 15, 7}},
        {Platform::macos, "11", std::nullopt},
        {Platform::macos, "11.0.0.0", std::nullopt},
        {Platform::macos, "11.01", std::nullopt},
        {Platform::macos, "4294967295.0", OsVersion{4294967295u, 0, 0}},
        {Platform::macos, "4294967296.0", std::nullopt},
        {Platform::windows, "10.0.19041", OsVersion{10, 0, 19041}},
        {Platform::windows, "10.0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseMinOs (c.platform, c.text), c.expected) << c.text;
}
