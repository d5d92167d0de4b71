#include "ui/synth/DeltaGlowParts.h"

#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/synth/DeltaLookAndFeel.h"

namespace
{
namespace Fillers = juce::RenderingHelpers::EdgeTableFillers;

juce::PathStrokeType stroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

// From 10 px below the centre to 15 px above the bottom, and from 10 px above it to 15 px in
// from each top corner.
juce::Path spokesFor (juce::Rectangle<float> b)
{
    const auto centre = b.getCentre();
    juce::Path spokes;
    spokes.startNewSubPath (centre.x, centre.y + 10.0f);
    spokes.lineTo (centre.x, b.getBottom() - 15.0f);
    spokes.startNewSubPath (centre.x, centre.y - 10.0f);
    spokes.lineTo (b.getX() + 15.0f, b.getY() + 15.0f);
    spokes.startNewSubPath (centre.x, centre.y - 10.0f);
    spokes.lineTo (b.getRight() - 15.0f, b.getY() + 15.0f);
    return spokes;
}

juce::Path strokeOf (const juce::Path& path, float width)
{
    juce::Path outline;
    stroke (width).createStrokedPath (outline, path);
    return outline;
}

// The renderer's radial gradient fill (EdgeTableFillers::Gradient with the Radial
// iterator), reading each pixel's table entry from the kept indices instead of working it
// out from its distance: the same blends in the same places.
struct KeptRadialFill
{
    const juce::Image::BitmapData& destination;
    const juce::PixelARGB* lookup;
    const std::uint16_t* indices; // of the area's first row
    juce::Rectangle<int> area;    // where the indices lie, in the destination's pixels
    juce::PixelARGB* line = nullptr;
    const std::uint16_t* indexLine = nullptr; // the indices of the row at the area's left edge

    void setEdgeTableYPos (int y) noexcept
    {
        line = reinterpret_cast<juce::PixelARGB*> (destination.getLinePointer (y));
        indexLine = indices + (y - area.getY()) * area.getWidth();
    }
    juce::PixelARGB colourAt (int x) const noexcept { return lookup[indexLine[x - area.getX()]]; }
    void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
    {
        line[x].blend (colourAt (x), (juce::uint32)alphaLevel);
    }
    void handleEdgeTablePixelFull (int x) const noexcept { line[x].blend (colourAt (x)); }
    void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
    {
        if (alphaLevel < 0xff)
            for (const int end = x + width; x < end; ++x)
                line[x].blend (colourAt (x), (juce::uint32)alphaLevel);
        else
            handleEdgeTableLineFull (x, width);
    }
    // A run of whole coverage blends each entry over its pixel as PixelARGB::blend does,
    // gathered a stretch at a time for blendRowOver's four-pixel steps.
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        constexpr int stretch = 64;
        juce::uint32 sources[stretch];
        while (width > 0)
        {
            const int count = juce::jmin (width, stretch);
            for (int i = 0; i < count; ++i)
                sources[i] = colourAt (x + i).getNativeARGB();
            orlune::ui::blendRowOver (reinterpret_cast<juce::uint32*> (line + x), sources, count);
            x += count;
            width -= count;
        }
    }
};

// Keeps the calls an edge table's iteration makes.
struct CallRecorder
{
    std::vector<DeltaGlowParts::EdgeCall>& calls;
    int y = 0;

    void setEdgeTableYPos (int row) noexcept { y = row; }
    void handleEdgeTablePixel (int x, int level) { calls.push_back ({y, x, 0, level}); }
    void handleEdgeTablePixelFull (int x) { calls.push_back ({y, x, 0, 256}); }
    void handleEdgeTableLine (int x, int width, int level) { calls.push_back ({y, x, width, level}); }
    void handleEdgeTableLineFull (int x, int width) { calls.push_back ({y, x, width, 256}); }
};

std::vector<DeltaGlowParts::EdgeCall> callsOf (const juce::EdgeTable& table)
{
    std::vector<DeltaGlowParts::EdgeCall> calls;
    CallRecorder recorder{calls};
    table.iterate (recorder);
    return calls;
}

