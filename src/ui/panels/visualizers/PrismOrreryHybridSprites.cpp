#include "ui/panels/visualizers/PrismOrreryHybridSprites.h"

namespace orlune::ui
{
void ClipCoverage::make (const juce::Path& path, const juce::AffineTransform& transform, juce::Rectangle<int> area)
{
    covered = area;
    levels.assign ((size_t)(area.getWidth() * area.getHeight()), 0);
    // The renderer clips the image's rectangle by the path's edge table: their intersection
    // keeps the path's levels, less the points where they do not change.
    juce::EdgeTable table (area.withZeroOrigin());
    table.clipToEdgeTable (juce::EdgeTable (area.withZeroOrigin(), path, transform));
    struct Recorder
    {
        std::uint16_t* line = nullptr;
        std::uint16_t* first = nullptr;
        int width = 0;

        void setEdgeTableYPos (int y) noexcept { line = first + y * width; }
        void handleEdgeTablePixel (int x, int level) noexcept { line[x] = (std::uint16_t)level; }
        void handleEdgeTablePixelFull (int x) noexcept { line[x] = fullPixel; }
        // A run of full cover comes here too, at level 255 (fullRun).
        void handleEdgeTableLine (int x, int count, int level) noexcept
        {
            std::fill (line + x, line + x + count, (std::uint16_t)level);
        }
    } recorder{nullptr, levels.data(), area.getWidth()};
    table.iterate (recorder);
}

void SpriteSheet::clear() noexcept
{
    sprites.clear();
    rows.clear();
    pixels.clear();
}

int SpriteSheet::add (const juce::Image& image)
{
    jassert (image.getFormat() == juce::Image::ARGB);
    Sprite sprite;
    sprite.firstRow = (std::uint32_t)rows.size();
    sprite.width = image.getWidth();
    sprite.height = image.getHeight();
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < sprite.height; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        int from = 0, to = sprite.width;
        while (from < to && line[from].getAlpha() == 0)
            ++from;
        while (to > from && line[to - 1].getAlpha() == 0)
            --to;
        if (from == to)
            continue;
        rows.push_back ({(std::uint32_t)pixels.size(), (std::int16_t)y, (std::int16_t)from, (std::int16_t)to});
        for (int x = from; x < to; ++x)
            pixels.push_back (line[x].getNativeARGB());
    }
    sprite.rows = (std::uint32_t)rows.size() - sprite.firstRow;
    sprites.push_back (sprite);
    return (int)sprites.size() - 1;
}
} // namespace orlune::ui
