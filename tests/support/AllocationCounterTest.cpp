#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <memory>
#include <thread>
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

TEST (AllocationCounter, CountsOnlyTheArmingThread)
{
    std::atomic<bool> go{false};
    std::thread other (
        [&]
        {
            while (!go.load())
                std::this_thread::yield();
            std::vector<float> v (64);
        });

    orlune::test::ScopedAllocationCount scope;
    go = true;
    other.join();
    EXPECT_EQ (scope.count(), 0u) << "another thread's allocations";
}
