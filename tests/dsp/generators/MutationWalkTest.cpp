#include "dsp/generators/MutationWalk.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using ORLUNE::Generators::MutationWalk;

// Every step moves by at most half the scale times the amount and lands within the limits; an
// amount that is not finite, or 0, moves nothing.
TEST (MutationWalk, StepsStayWithinHalfTheirScaleAndTheirLimits)
{
    struct Case
    {
        float amount, start, scale, lo, hi;
        float farthest; // the most one step may move before the limits
    };
    const Case cases[] = {
        { 1.0f, 0.5f, 0.3f, 0.0f, 1.0f, 0.15f },
        { 0.25f, 5.0f, 2.2f, 0.0f, 16.0f, 0.275f },
        { 1.0f, 0.99f, 0.4f, 0.0f, 1.0f, 0.2f },   // pressed against the top
        { 1.0f, 1.05f, 0.2f, 1.0f, 10.0f, 0.1f },  // pressed against the floor
        { 0.0f, 0.3f, 1.0f, 0.0f, 1.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.3f, 1.0f, 0.0f, 1.0f, 0.0f },
        { std::numeric_limits<float>::infinity(), 0.3f, 1.0f, 0.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        MutationWalk walk (c.amount);
        bool moved = false;
        for (int i = 0; i < 200; ++i)
        {
            float value = c.start;
            walk.step (value, c.scale, c.lo, c.hi);
            EXPECT_GE (value, c.lo);
            EXPECT_LE (value, c.hi);
            EXPECT_LE (std::abs (value - c.start), c.farthest + 1.0e-6f);
            moved = moved || value != c.start;
        }
        EXPECT_EQ (moved, c.farthest > 0.0f);
    }
}
} // namespace
