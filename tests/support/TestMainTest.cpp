#include "core/GlobalUiProps.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

// Two suites that each leave a file in the home and a UI setting, and find neither of the
// other's: whichever runs second starts in the empty home the test program gives every suite.
namespace
{
juce::String leftBy (const char* suite)
{
    return juce::String ("left-by-") + suite;
}

juce::File fileLeftBy (const char* suite)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (leftBy (suite));
}

void findNothingOfThenLeave (const char* other, const char* mine)
{
    EXPECT_FALSE (fileLeftBy (other).exists());
    EXPECT_FALSE (orlune::ui::getGlobalUiProps().containsKey (leftBy (other)));
    for (const auto type : {juce::File::userApplicationDataDirectory, juce::File::userDocumentsDirectory})
        EXPECT_EQ (juce::File::getSpecialLocation (type).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    ASSERT_TRUE (fileLeftBy (mine).replaceWithText ("x"));
    ASSERT_TRUE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                     .getChildFile (leftBy (mine))
                     .createDirectory());
    orlune::ui::getGlobalUiProps().setValue (leftBy (mine), true);
}

TEST (EmptyHomeOfOneSuite, FindsNothingAnotherSuiteLeft)
{
    findNothingOfThenLeave ("another", "one");
}

TEST (EmptyHomeOfAnotherSuite, FindsNothingOneSuiteLeft)
{
    findNothingOfThenLeave ("one", "another");
}
} // namespace
