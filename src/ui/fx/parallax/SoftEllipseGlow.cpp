/*
 * Blends a stack of nested ellipses into an image row by row. For each row inside the clipped
 * bounds of the last ring, draw first works out where every ring's edge crosses it and keeps that
 * in a RowCrossing, then sorts all the crossing columns into segments, then blends the rings over
 * each segment. The bounds come from the last ring alone, so the rings must be passed smallest
 * first; any part of a ring outside the last one's bounds would be cut off.
 */
#include "ui/fx/parallax/SoftEllipseGlow.h"

#include "ui/foundation/pixels/RendererPixels.h"

#include <array>
#include <cmath>
#include <limits>

namespace Zuzorudiv::SoftEllipseGlow
{
namespace
{
constexpr int subRows = 4;
constexpr float flattening = 0.2f;
// Marks a sub-row the ring misses: left is the largest float and right the smallest, so min and
// max over the sub-rows ignore it and its coverage clamps to 0.
constexpr float nowhere = std::numeric_limits<float>::max();

// Where a ring crosses one pixel row: its span on each sub-row (empty as nowhere..-nowhere),
// the pixels it covers wholly [fullLeft, fullRight) and those it touches [anyLeft, anyRight).
struct RowCrossing
{
    std::array<float, subRows> left, right;
    int fullLeft, fullRight, anyLeft, anyRight;

