#pragma once

#include <algorithm>

// Lane conventions shared by the FX modules.
namespace FXLane
{
inline constexpr int kNumLanes = 8;

// The lane a module reads in updateParams: the selector when it is a lane, else lane 0.
constexpr int fromSelector (int selector) noexcept
{
    return (selector >= 0 && selector < kNumLanes) ? selector : 0;
}

// A stored lane limited to 0..7, for reading the per-lane modulation offsets.
constexpr int clamp (int lane) noexcept
{
    return std::clamp (lane, 0, kNumLanes - 1);
}
} // namespace FXLane
