/*
 * Prepares what SpriteSheet::lay blends from: a record of how a path's clip covers each pixel of
 * an area, and small images packed into one array of words. make() walks an edge table in
 * coordinates that start at (0, 0), and at() subtracts the area's corner, so moveTo() can shift
 * the cover without a new walk. add() returns the index that lay(), inkedArea() and liesWithin()
 * take, which holds until clear().
 */
#include "ui/panels/visualizers/PrismOrreryHybridSprites.h"

namespace orlune::ui
{
void ClipCoverage::make (const juce::Path& path, const juce::AffineTransform& transform, juce::Rectangle<int> area)
{
    covered = area;
    // The walk skips pixels without cover, so they must start at 0.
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

        // Runs before a row's pixels, as `line` is null until then; at width 10, row 3 starts at
        // level 30.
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
    firstWord.clear();
    words.clear();
}

int SpriteSheet::add (const juce::Image& image)
{
    jassert (image.getFormat() == juce::Image::ARGB);
    const int width = image.getWidth(), height = image.getHeight();
    jassert (width < 65536 && height < 65536);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Each row's span between its first and last pixel that is not clear.
    struct Span
    {
        int y, from, to;
    };
    std::vector<Span> spans;
    juce::Rectangle<int> inked;
    for (int y = 0; y < height; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        int from = 0, to = width;
        while (from < to && line[from].getAlpha() == 0)
            ++from;
        while (to > from && line[to - 1].getAlpha() == 0)
            --to;
        // A wholly clear row is dropped; a wholly clear image keeps just its header, with zero
        // rows.
        if (from == to)
            continue;
        spans.push_back ({y, from, to});
        const juce::Rectangle<int> span (from, y, to - from, 1);
        inked = inked.isEmpty() ? span : inked.getUnion (span);
    }
    // An offset, not a pointer, since later sprites may reallocate `words`.
    const auto first = (std::uint32_t)words.size();
    firstWord.push_back (first);
    // Both values must fit 16 bits: (3, 5) packs to 3 + 5 * 65536 = 327683.
    const auto halves = [] (int low, int high) { return (std::uint32_t)low | ((std::uint32_t)high << 16); };
    words.push_back (halves (width, height));
    words.push_back ((std::uint32_t)spans.size());
    words.push_back (halves (inked.getX(), inked.getY()));
    words.push_back (halves (inked.getWidth(), inked.getHeight()));
    for (const auto& span : spans)
    {
        words.push_back ((std::uint32_t)span.y);
        words.push_back (halves (span.from, span.to));
    }
    // Clear pixels inside a span are kept, so lay() finds a pixel by its distance from the span's
    // start. Spans of 3 and 5 pixels make 4 + 2 * 2 + 8 = 16 words.
    for (const auto& span : spans)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (span.y));
        for (int x = span.from; x < span.to; ++x)
            words.push_back (line[x].getNativeARGB());
    }
    return (int)firstWord.size() - 1;
}
} // namespace orlune::ui
