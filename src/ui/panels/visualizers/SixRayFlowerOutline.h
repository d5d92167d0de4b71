#pragma once

#include <juce_graphics/juce_graphics.h>

// The hex mandala's flower is a closed path of points that each step 60 degrees on around a
// centre, so they lie on six rays and the path winds many times around the centre. Filled
// with the non-zero rule it covers, between two neighbouring rays, everything below the
// outermost step across that wedge. This builds that outline: a few corners per wedge where
// the path has one long crossing edge per step, so the same region fills for a fraction of
// the rasteriser's work. Any thread.
namespace OrluneUI
{
// Point i of `count` (>= 7) lies at angle firstRayAngle + i * pi/3 (y downward, measured
// from the x axis) and distance radii[i] from the centre. Returns false, leaving `outline`
// empty, when a radius is not above 0 (the path is then not star-shaped about the centre).
bool buildSixRayFlowerOutline (juce::Path& outline, juce::Point<float> centre, float firstRayAngle, const float* radii,
                               int count);
} // namespace OrluneUI
