/*
 * Runs two feedback cleaners over tables of inputs and exact outputs. The first turns chosen tags
 * into a short list of known, lower-case, distinct tags; the second trims free text and puts
 * [redacted] in place of words that read as links, addresses or longer numbers. One loop runs each
 * table and prints the row on failure, so a new rule needs only a new row. The last test fixes the
 * order inside the text cleaner: cut first, redact second.
 */
#include "intent/FeedbackText.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;

TEST (FeedbackText, TagsAreNormalisedFilteredDedupedAndCappedAtSix)
{
    struct Case
    {
        const char* name;
        juce::StringArray chosen, expected;
    };
    // Only outer spaces are trimmed, so "nailed it" with a space inside matches no tag. In the
    // last row, counting raw entries towards the six would stop at more_variety and leave four
    // tags.
    const Case cases[] = {
        {"eight allowed tags keep the first six",
         {"nailed_it", "great_tone", "useful_as_is", "great_start", "needs_more_movement", "more_variety",
          "missed_request", "too_static"},
         {"nailed_it", "great_tone", "useful_as_is", "great_start", "needs_more_movement", "more_variety"}},
        {"case and spaces are cleaned", {"Nailed_It ", " WRONG_KIND_OF_SOUND"}, {"nailed_it", "wrong_kind_of_sound"}},
        {"tags off the list are dropped", {"bogus", "great_tone", "nailed it", ""}, {"great_tone"}},
        {"a repeated tag counts once, also towards the six",
         {"other", "OTHER", "other ", "too_static", "wrong_sound", "more_variety", "great_start", "great_tone",
          "sounds_polished"},
         {"other", "too_static", "wrong_sound", "more_variety", "great_start", "great_tone"}},
    };
    // Comparing joined strings makes the order count: tags stay in the order they were chosen.
    for (const auto& c : cases)
        EXPECT_EQ (takeFeedbackTags (c.chosen).joinIntoString (","), c.expected.joinIntoString (",")) << c.name;

    EXPECT_TRUE (isAllowedFeedbackTag ("wanted_more_variety"));
    // This lookup does no cleaning itself, so a tag has to be normalised before it is asked about.
    EXPECT_FALSE (isAllowedFeedbackTag ("Nailed_It")) << "the list is matched exactly";
}

TEST (FeedbackText, LinksAddressesAndNumbersAreRedactedWordByWord)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Each control character becomes one space, so "\r\n" gives two, and inner runs of spaces
    // stay. Digits inside a word such as abc123 do not make it a number, and "www" needs its dot
    // to read as a link.
    const Case cases[] = {
        {"see https://x.y 1234567", "see [redacted] [redacted]"},
        {"two  spaces", "two  spaces"},
        {"a\ttab", "a tab"},
        {"line\r\nbreak", "line  break"},
        {"   ", ""},
        {"  kept inside  ", "kept inside"},
        {"mail me@x.io or WWW.Example.com or HTTP://A", "mail [redacted] or [redacted] or [redacted]"},
        {"v1.2.3.4 abc123 2024", "[redacted] abc123 [redacted]"},
        {"www something.www", "www something.www"},
        {"héllo wörld", "héllo wörld"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (redactFeedbackText (juce::String::fromUTF8 (c.text)), juce::String::fromUTF8 (c.expected))
            << c.text;
}

TEST (FeedbackText, TextIsCutTo2048CharactersBeforeRedaction)
{
    const auto longWord = juce::String::repeatedString ("a", 3000);
    EXPECT_EQ (redactFeedbackText (longWord).length(), 2048);

    // The number that starts at character 2046 keeps only two digits after the cut.
    const auto tail = juce::String::repeatedString ("b", 2045) + " 123456";
    // Redacting first would leave " [r" at the end instead; the two digits that survive the cut
    // are too short to be redacted.
    EXPECT_EQ (redactFeedbackText (tail), juce::String::repeatedString ("b", 2045) + " 12");
}
} // namespace
