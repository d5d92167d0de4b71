/*
 * Reaches into JUCE's software renderer to copy pixels, lay images and fill paths directly on its
 * destination image. The renderer's current state gives the transform and clip; pixelTargetOf
 * turns them into a target that the copying and laying functions walk row by row, while the path
 * fills build edge tables cut down to the path's own bounds. Where the context does not suit them,
 * the fills go through the ordinary Graphics calls. SteadyPathFill and RadialGradientFill also
 * remember their last inputs, and keep their costly result only while those repeat.
 */
#include "ui/foundation/pixels/RendererPixels.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace orlune::ui
{
namespace
{
// Names the renderer's protected state stack.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::RenderingHelpers::SoftwareRendererSavedState* of (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        if (renderer == nullptr)
            return nullptr;
        // Naming the member through this derived struct is what makes the protected stack
        // accessible; the pointer to member then works on any software renderer, with no cast to
        // this struct.
        auto& stack = renderer->*(&SoftwareRendererState::stack);
        return &*stack;
    }
    // Only of the renderer itself: one derived from it may fill paths its own way.
    static juce::RenderingHelpers::SoftwareRendererSavedState* ofRendererItself (juce::Graphics& g)
    {
        return typeid (g.getInternalContext()) == typeid (juce::LowLevelGraphicsSoftwareRenderer) ? of (g) : nullptr;
    }
};
} // namespace

std::optional<juce::AffineTransform> softwareRendererTransformOf (juce::Graphics& g)
{
    if (const auto* state = SoftwareRendererState::of (g))
        return state->transform.getTransform();
    return std::nullopt;
}

// Gives a target only when g's pixels can be addressed by whole-pixel offsets: a transform that
// only moves, and a clip that is a list of rectangles. A null clip fails the cast and gives
// nothing too. The target points at the clip inside g's state, so use it before g's clip or state
// changes.
std::optional<PixelTarget> pixelTargetOf (juce::Graphics& g)
{
    const auto* state = SoftwareRendererState::of (g);
    if (state == nullptr)
        return std::nullopt;
    using Regions = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>;
    const auto* rectangles = dynamic_cast<const Regions::RectangleListRegion*> (state->clip.get());
    if (!state->transform.isOnlyTranslated || rectangles == nullptr || !state->image.isValid())
        return std::nullopt;
    return PixelTarget{state->image, state->transform.offset, &rectangles->clip};
}

bool clipReaches (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (const auto target = pixelTargetOf (g))
        return target->clip->intersectsRectangle (area + target->origin);
    return g.clipRegionIntersects (area);
}

// `area` is in the source's coordinates, and the source's (0, 0) lands at the target's origin.
// Pixels are replaced, alpha included. Rows are copied at four bytes a pixel, so both images must
// be ARGB.
void copyInPlace (const PixelTarget& target, const juce::Image& source, juce::Rectangle<int> area)
{
    const auto origin = target.origin;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
    const auto inTarget = (area.getIntersection (source.getBounds()) + origin).getIntersection (target.image.getBounds());
    for (const auto& clip : *target.clip)
    {
        const auto pixels = clip.getIntersection (inTarget);
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (pixels.getX(), y), from.getPixelPointer (pixels.getX() - origin.x, y - origin.y),
                         sizeof (juce::uint32) * (size_t)pixels.getWidth());
    }
}

namespace
{
// Calls lay (to, from, pixels, y) for each row y of the rectangles `pixels` of the target's
// image that its clip, `area` and `source` (its (0, 0) at `at` in the target's image) share,
// `from` and `to` the two images' pixels.
template <typename Lay>
void forRowsLaid (const PixelTarget& target, const juce::Image& source, juce::Point<int> at, juce::Rectangle<int> area,
                  Lay&& lay)
{
    // Cutting to both images first keeps every row pointer below within its image. A source 10
    // wide laid at x = 5 in a target 12 wide leaves columns 5 to 11, read from the source's
    // columns 0 to 6.
    const auto inTarget = area.getIntersection (source.getBounds() + at).getIntersection (target.image.getBounds());
    if (inTarget.isEmpty())
        return;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
    // The clip's rectangles must not overlap, since a translucent pixel laid twice would be
    // blended twice.
    for (const auto& clip : *target.clip)
    {
        const auto pixels = clip.getIntersection (inTarget);
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            lay (to, from, pixels, y);
    }
}
} // namespace

