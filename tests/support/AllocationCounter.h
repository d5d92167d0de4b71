#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is armed. The test
// binary replaces the global operator new/delete so realtime paths can be checked for
// allocations: arm a ScopedAllocationCount around the code under test, run that code on
// the same thread and read count() there.
namespace orlune::test
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount() noexcept;

    // Allocations the arming thread made since this scope was armed.
    std::size_t count() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    std::size_t start;
};
} // namespace orlune::test
