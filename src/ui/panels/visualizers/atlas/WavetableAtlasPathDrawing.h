#pragma once

#include <juce_graphics/juce_graphics.h>

// The two drawing steps every atlas slice style is made of.
namespace orlune::ui::WavetableAtlasPathDrawing
{
// Strokes `path` (mitred joints, butt ends); nothing for a transparent colour, an empty path or
// a width that is not above 0.
void stroke (juce::Graphics&, const juce::Path& path, juce::Colour colour, float width);

// A slice body: `gradient` over a solid lift (a gradient whose every stop is transparent is
// skipped), in one fill straight into the path (cheaper than two fills, or than clipping to
// the body first and filling the clip).
void fillBody (juce::Graphics&, const juce::Path& body, juce::Colour lift, const juce::ColourGradient& gradient);
} // namespace orlune::ui::WavetableAtlasPathDrawing