// `at` is where the source's (0, 0) lies in the target's image, and `area` is in the target's
// pixels as well. A source that is neither RGB nor ARGB draws nothing.
void layImageInPlace (const PixelTarget& target, const juce::Image& source, juce::Point<int> at,
                      juce::Rectangle<int> area, bool opaqueThere)
{
    jassert (target.image.getFormat() == juce::Image::ARGB);
    const bool opaque = source.getFormat() == juce::Image::RGB;
    if (!opaque && source.getFormat() != juce::Image::ARGB)
        return;
    forRowsLaid (target, source, at, area,
                 [&] (juce::Image::BitmapData& to, const juce::Image::BitmapData& from, juce::Rectangle<int> pixels, int y)
                 {
                     const int width = pixels.getWidth();
                     auto* row = reinterpret_cast<juce::uint32*> (to.getPixelPointer (pixels.getX(), y));
                     const auto* src = from.getPixelPointer (pixels.getX() - at.x, y - at.y);
                     // An RGB source takes the second branch even with opaqueThere set, as its
                     // pixels have to be widened to four bytes. Bytes 0x10, 0x20, 0x30 there
                     // become 0xff302010.
                     if (opaqueThere && !opaque)
                         std::memcpy (row, src, sizeof (juce::uint32) * (size_t)width);
                     else if (opaque)
                     {
                         // An RGB pixel is blue, green, red in memory and replaces the pixel under it.
                         for (int x = 0; x < width; ++x, src += from.pixelStride)
                             row[x] = 0xff000000u | ((juce::uint32)src[2] << 16) | ((juce::uint32)src[1] << 8) |
                                      (juce::uint32)src[0];
                     }
                     else
                         blendRowOver (row, reinterpret_cast<const juce::uint32*> (src), width);
                 });
}

void InkRuns::measure (const juce::Image& image)
{
    reset();
    if (!image.isValid())
        return;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const bool argb = image.getFormat() == juce::Image::ARGB;
    width = image.getWidth();
    height = image.getHeight();
    // One entry more than there are rows: row y's runs lie from rowStarts[y] up to, not including,
    // rowStarts[y + 1]. Rows with 2, 0 and 1 runs give 0, 2, 2, 3, so an empty row has two equal
    // ends.
    rowStarts.resize ((std::size_t)height + 1);
    for (int y = 0; y < height; ++y)
    {
        measureRow (pixels, argb, y, runs);
        rowStarts[(std::size_t)y + 1] = (int)runs.size();
    }
}

// Appends the row's runs to `row`, which already holds those of the rows above. An image without
// ARGB pixels gets one run across its full width, empty or not.
void InkRuns::measureRow (const juce::Image::BitmapData& pixels, bool argb, int y, std::vector<Run>& row)
{
    if (!argb)
    {
        row.push_back ({0, pixels.width});
        return;
    }
    // Looked at four pixels at a time: a run may take in up to three clear pixels at each end,
    // which laying leaves as they are anyway.
    const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));
    int begin = -1, lastInk = -1; // lastInk: the end of the last group holding ink
    const auto ink = [&] (int x, int end)
    {
        // A run is closed only when later ink lies at least `bridged` pixels beyond it; a shorter
        // gap is taken into the run. With ink ending at 8 and starting again at 20, the gap
        // compared is 12.
        if (begin < 0)
            begin = x;
        else if (x - lastInk >= bridged)
        {
            row.push_back ({begin, lastInk});
            begin = x;
        }
        lastInk = end;
    };
    int x = 0;
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    for (; x + 4 <= pixels.width; x += 4)
    {
        const auto group = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (line + x));
        // The mask is 0xffff only when all four pixels are zero. Ink at pixel 5 alone therefore
        // gives the run 4 to 8.
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (group, zero)) != 0xffff)
            ink (x, x + 4);
    }
#endif
    // Takes the pixels that do not fill a group of four, or the whole row without SSE2. At width
    // 10 these are pixels 8 and 9.
    for (; x < pixels.width; ++x)
        if (line[x] != 0)
            ink (x, x + 1);
    // The last run has no later ink to close it, so it is added here; a clear row adds nothing.
    if (begin >= 0)
        row.push_back ({begin, lastInk});
}

// Counts the pixels laying would visit, so clear ones inside runs are included: runs 4 to 8 and 20
// to 24 give 8.
int InkRuns::pixels() const noexcept
{
    int n = 0;
    for (const auto& run : runs)
        n += run.end - run.begin;
    return n;
}

