#include "ui/foundation/OrluneDropdown.h"

#include <gtest/gtest.h>

namespace
{
// Steps until an amount is within 0.003 of its target, the point where the timer stops.
int stepsToSettle (float amount, float target)
{
    int steps = 0;
    while (std::abs (amount - target) > 0.003f && steps < 1000)
    {
        amount = OrluneDropdown::easeTowards (amount, target);
        ++steps;
    }
    return steps;
}

TEST (OrluneDropdown, AmountsRiseFasterThanTheyFall)
{
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.0f, 1.0f), 0.24f);
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (1.0f, 0.0f), 0.82f);
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.5f, 0.5f), 0.5f);
    // A rise turned around part-way falls from where it was, at the falling rate.
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.24f, 0.0f), 0.24f * 0.82f);

    // About 350 ms up and 480 ms down at 16 ms per step.
    EXPECT_EQ (stepsToSettle (0.0f, 1.0f), 22);
    EXPECT_EQ (stepsToSettle (1.0f, 0.0f), 30);
}

TEST (OrluneDropdown, StartsAtRestWithKeyboardFocus)
{
    OrluneDropdown dropdown;
    EXPECT_EQ (dropdown.getHoverAmount(), 0.0f);
    EXPECT_EQ (dropdown.getPressAmount(), 0.0f);
    EXPECT_EQ (dropdown.getFocusAmount(), 0.0f);
    EXPECT_TRUE (dropdown.getWantsKeyboardFocus());
}
} // namespace
