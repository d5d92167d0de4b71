#pragma once

#include "ui/foundation/pixels/RendererPixels.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace orlune::ui
{
// How the software renderer covers each pixel of an area when a path is its clip, for laying
// small images through that clip without drawing through the renderer. Made once per path,
// transform and area. Message thread.
class ClipCoverage
{
public:
    // The renderer walks its clip's edge table pixel by pixel and run by run: a pixel it
    // covers fully on its own takes an image's opacity as it is, a pixel in a run of full
    // cover takes 255/256 of it. An image's clip starts a new run at its left column.
    static constexpr std::uint16_t fullRun = 255, fullPixel = 256;

    // The cover of `path` under `transform` as a juce::Graphics on an image of `area`'s size,
    // with `transform` added, clips to it; `area` says where that image's (0, 0) lies.
    void make (const juce::Path& path, const juce::AffineTransform& transform, juce::Rectangle<int> area);
    juce::Rectangle<int> area() const noexcept { return covered; }
    // Moves the area without making it again (the same cover elsewhere in the pixels).
    void moveTo (juce::Point<int> topLeft) noexcept { covered.setPosition (topLeft); }
    // 0 .. fullPixel at a pixel inside area().
    std::uint16_t at (int x, int y) const noexcept
    {
        return levels[(size_t)((y - covered.getY()) * covered.getWidth() + x - covered.getX())];
    }

private:
    std::vector<std::uint16_t> levels;
    juce::Rectangle<int> covered;
};

// Small images of mostly clear pixels (the star glyphs), each kept as the spans of its rows
// between their first and last pixel that is not clear, in one run of words per sprite (its
// size, rows and pixels together): laying one reads a few cache lines in a row instead of an
// image apiece, or places apart for its rows and its pixels. Message thread.
class SpriteSheet
{
public:
    void clear() noexcept;
    // Keeps a copy of an ARGB image; returns its index.
    int add (const juce::Image&);

    // Lays sprite `index` (premultiplied ARGB) at `alpha` (0 .. 255) over the pixels of `target`
    // at `topLeft`, within the rectangles of `clip` less `leftOut`: each pixel that is not clear
    // blends as the renderer blends a pixel it covers alone with that opacity (a step of alpha
    // above the rest of a run). With `through`, what the renderer draws of it at `alpha` through
    // that clip into clear pixels (the clip's area in target's pixels) is laid there so instead,
    // at full opacity (for an alpha under 254: above, the renderer copies a covered run instead
    // of blending it).
    template <typename Pixel, typename Rectangles>
    void lay (juce::Image::BitmapData& target, const Rectangles& clip, int index, juce::Point<int> topLeft,
              juce::uint8 alpha, juce::Rectangle<int> leftOut, const ClipCoverage* through = nullptr) const;

    // The smallest area (from the image's top left) that holds every pixel of sprite `index`
    // that is not clear.
    juce::Rectangle<int> inkedArea (int index) const noexcept
    {
        const auto* header = words.data() + firstWord[(size_t)index];
        return {(int)(header[2] & 0xffffu), (int)(header[2] >> 16), (int)(header[3] & 0xffffu), (int)(header[3] >> 16)};
    }

    // Whether every pixel sprite `index` lays at `topLeft` (each row's span between its first and
    // last pixel that is not clear) lies within `spans`' run of its row: spans[y] = {from, to}.
    bool liesWithin (int index, juce::Point<int> topLeft, const std::vector<std::pair<int, int>>& spans) const noexcept
    {
        const auto* header = words.data() + firstWord[(size_t)index];
        const auto* row = header + headerWords;
        for (std::uint32_t r = 0; r < header[1]; ++r, row += rowWords)
        {
            const int y = topLeft.y + (int)row[0];
            if (y < 0 || y >= (int)spans.size() || topLeft.x + (int)(row[1] & 0xffffu) < spans[(size_t)y].first ||
                topLeft.x + (int)(row[1] >> 16) > spans[(size_t)y].second)
                return false;
        }
        return true;
    }

private:
    // A sprite's words: its width and height, its rows' count, its inked area's corner and size
    // (two halves each); then per row its y and its span (from, to); then its rows' pixels.
    static constexpr std::uint32_t headerWords = 4, rowWords = 2;
    std::vector<std::uint32_t> firstWord; // each sprite's first word
    std::vector<juce::uint32> words;
};

template <typename Pixel, typename Rectangles>
void SpriteSheet::lay (juce::Image::BitmapData& target, const Rectangles& clip, int index, juce::Point<int> topLeft,
                       juce::uint8 alpha, juce::Rectangle<int> leftOut, const ClipCoverage* through) const
{
    const auto* header = words.data() + firstWord[(size_t)index];
    const auto rowCount = header[1];
    const auto* spriteRows = header + headerWords;
    const auto* spritePixels = spriteRows + rowWords * rowCount;
    auto area = juce::Rectangle<int> (topLeft.x, topLeft.y, (int)(header[0] & 0xffffu), (int)(header[0] >> 16))
                    .getIntersection ({target.width, target.height});
    if (through != nullptr)
        area = area.getIntersection (through->area());
    const auto extraAlpha = (juce::uint32)alpha + 1;
    const auto layRun = [&] (const juce::uint32* rowPixels, int rowFrom, int y, int fromX, int toX)
    {
        auto* to = target.getPixelPointer (fromX, y);
        const auto* first = rowPixels + (fromX - topLeft.x - rowFrom);
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (first);
        if (through == nullptr)
        {
            if constexpr (std::is_same_v<Pixel, juce::PixelARGB>)
                if (target.pixelStride == (int)sizeof (juce::uint32))
                {
                    if (fromX < toX)
                        blendRowOver (reinterpret_cast<juce::uint32*> (to), first, toX - fromX, extraAlpha);
                    return;
                }
            for (int x = fromX; x < toX; ++x, to += target.pixelStride, ++source)
                if (source->getAlpha() != 0) // most of a glyph's square is empty
                    reinterpret_cast<Pixel*> (to)->blend (*source, extraAlpha);
            return;
        }
        for (int x = fromX; x < toX; ++x, to += target.pixelStride, ++source)
        {
            auto level = (juce::uint32)through->at (x, y);
            if (level == 0 || source->getAlpha() == 0)
                continue;
            if (level == ClipCoverage::fullRun && x == topLeft.x)
                level = ClipCoverage::fullPixel;
            juce::PixelARGB cut (0, 0, 0, 0);
            cut.blend (*source, (level * extraAlpha) >> 8);
            reinterpret_cast<Pixel*> (to)->blend (cut, 256);
        }
    };
    for (const auto& rectangle : clip)
    {
        const auto part = rectangle.getIntersection (area);
        if (part.isEmpty())
            continue;
        const auto* rowPixels = spritePixels;
        const auto* row = spriteRows;
        for (std::uint32_t r = 0; r < rowCount; ++r, row += rowWords)
        {
            const int rowFrom = (int)(row[1] & 0xffffu), rowTo = (int)(row[1] >> 16);
            const auto* pixelsOfRow = rowPixels;
            rowPixels += rowTo - rowFrom;
            const int y = topLeft.y + (int)row[0];
            if (y < part.getY() || y >= part.getBottom())
                continue;
            const int fromX = std::max (part.getX(), topLeft.x + rowFrom);
            const int toX = std::min (part.getRight(), topLeft.x + rowTo);
            if (y < leftOut.getY() || y >= leftOut.getBottom())
            {
                layRun (pixelsOfRow, rowFrom, y, fromX, toX);
                continue;
            }
            layRun (pixelsOfRow, rowFrom, y, fromX, std::min (toX, leftOut.getX()));
            layRun (pixelsOfRow, rowFrom, y, std::max (fromX, leftOut.getRight()), toX);
        }
    }
}
} // namespace orlune::ui
