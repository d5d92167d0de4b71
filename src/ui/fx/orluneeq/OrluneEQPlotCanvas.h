#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace Zuzorudiv
{
// The dynamic EQ graph's plot drawn into an opaque image of the device pixels it covers and
// copied to the window in one piece. Its own pixels are in reach, so fills with a gradient
// along x (the spectra's and the live curve's) are blended there directly: the same pixels
// the software renderer makes, without its per-pixel lookups. Message thread.
class OrluneEQPlotCanvas
{
public:
    // Starts a frame for `area` of g. False (and nothing to finish) when the area does not
    // lie on whole device pixels of a software-rendered g: the caller then paints directly.
    bool begin (juce::Graphics& g, juce::Rectangle<float> area);
    // The canvas' context during a frame, in g's coordinates, clipped to the area.
    juce::Graphics& graphics() noexcept { return *context; }
    // Fills `path` (in g's coordinates) with `gradient` as graphics().fillPath would.
    void fillPath (const juce::Path& path, const juce::ColourGradient& gradient);
    // Strokes `path` with `gradient` as graphics().strokePath would.
    void strokePath (const juce::Path& path, const juce::PathStrokeType& type, const juce::ColourGradient& gradient);
    // An ARGB image in the form the canvas blends fastest: its premultiplied colour in the
    // canvas' byte order and 256 - alpha for each byte. Made once, drawn on many frames.
    struct Prepared
    {
        int width = 0, height = 0;
        std::vector<juce::uint8> colour;
        std::vector<juce::uint16> keep;
    };
    static Prepared prepare (const juce::Image& argb);
    // Draws an ARGB image as graphics().drawImageTransformed would at opacity `alpha`, from
    // `prepared` (made from it) when given.
    void drawImage (const juce::Image& source, const juce::AffineTransform& transform, juce::uint8 alpha,
                    const Prepared* prepared = nullptr);
    // Ends the frame and copies the canvas to g.
    void finish (juce::Graphics& g);

private:
    juce::Image image;
    std::unique_ptr<juce::Graphics> context;
    OrluneUI::LayerImageCache::Placement placement;
    // One row of the gradient's premultiplied colour (bytes in the image's order) and its
    // complement alpha 256 - a, per byte, reused from one fill to the next.
    std::vector<juce::PixelARGB> rowColours;
    std::vector<juce::uint8> rowBytes;
    std::vector<juce::uint16> rowKeep;
};
} // namespace Zuzorudiv
