#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocationCount { 0 };
std::atomic<int> armedScopes { 0 };

void* countedAllocate (std::size_t size)
{
    if (armedScopes.load (std::memory_order_relaxed) > 0)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAlignedAllocate (std::size_t size, std::align_val_t alignment)
{
    if (armedScopes.load (std::memory_order_relaxed) > 0)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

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
    armedScopes.fetch_add (1);
    start = allocationCount.load();
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    armedScopes.fetch_sub (1);
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocationCount.load() - start;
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
