#pragma once

#include <cmath>

// Float-to-integer conversions for values that may come from outside (a preset, a caller's
// controls): the value is limited in float first, so no huge, infinite or NaN value reaches
// an undefined conversion. Within the limits the result is the plain conversion. The limits
// must be exactly representable as float (integers of magnitude at most 2^24 are).
namespace ORLUNE::Generators::Bounded
{
// x limited to [lo, hi]; NaN gives lo.
inline float clamp (float x, float lo, float hi) noexcept
{
    return x > lo ? (x < hi ? x : hi) : lo;
}

// x truncated towards zero, of x limited to [lo, hi].
inline int truncate (float x, int lo, int hi) noexcept
{
    return (int)clamp (x, (float)lo, (float)hi);
}

// The nearest integer to x, halves away from zero, of x limited to [lo, hi].
inline int roundHalfAway (float x, int lo, int hi) noexcept
{
    return (int)std::round (clamp (x, (float)lo, (float)hi));
}

// The nearest integer to x, halves to even, of x limited to [lo, hi].
inline int roundHalfEven (float x, int lo, int hi) noexcept
{
    return (int)std::nearbyint (clamp (x, (float)lo, (float)hi));
}
} // namespace ORLUNE::Generators::Bounded
