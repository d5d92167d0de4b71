#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace orlune::ui
{
// The images the interface keeps and lays again on every frame (the pictures' layers, their
// turn steps, the kept looks of controls): software images whose pixels lie in memory the
// system is asked to back with large pages, where it offers them (on Linux, transparent huge
// pages in "madvise" or "always" mode). A frame of a moving picture reads several of them from
// outside the fast caches; on small pages nearly every row of each is also an address
// translation missed. Everything else is as juce::SoftwareImageType: the same formats, line
// strides and renderer. Where the large-page memory cannot be had, the pixels go on the heap.
// Only the interface's memory lives there, never what the audio thread reads.
class LayerImageType final : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;
};

// The type to make the interface's kept images with.
const LayerImageType& layerImageType();

// What the large-page memory holds, for tests and measures: bytes handed out, and bytes mapped
// for it (whole chunks); whether it is used at all (not under the address sanitizer, which
// watches heap blocks only).
struct LayerImageMemory
{
    std::size_t used = 0, mapped = 0;
    bool inUse = true;
};
LayerImageMemory layerImageMemory();
} // namespace orlune::ui
