/*
 * Checks the writer that puts a JUCE value on one line of JSON, and the text form of SHA-256
 * digests. Each table value is written as a string and to a stream, which must agree, and is then
 * parsed and written again to show that nothing was lost. The digest test compares complete
 * expected texts.
 */
#include "core/OneLineJson.h"
#include "core/Sha256Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using orlune::toOneLineJson;

// The var takes shared ownership of the new object, so nothing has to delete it. Members keep the
// order of the list, which the nesting case depends on.
juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* made = new juce::DynamicObject();
    for (const auto& [key, value] : members)
        made->setProperty (key, value);
    return juce::var (made);
}

juce::var array (std::initializer_list<juce::var> elements)
{
    return juce::var (juce::Array<juce::var> (elements));
}

TEST (OneLineJson, WritesJuceLayoutAndNumbersWithStrictStrings)
{
    // Two bytes in UTF-8; the clef below takes four and lies outside the 16-bit range, so an
    // escaped form would need a surrogate pair. The writer must keep both as they are.
    const auto eAcute = juce::String::fromUTF8 ("\xc3\xa9");
    const auto clef = juce::String::fromUTF8 ("\xf0\x9d\x84\x9e");
    const juce::String bel = juce::String::charToString (7);

    struct Case
    {
        const char* what;
        juce::var value;
        juce::String expected;
        // False where the value is written as null but was not void: NaN, infinity and undefined.
        // Null reads back as void, so the input cannot be recovered.
        bool parsesBackEqual = true;
    };
    // Whole doubles keep ".0" so that they are read back as doubles and not as integers. The float
    // 0.7f widened to double is about 0.69999998807907104, so its 15 significant digits are
    // expected rather than "0.7".
    const Case cases[] = {
        {"double 2", 2.0, "2.0"},
        {"double 250000", 250000.0, "250000.0"},
        {"negative whole double", -3.0, "-3.0"},
        {"float 0.7", static_cast<double> (0.7f), "0.699999988079071"},
        {"double 0.5", 0.5, "0.5"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "null", false},
        {"infinity", std::numeric_limits<double>::infinity(), "null", false},
        {"int", -42, "-42"},
        {"int64", static_cast<juce::int64> (1734000000123LL), "1734000000123"},
        {"bools", array ({true, false}), "[true, false]"},
        {"void", juce::var(), "null"},
        {"undefined", juce::var::undefined(), "null", false},
        {"empty array and object", array ({array ({}), object ({})}), "[[], {}]"},
        {"quote and backslash", "say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"UTF-8 kept", eAcute + " " + clef, "\"" + eAcute + " " + clef + "\""},
        {"BEL as \\u0007", eAcute + bel, "\"" + eAcute + "\\u0007\""},
        {"short escapes", "a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {"other controls and DEL", juce::String::charToString (1) + juce::String::charToString (0x1f)
                                       + juce::String::charToString (0x7f),
         "\"\\u0001\\u001f" + juce::String::charToString (0x7f) + "\""},
        {"nesting keeps insertion order",
         object ({{"z", 1}, {"a", array ({1, 2.5, "x"})}, {"m", object ({{"k\"ey", true}, {"b", juce::var()}})}}),
         R"({"z": 1, "a": [1, 2.5, "x"], "m": {"k\"ey": true, "b": null}})"},
    };

    for (const auto& c : cases)
    {
        const auto text = toOneLineJson (c.value);
        EXPECT_EQ (text, c.expected) << c.what;

        // The stream form writes the same bytes.
        juce::MemoryOutputStream stream;
        orlune::writeOneLineJson (stream, c.value);
        EXPECT_EQ (stream.toUTF8(), text) << c.what;

        // A strict reader gets the input back, order included.
        if (c.parsesBackEqual)
        {
            // JUCE's checked parse takes only an object or an array at the top.
            juce::var wrapped;
            // Fatal, because the element taken from the array below exists only if the parse
            // succeeded.
            ASSERT_TRUE (juce::JSON::parse ("[" + text + "]", wrapped).wasOk()) << c.what << ": " << text;
            const auto parsed = wrapped[0];
            EXPECT_EQ (toOneLineJson (parsed), text) << c.what;
            // Compares through JUCE's own writer, so a mistake that the writer under test makes in
            // the same way both times would still show.
            EXPECT_TRUE (juce::JSON::toString (parsed) == juce::JSON::toString (c.value)) << c.what;
        }
    }
}

TEST (Sha256Text, IsThePrefixedLowerCaseDigestOfTheUtf8Bytes)
{
    // The prefix is part of the returned text, followed by 64 lower-case hex digits; empty input
    // has a digest too.
    EXPECT_EQ (orlune::sha256String (""), "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (orlune::sha256String ("abc"),
               "sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // "é" hashes its two UTF-8 bytes, not one Latin-1 byte or two UTF-16 units.
    EXPECT_EQ (orlune::sha256String (juce::String::fromUTF8 ("\xc3\xa9")),
               "sha256:4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}
} // namespace
