#pragma once

#include <cstdint>

namespace ORLUNE
{
// The lowbias32 integer hash: a cheap 32-bit mix with low bias, the source of every
// deterministic random value that is derived from a seed or from quantised parameters
// (per-note randomness, recipe tables). Wrap-around 32-bit arithmetic; any thread.
inline constexpr uint32_t lowbias32 (uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
} // namespace ORLUNE
