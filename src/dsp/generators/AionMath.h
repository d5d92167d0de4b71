#pragma once

#include "core/Lowbias32.h"

#include <cmath>
#include <cstdint>

// Small single-precision helpers shared by the AION rebuild stages (any thread).
namespace ORLUNE::Generators::Aion
{
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kLog2Of1025 = 10.001409f;

// x limited to 0 .. 1; NaN gives 0.
inline float clamp01 (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// v^2 (3 - 2v) of v limited to 0 .. 1.
inline float ss (float v) noexcept
{
    v = clamp01 (v);
    return v * v * (3.0f - 2.0f * v);
}

// sin (2 pi x).
inline float sin2pi (float x) noexcept
{
    return std::sin (kTwoPi * x);
}

inline float square (float x) noexcept
{
    return x * x;
}

// An angle brought into -pi .. pi by whole turns; a non-finite angle gives 0.
inline float wrapPi (float angle) noexcept
{
    if (!std::isfinite (angle))
        return 0.0f;
    if (angle >= -kPi && angle <= kPi)
        return angle;
    return angle - kTwoPi * std::floor ((angle + kPi) / kTwoPi);
}

// The high 24 bits of the hash as a value in [0, 1).
inline float unitHash (uint32_t x) noexcept
{
    return (float)(lowbias32 (x) >> 8) * (1.0f / 16777216.0f);
}

inline float bipolarHash (uint32_t x) noexcept
{
    return 2.0f * unitHash (x) - 1.0f;
}

// The bipolar lattice value at integer point (column, row) under a key.
inline float latticeValue (int column, int row, uint32_t key) noexcept
{
    return bipolarHash (lowbias32 ((uint32_t)column * 0x8da6b343u ^ (uint32_t)row * 0xd8163841u) ^ key);
}

// Value noise: lattice values interpolated with smoothstep weights of the fractional parts.
inline float valueNoise (float u, float v, uint32_t key) noexcept
{
    const float fu = std::floor (u);
    const float fv = std::floor (v);
    const int c = (int)fu;
    const int r = (int)fv;
    const float wu = ss (u - fu);
    const float wv = ss (v - fv);
    const float top = latticeValue (c, r, key) + (latticeValue (c + 1, r, key) - latticeValue (c, r, key)) * wu;
    const float bottom =
        latticeValue (c, r + 1, key) + (latticeValue (c + 1, r + 1, key) - latticeValue (c, r + 1, key)) * wu;
    return top + (bottom - top) * wv;
}

// The band (0 .. 255) of a spectrum bin on the logarithmic axis.
inline int bandOfBin (int bin) noexcept
{
    const float band = std::round (std::log2 ((float)bin + 1.0f) / kLog2Of1025 * 255.0f);
    return band < 0.0f ? 0 : (band > 255.0f ? 255 : (int)band);
}
} // namespace ORLUNE::Generators::Aion
