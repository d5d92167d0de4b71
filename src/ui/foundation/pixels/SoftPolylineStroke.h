#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace Zuzorudiv
{
// A soft glow along a polyline, drawn straight into a premultiplied ARGB image: what a set of
// round-capped strokes of one centre line leaves, each pass with its own width and colour and
// blended over the ones before. Every pixel takes its colour from its distance to the line,
// so the passes cost one walk over the pixels near the line instead of one stroke outline and
// fill each. Joints come out round (a stroke's mitres differ only at sharp corners); pixels are
// covered as by a straight edge through them, once however often the line passes them.
// Keeps its buffers; message thread.
class SoftPolylineStroke
{
public:
    static constexpr int maxPasses = 8;

    struct Pass
    {
        float halfWidth = 0.0f; // in the image's pixels
        juce::Colour colour;
    };

    // The passes in drawing order (at most maxPasses); rebuilds the distance table.
    void setPasses (const Pass* passes, int count);
    // Ends cut square at the first and last point, as a stroke's butt ends (else round).
    void setFlatEnds (bool flat) noexcept { flatEnds = flat; }

    // Blends the passes along `points` (`scale` image pixels to their unit) into `image`, only
    // inside `clip`. Returns the pixels it may have touched (empty when none).
    juce::Rectangle<int> draw (juce::Image& image, juce::Rectangle<int> clip, const juce::Point<float>* points,
                               int count, float scale)
    {
        return draw (image, clip, &points[0].x, count, 2, scale, {});
    }
    // The same for points laid out `stride` floats apart, x then y first in each (a record of
    // a point and more), each point at its coordinates x `scale` + `offset` in the image.
    juce::Rectangle<int> draw (juce::Image& image, juce::Rectangle<int> clip, const float* xy, int count, int stride,
                               float scale, juce::Point<float> offset);

private:
    // Colours by distance from the line, in steps of 1/stepsPerPixel of a pixel.
    static constexpr int stepsPerPixel = 32;
    static constexpr int tableSize = 12 * stepsPerPixel;
    std::array<juce::uint32, tableSize> colourAt{};
    float reach = 0.0f; // beyond this distance no pass covers any part of a pixel
    bool flatEnds = false;
    std::vector<float> nearest; // squared distances to the line over the area drawn
    std::vector<int> rowFirst, rowLast; // the columns each row of the area may have touched
};
} // namespace Zuzorudiv
