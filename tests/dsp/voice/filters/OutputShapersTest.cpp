#include <gtest/gtest.h>

#include "dsp/voice/filters/OutputShapers.h"

#include <cmath>
#include <limits>

// The shapers' fast tanh stays within 1e-4 of the library's over -5..5, never leaves -1..1,
// is odd, saturates for large and infinite input and keeps NaN as NaN.
TEST (OutputShapers, FastTanhIsCloseAndBounded)
{
    using ORLUNEFilters::OutputShapers::tanh;
    for (int i = -200000; i <= 200000; ++i)
    {
        const float x = 1.0e-4f * (float)i * 2.0f; // -40..40
        const float y = tanh (x);
        if (std::abs (x) <= 5.0f)
        {
            ASSERT_NEAR (y, std::tanh (x), 1.0e-4f) << x;
        }
        ASSERT_LE (std::abs (y), 1.0f) << x;
        ASSERT_EQ (tanh (-x), -y) << x;
    }
    EXPECT_EQ (tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (tanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_NEAR (tanh (1.0e6f), 1.0f, 1.0e-5f);
    EXPECT_TRUE (std::isnan (tanh (std::numeric_limits<float>::quiet_NaN())));
}
