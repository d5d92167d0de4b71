#pragma once

#include "ui/foundation/LayerImageCache.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

// A picture that turns by itself kept as a strip of frames, one image per step of one turn:
// each frame is drawn the first time it shows after the picture's key changed and copied to
// the screen pixel for pixel from then on, so a picture at rest costs a copy per step. The
// images are made again only when the size, the device scale or the number of steps changes.
// Message thread.
class TurnFrameStrip
{
public:
    // Draws frame `index` (0 .. count - 1) of `area` into g, first drawing it with
    // `paintFrame` (given an image's context with g's scale and sub-pixel offset) when it is
    // not kept for `key`. Returns false, drawing nothing, where the frames would take more
    // than `maxBytes` or g is not a context the images can be copied into; the frames are
    // then let go.
    template <typename Painter>
    bool draw (juce::Graphics& g, const OrluneUI::LayerKey& key, juce::Rectangle<float> area, int index, int count,
               std::size_t maxBytes, Painter&& paintFrame)
    {
        const auto placement = OrluneUI::LayerImageCache::placeOnDevice (g, area);
        if (!placement || count < 1 || !fits (placement->device, count, maxBytes))
        {
            release();
            return false;
        }
        prepare (key, *placement, count);
        index = juce::jlimit (0, count - 1, index);
        auto& image = frames[(std::size_t)index];
        if (!drawn[(std::size_t)index])
        {
            image.clear (image.getBounds());
            juce::Graphics layer (image);
            layer.addTransform (placement->layerTransform());
            paintFrame (layer);
            drawn[(std::size_t)index] = true;
            ++framesPainted;
        }
        OrluneUI::LayerImageCache::blit (g, image, *placement);
        return true;
    }

    void release();
    int size() const noexcept { return (int)frames.size(); }
    // How many frames were drawn (not copied) so far.
    int paintedCount() const noexcept { return framesPainted; }

private:
    static bool fits (juce::Rectangle<int> device, int count, std::size_t maxBytes) noexcept;
    void prepare (const OrluneUI::LayerKey& key, const OrluneUI::LayerImageCache::Placement& placement, int count);

    std::vector<juce::Image> frames;
    std::vector<bool> drawn;
    OrluneUI::LayerKey shownKey;
    float scale = 0.0f;
    juce::Point<float> offsetInImage;
    int framesPainted = 0;
};
