#pragma once

#include "ui/foundation/pixels/SoftPolylineStroke.h"

#include <juce_graphics/juce_graphics.h>

// The drawing steps every atlas slice style is made of.
namespace orlune::ui::WavetableAtlasPathDrawing
{
// Strokes `path` (mitred joints, butt ends); nothing for a transparent colour, an empty path or
// a width that is not above 0.
void stroke (juce::Graphics&, const juce::Path& path, juce::Colour colour, float width);

// A slice body: `gradient` over a solid lift (a gradient whose every stop is transparent is
// skipped), in one fill straight into the path (cheaper than two fills, or than clipping to
// the body first and filling the clip).
void fillBody (juce::Graphics&, const juce::Path& body, juce::Colour lift, const juce::ColourGradient& gradient);

// One stroke of a waveform's several passes; skipped as `stroke` skips one.
struct StrokePass
{
    juce::Colour colour;
    float width = 0.0f;
};

// The passes laid one over the other along one waveform: `path`, whose points are also
// `count` points `stride` floats apart from `xy` (x then y). With `stroker`, where g draws one
// to one into an ARGB image (a baked scene), the passes are blended in one walk along the
// points (round joints, flat ends) instead of a stroke outline each; otherwise each pass is
// `stroke`.
void strokePasses (juce::Graphics&, const juce::Path& path, const float* xy, int count, int stride,
                   const StrokePass* passes, int passCount, Zuzorudiv::SoftPolylineStroke* stroker);
} // namespace orlune::ui::WavetableAtlasPathDrawing
