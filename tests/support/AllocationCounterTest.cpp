#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <memory>
#include <vector>

TEST (AllocationCounter, CountsOnlyWhileArmed)
{
    auto before = std::make_unique<int> (1);
    orlune::test::ScopedAllocationCount scope;
    EXPECT_EQ (scope.count(), 0u);

    std::vector<float> v;
    v.reserve (64);
    EXPECT_EQ (scope.count(), 1u);
}
