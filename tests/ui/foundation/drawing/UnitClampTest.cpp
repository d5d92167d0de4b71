#include "ui/foundation/drawing/UnitClamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The two clamps agree on every finite value and part on the rest: clamp01 lets a NaN through
// and an infinity goes to its bound, while finiteClamp01 counts either as 0, so telemetry read
// from outside never reaches a painter as NaN.
TEST (UnitClamp, FiniteValuesAreLimitedAndNonFiniteOnesSplitTheTwo)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in, plain, finite;
    };
    for (const auto& c :
         {Case{-0.5f, 0.0f, 0.0f}, Case{0.0f, 0.0f, 0.0f}, Case{0.25f, 0.25f, 0.25f}, Case{1.0f, 1.0f, 1.0f},
          Case{3.0f, 1.0f, 1.0f}, Case{inf, 1.0f, 0.0f}, Case{-inf, 0.0f, 0.0f}})
    {
        EXPECT_EQ (orlune::ui::clamp01 (c.in), c.plain) << c.in;
        EXPECT_EQ (orlune::ui::finiteClamp01 (c.in), c.finite) << c.in;
    }
    EXPECT_TRUE (std::isnan (orlune::ui::clamp01 (nan)));
    EXPECT_EQ (orlune::ui::finiteClamp01 (nan), 0.0f);
}
