#include "ui/foundation/text/MiddleEllipsis.h"
#include "ui/foundation/text/OrluneFonts.h"

#include <gtest/gtest.h>

namespace
{
const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar)0x2026);
} // namespace

// A name that fits stays whole. A longer one keeps its start and its end around an ellipsis,
// never wider than the room: whole words where its first and last word fit (no comma or space
// left beside the ellipsis), else as many characters of both ends as fit; with room for
// nothing else only the ellipsis is left.
TEST (MiddleEllipsis, KeepsTheStartAndTheEndOfANameTooLongForItsRoom)
{
    const auto font = OrluneFonts::regular (15.0f, 0.012f);
    struct Case
    {
        const char* name;
        float share; // of the name's width
        const char* shown; // "|" for the ellipsis; nullptr: the name whole
    };
    const Case cases[] = {
        {"Safe Core hall reverb pad, colder", 1.0f, nullptr},
        {"Safe Core hall reverb pad, colder", 0.8f, "Safe Core|pad, colder"},
        {"Safe Core hall reverb pad, colder", 0.6f, "Safe Core|colder"},
        {"Safe Core hall reverb pad, colder", 0.45f, "Safe|colder"},
        {"Safe Core hall reverb pad with a slow bloom, brighter", 0.5f, "Safe Core|bloom, brighter"},
    };
    for (const auto& c : cases)
    {
        const juce::String name (c.name);
        const float width = font.getStringWidthFloat (name) * c.share;
        SCOPED_TRACE (name + " in " + juce::String (width));
        const auto shown = orlune::ui::withMiddleEllipsis (name, font, width);
        EXPECT_EQ (shown, c.shown != nullptr ? juce::String (c.shown).replace ("|", ellipsis) : name);
        EXPECT_LE (font.getStringWidthFloat (shown), width);
    }

    // Not even the first and the last word fit, or there is one word: characters of both ends.
    for (const char* text : {"Safe Core hall reverb pad, colder", "Supercalifragilistic"})
    {
        const juce::String name (text);
        const float width = font.getStringWidthFloat (name) * 0.3f;
        SCOPED_TRACE (name);
        const auto shown = orlune::ui::withMiddleEllipsis (name, font, width);
        EXPECT_LE (font.getStringWidthFloat (shown), width);
        EXPECT_GT (font.getStringWidthFloat (shown), width - 2.0f * font.getHeight()) << "as much as fits: " << shown;
        const auto head = shown.upToFirstOccurrenceOf (ellipsis, false, false);
        const auto tail = shown.fromFirstOccurrenceOf (ellipsis, false, false);
        EXPECT_TRUE (head.isNotEmpty() && name.startsWith (head)) << shown;
        EXPECT_TRUE (tail.isNotEmpty() && name.endsWith (tail)) << shown;
    }
    EXPECT_EQ (orlune::ui::withMiddleEllipsis ("Safe Core hall reverb pad, colder", font, 2.0f), ellipsis) << "no room";
    EXPECT_EQ (orlune::ui::withMiddleEllipsis ({}, font, 0.0f), juce::String()) << "nothing to shorten";
}