// The runs must have been measured on the source's present pixels: ink drawn since then outside
// them would not be laid. The test below compares just the format and the height.
void layImageInPlace (const PixelTarget& target, const juce::Image& source, const InkRuns& runs, juce::Point<int> at,
                      juce::Rectangle<int> area)
{
    if (source.getFormat() != juce::Image::ARGB || runs.getHeight() != source.getHeight())
    {
        jassertfalse; // runs of another image
        layImageInPlace (target, source, at, area);
        return;
    }
    jassert (target.image.getFormat() == juce::Image::ARGB);
    forRowsLaid (target, source, at, area,
                 [&] (juce::Image::BitmapData& to, const juce::Image::BitmapData& from, juce::Rectangle<int> pixels, int y)
                 {
                     auto* row = reinterpret_cast<juce::uint32*> (to.getLinePointer (y));
                     const auto* src = reinterpret_cast<const juce::uint32*> (from.getLinePointer (y - at.y));
                     for (auto* run = runs.rowBegin (y - at.y), *end = runs.rowEnd (y - at.y); run != end; ++run)
                     {
                         // Runs are in the source's columns and are moved by at.x before being cut
                         // to the clip. A run 4 to 12 with at.x = 10 covers 14 to 22; cut to 16 to
                         // 20, it reads the source from column 6.
                         const int x0 = juce::jmax (run->begin + at.x, pixels.getX());
                         const int x1 = juce::jmin (run->end + at.x, pixels.getRight());
                         if (x0 < x1)
                             blendRowOver (row + x0, src + (x0 - at.x), x1 - x0);
                     }
                 });
}

void clearPixels (juce::Image& image)
{
    if (!image.isValid())
        return;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    // Cleared row by row because a line's stride can be longer than its pixels, and in a section
    // of a larger image the bytes between belong to its neighbours.
    for (int y = 0; y < pixels.height; ++y)
        std::memset (pixels.getLinePointer (y), 0, (size_t)(pixels.width * pixels.pixelStride));
}

namespace
{
// Makes `to` the path `from` is, in the storage `to` has (a Path's assignment allocates anew).
void copyPathInto (juce::Path& to, const juce::Path& from)
{
    to.clear();
    // The winding rule is not among the elements the iterator yields, so it is carried over
    // separately.
    to.setUsingNonZeroWinding (from.isUsingNonZeroWinding());
    for (juce::Path::Iterator element (from); element.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;
        switch (element.elementType)
        {
            case Element::startNewSubPath: to.startNewSubPath (element.x1, element.y1); break;
            case Element::lineTo: to.lineTo (element.x1, element.y1); break;
            case Element::quadraticTo: to.quadraticTo (element.x1, element.y1, element.x2, element.y2); break;
            case Element::cubicTo:
                to.cubicTo (element.x1, element.y1, element.x2, element.y2, element.x3, element.y3);
                break;
            case Element::closePath: to.closeSubPath(); break;
        }
    }
}
} // namespace

namespace
{
// The device's pixels an edge table of `path` needs, within the clip: those it reaches and
// one round them (its flattened curves stay inside the hull of its points).
juce::Rectangle<int> tightBounds (const juce::Path& path, const juce::AffineTransform& toDevice,
                                  juce::Rectangle<int> clipBounds)
{
    // A path from x = 10.2 to 19.5 has the container 10 to 20 and becomes 9 to 21 before the clip
    // cuts it.
    return path.getBoundsTransformed (toDevice).getSmallestIntegerContainer().expanded (1).getIntersection (clipBounds);
}
} // namespace

// Limits the edge table to the rows and columns the path reaches, where a table over the clip's
// bounds would cost as much for a small path as for a large one.
void fillPathTightly (juce::Graphics& g, const juce::Path& path, const juce::AffineTransform& t)
{
    auto* state = SoftwareRendererState::ofRendererItself (g);
    if (state == nullptr || state->clip == nullptr)
    {
        g.fillPath (path, t);
        return;
    }
    // As Graphics::fillPath and the renderer's fillPath go, but for the table's bounds.
    if (g.isClipEmpty() || path.isEmpty())
        return;
    const auto toDevice = state->transform.getTransformWith (t);
    const auto clipBounds = state->clip->getClipBounds();
    if (!path.getBoundsTransformed (toDevice).getSmallestIntegerContainer().intersects (clipBounds))
        return;
    using Region = juce::RenderingHelpers::SoftwareRendererSavedState::EdgeTableRegionType;
    // The region is reference counted: fillShape takes it over and it is freed after the fill.
    // `false` blends the fill over what is there.
    state->fillShape (*new Region (tightBounds (path, toDevice, clipBounds), path, toDevice), false);
}

