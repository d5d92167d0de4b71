#include "online/LenientJson.h"

#include <gtest/gtest.h>

namespace
{
using orlune::online::getStr;
using orlune::online::getStrArray;

TEST (LenientJson, GetStrGivesTheTextOfScalarsOnly)
{
    const auto object = juce::JSON::parse (
        R"({"s": " x ", "i": 42, "b": true, "f": false, "d": 1.5, "n": null, "a": [1], "o": {"k": 1}})");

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

    EXPECT_EQ (getStrArray (object, "genres"), (juce::StringArray { "Ambient", "Techno", "7", "", "1" }));
    EXPECT_TRUE (getStrArray (object, "one").isEmpty());
    EXPECT_TRUE (getStrArray (object, "missing").isEmpty());
}
} // namespace
