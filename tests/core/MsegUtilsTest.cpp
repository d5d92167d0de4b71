/*
 * Checks how an envelope shape and an LFO shape are packed into one JSON text and how one of them
 * is taken out again. Packing turns an unusable side into null, and extraction then falls back to
 * the other side. Text that is not a packed object, or is nested too deeply, comes back from
 * extraction unchanged.
 */
#include <gtest/gtest.h>

#include "core/JsonValue.h"
#include "core/MsegUtils.h"

using namespace ORLUNE;

namespace
{
// The two shapes differ in points and segments, so getting the wrong side shows up in a
// comparison.
const juce::String kEnv = R"({"points":[{"t":0.0,"l":0.0,"c":0.0},{"t":0.5,"l":1.0,"c":0.0}],"segments":[1]})";
const juce::String kLfo = R"({"points":[{"t":0.0,"l":0.5,"c":0.0},{"t":1.0,"l":0.5,"c":0.0}],"segments":[2]})";

// Both texts are parsed and written again, so spacing does not matter but member order does. Text
// that does not parse compares as null.
bool sameJson (const juce::String& a, const juce::String& b)
{
    return juce::JSON::toString (juce::JSON::parse (a), true) == juce::JSON::toString (juce::JSON::parse (b), true);
}
} // namespace

TEST (MsegUtils, PackedSidesComeBackByPlayModeAndFallBackToTheOtherSide)
{
    const auto packed = MsegUtils::pack (kEnv, kLfo);
    const auto parsed = juce::JSON::parse (packed);
    ASSERT_TRUE (orlune::isJsonObject (parsed));
    // The order in the text is fixed as well: "env" is written first.
    EXPECT_EQ (parsed.getDynamicObject()->getProperties().getName (0).toString(), "env");
    EXPECT_TRUE (sameJson (MsegUtils::extract (packed, false), kEnv));
    EXPECT_TRUE (sameJson (MsegUtils::extract (packed, true), kLfo));

    // An empty or invalid side is null; extracting it gives the other side.
    const auto envMissing = MsegUtils::pack ("", kLfo);
    EXPECT_TRUE (juce::JSON::parse (envMissing)["env"].isVoid());
    EXPECT_TRUE (sameJson (MsegUtils::extract (envMissing, false), kLfo));
    EXPECT_TRUE (juce::JSON::parse (MsegUtils::pack (kEnv, "{broken"))["lfo"].isVoid());

    struct Case
    {
        const char* stored;
        bool wantLfo;
        juce::String expected;
    };
    const Case cases[] = {
        {R"({"env":{"points":[]},"lfo":{}})", true, R"({"points":[]})"}, // empty object falls back
        {R"({"env":null,"lfo":null})", false, "null"},                   // neither side: "null"
        {R"({"lfo":[1,2]})", true, "[1,2]"},                              // an array is taken as it is
        {R"({"env":{"a":1},"lfo":[]})", true, "[]"},                      // even an empty one
    };
    for (const auto& c : cases)
        EXPECT_TRUE (sameJson (MsegUtils::extract (c.stored, c.wantLfo), c.expected)) << c.stored;
}

TEST (MsegUtils, AnythingButAPackedObjectPassesThroughUnchanged)
{
    // The first and last texts are valid objects but have neither an "env" nor an "lfo" member.
    // The comparison is on the exact text, so even a change of spacing by parsing and rewriting
    // would fail.
    for (const juce::String& text : {kEnv, juce::String ("[{\"t\":0}]"), juce::String(), juce::String ("{not json"),
                                     juce::String ("{\"points\":[]}")})
        for (const bool wantLfo : {false, true})
            EXPECT_EQ (MsegUtils::extract (text, wantLfo), text) << text;
}

TEST (MsegUtils, TextNestedTooDeeplyIsNotParsed)
{
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth); };

    // The brackets are balanced, so depth is the only reason to turn this text down. A recursive
    // parser uses stack for every level, and 200000 levels could exhaust it.
    const auto deep = "{\"env\":" + nested (200000) + "}";
    EXPECT_EQ (MsegUtils::extract (deep, false), deep);
    EXPECT_TRUE (juce::JSON::parse (MsegUtils::pack (deep, kLfo))["env"].isVoid());
}
