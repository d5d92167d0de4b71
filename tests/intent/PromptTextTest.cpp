#include <gtest/gtest.h>

#include "intent/PromptText.h"

#include <string>

using namespace orlune::intent;

TEST (PromptText, MalformedUtf8BecomesReplacementCharacters)
{
    const std::string fffd = "\xef\xbf\xbd";
    const struct
    {
        std::string input, expected;
    } cases[] = {
        {"warm pad", "warm pad"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9"}, // 2, 3, 4 bytes
        {"pad \xc3\x28 lead", "pad " + fffd + "( lead"}, // a lead byte before a plain character
        {"\xff", fffd},                                  // never part of UTF-8
        {"pad \xe2\x82", "pad " + fffd + fffd},          // cut short at the end
        {"\xc3 x", fffd + " x"},                         // the space after a lead byte is kept
        {"\xc0\x80", fffd + fffd},                       // overlong zero
        {"\xed\xa0\x80", fffd + fffd + fffd},            // a surrogate
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd}, // above U+10FFFF
        {"\x80\x80 pad", fffd + fffd + " pad"},          // stray continuation bytes
    };
    for (const auto& c : cases)
    {
        const auto input = juce::String::fromUTF8 (c.input.data(), static_cast<int> (c.input.size()));
        EXPECT_EQ (toValidUtf8 (input).toStdString(), c.expected) << testing::PrintToString (c.input);
    }
}

TEST (PromptText, CleanPromptTrimsOnlySpacesAndControlCharacters)
{
    EXPECT_EQ (cleanPrompt (" \t\r\n\v\f warm pad \n"), "warm pad");
    const auto nbsp = juce::String::fromUTF8 ("\xc2\xa0pad\xc2\xa0");
    EXPECT_EQ (cleanPrompt (nbsp), nbsp);
    EXPECT_TRUE (cleanPrompt ("  \t ").isEmpty());
}