// Hands `filler` the kept calls as the table's iteration handed them.
template <typename Filler>
void replayEdgeCalls (const std::vector<DeltaGlowParts::EdgeCall>& calls, Filler& filler)
{
    bool started = false;
    int y = 0;
    for (const auto& call : calls)
    {
        if (!started || call.y != y)
        {
            started = true;
            y = call.y;
            filler.setEdgeTableYPos (y);
        }
        if (call.width == 0)
        {
            if (call.level == 256)
                filler.handleEdgeTablePixelFull (call.x);
            else
                filler.handleEdgeTablePixel (call.x, call.level);
        }
        else if (call.level == 256)
            filler.handleEdgeTableLineFull (call.x, call.width);
        else
            filler.handleEdgeTableLine (call.x, call.width, call.level);
    }
}

// The gradient the renderer fills with when g's (0, 0) lies at `origin` on the device: its
// points moved there and half a pixel back, as the renderer moves them for a translation.
juce::ColourGradient gradientOnDevice (const juce::ColourGradient& gradient, juce::Point<int> origin)
{
    auto onDevice = gradient;
    const auto t = juce::AffineTransform().translated (origin).translated (-0.5f, -0.5f);
    onDevice.point1.applyTransform (t);
    onDevice.point2.applyTransform (t);
    return onDevice;
}
} // namespace

juce::Path DeltaGlowParts::innerOutlineFor (juce::Rectangle<float> b)
{
    return DeltaLookAndFeel::createArchitecturalDelta ({b.getX() + 9.0f, b.getY() + 9.0f,
                                                       juce::jmax (0.0f, b.getWidth() - 18.0f),
                                                       juce::jmax (0.0f, b.getHeight() - 18.0f)});
}

juce::Rectangle<int> DeltaGlowParts::glowAreaOf (const juce::Path& innerOutline)
{
    return innerOutline.getBounds().getSmallestIntegerContainer().expanded (1);
}

void DeltaGlowParts::prepare (juce::Rectangle<float> b)
{
    if (b == preparedBounds)
        return;
    preparedBounds = b;
    madeTables.reset();
    madePlaced.reset();

    inner = innerOutlineFor (b);
    lit = glowAreaOf (inner);

    gradientCentre = b.getCentre();
    gradientEdge = b.getBottomLeft();
    spokesStroke = strokeOf (spokesFor (b), 1.5f);
    outlineStroke = strokeOf (inner, 2.0f);
    partsBounds = inner.getBounds().getUnion (spokesStroke.getBounds()).getUnion (outlineStroke.getBounds());
}

void DeltaGlowParts::draw (juce::Graphics& g, bool glow, juce::Colour glowCentre, juce::Colour spokeColour,
                           juce::Colour outlineColour)
{
    const juce::ColourGradient gradient (glowCentre, gradientCentre, juce::Colours::transparentBlack, gradientEdge,
                                         true);
    if (!drawsFromTables || !drawFromTables (g, glow, gradient, spokeColour, outlineColour))
        drawThroughGraphics (g, glow, gradient, spokeColour, outlineColour);
}

void DeltaGlowParts::drawThroughGraphics (juce::Graphics& g, bool glow, const juce::ColourGradient& gradient,
                                          juce::Colour spokeColour, juce::Colour outlineColour) const
{
    // The strokes were made for one device pixel per unit, as juce::Graphics strokes there.
    const bool strokesFit = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
    const auto fillStroke = [&g, strokesFit] (const juce::Path& made, const juce::Path& path, float width)
    {
        if (strokesFit)
            g.fillPath (made);
        else
            g.strokePath (path, stroke (width));
    };

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (inner);
        if (glow)
        {
            g.setGradientFill (gradient);
            g.fillAll();
            g.setColour (spokeColour);
            fillStroke (spokesStroke, spokesFor (preparedBounds), 1.5f);
        }
    }

    g.setColour (outlineColour);
    fillStroke (outlineStroke, inner, 2.0f);
}

