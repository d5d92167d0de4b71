#pragma once

#include <algorithm>
#include <cmath>

// The two roundings every planner step shares.
namespace orlune::intent::planner
{
inline float clamped01 (float value)
{
    return std::clamp (value, 0.0f, 1.0f);
}

// Nearest integer; exact halves go to the even neighbour.
inline int nearest (double value)
{
    return static_cast<int> (std::nearbyint (value));
}
} // namespace orlune::intent::planner
