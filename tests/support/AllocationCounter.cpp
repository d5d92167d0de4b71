#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread: the code under test runs on the thread that armed the scope, and background
// threads a test's objects start (a preset scan, say) must not be counted against it.
thread_local std::size_t allocationCount = 0;
thread_local int armedScopes = 0;

void* countedAllocate (std::size_t size)
{
    if (armedScopes > 0)
        ++allocationCount;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAlignedAllocate (std::size_t size, std::align_val_t alignment)
{
    if (armedScopes > 0)
        ++allocationCount;

    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

namespace orlune::test
{
ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    ++armedScopes;
    start = allocationCount;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    --armedScopes;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocationCount - start;
}
} // namespace orlune::test

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedAllocate (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedAllocate (size, a); }
// The nothrow forms (std::stable_sort's temporary buffer uses them) must come from the
// same allocator as the deletes below.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return countedAlignedAllocate (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return countedAlignedAllocate (size, a); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
