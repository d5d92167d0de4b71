#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Small per-sample helpers of the oscillators that avoid library calls in inner loops while
// giving the same results as their exact forms.
namespace FastMath
{
// floor(x) for floats; exact, without the library call or branches: floats of magnitude 2^23
// or more (and NaN, infinities) are their own floor, below that the truncation fits an int.
inline float floor (float x) noexcept
{
    const bool fractional = std::abs (x) < 8388608.0f;
    const float y = fractional ? x : 0.0f;
    const auto truncated = (float)(int32_t)y;
    const float down = truncated - (truncated > y ? 1.0f : 0.0f);
    return fractional ? down : x;
}

inline float fractionalPart (float x) noexcept
{
    return x - floor (x);
}

// Adds an increment to a phase in cycles and brings it back into [0, 1). True when it passed
// 1 upwards (a new cycle); running backwards is not a new cycle. A phase that is no longer
// finite restarts at 0. Without branches, like floor.
inline bool advancePhase (float& phase, float increment) noexcept
{
    const float p = phase + increment;
    const bool wrapped = p >= 1.0f;
    const float reduced = p - floor (p);
    const float q = wrapped | (p < 0.0f) ? reduced : p;
    phase = (q >= 0.0f) & (q < 1.0f) ? q : 0.0f;
    return wrapped;
}

// 2^x as 2^n times a fifth-order Taylor polynomial of e^(r ln 2), n the nearest integer to x
// and |r| <= 0.5 (relative error below 3e-6).
inline float exp2Poly (float x) noexcept
{
    const float n = floor (x + 0.5f);
    const float y = (x - n) * 0.69314718f;
    const float e = 1.0f + y * (1.0f + y * (0.5f + y * (1.0f / 6.0f + y * (1.0f / 24.0f + y * (1.0f / 120.0f)))));
    if (n < -126.0f || n > 127.0f)
        return std::ldexp (e, (int)n);
    return e * std::bit_cast<float> ((uint32_t)((int32_t)n + 127) << 23);
}
} // namespace FastMath