    // Averages over the sub-rows how much of [x, x + 1) each span fills. A span of 3.25 to 5.5
    // fills 0.75 of pixel 3, all of pixel 4 and 0.5 of pixel 5.
    float coverage (int x) const noexcept
    {
        float sum = 0.0f;
        for (int s = 0; s < subRows; ++s)
            sum += juce::jlimit (0.0f, 1.0f, juce::jmin (right[(size_t)s], (float)x + 1.0f)
                                                 - juce::jmax (left[(size_t)s], (float)x));
        return sum * (1.0f / (float)subRows);
    }
};

// A ring's premultiplied fill scaled to a pixel's coverage level (0..255), as the renderer
// scales a fill at a pixel an edge crosses.
inline juce::uint32 atLevel (juce::uint32 pixel, int level) noexcept
{
    // Two channels are scaled per multiply, each with 8 spare bits above it. The shift divides by
    // 256, not 255, so level 255 would turn 255 into 254; draw therefore uses the unscaled fill at
    // that level.
    const auto rb = (((pixel & 0x00ff00ffu) * (juce::uint32)level) >> 8) & 0x00ff00ffu;
    const auto ag = ((((pixel >> 8) & 0x00ff00ffu) * (juce::uint32)level) >> 8) & 0x00ff00ffu;
    return rb | (ag << 8);
}
} // namespace

void draw (juce::Image& image, juce::Rectangle<int> clip, juce::Colour colour, const Ring* rings, int count)
{
    count = juce::jlimit (0, maxRings, count);
    if (count == 0)
        return;
    const auto bounds = rings[count - 1].area.getSmallestIntegerContainer().getIntersection (clip).getIntersection (
        image.getBounds());
    if (bounds.isEmpty())
        return;
    std::array<float, maxRings> cx{}, cy{}, rx{}, ry{};
    std::array<juce::uint32, maxRings> fill{};
    for (int i = 0; i < count; ++i)
    {
        const auto& area = rings[i].area;
        cx[(size_t)i] = area.getCentreX();
        cy[(size_t)i] = area.getCentreY();
        // Clamped at 0, so a ring narrower than twice the flattening gets no radius and is skipped
        // below.
        rx[(size_t)i] = juce::jmax (0.0f, 0.5f * area.getWidth() - flattening);
        ry[(size_t)i] = juce::jmax (0.0f, 0.5f * area.getHeight() - flattening);
        // The ring's alpha replaces whatever alpha `colour` carries; the result is premultiplied,
        // as the blends need.
        fill[(size_t)i] = colour.withAlpha (rings[i].alpha).getPixelARGB().getNativeARGB();
    }
    const int left = bounds.getX(), right = bounds.getRight();
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    std::array<RowCrossing, maxRings> crossing;
    std::array<int, 4 * maxRings> breaks;
    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
    {
        int breakCount = 0;
        for (int i = 0; i < count; ++i)
        {
            auto& c = crossing[(size_t)i];
            float leftmost = nowhere, innermostLeft = -nowhere, innermostRight = nowhere, rightmost = -nowhere;
            bool everySubRow = true;
            for (int s = 0; s < subRows; ++s)
            {
                // The sub-row's centre as a fraction of the vertical radius, sampled at 0.125,
                // 0.375, 0.625 and 0.875 of the pixel. A flat ring gets 2, which counts as a miss
                // and avoids dividing by zero.
                const float d = ry[(size_t)i] > 0.0f ? ((float)y + ((float)s + 0.5f) / (float)subRows - cy[(size_t)i])
                                                           / ry[(size_t)i]
                                                     : 2.0f;
                if (std::abs (d) < 1.0f && rx[(size_t)i] > 0.0f)
                {
                    const float half = rx[(size_t)i] * std::sqrt (1.0f - d * d);
                    c.left[(size_t)s] = cx[(size_t)i] - half;
                    c.right[(size_t)s] = cx[(size_t)i] + half;
                    leftmost = juce::jmin (leftmost, c.left[(size_t)s]);
                    innermostLeft = juce::jmax (innermostLeft, c.left[(size_t)s]);
                    innermostRight = juce::jmin (innermostRight, c.right[(size_t)s]);
                    rightmost = juce::jmax (rightmost, c.right[(size_t)s]);
                }
                else
                {
                    c.left[(size_t)s] = nowhere;
                    c.right[(size_t)s] = -nowhere;
                    everySubRow = false;
                }
            }
            // No sub-row met the ring: all four columns collapse to the row's start, so its ranges
            // are empty and match no segment.
            if (leftmost > rightmost)
                c.anyLeft = c.anyRight = c.fullLeft = c.fullRight = left;
            else
            {
                // Clamping to the bounds keeps the later writes inside the clip and the image.
                c.anyLeft = juce::jlimit (left, right, (int)std::floor (leftmost));
                c.anyRight = juce::jlimit (left, right, (int)std::ceil (rightmost));
                c.fullLeft = c.fullRight = c.anyLeft;
                if (everySubRow)
                {
                    // A pixel is wholly covered only if it lies inside the narrowest overlap of
                    // all the sub-rows. With left edges from 3.2 to 3.9 and right edges from 9.1
                    // to 9.6, the ring touches [3, 10) and fills [4, 9).
                    const int fl = juce::jlimit (left, right, (int)std::ceil (innermostLeft));
                    const int fr = juce::jlimit (left, right, (int)std::floor (innermostRight));
                    if (fl < fr)
                    {
                        c.fullLeft = fl;
                        c.fullRight = fr;
                    }
                }
            }
            for (const int b : {c.anyLeft, c.fullLeft, c.fullRight, c.anyRight})
                breaks[(size_t)breakCount++] = b;
        }
        // The row splits where any ring starts or stops covering a pixel wholly or partly.
        for (int i = 1; i < breakCount; ++i)
            for (int j = i; j > 0 && breaks[(size_t)j - 1] > breaks[(size_t)j]; --j)
                std::swap (breaks[(size_t)j - 1], breaks[(size_t)j]);

        // Points at the image's column 0, so x indexes it directly. The cast relies on four-byte
        // ARGB pixels.
        auto* out = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        for (int b = 0; b + 1 < breakCount; ++b)
        {
            const int x0 = breaks[(size_t)b], x1 = breaks[(size_t)b + 1];
            if (x0 >= x1)
                continue;
            // Every ring covers the whole segment, none of it, or part of each pixel. The rings
            // are blended one by one, smallest first, as the renderer's fills would be.
            for (int i = 0; i < count; ++i)
            {
                // The ring's own four columns are among the breaks, so none falls inside the
                // segment and testing x0 settles it for every pixel up to x1.
                const auto& c = crossing[(size_t)i];
                const auto src = fill[(size_t)i];
                auto* __restrict row = out;
                if (x0 >= c.fullLeft && x0 < c.fullRight)
                    orlune::ui::blendRowOver (row + x0, x1 - x0, src);
                else if (x0 >= c.anyLeft && x0 < c.anyRight)
                    for (int x = x0; x < x1; ++x)
                        if (const int level = (int)(255.0f * c.coverage (x) + 0.5f); level > 0)
                            row[x] = orlune::ui::blendOver (row[x], level >= 255 ? src : atLevel (src, level));
            }
        }
    }
}
} // namespace Zuzorudiv::SoftEllipseGlow
