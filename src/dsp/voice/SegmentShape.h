#pragma once

#include <cstdint>

namespace ORLUNE::Envelopes
{
// The curve of one segment between two consecutive breakpoints. Stored as its number; any
// number outside 1..16 plays as CustomCurve.
enum class SegmentShape : int32_t
{
    CustomCurve = 0, // cubic Hermite through the points with their damped tangents
    Linear = 1,
    Sine = 2,
    Triangle = 3,
    Square = 4,
    RampUp = 5,
    RampDown = 6,
    ExpUp = 7,
    ExpDown = 8,
    LogUp = 9,
    LogDown = 10,
    Bounce = 11,
    Stair = 12,
    SampleHold = 13,
    SampleGlide = 14,
    Chaos = 15,
    Step = 16,
};
} // namespace ORLUNE::Envelopes
