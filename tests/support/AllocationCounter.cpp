#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The test binary is linked with --wrap for malloc, calloc, realloc, free, aligned_alloc and
// posix_memalign (tests/CMakeLists.txt): every call to them from the tests, the engine and
// the JUCE modules compiled into it arrives at the __wrap_ functions below, which count
// and hand over to the C library's own functions (__real_). The global operator new and
// delete are replaced here too and count once each, calling the __real_ functions so that
// one allocation is never counted twice. Shared libraries (libstdc++'s own code, codecs)
// call the C library directly and are not counted.
extern "C"
{
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);
void __real_free (void*);
void* __real_aligned_alloc (std::size_t, std::size_t);
int __real_posix_memalign (void**, std::size_t, std::size_t);
}

namespace
{
// Per thread: the code under test runs on the thread that armed the scope, and background
// threads a test's objects start (a preset scan, say) must not be counted against it.
thread_local std::size_t heapCallCount = 0;
thread_local int armedScopes = 0;

inline void countHeapCall() noexcept
{
    if (armedScopes > 0)
        ++heapCallCount;
}

// Process-wide: the allocation a largest-size scope watches may come from any thread.
std::atomic<int> largestScopes{0};
std::atomic<std::size_t> largestSize{0};

inline void noteSize (std::size_t size) noexcept
{
    if (largestScopes.load (std::memory_order_relaxed) <= 0)
        return;
    auto seen = largestSize.load (std::memory_order_relaxed);
    while (size > seen && !largestSize.compare_exchange_weak (seen, size, std::memory_order_relaxed))
    {
    }
}

void* countedAllocate (std::size_t size)
{
    countHeapCall();
    noteSize (size);
    if (void* p = __real_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAlignedAllocate (std::size_t size, std::align_val_t alignment)
{
    countHeapCall();
    noteSize (size);
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = __real_aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

void countedFree (void* p) noexcept
{
    // Releasing nothing touches no heap.
    if (p != nullptr)
        countHeapCall();

    __real_free (p);
}
} // namespace

namespace orlune::test
{
ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    ++armedScopes;
    start = heapCallCount;
}

ScopedAllocationCount::~ScopedAllocationCount() noexcept
{
    --armedScopes;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return heapCallCount - start;
}

ScopedLargestAllocation::ScopedLargestAllocation() noexcept
{
    if (largestScopes.fetch_add (1) == 0)
        largestSize.store (0);
}

ScopedLargestAllocation::~ScopedLargestAllocation() noexcept
{
    largestScopes.fetch_sub (1);
}

std::size_t ScopedLargestAllocation::largest() const noexcept
{
    return largestSize.load();
}
} // namespace orlune::test

extern "C"
{
void* __wrap_malloc (std::size_t size)
{
    countHeapCall();
    noteSize (size);
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    countHeapCall();
    noteSize (count * size);
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* p, std::size_t size)
{
    countHeapCall();
    noteSize (size);
    return __real_realloc (p, size);
}

void __wrap_free (void* p) { countedFree (p); }

void* __wrap_aligned_alloc (std::size_t alignment, std::size_t size)
{
    countHeapCall();
    noteSize (size);
    return __real_aligned_alloc (alignment, size);
}

int __wrap_posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    countHeapCall();
    noteSize (size);
    return __real_posix_memalign (out, alignment, size);
}
}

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
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete (void* p, std::align_val_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { countedFree (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { countedFree (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { countedFree (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree (p); }