const DeltaGlowParts::Tables& DeltaGlowParts::tables()
{
    if (madeTables)
        return *madeTables;

    // Where the renderer stands when the glow's area starts at the device's (0, 0).
    const auto origin = -lit.getPosition();
    const auto onDevice = juce::AffineTransform().translated (origin);
    const auto area = (partsBounds + origin.toFloat()).getSmallestIntegerContainer().expanded (1);

    Tables made{juce::EdgeTable (area, inner, onDevice), juce::EdgeTable (area, spokesStroke, onDevice),
                juce::EdgeTable (area, outlineStroke, onDevice), {}, area, 0};

    // The renderer's own radial iterator over a table whose entries are their indices.
    const auto gradient = gradientOnDevice (
        juce::ColourGradient (juce::Colours::white, gradientCentre, juce::Colours::transparentBlack, gradientEdge, true),
        origin);
    juce::HeapBlock<juce::PixelARGB> unused;
    made.lookupEntries = gradient.createLookupTable ({}, unused);
    std::vector<juce::PixelARGB> indexTable ((size_t)made.lookupEntries);
    for (int i = 0; i < made.lookupEntries; ++i)
        indexTable[(size_t)i] = juce::PixelARGB ((juce::uint8)(i >> 8), (juce::uint8)(i & 0xff), 0, 0);
    juce::RenderingHelpers::GradientPixelIterators::Radial radial (gradient, {}, indexTable.data(),
                                                                   made.lookupEntries - 1);
    made.gradientIndex.resize ((size_t)(area.getWidth() * area.getHeight()));
    auto* index = made.gradientIndex.data();
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        radial.setY (y);
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto entry = radial.getPixel (x);
            *index++ = (std::uint16_t)((entry.getAlpha() << 8) | entry.getRed());
        }
    }

    madeTables.emplace (std::move (made));
    return *madeTables;
}

const DeltaGlowParts::PlacedTables& DeltaGlowParts::placedTables (const Tables& kept, juce::Rectangle<int> clip,
                                                                  juce::Point<int> shift)
{
    // A glow at rest repaints the same area from one tick to the next: its tables, moved and
    // cut there, serve every such paint.
    if (madePlaced && madePlaced->clip == clip && madePlaced->shift == shift)
        return *madePlaced;
    const auto moved = [shift] (const juce::EdgeTable& table)
    {
        auto copy = table;
        if (!shift.isOrigin())
            copy.translate ((float)shift.x, shift.y);
        return copy;
    };
    // The clip reduced to the inner outline, as reduceClipRegion makes it.
    juce::EdgeTable insideInner{juce::RectangleList<int> (clip)};
    insideInner.clipToEdgeTable (moved (kept.inner));
    auto spokes = moved (kept.spokes);
    spokes.clipToEdgeTable (insideInner);
    madePlaced.emplace (PlacedTables{callsOf (insideInner), callsOf (spokes), callsOf (moved (kept.outline)), clip, shift});
    return *madePlaced;
}

bool DeltaGlowParts::drawFromTables (juce::Graphics& g, bool glow, const juce::ColourGradient& gradient,
                                     juce::Colour spokeColour, juce::Colour outlineColour)
{
    // One rectangle of clip around every part: the renderer then rasterises each part whole
    // (nothing of it reaches the clip's right edge, where it would pull the last column in)
    // and cuts only the glow and the spokes, to the inner outline.
    const auto target = orlune::ui::pixelTargetOf (g);
    if (!target || target->image.getFormat() != juce::Image::ARGB || target->clip->getNumRectangles() != 1)
        return false;
    const auto clip = target->clip->getRectangle (0);
    const auto parts = partsBounds + target->origin.toFloat();
    if (parts.getX() < (float)clip.getX() || parts.getY() < (float)clip.getY() ||
        parts.getBottom() > (float)clip.getBottom() || parts.getRight() >= (float)clip.getRight() - 1.0f / 256.0f)
        return false;

    const auto& kept = tables();
    // Where the tables stand on this device: they were made with the glow's area at (0, 0).
    const auto shift = target->origin + lit.getPosition();
    const auto& placed = placedTables (kept, clip, shift);

    juce::Image::BitmapData pixels (target->image, juce::Image::BitmapData::readWrite);
    if (glow)
    {
        lookup.resize ((size_t)kept.lookupEntries);
        gradient.createLookupTable (lookup.data(), kept.lookupEntries);
        KeptRadialFill glowFill{pixels, lookup.data(), kept.gradientIndex.data(), kept.area + shift};
        replayEdgeCalls (placed.insideInner, glowFill);

        Fillers::SolidColour<juce::PixelARGB, false> spokeFill (pixels, spokeColour.getPixelARGB());
        replayEdgeCalls (placed.spokes, spokeFill);
    }

    Fillers::SolidColour<juce::PixelARGB, false> outlineFill (pixels, outlineColour.getPixelARGB());
    replayEdgeCalls (placed.outline, outlineFill);
    ++drawnFromTables;
    return true;
}
