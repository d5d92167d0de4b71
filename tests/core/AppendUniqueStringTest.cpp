/*
 * Checks that appendUniqueString trims each value, skips it when blank or already listed in
 * another letter case, and keeps the first spelling added.
 */
#include <gtest/gtest.h>

#include "core/AppendUniqueString.h"

TEST (AppendUniqueString, AppendsTrimmedValuesOnceIgnoringCase)
{
    juce::StringArray list{"warm"};
    orlune::appendUniqueString (list, "  Warm ");
    orlune::appendUniqueString (list, "   ");
    orlune::appendUniqueString (list, "");
    EXPECT_EQ (list, juce::StringArray ({"warm"}));

    orlune::appendUniqueString (list, " Dark\t");
    orlune::appendUniqueString (list, "DARK");
    EXPECT_EQ (list, juce::StringArray ({"warm", "Dark"}));
}
