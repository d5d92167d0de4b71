#pragma once

#include <algorithm>
#include <cmath>

// Amounts, alphas and positions limited to 0..1 before they reach a painter.
namespace orlune::ui
{
// The value limited to 0..1; a NaN comes back as NaN.
inline float clamp01 (float value) noexcept
{
    return std::clamp (value, 0.0f, 1.0f);
}

// The value limited to 0..1, with a NaN or an infinity counted as 0: for telemetry and other
// values read from outside the painter.
inline float finiteClamp01 (float value) noexcept
{
    return std::isfinite (value) ? clamp01 (value) : 0.0f;
}
} // namespace orlune::ui
