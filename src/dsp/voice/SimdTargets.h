#pragma once

#include <atomic>

// The instruction sets ORLUNE's SIMD kernels are compiled for (each kernel file once per set,
// through Highway's foreach_target), which of them this CPU runs, and the one every kernel
// uses. Highway's own dispatch lives in its shared library, whose start-up code runs an
// instruction profilers cannot follow, so the choice is made here from the compiler's CPU
// checks, with the feature lists Highway compiles each instruction set with.
namespace SimdTargets
{
// A kernel's builds, best first; every kernel file fills a table in this order
// (ORLUNE_SIMD_BUILDS in SimdKernelBuilds.h).
enum class Build : int
{
    avx3,
    avx2,
    sse4,
    portable,
};

// How many builds this CPU runs; the portable build is always the last of them.
int available() noexcept;

namespace detail
{
// What use() chose, read inline on every kernel call: set when the program starts (before
// that, the portable build with the kernels off) and by use().
extern std::atomic<Build> activeBuild;
extern std::atomic<bool> kernelsOn;
} // namespace detail

// The build every kernel runs with (the portable one while the kernels are off).
inline Build active() noexcept
{
    return detail::activeBuild.load (std::memory_order_relaxed);
}
const char* activeName() noexcept;

// False after use (available()): the engines then keep to their scalar code, the reference
// the kernels are tested against.
inline bool enabled() noexcept
{
    return detail::kernelsOn.load (std::memory_order_relaxed);
}

// Picks the index-th build this CPU runs, best first; available() turns every kernel off.
// For tests and benchmarks, never while audio runs.
void use (int index) noexcept;
} // namespace SimdTargets
