#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Small per-sample helpers of the oscillators that avoid library calls in inner loops while
// giving the same results as their exact forms.
namespace FastMath
{
// floor(x) for floats; exact, with a library fallback outside the int32 range.
inline float floor (float x) noexcept
{
    if (!(std::abs (x) < 2147483648.0f))
        return std::floor (x);
    const auto truncated = (float)(int32_t)x;
    return truncated > x ? truncated - 1.0f : truncated;
}

inline float fractionalPart (float x) noexcept
{
    return x - floor (x);
}

// Adds an increment to a phase in cycles and brings it back into [0, 1). True when it passed
// 1 upwards (a new cycle); running backwards is not a new cycle. A phase that is no longer
// finite restarts at 0.
inline bool advancePhase (float& phase, float increment) noexcept
{
    phase += increment;
    bool wrapped = false;
    if (phase >= 1.0f)
    {
        phase -= floor (phase);
        wrapped = true;
    }
    else if (phase < 0.0f)
    {
        phase -= floor (phase);
    }
    if (!(phase >= 0.0f && phase < 1.0f))
        phase = 0.0f;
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
