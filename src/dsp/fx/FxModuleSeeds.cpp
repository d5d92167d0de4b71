/*
 * Produces 64-bit seeds by mixing a process-wide atomic counter, which starts from a random value
 * on first use and moves one fixed step per draw.
 */
#include "dsp/fx/FxModuleSeeds.h"

#include <atomic>
#include <cstdint>

namespace FxModuleSeeds
{
namespace
{
std::atomic<uint64_t>& counter() noexcept
{
    static std::atomic<uint64_t> value{(uint64_t)juce::Random::getSystemRandom().nextInt64()};
    return value;
}
} // namespace

juce::int64 next() noexcept
{
    // splitmix64 over a counter: each draw its own well-mixed value.
    auto z = counter().fetch_add (0x9e3779b97f4a7c15ULL, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return (juce::int64)(z ^ (z >> 31));
}

// Reseeding with the same value repeats the same sequence of draws.
void reseed (juce::int64 seed) noexcept
{
    counter().store ((uint64_t)seed, std::memory_order_relaxed);
}
} // namespace FxModuleSeeds
