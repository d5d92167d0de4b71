/*
 * Checks how normaliseRelativeContentPath trims outer blanks, unifies separators and strips
 * leading marks.
 */
#include "core/RelativeContentPath.h"

#include <gtest/gtest.h>

TEST (RelativeContentPath, NormalisesSeparatorsBlanksAndLeadingMarks)
{
    // In the first case the backslashes must become slashes before the leading "./" can be
    // recognised.
    const std::pair<const char*, const char*> cases[] = {
        {" .\\Pads\\Warm.wav ", "Pads/Warm.wav"},
        {"././a.wav", "a.wav"},
        {"//a/b.wav", "a/b.wav"},
        {"/./a.wav", "./a.wav"}, // a "./" behind removed slashes stays
        {"a/./b.wav", "a/./b.wav"},
        {"   ", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ (orlune::normaliseRelativeContentPath (input), juce::String (expected)) << input;
}
