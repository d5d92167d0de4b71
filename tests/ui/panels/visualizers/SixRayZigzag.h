#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <vector>

namespace orlune::test::classicviz
{
// The hex mandala's flower path: point i at angle firstRayAngle + i * pi/3 and distance
// radii[i], joined in order and closed.
inline juce::Path sixRayZigzag (juce::Point<float> centre, float firstRayAngle, const std::vector<float>& radii)
{
    juce::Path path;
    for (size_t i = 0; i < radii.size(); ++i)
    {
        const float a = firstRayAngle + (float)i * juce::MathConstants<float>::pi / 3.0f;
        const juce::Point<float> p (centre.x + radii[i] * std::cos (a), centre.y + radii[i] * std::sin (a));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    return path;
}
} // namespace orlune::test::classicviz
