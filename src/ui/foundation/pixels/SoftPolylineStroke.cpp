/*
 * Draws an antialiased polyline straight into an image's pixels from the distance between each
 * pixel centre and the line. setPasses folds a stack of stroke passes into one table of
 * premultiplied colours indexed by distance, and sets the reach beyond which nothing is drawn.
 * draw then finds each pixel's smallest squared distance to the segments, and only afterwards
 * looks up the colour and blends it. Because a pixel is blended once per draw, translucent strokes
 * do not darken where segments join or cross. The distance and row buffers are kept between draws,
 * so one object must not draw on two threads at once.
 */
#include "ui/foundation/pixels/SoftPolylineStroke.h"

#include "ui/foundation/pixels/RendererPixels.h"

#include <algorithm>
#include <cmath>

namespace Zuzorudiv
{
namespace
{
// How much of a pixel a band of half-width h covers when its centre line lies d from the
// pixel's centre, as for a straight edge across the pixel.
float bandCoverage (float d, float h)
{
    // The overlap of the pixel's span [d - 0.5, d + 0.5] with the band [-h, h]. With h = 1, d = 1
    // gives 1 - 0.5 = 0.5, and d = 2 gives a negative overlap, limited to 0. A hairline of h =
    // 0.25 at d = 0 also gives 0.5, so thin lines fade rather than vanish.
    return juce::jlimit (0.0f, 1.0f, juce::jmin (d + 0.5f, h) - juce::jmax (d - 0.5f, -h));
}
} // namespace

void SoftPolylineStroke::setPasses (const Pass* passes, int count)
{
    // Passes beyond maxPasses are dropped.
    count = juce::jlimit (0, maxPasses, count);
    float widest = 0.0f;
    for (int p = 0; p < count; ++p)
        widest = juce::jmax (widest, passes[p].halfWidth);
    // Coverage falls to zero half a pixel outside the widest band. The cap keeps the rounded index
    // that draw computes from a distance below reach inside the table.
    reach = juce::jmin (widest + 0.5f, (float)(tableSize - 1) / (float)stepsPerPixel);
    // Distances from the reach on are never looked up.
    const int used = juce::jmin (tableSize, (int)std::ceil (reach * (float)stepsPerPixel) + 2);
    for (int i = 0; i < used; ++i)
    {
        const float d = (float)i / (float)stepsPerPixel;
        // Each pass over the ones before: premultiplied colour and alpha.
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        for (int p = 0; p < count; ++p)
        {
            const auto c = passes[p].colour;
            const float sa = c.getFloatAlpha() * bandCoverage (d, passes[p].halfWidth);
            // An opaque red pass under a white one of alpha 0.5, both fully covering, gives red 1,
            // green 0.5, alpha 1.
            r = c.getFloatRed() * sa + r * (1.0f - sa);
            g = c.getFloatGreen() * sa + g * (1.0f - sa);
            b = c.getFloatBlue() * sa + b * (1.0f - sa);
            a = sa + a * (1.0f - sa);
        }
        const auto byte = [] (float v) { return (juce::uint32)juce::jlimit (0, 255, juce::roundToInt (v * 255.0f)); };
        colourAt[(size_t)i] = byte (a) << 24 | byte (r) << 16 | byte (g) << 8 | byte (b);
    }
}

// Points are read `stride` floats apart, then scaled and offset into image pixels. Returns the
// rectangle the stroke may have touched, empty when nothing can be drawn.
juce::Rectangle<int> SoftPolylineStroke::draw (juce::Image& image, juce::Rectangle<int> clip, const float* xy,
                                               int count, int stride, float scale, juce::Point<float> offset)
{
    if (count < 1 || reach <= 0.0f)
        return {};
    const auto pointAt = [&] (int i)
    { return juce::Point<float> (xy[i * stride], xy[i * stride + 1]) * scale + offset; };
    float minX = pointAt (0).x, maxX = minX, minY = pointAt (0).y, maxY = minY;
    for (int i = 1; i < count; ++i)
    {
        const auto p = pointAt (i);
        minX = juce::jmin (minX, p.x);
        maxX = juce::jmax (maxX, p.x);
        minY = juce::jmin (minY, p.y);
        maxY = juce::jmax (maxY, p.y);
    }
    const auto bounds = juce::Rectangle<float>::leftTopRightBottom (minX, minY, maxX, maxY);
    const auto area = bounds.expanded (reach).getSmallestIntegerContainer().getIntersection (clip).getIntersection (
        image.getBounds());
    if (area.isEmpty())
        return {};
    const int w = area.getWidth(), h = area.getHeight(), left = area.getX(), top = area.getY();
    const float r2 = reach * reach;
    // Sized for the whole image, so a trace that wanders never allocates again.
    if (nearest.size() < (size_t)(image.getWidth() * image.getHeight()))
        nearest.resize ((size_t)(image.getWidth() * image.getHeight()));
    if (rowFirst.size() < (size_t)image.getHeight())
    {
        rowFirst.resize ((size_t)image.getHeight());
        rowLast.resize ((size_t)image.getHeight());
    }
    // r2 marks a pixel no segment has come near; the blend loop skips it.
    std::fill (nearest.begin(), nearest.begin() + (std::ptrdiff_t)(w * h), r2);
    // First column past last column marks an untouched row, so its blend loop runs zero times.
    std::fill (rowFirst.begin(), rowFirst.begin() + h, left + w);
    std::fill (rowLast.begin(), rowLast.begin() + h, left - 1);

    // The squared distance of every pixel centre near the line to its nearest segment.
    for (int s = 0; s < juce::jmax (1, count - 1); ++s)
    {
        const auto a = pointAt (s), b = pointAt (juce::jmin (s + 1, count - 1));
        const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // A segment of no length gets 0, which puts `along` at 0 and measures to its start point:
        // a round dot.
        const float inverse = length2 > 1.0e-12f ? 1.0f / length2 : 0.0f;
        // Flat ends: nothing beyond the first and the last point along their segments.
        const bool cutStart = flatEnds && s == 0 && inverse > 0.0f, cutEnd = flatEnds && s == count - 2 && inverse > 0.0f;
        // Rows whose centre, y + 0.5, lies within reach: a lowest y of 10 and a reach of 1.5 start
        // at row 8, centre 8.5.
        const int firstRow = juce::jmax (top, (int)std::ceil (juce::jmin (a.y, b.y) - reach - 0.5f));
        const int lastRow = juce::jmin (top + h - 1, (int)std::floor (juce::jmax (a.y, b.y) + reach - 0.5f));
        for (int y = firstRow; y <= lastRow; ++y)
        {
            const float py = (float)y + 0.5f;
            // The part of the segment within reach of this row, widened by the reach.
            float xl = juce::jmin (a.x, b.x), xr = juce::jmax (a.x, b.x);
            // A nearly level segment keeps its full x range, which avoids dividing by a tiny dy.
            if (std::abs (dy) > 1.0e-6f)
            {
                const float t1 = juce::jlimit (0.0f, 1.0f, (py - reach - a.y) / dy);
                const float t2 = juce::jlimit (0.0f, 1.0f, (py + reach - a.y) / dy);
                xl = a.x + juce::jmin (t1, t2) * dx;
                xr = a.x + juce::jmax (t1, t2) * dx;
                if (xl > xr)
                    std::swap (xl, xr);
            }
            const int firstColumn = juce::jmax (left, (int)std::ceil (xl - reach - 0.5f));
            const int lastColumn = juce::jmin (left + w - 1, (int)std::floor (xr + reach - 0.5f));
            if (firstColumn > lastColumn)
                continue;
            rowFirst[(size_t)(y - top)] = juce::jmin (rowFirst[(size_t)(y - top)], firstColumn);
            rowLast[(size_t)(y - top)] = juce::jmax (rowLast[(size_t)(y - top)], lastColumn);
            float* row = nearest.data() + (std::ptrdiff_t)((y - top) * w - left);
            const float ey0 = py - a.y;
            for (int x = firstColumn; x <= lastColumn; ++x)
            {
                const float ex0 = (float)x + 0.5f - a.x;
                const float along = (ex0 * dx + ey0 * dy) * inverse;
                if ((cutStart && along < 0.0f) || (cutEnd && along > 1.0f))
                    continue;
                // Limiting to the segment's ends makes joints round: from x = 0 to 4, a pixel
                // centre at 5.5 has `along` 1.375 and is measured to the end point.
                const float t = juce::jlimit (0.0f, 1.0f, along);
                const float ex = ex0 - t * dx, ey = ey0 - t * dy;
                row[x] = juce::jmin (row[x], ex * ex + ey * ey);
            }
        }
    }

    // Opened for reading too, since blending needs the pixels already there. Rows are taken as
    // 32-bit pixels, so the image must be ARGB.
    const juce::Image::BitmapData pixels (image, left, top, w, h, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < h; ++y)
    {
        const float* row = nearest.data() + (std::ptrdiff_t)(y * w);
        auto* out = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        for (int x = rowFirst[(size_t)y] - left, end = rowLast[(size_t)y] - left; x <= end; ++x)
            if (row[x] < r2)
                if (const auto src = colourAt[(size_t)(int)(std::sqrt (row[x]) * (float)stepsPerPixel + 0.5f)]; src != 0)
                    out[x] = orlune::ui::blendOver (out[x], src);
    }
    return area;
}
} // namespace Zuzorudiv
