#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Keeps the compiler from pairing up and removing the heap calls these tests make.
void* volatile escaped = nullptr;

template <typename T>
T* escape (T* p)
{
    escaped = p;
    return static_cast<T*> (escaped);
}
} // namespace

TEST (AllocationCounter, CountsOnlyWhileArmed)
{
    auto before = std::make_unique<int> (1);
    orlune::test::ScopedAllocationCount scope;
    EXPECT_EQ (scope.count(), 0u);

    std::vector<float> v;
    v.reserve (64);
    EXPECT_EQ (scope.count(), 1u);
}

// JUCE's containers grow through malloc and realloc, and a release on the audio thread is
// as much a fault as an allocation: each of these must show up in the count.
TEST (AllocationCounter, SeesCLibraryCallsJuceContainersAndReleases)
{
    {
        juce::Array<float> grown;
        orlune::test::ScopedAllocationCount scope;
        for (int i = 0; i < 100; ++i)
            grown.add (static_cast<float> (i));
        EXPECT_GT (scope.count(), 0u) << "a juce::Array grown inside the scope";
    }
    {
        juce::HeapBlock<char> block (256);
        escape (block.get());
        orlune::test::ScopedAllocationCount scope;
        block.free();
        EXPECT_EQ (scope.count(), 1u) << "a juce::HeapBlock released inside the scope";
    }
    {
        auto* owned = escape (new int (1));
        orlune::test::ScopedAllocationCount scope;
        delete escape (owned);
        EXPECT_EQ (scope.count(), 1u) << "operator delete";
    }

    orlune::test::ScopedAllocationCount scope;
    void* p = escape (std::malloc (16));
    p = escape (std::realloc (p, 64));
    std::free (p);
    std::free (escape (std::calloc (4, 4)));
    std::free (escape<void> (nullptr));
    EXPECT_EQ (scope.count(), 5u) << "malloc, realloc, free, calloc and free; free (nullptr) touches no heap";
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
            juce::Array<int> a;
            a.add (1);
        });

    orlune::test::ScopedAllocationCount scope;
    go = true;
    other.join();
    EXPECT_EQ (scope.count(), 0u) << "another thread's allocations";
}

// The largest allocation is seen on every thread, through each way of asking, and only
// while a scope is armed.
TEST (AllocationCounter, LargestAllocationOfAnyThread)
{
    delete[] escape (new char[1 << 20]); // before arming: not seen
    orlune::test::ScopedLargestAllocation scope;
    EXPECT_EQ (scope.largest(), 0u);

    std::free (escape (std::calloc (1000, 3)));
    EXPECT_EQ (scope.largest(), 3000u);
    std::thread other ([] { juce::HeapBlock<float> block (50000); escape (block.get()); });
    other.join();
    EXPECT_EQ (scope.largest(), 200000u);
    delete[] escape (new char[100]);
    EXPECT_EQ (scope.largest(), 200000u);
}
