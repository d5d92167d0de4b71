/*
 * Works out once which kernel builds this CPU runs and publishes the chosen one in two atomics,
 * which the header's inline readers load on each kernel call. The list lives in one Choice;
 * publish() copies its state to the atomics at program start and after each use().
 */
#include "dsp/voice/SimdTargets.h"

#include <hwy/highway.h>

#include <algorithm>
#include <array>

namespace SimdTargets
{
namespace
{
struct Choice
{
    // The first count entries are filled, best first. active indexes them; active equal to count
    // means the kernels are off.
    std::array<Build, 4> builds{};
    int count = 0;
    int active = 0;

    Choice() noexcept
    {
        // Each level includes the one below, so a CPU that passes avx3 also gets the avx2 and sse4
        // entries that were compiled.
        const bool sse4 = __builtin_cpu_supports ("sse4.2") && __builtin_cpu_supports ("pclmul")
                          && __builtin_cpu_supports ("aes");
        const bool avx2 = sse4 && __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma")
                          && __builtin_cpu_supports ("bmi") && __builtin_cpu_supports ("bmi2")
                          && __builtin_cpu_supports ("f16c");
        const bool avx3 = avx2 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                          && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512bw");
        const auto add = [this] (Build b) { builds[(size_t)count++] = b; };
#if HWY_TARGETS & HWY_AVX3
        if (avx3)
            add (Build::avx3);
#endif
#if HWY_TARGETS & HWY_AVX2
        if (avx2)
            add (Build::avx2);
#endif
#if HWY_TARGETS & HWY_SSE4
        if (sse4)
            add (Build::sse4);
#endif
        static_cast<void> (avx3); // unused when a target is not built
        static_cast<void> (avx2);
        static_cast<void> (sse4);
        add (Build::portable);
    }
};

Choice& choice() noexcept
{
    static Choice c;
    return c;
}

void publish (const Choice& c) noexcept
{
    // With three builds and active 3, the index becomes 2, the portable build, and kernelsOn
    // becomes false.
    detail::activeBuild.store (c.builds[(size_t)std::min (c.active, c.count - 1)], std::memory_order_relaxed);
    detail::kernelsOn.store (c.active < c.count, std::memory_order_relaxed);
}

// The best build, chosen when the program starts.
[[maybe_unused]] const bool published = (publish (choice()), true);
} // namespace

namespace detail
{
// Constant initialisation puts these values in place before any dynamic initialiser runs, so they
// cannot overwrite what publish() stored at start-up.
constinit std::atomic<Build> activeBuild{Build::portable};
constinit std::atomic<bool> kernelsOn{false};
} // namespace detail

int available() noexcept
{
    return choice().count;
}

const char* activeName() noexcept
{
    if (!enabled())
        return "off";
    switch (active())
    {
    case Build::avx3:
        return hwy::TargetName (HWY_AVX3);
    case Build::avx2:
        return hwy::TargetName (HWY_AVX2);
    case Build::sse4:
        return hwy::TargetName (HWY_SSE4);
    case Build::portable:
        break;
    }
    return hwy::TargetName (HWY_STATIC_TARGET);
}

void use (int index) noexcept
{
    auto& c = choice();
    c.active = std::clamp (index, 0, c.count);
    publish (c);
}
} // namespace SimdTargets
