#include "core/DisplayText.h"

#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

namespace
{
using orlune::sanitizeForDisplay;

// What is removed and what is kept, wherever it stands in the text.
TEST (DisplayText, RemovesControlsSurrogatesAndReorderingCharactersOnly)
{
    const auto text = [] (std::initializer_list<juce::juce_wchar> codes)
    {
        juce::String built;
        for (const auto code : codes)
            built += juce::String::charToString (code);
        return built;
    };
    const struct
    {
        juce::String sent;
        juce::String shown;
    } cases[] = {
        { "Warm Pad", "Warm Pad" },
        { "", "" },
        { text ({ 0x07, 'P', 0x1b, 'a', 0x7f, 'd', 0x85 }), "Pad" },
        { text ({ 'a', 0x202e, 'b', 0x2066, 'c', 0x200f, 0x061c }), "abc" },
        { text ({ 0xd83d, 'x', 0xde00 }), "x" },
        { text ({ '\t', 'a', '\n', 'b', '\r' }), "\ta\nb\r" },
        { text ({ 0xdc, 'b', 0x97f3, 0x1f469, 0x200d, 0x1f3a4 }), text ({ 0xdc, 'b', 0x97f3, 0x1f469, 0x200d, 0x1f3a4 }) },
        { text ({ 0x1f600, 0x07 }), text ({ 0x1f600 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sanitizeForDisplay (c.sent), c.shown) << c.sent;
}

// Built one character at a time, 800,000 characters took 10 s: a text of millions now takes a
// few milliseconds, whether it keeps everything or drops a character in every few.
TEST (DisplayText, LongTextsAreCleanedInOnePass)
{
    const auto dropped = juce::String::charToString ((juce::juce_wchar) 0x202e);
    const auto emoji = juce::String::charToString ((juce::juce_wchar) 0x1f600);
    for (const int characters : { 1 << 20, 4 << 20 })
    {
        for (const auto& piece : { juce::String ("abcd"), "ab" + dropped + "c", emoji + "x" + dropped + "\x07" })
        {
            const auto sent = juce::String::repeatedString (piece, characters / piece.length());
            const auto started = juce::Time::getMillisecondCounterHiRes();
            const auto shown = sanitizeForDisplay (sent);
            const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - started;
            EXPECT_LT (elapsedMs, orlune::test::wallClockLimit (0.25) * 1000.0) << characters << " " << piece;
            EXPECT_EQ (shown, sent.removeCharacters (dropped + "\x07")) << characters;
        }
    }
}
} // namespace