// `stroke` is the caller's scratch path, reused to save allocations. It is cleared first, so it
// must not be the same object as `path`. The scale is passed as extra accuracy, so that curves
// stay smooth on dense displays.
void strokePathTightly (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& type, juce::Path& stroke)
{
    stroke.clear();
    type.createStrokedPath (stroke, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillPathTightly (g, stroke);
}

// Three stages for a shape that stays put: the first fill records path, transform and clip bounds,
// the second builds the edge table, and later ones reuse it. The table holds coverage and no
// colour, so g's fill may change between calls without making it stale.
void SteadyPathFill::fillPath (juce::Graphics& g, const juce::Path& shape)
{
    auto* state = SoftwareRendererState::ofRendererItself (g);
    if (state == nullptr || state->clip == nullptr)
    {
        table.reset();
        g.fillPath (shape);
        return;
    }
    // As Graphics::fillPath and the renderer's fillPath go.
    if (g.isClipEmpty() || shape.isEmpty())
        return;
    const auto toDevice = state->transform.getTransformWith ({});
    const auto bounds = state->clip->getClipBounds();
    if (!shape.getBoundsTransformed (toDevice).getSmallestIntegerContainer().intersects (bounds))
        return;
    // A path that changed since the last fill is filled by g, as it may change on every fill;
    // the table is made at its second fill where it stands.
    if (!(toDevice == transform) || bounds != clipBounds || !(shape == path))
    {
        copyPathInto (path, shape);
        transform = toDevice;
        clipBounds = bounds;
        table.reset();
        fillPathTightly (g, shape);
        return;
    }
    if (!table)
        table.emplace (tightBounds (shape, toDevice, bounds), shape, toDevice);
    using Region = juce::RenderingHelpers::SoftwareRendererSavedState::EdgeTableRegionType;
    // Filling cuts the region to the clip in place, so it gets a copy and the kept table stays
    // whole.
    state->fillShape (*new Region (*table), false);
}

// Keeps the gradient's colour for each pixel of `area`, so that repeated fills skip the distance
// and lookup work. The first fill with a given gradient and place goes the ordinary way; the
// colours are made when the next one matches it.
void RadialGradientFill::fillPath (juce::Graphics& g, juce::ColourGradient gradient, const juce::Path& path,
                                   juce::Rectangle<int> area)
{
    // Leaves the fill to g and forgets the key, so the next suitable fill counts as a first one.
    // It moves the gradient away, so the caller must return straight after it.
    const auto own = [&]
    {
        coloursMade = keyKnown = false;
        g.setGradientFill (std::move (gradient));
        g.fillPath (path);
    };
    auto* state = SoftwareRendererState::ofRendererItself (g);
    const auto target = pixelTargetOf (g);
    if (state == nullptr || !target || target->image.getFormat() != juce::Image::ARGB || !gradient.isRadial ||
        gradient.getNumColours() > (int)key.stops.size() || gradient.getNumColours() < 2)
        return own();

    // The renderer fills a gradient through a transform that only moves: its points moved by
    // it and half a pixel back, from pixel centres.
    const auto toDevice = state->transform.getTransformWith ({});
    // With an offset of (3, 4), a centre at (10, 10) becomes (12.5, 13.5), to be measured against
    // whole pixel numbers.
    const auto pixelCentres = toDevice.translated (-0.5f, -0.5f);
    Key next;
    next.centre = gradient.point1.transformedBy (pixelCentres);
    next.edge = gradient.point2.transformedBy (pixelCentres);
    next.count = gradient.getNumColours();
    for (int i = 0; i < next.count; ++i)
        next.stops[(size_t)i] = {gradient.getColourPosition (i), gradient.getColour (i).getARGB()};
    // Held in device pixels, so moving the widget changes the key even when `area` itself does
    // not.
    next.area = area + target->origin;
    const bool steady = keyKnown && next == key;
    if (!steady)
        coloursMade = false;
    // Stored before the clip test below, so a fill that turns out to lie outside the clip still
    // counts as the first with this key.
    key = next;
    keyKnown = true;

    const auto clipBounds = state->clip->getClipBounds();
    const auto reach = path.getBoundsTransformed (toDevice).getSmallestIntegerContainer();
    if (!reach.intersects (clipBounds))
        return;
    // The filler reads the colours without range checks, and the edge table may reach one pixel
    // past the path; hence the expanded reach must lie within the area.
    if (!steady || !next.area.contains (reach.expanded (1)))
    {
        g.setGradientFill (std::move (gradient));
        fillPathTightly (g, path);
        return;
    }

    using namespace juce::RenderingHelpers;
    if (!coloursMade)
    {
        auto onDevice = std::move (gradient);
        onDevice.multiplyOpacity (1.0f);
        onDevice.point1 = next.centre;
        onDevice.point2 = next.edge;
        juce::HeapBlock<juce::PixelARGB> table;
        const int entries = onDevice.createLookupTable ({}, table);
        GradientPixelIterators::Radial radial (onDevice, {}, table, entries - 1);
        // Row by row from the area's top left: pixel (x, y) is at (y - top) * width + (x - left),
        // the layout Filler relies on.
        colours.resize ((size_t)(next.area.getWidth() * next.area.getHeight()));
        auto* pixel = colours.data();
        for (int y = next.area.getY(); y < next.area.getBottom(); ++y)
        {
            radial.setY (y);
            for (int x = next.area.getX(); x < next.area.getRight(); ++x)
                *pixel++ = radial.getPixel (x);
        }
        coloursMade = true;
    }

    // The shape's edge table cut to the clip, as the renderer's fill makes it (over the rows
    // it reaches rather than the clip's).
    juce::EdgeTable shape (tightBounds (path, toDevice, clipBounds), path, toDevice);
    const auto& clip = *target->clip;
    // When one clip rectangle holds the whole shape there is nothing to cut. Otherwise what the
    // clip leaves uncovered is removed: with clip columns 0 to 50 and 60 to 100, a shape from 40
    // to 70 loses 50 to 60.
    if (std::none_of (clip.begin(), clip.end(),
                      [&] (const juce::Rectangle<int>& r) { return r.contains (shape.getMaximumBounds()); }))
    {
        juce::RectangleList<int> outside (shape.getMaximumBounds());
        if (outside.subtract (clip))
            for (const auto& r : outside)
                shape.excludeRectangle (r);
    }
    if (shape.isEmpty())
        return;

    // Laid as the renderer's gradient filler lays its pixels.
    static_assert (sizeof (juce::PixelARGB) == sizeof (juce::uint32));
    // Receives the spans of the edge table's iterate, which sets the row before it reports that
    // row's pixels. Coordinates are the target image's, and `level` is coverage up to 0xff.
    struct Filler
    {
        const juce::Image::BitmapData& pixels;
        const juce::PixelARGB* map;
        juce::Rectangle<int> area;
        juce::PixelARGB* row = nullptr;
        const juce::PixelARGB* rowColours = nullptr;

        void setEdgeTableYPos (int y) noexcept
        {
            row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
            // Shifted so that device columns index it directly. For an area at (100, 50) that is
            // 20 wide, row 52 gives map + 40 - 100, and column 105 reads map[45].
            rowColours = map + (y - area.getY()) * area.getWidth() - area.getX();
        }
        void handleEdgeTablePixel (int x, int level) const noexcept { row[x].blend (rowColours[x], (juce::uint32)level); }
        void handleEdgeTablePixelFull (int x) const noexcept { row[x].blend (rowColours[x]); }
        void handleEdgeTableLine (int x, int width, int level) const noexcept
        {
            // Partly covered spans must scale every colour by the level; full ones can take the
            // faster row blend.
            if (level < 0xff)
                for (const int end = x + width; x < end; ++x)
                    row[x].blend (rowColours[x], (juce::uint32)level);
            else
                handleEdgeTableLineFull (x, width);
        }
        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            // PixelARGB::blend's arithmetic, four at a time.
            blendRowOver (reinterpret_cast<juce::uint32*> (row + x), reinterpret_cast<const juce::uint32*> (rowColours + x),
                          width);
        }
    };
    // Opened for reading as well as writing, since blending needs the pixels already there.
    const juce::Image::BitmapData pixels (target->image, juce::Image::BitmapData::readWrite);
    Filler filler{pixels, colours.data(), next.area};
    shape.iterate (filler);
}

} // namespace orlune::ui
