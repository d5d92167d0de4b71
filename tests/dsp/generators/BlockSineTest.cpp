/*
 * Checks the block sine against its own scalar overload and against std::sin. The first test runs
 * one long buffer of arguments below 8192 in magnitude, then repeats short stretches of it to show
 * that position and count do not change a result. The second puts one argument outside that range,
 * or a non-finite one, among ordinary values and checks both it and its neighbours.
 */
#include <gtest/gtest.h>

#include "dsp/generators/BlockSine.h"

#include <cmath>
#include <limits>
#include <vector>

TEST (BlockSine, StaysWithinOneFloatStepOfLibmAndEveryLaneAgreesWithTheScalarPath)
{
    // Arguments across the reduced range, both signs, near the quadrant edges and tiny ones.
    std::vector<float> arguments;
    // The steps run from about -8170 to 8170, just inside the reduced range.
    for (int i = 0; i < 200000; ++i)
        arguments.push_back ((float)(i - 100000) * 0.0817f);
    for (int q = -40; q <= 40; ++q)
        for (const float offset : {-1.0e-6f, 0.0f, 1.0e-6f})
            arguments.push_back ((float)q * 1.5707963f + offset);
    for (const float tiny : {0.0f, -0.0f, 1.0e-30f, -3.0e-8f, 1.0e-4f})
        arguments.push_back (tiny);
    arguments.push_back (8191.99f);
    arguments.push_back (-8191.99f);

    std::vector<float> sines (arguments.size());
    ORLUNE::Generators::BlockSine::of (arguments.data(), sines.data(), (int)arguments.size());
    float worst = 0.0f;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        // Exact equality, not a tolerance: a sample must not change when a caller moves from
        // single values to blocks.
        ASSERT_EQ (sines[i], ORLUNE::Generators::BlockSine::of (arguments[i])) << arguments[i];
        worst = std::max (worst, std::abs (sines[i] - std::sin (arguments[i])));
    }
    EXPECT_LE (worst, 1.2e-7f); // two float steps near 1 (libm itself varies by one between CPUs)

    // Any count: a value does not depend on where it falls in a call.
    for (const int count : {1, 3, 5, 17})
    {
        std::vector<float> part ((size_t)count);
        // Starting at 11 moves the arguments to other positions than in the full call, and 17
        // leaves one over after blocks of 4, 8 or 16.
        ORLUNE::Generators::BlockSine::of (arguments.data() + 11, part.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (part[(size_t)i], sines[(size_t)(11 + i)]) << count;
    }
    ORLUNE::Generators::BlockSine::of (arguments.data(), sines.data(), 0);
}

TEST (BlockSine, LargeAndNonFiniteArgumentsAreLibmsAndLeaveTheirNeighboursAlone)
{
    // 8192 is the first magnitude handed to libm; 8191.99 above still takes the reduced path.
    for (const float odd : {8192.0f, -1.0e20f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()})
    {
        const std::vector<float> arguments = {0.3f, 1.7f, -2.9f, 4.4f, odd, 0.5f};
        std::vector<float> sines (arguments.size());
        ORLUNE::Generators::BlockSine::of (arguments.data(), sines.data(), (int)arguments.size());
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            if (i == 4)
                continue;
            EXPECT_EQ (sines[i], ORLUNE::Generators::BlockSine::of (arguments[i])) << odd << " at " << i;
            EXPECT_NEAR (sines[i], std::sin (arguments[i]), 1.2e-7f) << odd << " at " << i;
        }
        if (std::isfinite (odd))
        {
            EXPECT_EQ (sines[4], std::sin (odd));
            EXPECT_EQ (ORLUNE::Generators::BlockSine::of (odd), std::sin (odd));
        }
        else
        {
            // The sine of infinity is NaN, and NaN never equals itself, so isnan replaces the
            // equality check.
            EXPECT_TRUE (std::isnan (sines[4]));
            EXPECT_TRUE (std::isnan (ORLUNE::Generators::BlockSine::of (odd)));
        }
    }
}
