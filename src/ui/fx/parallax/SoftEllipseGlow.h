#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Zuzorudiv
{
// A soft glow around an ellipse, drawn straight into a premultiplied ARGB image: what filling
// ever larger ellipses of one colour, each over the ones before, leaves, with the renderer's
// byte arithmetic. One walk over the largest ellipse's rows does all of them: the rings' edges
// split each row into segments, a ring that covers a segment wholly is blended along it four
// pixels at a time, and only the pixels an edge crosses get their coverage worked out (from
// four sub-rows, each edge's position exact within the row). No outline is built or sorted.
// Radii come out a fifth of a pixel smaller, as the renderer's flattened outlines do.
// Message thread.
namespace SoftEllipseGlow
{
static constexpr int maxRings = 8;

struct Ring
{
    juce::Rectangle<float> area; // in the image's pixels; each ring lies inside the next
    juce::uint8 alpha = 0;
};

// Blends the rings (at most maxRings, smallest first) in `colour`'s hue into `image`, only
// inside `clip`.
void draw (juce::Image& image, juce::Rectangle<int> clip, juce::Colour colour, const Ring* rings, int count);
} // namespace SoftEllipseGlow
} // namespace Zuzorudiv
