/*
 * Checks the arithmetic that moves a parameter by a signed fraction of the distance left to one
 * end of its range, and the inverse that finds this fraction from two positions. Positive travel
 * heads for the end of the range, negative travel for its start. A table gives worked moves with a
 * small tolerance, while the tests after it demand hard limits and, for zero travel, the exact
 * base.
 */
#include <gtest/gtest.h>

#include "core/OrluneParameterTravel.h"

#include <cmath>
#include <limits>

namespace
{
struct TravelCase
{
    const char* what;
    juce::NormalisableRange<float> range;
    float base;
    float travel;
    float expected;
};
} // namespace

TEST (OrluneParameterTravel, MovesByAFractionOfTheRemainingDistance)
{
    const juce::NormalisableRange<float> unit (0.0f, 1.0f);
    const juce::NormalisableRange<float> stepped (0.0f, 10.0f, 1.0f);
    const juce::NormalisableRange<float> skewed (0.0f, 100.0f, 0.0f, 0.5f); // position 0.5 is 25
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // On the unit range 0.6 has 0.4 left above and 0.6 below, so half up gives 0.8 and half down
    // 0.3. The skewed row goes from position 0.5 to 0.75, and 100 * 0.75 * 0.75 is 56.25. The
    // stepped row lands on 5.5, which rounding to its interval of 1 would lose.
    const TravelCase cases[] = {
        { "up half the remaining distance", unit, 0.6f, 0.5f, 0.8f },
        { "down half the travelled distance", unit, 0.6f, -0.5f, 0.3f },
        { "zero travel stays", unit, 0.6f, 0.0f, 0.6f },
        { "travel above 1 acts as 1", unit, 0.6f, 2.0f, 1.0f },
        { "travel below -1 acts as -1", unit, 0.6f, -7.0f, 0.0f },
        { "base above the range is clamped first", unit, 3.0f, -0.5f, 0.5f },
        { "base below the range is clamped first", unit, -3.0f, 0.5f, 0.5f },
        { "the interval is not applied", stepped, 4.0f, 0.25f, 5.5f },
        { "travel runs on the skewed position", skewed, 25.0f, 0.5f, 56.25f },
        { "a NaN base counts as the start", unit, nan, 0.5f, 0.5f },
        { "a NaN travel moves nothing", unit, 0.25f, nan, 0.25f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (OrluneParameterTravel::applySignedNormalisedTravel (c.base, c.travel, c.range), c.expected, 1.0e-5f)
            << c.what;
}

TEST (OrluneParameterTravel, NeverLeavesTheRange)
{
    const juce::NormalisableRange<float> range (20.0f, 20000.0f, 0.01f, 0.45f);

    for (float base : { -1.0e9f, 0.0f, 20.0f, 1000.0f, 20000.0f, 1.0e9f, std::numeric_limits<float>::infinity() })
        for (float travel : { -1.0f, -0.3f, 0.0f, 0.7f, 1.0f, 50.0f })
        {
            const auto result = OrluneParameterTravel::applySignedNormalisedTravel (base, travel, range);
            // No tolerance here: rounding in the skewed conversion must not push a result past
            // either end, even by one bit.
            EXPECT_GE (result, 20.0f);
            EXPECT_LE (result, 20000.0f);
        }
}

// No travel returns the base itself, bit for bit, even on skewed ranges where the round trip
// through the normalised position would round.
TEST (OrluneParameterTravel, ZeroTravelIsExact)
{
    const juce::NormalisableRange<float> skewed (0.25f, 32.0f, 0.0f, 0.3f);
    const juce::NormalisableRange<float> semitones (-48.0f, 48.0f);
    for (float base : { 0.3f, 1.0f, 7.77f, 31.9f })
        EXPECT_EQ (OrluneParameterTravel::applySignedNormalisedTravel (base, 0.0f, skewed), base);
    EXPECT_EQ (OrluneParameterTravel::applySignedNormalisedTravel (-25.649624f, 0.0f, semitones), -25.649624f);
}

// The inverse clamps its positions (NaN counts as 0) and its result.
TEST (OrluneParameterTravel, SignedTravelBetweenPositions)
{
    using OrluneParameterTravel::signedTravelBetween;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Upwards, (0.625 - 0.25) / (1 - 0.25) is 0.5; downwards the divisor is the first position
    // itself, so -0.375 / 0.5 is -0.75.
    EXPECT_FLOAT_EQ (signedTravelBetween (0.25f, 0.625f), 0.5f);
    EXPECT_FLOAT_EQ (signedTravelBetween (0.5f, 0.125f), -0.75f);
    EXPECT_FLOAT_EQ (signedTravelBetween (nan, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ (signedTravelBetween (0.5f, nan), -1.0f);
    EXPECT_FLOAT_EQ (signedTravelBetween (0.5f, 2.0f), 1.0f);
    // Almost no distance is left above, so the result is 0 where the plain quotient would be 1.
    EXPECT_FLOAT_EQ (signedTravelBetween (0.9999995f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (signedTravelBetween (0.0f, 0.0f), 0.0f);
}
