/*
 * Exercises two clean-ups that change a list of strings in place. normalizeTags trims, drops
 * blanks and keeps the first spelling of each tag in its original order, while
 * normalizeStringVector sorts and keeps one spelling per value, both without regard to case.
 */
#include "presets/TagNormalization.h"

#include <gtest/gtest.h>

namespace
{
using Tags = std::vector<juce::String>;

struct NormalizeCase
{
    const char* label;
    Tags input;
    Tags expected;
};

TEST (TagNormalization, NormalizeTagsTrimsDropsEmptiesAndKeepsFirstFormInOrder)
{
    const NormalizeCase cases[] = {
        { "empty", {}, {} },
        { "only blanks", { "  ", "", "\t" }, {} },
        { "case variants", { "Dark", "DARK", "dark" }, { "Dark" } },
        { "mixed", { " Bass", "bass", "", "Dark ", "BASS" }, { "Bass", "Dark" } },
        { "order kept", { "b", "a", "B" }, { "b", "a" } },
    };

    for (const auto& c : cases)
    {
        auto tags = c.input;
        orlune::normalizeTags (tags);
        EXPECT_EQ (tags, c.expected) << c.label;
    }
}

TEST (TagNormalization, NormalizeStringVectorSortsAndKeepsOnePerCaseInsensitiveValue)
{
    Tags ids { "b", "a", "B" };
    orlune::normalizeStringVector (ids);
    ASSERT_EQ (ids.size(), 2u);
    EXPECT_EQ (ids[0], "a");
    // "b" and "B" count as equal, so either may survive and the check accepts both.
    EXPECT_TRUE (ids[1].equalsIgnoreCase ("b"));

    Tags dotted { " b.x", "A.y", "a.Y", "" };
    orlune::normalizeStringVector (dotted);
    ASSERT_EQ (dotted.size(), 2u);
    EXPECT_TRUE (dotted[0].equalsIgnoreCase ("a.y"));
    EXPECT_EQ (dotted[1], "b.x");
}
} // namespace
