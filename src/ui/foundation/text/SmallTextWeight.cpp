#include "ui/foundation/text/SmallTextWeight.h"

#include <cmath>
#include <vector>

namespace SmallTextWeight
{
namespace
{
using Polygon = std::vector<juce::Point<float>>;

// The outline as closed polygons, flattened finely enough for a glyph a few pixels high.
std::vector<Polygon> polygonsOf (const juce::Path& outline)
{
    std::vector<Polygon> polygons;
    juce::PathFlatteningIterator it (outline, {}, 0.05f);
    while (it.next())
    {
        if (it.subPathIndex == 0 || polygons.empty())
            polygons.push_back ({{it.x1, it.y1}});
        auto& polygon = polygons.back();
        const juce::Point<float> next (it.x2, it.y2);
        if (polygon.back().getDistanceSquaredFrom (next) > 1.0e-8f)
            polygon.push_back (next);
    }
    for (auto& polygon : polygons)
        if (polygon.size() > 1 && polygon.front().getDistanceSquaredFrom (polygon.back()) <= 1.0e-8f)
            polygon.pop_back();
    return polygons;
}

float signedArea (const Polygon& polygon)
{
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * area;
}

// Each polygon's points moved `distance` away from the inked side of both edges they join:
// the ink's side is the same for every contour of a glyph (outer contours run one way, the
// counters the other), so the outer ones grow and the counters shrink.
juce::Path grown (const std::vector<Polygon>& polygons, float distance, bool nonZero)
{
    float total = 0.0f;
    for (const auto& polygon : polygons)
        total += signedArea (polygon);
    const float side = total >= 0.0f ? 1.0f : -1.0f;

    juce::Path result;
    result.setUsingNonZeroWinding (nonZero);
    for (const auto& polygon : polygons)
    {
        const auto n = polygon.size();
        if (n < 3)
            continue;
        const auto outward = [&] (juce::Point<float> from, juce::Point<float> to)
        {
            const auto edge = to - from;
            const auto length = edge.getDistanceFromOrigin();
            return length > 0.0f ? juce::Point<float> (edge.y, -edge.x) * (side / length) : juce::Point<float>();
        };
        for (size_t i = 0; i < n; ++i)
        {
            const auto& previous = polygon[(i + n - 1) % n];
            const auto& point = polygon[i];
            const auto& next = polygon[(i + 1) % n];
            const auto in = outward (previous, point), out = outward (point, next);
            // Where the two edges moved out meet, no further than twice the distance.
            const auto moved = point + (in + out) * (distance / juce::jmax (0.5f, 1.0f + in.getDotProduct (out)));
            if (i == 0)
                result.startNewSubPath (moved);
            else
                result.lineTo (moved);
        }
        result.closeSubPath();
    }
    return result;
}
} // namespace

float growthAt (float pixelHeight, float stem) noexcept
{
    return juce::jlimit (0.0f, maximumGrowth, minimumStem - stem * pixelHeight);
}

float thinnestStemOf (juce::Typeface& face)
{
    // The upright of "I" and the bar of "-", as wide and as high as the face's stems.
    const auto boundsOf = [&face] (const char* character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face.getGlyphPositions (character, glyphs, offsets);
        juce::Path outline;
        if (!glyphs.isEmpty())
            face.getOutlineForGlyph (glyphs.getFirst(), outline);
        return outline.getBounds();
    };
    const auto upright = boundsOf ("I").getWidth(), bar = boundsOf ("-").getHeight();
    if (upright <= 0.0f || bar <= 0.0f)
        return juce::jmax (upright, bar);
    return juce::jmin (upright, bar);
}

juce::EdgeTable* edgeTableFor (juce::Typeface& face, int glyph, const juce::AffineTransform& transform, float fontHeight,
                               float stem)
{
    juce::Path outline;
    if (!face.getOutlineForGlyph (glyph, outline) || outline.isEmpty())
        return nullptr;
    face.applyVerticalHintingTransform (fontHeight, outline);

    // The unit outline's height in pixels.
    const auto pixelHeight = std::hypot (transform.mat01, transform.mat11);
    const auto growth = growthAt (pixelHeight, stem);
    if (growth <= 0.0f)
        return new juce::EdgeTable (outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0),
                                    outline, transform);

    outline.applyTransform (transform);
    const auto heavier = grown (polygonsOf (outline), 0.5f * growth, outline.isUsingNonZeroWinding());
    return new juce::EdgeTable (heavier.getBounds().getSmallestIntegerContainer().expanded (1, 0), heavier, {});
}

Typeface::Typeface (juce::Typeface::Ptr drawn)
    : juce::Typeface (drawn->getName(), drawn->getStyle())
    , face (std::move (drawn))
    , stem (thinnestStemOf (*face))
{
}

juce::EdgeTable* Typeface::getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight)
{
    return edgeTableFor (*face, glyph, transform, fontHeight, stem);
}
} // namespace SmallTextWeight
