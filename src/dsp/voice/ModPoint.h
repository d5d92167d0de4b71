#pragma once

namespace ORLUNE::Envelopes
{
// One breakpoint of a multi-segment envelope shape as the editor and the sound state hold it.
struct ModPoint
{
    double time = 0.0;  // position on the shape's time axis, seconds
    double level = 0.0; // 0..1 in practice
    float curve = 0.0f; // tangent damping inside smooth segments: 1 flat, 0 plain slope, -1 doubled
};
} // namespace ORLUNE::Envelopes
