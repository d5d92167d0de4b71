#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The 1 px mitered outline stroke of the hex mandala's flower (see SixRayFlowerOutline.h for
// the path: its points step 60 degrees on around a centre, so every step crosses one wedge
// between two neighbouring rays). Stroked as it is, each of the 255 steps adds two long edges
// to the rasteriser's table; in a wedge the steps lie a fraction of a pixel apart for most
// waveforms, so their strokes merge into a few bands. This builds those bands, plus the closing
// step, as a path to fill: the same region up to sub-pixel differences for a fraction of the
// rasterising. The path lies about the origin with the first ray along the x axis: fill it
// rotated by the first ray's angle and moved to the centre. Scratch storage is kept between
// builds. Any thread, one builder per thread.
namespace OrluneUI
{
class SixRayFlowerStroke
{
public:
    // Point i of `count` (>= 7) lies at angle i * pi/3 and distance radii[i]. Returns false,
    // leaving `stroke` empty, when a radius is not above 0 or some step's stroke would reach
    // the centre, which this construction does not cover.
    bool build (juce::Path& stroke, const float* radii, int count, float lineWidth);

private:
    struct Edge
    {
        // 1 / distance along the wedge's direction at parameter s: a + b s.
        float a = 0.0f, b = 0.0f;
        float at (float s) const noexcept { return a + b * s; }
    };
    struct Band
    {
        int outer = 0, inner = 0; // steps whose outer and inner edges bound the merged band
        bool operator== (const Band& other) const noexcept { return outer == other.outer && inner == other.inner; }
    };

    // The merged bands of the first `steps` steps at wedge parameter s, into `bands`.
    void mergeBandsAt (int steps, float s);

    std::vector<Edge> outerEdges, innerEdges;
    std::vector<float> outerAt, innerAt; // the edges at the current column
    std::vector<int> order;
    std::vector<Band> bands, previousBands;
};
} // namespace OrluneUI
