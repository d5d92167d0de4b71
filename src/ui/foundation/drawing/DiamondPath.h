#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orlune::ui
{
// A closed diamond around (cx, cy), from its top point clockwise, halfWidth and halfHeight from
// the centre to its side and top points.
inline juce::Path diamondPath (float cx, float cy, float halfWidth, float halfHeight)
{
    juce::Path path;
    path.startNewSubPath (cx, cy - halfHeight);
    path.lineTo (cx + halfWidth, cy);
    path.lineTo (cx, cy + halfHeight);
    path.lineTo (cx - halfWidth, cy);
    path.closeSubPath();
    return path;
}
} // namespace orlune::ui
