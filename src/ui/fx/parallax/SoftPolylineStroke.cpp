/*
 * Strokes a polyline with several stacked bands in one pass over the pixels. setPasses blends the
 * bands into a table of premultiplied colours indexed by distance from the line, and must run
 * before draw, which takes both the table and the reach from it. draw fills a buffer with each
 * pixel's squared distance to the nearest segment, then looks the colour up once per pixel. Joins
 * and self-crossings therefore never blend twice.
 */
#include "ui/fx/parallax/SoftPolylineStroke.h"

#include "ui/foundation/RendererPixels.h"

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
    // With h = 1 the coverage is 1 up to d = 0.5, 0.5 at d = 1 and 0 from d = 1.5. A band thinner
    // than a pixel never reaches 1: h = 0.25 gives 0.5 at its centre.
    return juce::jlimit (0.0f, 1.0f, juce::jmin (d + 0.5f, h) - juce::jmax (d - 0.5f, -h));
}
} // namespace

void SoftPolylineStroke::setPasses (const Pass* passes, int count)
{
    count = juce::jlimit (0, maxPasses, count);
    float widest = 0.0f;
    for (int p = 0; p < count; ++p)
        widest = juce::jmax (widest, passes[p].halfWidth);
    // Half a pixel past the widest band its coverage is 0. The cap keeps every distance below
    // reach within the table, since it rounds to index tableSize - 1 at most.
    reach = juce::jmin (widest + 0.5f, (float)(tableSize - 1) / (float)stepsPerPixel);
    for (int i = 0; i < tableSize; ++i)
    {
        const float d = (float)i / (float)stepsPerPixel;
        // Each pass over the ones before: premultiplied colour and alpha.
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        for (int p = 0; p < count; ++p)
        {
            const auto c = passes[p].colour;
            const float sa = c.getFloatAlpha() * bandCoverage (d, passes[p].halfWidth);
            r = c.getFloatRed() * sa + r * (1.0f - sa);
            g = c.getFloatGreen() * sa + g * (1.0f - sa);
            b = c.getFloatBlue() * sa + b * (1.0f - sa);
            a = sa + a * (1.0f - sa);
        }
        const auto byte = [] (float v) { return (juce::uint32)juce::jlimit (0, 255, juce::roundToInt (v * 255.0f)); };
        // The sums are already premultiplied, so the bytes can be packed as they are.
        colourAt[(size_t)i] = byte (a) << 24 | byte (r) << 16 | byte (g) << 8 | byte (b);
    }
}

juce::Rectangle<int> SoftPolylineStroke::draw (juce::Image& image, juce::Rectangle<int> clip,
                                               const juce::Point<float>* points, int count, float scale)
{
    // A single point is allowed and gives a round dot.
    if (count < 1 || reach <= 0.0f)
        return {};
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i)
    {
        minX = juce::jmin (minX, points[i].x);
        maxX = juce::jmax (maxX, points[i].x);
        minY = juce::jmin (minY, points[i].y);
        maxY = juce::jmax (maxY, points[i].y);
    }
    // The points are scaled into image pixels, while reach is in image pixels already and stays
    // unscaled.
    const auto bounds = juce::Rectangle<float>::leftTopRightBottom (minX, minY, maxX, maxY) * scale;
    const auto area = bounds.expanded (reach).getSmallestIntegerContainer().getIntersection (clip).getIntersection (
        image.getBounds());
    if (area.isEmpty())
        return {};
    const int w = area.getWidth(), h = area.getHeight(), left = area.getX(), top = area.getY();
    const float r2 = reach * reach;
    // Sized for the whole image, so a trace that wanders never allocates again.
    if (nearest.size() < (size_t)(image.getWidth() * image.getHeight()))
        nearest.resize ((size_t)(image.getWidth() * image.getHeight()));
    // Only the first w * h entries are used, packed by the area's width. Starting at reach squared
    // marks a pixel as untouched, and the last loop skips it.
    std::fill (nearest.begin(), nearest.begin() + (std::ptrdiff_t)(w * h), r2);

    // The squared distance of every pixel centre near the line to its nearest segment.
    for (int s = 0; s < juce::jmax (1, count - 1); ++s)
    {
        const auto a = points[s] * scale, b = points[juce::jmin (s + 1, count - 1)] * scale;
        const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // A segment without length gets 0, which pins t to its start instead of dividing by zero.
        const float inverse = length2 > 1.0e-12f ? 1.0f / length2 : 0.0f;
        // Rows whose centre, y + 0.5, can lie within reach. For a level segment at y = 10 and a
        // reach of 2, these are rows 8 to 11.
        const int firstRow = juce::jmax (top, (int)std::ceil (juce::jmin (a.y, b.y) - reach - 0.5f));
        const int lastRow = juce::jmin (top + h - 1, (int)std::floor (juce::jmax (a.y, b.y) + reach - 0.5f));
        for (int y = firstRow; y <= lastRow; ++y)
        {
            const float py = (float)y + 0.5f;
            // The part of the segment within reach of this row, widened by the reach.
            float xl = juce::jmin (a.x, b.x), xr = juce::jmax (a.x, b.x);
            // On a nearly level segment the division would blow up, so its whole width is
            // searched.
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
            // Shifted back by left, so that image columns index the packed row.
            float* row = nearest.data() + (std::ptrdiff_t)((y - top) * w - left);
            const float ey0 = py - a.y;
            for (int x = firstColumn; x <= lastColumn; ++x)
            {
                const float ex0 = (float)x + 0.5f - a.x;
                // The clamp holds the nearest point between the two ends, which rounds the caps
                // and joins.
                const float t = juce::jlimit (0.0f, 1.0f, (ex0 * dx + ey0 * dy) * inverse);
                const float ex = ex0 - t * dx, ey = ey0 - t * dy;
                row[x] = juce::jmin (row[x], ex * ex + ey * ey);
            }
        }
    }

    // This view starts at the area's corner, so x and y below count from there and match the
    // packed buffer.
    const juce::Image::BitmapData pixels (image, left, top, w, h, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < h; ++y)
    {
        const float* row = nearest.data() + (std::ptrdiff_t)(y * w);
        auto* out = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        for (int x = 0; x < w; ++x)
            if (row[x] < r2)
                if (const auto src = colourAt[(size_t)(int)(std::sqrt (row[x]) * (float)stepsPerPixel + 0.5f)]; src != 0)
                    out[x] = orlune::ui::blendOver (out[x], src);
    }
    // The rectangle that was searched, which holds every changed pixel but may be larger than the
    // stroke.
    return area;
}
} // namespace Zuzorudiv
