#pragma once

#include <cmath>

namespace ORLUNE::Generators
{
// A phase in radians brought into [-pi, pi] by whole turns, one turn at a time; a phase that is
// not finite becomes 0.
inline float wrapPhase (float phase) noexcept
{
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 6.2831855f;
    if (!std::isfinite (phase))
        return 0.0f;
    while (phase > pi)
        phase -= twoPi;
    while (phase < -pi)
        phase += twoPi;
    return phase;
}
} // namespace ORLUNE::Generators
