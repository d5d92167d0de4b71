#pragma once

#include <cstddef>

// Counts heap calls made by the calling thread while a scope is armed: every allocation,
// reallocation and release, whether through operator new and delete or through the C
// library's malloc, calloc, realloc and free (which JUCE's containers use). The test
// binary replaces the global operator new/delete and wraps the C library's functions, so
// realtime paths can be checked: arm a ScopedAllocationCount around the code under test,
// run that code on the same thread and read count() there.
namespace orlune::test
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    // Heap calls the arming thread made since this scope was armed.
    std::size_t count() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    std::size_t start;
};

// Keeps the size of the largest single allocation any thread makes while one is armed (a
// worker's buffer, say), through the same heap calls as the count above.
class ScopedLargestAllocation
{
public:
    ScopedLargestAllocation() noexcept;
    ~ScopedLargestAllocation() noexcept;

    // The largest size in bytes asked for since this scope was armed (0 for none).
    std::size_t largest() const noexcept;

    ScopedLargestAllocation (const ScopedLargestAllocation&) = delete;
    ScopedLargestAllocation& operator= (const ScopedLargestAllocation&) = delete;
};
} // namespace orlune::test
