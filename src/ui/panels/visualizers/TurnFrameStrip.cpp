/*
 * Does the bookkeeping behind draw: a memory check first, then matching the images and their drawn
 * flags to the placement and key, or dropping both when draw gives up.
 */
#include "ui/panels/visualizers/TurnFrameStrip.h"

void TurnFrameStrip::release()
{
    frames.clear();
    frames.shrink_to_fit();
    drawn.clear();
}

bool TurnFrameStrip::fits (juce::Rectangle<int> device, int count, std::size_t maxBytes) noexcept
{
    // Widening before multiplying keeps the product out of int; at 4 bytes a pixel, 200 x 100 with
    // 64 frames needs 5,120,000 bytes.
    const auto bytes = (std::size_t)device.getWidth() * (std::size_t)device.getHeight() * 4u * (std::size_t)count;
    return !device.isEmpty() && bytes <= maxBytes;
}

void TurnFrameStrip::prepare (const OrluneUI::LayerKey& key, const OrluneUI::LayerImageCache::Placement& p, int count)
{
    // The count is compared first, so with a count of at least 1 front() is never reached on an
    // empty strip.
    const bool sameImages = (int)frames.size() == count && scale == p.scale && offsetInImage == p.offsetInImage &&
                            frames.front().getWidth() == p.device.getWidth() &&
                            frames.front().getHeight() == p.device.getHeight();
    if (!sameImages)
    {
        frames.clear();
        frames.reserve ((std::size_t)count);
        for (int i = 0; i < count; ++i)
            frames.emplace_back (juce::Image::ARGB, p.device.getWidth(), p.device.getHeight(), false,
                                 juce::SoftwareImageType());
        drawn.assign ((std::size_t)count, false);
        scale = p.scale;
        offsetInImage = p.offsetInImage;
        shownKey = key;
        return;
    }
    // A new key alone keeps the allocated images and only marks them undrawn.
    if (!(key == shownKey))
    {
        drawn.assign ((std::size_t)count, false);
        shownKey = key;
    }
}
