#include "ui/fx/dynamics/DynamicsVisualizer.h"

#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace Zuzorudiv
{
namespace
{
// Room around the plot for the waves' strokes, which reach half their width past the regions.
constexpr int kPlotLayerMargin = 2;

bool everyPixelOpaque (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getAlpha() != 0xff)
                return false;
    return true;
}

// The renderer's blend of one premultiplied colour (PixelARGB::blend, PixelRGB::blend) over a
// run of pixels, sixteen bytes at a time where SSE2 is there. The sum never exceeds 255 for a
// premultiplied colour; it saturates as the renderer clamps. Pixels of three or four bytes.
void blendRun (juce::uint8* bytes, int numPixels, int stride, juce::PixelARGB colour)
{
    // The colour's bytes repeated over three vectors: sixteen pixels of three bytes, twelve of four.
    alignas (16) juce::uint8 pattern[48];
    if (stride == 4)
        std::memcpy (pattern, &colour, 4);
    else
    {
        juce::PixelRGB one;
        one.set (colour);
        std::memcpy (pattern, &one, 3);
    }
    for (int filled = stride; filled < 48; filled *= 2)
        std::memcpy (pattern + filled, pattern, (size_t)juce::jmin (filled, 48 - filled));
    const unsigned keep = 0x100u - colour.getAlpha();
    const int total = stride * numPixels;
    int i = 0, v = 0;
#if defined(__SSE2__)
    const __m128i keep16 = _mm_set1_epi16 ((short)keep), zero = _mm_setzero_si128();
    const __m128i add[3] = {_mm_load_si128 ((const __m128i*)pattern), _mm_load_si128 ((const __m128i*)(pattern + 16)),
                            _mm_load_si128 ((const __m128i*)(pattern + 32))};
    for (; i + 16 <= total; i += 16, v = v == 2 ? 0 : v + 1)
    {
        auto* at = (__m128i*)(bytes + i);
        const __m128i d = _mm_loadu_si128 (at);
        const __m128i lo = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (d, zero), keep16), 8);
        const __m128i hi = _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (d, zero), keep16), 8);
        _mm_storeu_si128 (at, _mm_adds_epu8 (_mm_packus_epi16 (lo, hi), add[v]));
    }
#endif
    for (int k = 16 * v; i < total; ++i, ++k)
        bytes[i] = (juce::uint8)std::min (255u, pattern[k % 48] + (((unsigned)bytes[i] * keep) >> 8));
}

// PixelARGB::blend (PixelRGB::blend) of a row of premultiplied pixels over the target's, four at a
// time where SSE2 is there and the target has an alpha channel.
void blendRow (const juce::Image::BitmapData& data, juce::uint8* line, const juce::PixelARGB* source, int numPixels)
{
    int x = 0;
    const bool argb = data.pixelFormat == juce::Image::ARGB;
#if defined(__SSE2__)
    if (argb)
    {
        const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16 (256);
        const auto keep = [&] (__m128i pixels) // 256 - alpha in each pixel's four lanes
        { return _mm_sub_epi16 (whole, _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (pixels, 0xff), 0xff)); };
        for (; x + 4 <= numPixels; x += 4)
        {
            const __m128i s = _mm_loadu_si128 ((const __m128i*)(source + x));
            auto* at = (__m128i*)(line + 4 * x);
            const __m128i d = _mm_loadu_si128 (at);
            const __m128i lo = _mm_srli_epi16 (
                _mm_mullo_epi16 (_mm_unpacklo_epi8 (d, zero), keep (_mm_unpacklo_epi8 (s, zero))), 8);
            const __m128i hi = _mm_srli_epi16 (
                _mm_mullo_epi16 (_mm_unpackhi_epi8 (d, zero), keep (_mm_unpackhi_epi8 (s, zero))), 8);
            _mm_storeu_si128 (at, _mm_adds_epu8 (_mm_packus_epi16 (lo, hi), s));
        }
    }
#endif
    for (; x < numPixels; ++x)
    {
        auto* at = line + data.pixelStride * x;
        if (argb)
            reinterpret_cast<juce::PixelARGB*> (at)->blend (source[x]);
        else
            reinterpret_cast<juce::PixelRGB*> (at)->blend (source[x]);
    }
}

// One pixel at the edge table's coverage (0..255, 255 being full), as the renderer blends it.
void blendPixel (const juce::Image::BitmapData& data, juce::uint8* line, int x, juce::PixelARGB colour, int level)
{
    if (level <= 0)
        return;
    auto* at = line + data.pixelStride * x;
    if (data.pixelFormat == juce::Image::ARGB)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (at);
        level >= 255 ? pixel->blend (colour) : pixel->blend (colour, (juce::uint32)level);
    }
    else
    {
        auto* pixel = reinterpret_cast<juce::PixelRGB*> (at);
        level >= 255 ? pixel->blend (colour) : pixel->blend (colour, (juce::uint32)level);
    }
}

// The colours a vertical gradient gives the rows of an image the renderer fills (its colour
// table and row lookup; gradients sit half a pixel up). y0 and y1 are in the image's pixels.
class GradientRows
{
public:
    GradientRows (juce::Colour top, float y0, juce::Colour bottom, float y1, std::array<juce::PixelARGB, 256>& table)
        : gradient (top, 0.0f, y0 - 0.5f, bottom, 0.0f, y1 - 0.5f, false),
          rows (gradient, {}, table.data(), fillTable (gradient, table) - 1)
    {
    }

    juce::PixelARGB operator() (int y) noexcept
    {
        rows.setY (y);
        return rows.getPixel (0);
    }

private:
    static int fillTable (const juce::ColourGradient& gradient, std::array<juce::PixelARGB, 256>& table)
    {
        const int entries = juce::jlimit (1, 256, 3 * (int)gradient.point1.getDistanceFrom (gradient.point2));
        gradient.createLookupTable (table.data(), entries);
        return entries;
    }

    juce::ColourGradient gradient;
    juce::RenderingHelpers::GradientPixelIterators::Linear rows;
};

// The renderer's solid fill of an edge table (its SolidColour filler), with the colour of the
// column range each pixel lies in; pixels outside every range are left alone.
struct ColumnColourFill
{
    const juce::Image::BitmapData& data;
    const std::array<juce::Rectangle<int>, 3>& columns; // in the data's pixels
    std::array<juce::PixelARGB, 3> colours;
    int count;
    juce::uint8* line = nullptr;

    void setEdgeTableYPos (int y) noexcept { line = data.getLinePointer (y); }

    int rangeOf (int x) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (x >= columns[(size_t)i].getX() && x < columns[(size_t)i].getRight())
                return i;
        return -1;
    }

    void handleEdgeTablePixel (int x, int level) const noexcept
    {
        if (const int i = rangeOf (x); i >= 0)
            blendPixel (data, line, x, colours[(size_t)i], level);
    }

    void handleEdgeTablePixelFull (int x) const noexcept
    {
        if (const int i = rangeOf (x); i >= 0)
            blendPixel (data, line, x, colours[(size_t)i], 255);
    }

    void handleEdgeTableLine (int x, int width, int level) const noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            const int from = juce::jmax (x, columns[(size_t)i].getX()), to = juce::jmin (x + width, columns[(size_t)i].getRight());
            if (to > from)
            {
                auto colour = colours[(size_t)i];
                colour.multiplyAlpha (level);
                blendRun (line + data.pixelStride * from, to - from, data.pixelStride, colour);
            }
        }
    }

    void handleEdgeTableLineFull (int x, int width) const noexcept { handleEdgeTableLine (x, width, 255); }
};

bool onPixelRow (float y)
{
    return y == std::floor (y);
}
} // namespace

juce::Rectangle<int> DynamicsVisualizer::plotLayerArea() const
{
    return plotBounds.getSmallestIntegerContainer().expanded (kPlotLayerMargin);
}

bool DynamicsVisualizer::drawsPixelForPixel (juce::Graphics& g)
{
    auto& context = g.getInternalContext();
    return dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context) != nullptr &&
           context.getPhysicalPixelScaleFactor() == 1.0f;
}

bool DynamicsVisualizer::preparePlotLayer (juce::Graphics& g, const OrluneUI::LayerKey& key,
                                           const OrluneUI::ThemeMaterials& materials)
{
    targetImage = {};
    if (!pixelFills || !isMultibandView() || plotBounds.isEmpty())
        return false;
    // Only the backdrop and the header are drawn before the plot's content: the header must lie
    // clear of the area, whose backdrop is copied over.
    const auto area = plotLayerArea();
    if (!getLocalBounds().contains (area) || area.toFloat().intersects (headerBounds))
        return false;
    // The area is written straight into the renderer's image when its clip holds the area whole.
    const auto target = orlune::ui::pixelTargetOf (g);
    if (!target || !target->clip->containsRectangle (area + target->origin))
        return false;
    const auto* image = &target->image;
    if (!(image->getFormat() == juce::Image::ARGB || image->getFormat() == juce::Image::RGB))
        return false;
    {
        const juce::Image::BitmapData probe (*image, 0, 0, 1, 1);
        if (probe.pixelStride != (image->getFormat() == juce::Image::ARGB ? 4 : 3) && probe.pixelStride != 4)
            return false;
    }
    targetOrigin = target->origin;
    targetClip = target->clip;

    if (!(plotBackdropKey == key) || plotBackdropArea != area || !backdropPixels.isValid())
    {
        plotBackdropKey = key;
        plotBackdropArea = area;
        backdropPixels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, orlune::ui::layerImageType());
        {
            juce::Graphics layer (backdropPixels);
            drawStaticLayers (layer, materials, true);
        }
        plotBackdropOpaque = everyPixelOpaque (backdropPixels.getClippedImage (area));
    }
    if (!plotBackdropOpaque)
        return false;
    targetImage = *image;
    return true;
}

void DynamicsVisualizer::blendBackdrop()
{
    // The backdrop over the target inside the clip, but for the plot's area, which the plot's
    // composition fills.
    const juce::Image::BitmapData from (backdropPixels, juce::Image::BitmapData::readOnly);
    const auto bounds = getLocalBounds() + targetOrigin, hole = plotBackdropArea + targetOrigin;
    const auto blend = [&] (juce::Rectangle<int> piece)
    {
        if (piece.isEmpty())
            return;
        const juce::Image::BitmapData to (targetImage, piece.getX(), piece.getY(), piece.getWidth(), piece.getHeight(),
                                          juce::Image::BitmapData::readWrite);
        for (int y = 0; y < piece.getHeight(); ++y)
            blendRow (to, to.getLinePointer (y),
                      reinterpret_cast<const juce::PixelARGB*> (
                          from.getPixelPointer (piece.getX() - targetOrigin.x, piece.getY() + y - targetOrigin.y)),
                      piece.getWidth());
    };
    for (const auto& clip : *targetClip)
    {
        // The clip's piece above, below, left and right of the hole.
        auto r = clip.getIntersection (bounds);
        blend (r.removeFromTop (juce::jmax (0, hole.getY() - r.getY())));
        blend (r.removeFromBottom (juce::jmax (0, r.getBottom() - hole.getBottom())));
        blend (r.removeFromLeft (juce::jmax (0, hole.getX() - r.getX())));
        blend (r.removeFromRight (juce::jmax (0, r.getRight() - hole.getRight())));
    }
    targetClip = nullptr;
}

void DynamicsVisualizer::composePlotLayer (juce::Graphics& g)
{
    const auto area = plotBackdropArea;
    const auto onTarget = area + targetOrigin;
    juce::Image::BitmapData pixels (targetImage, onTarget.getX(), onTarget.getY(), onTarget.getWidth(),
                                    onTarget.getHeight(), juce::Image::BitmapData::readWrite);
    {
        // The backdrop is opaque there: its pixels replace the target's.
        const juce::Image::BitmapData from (backdropPixels, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                            juce::Image::BitmapData::readOnly);
        for (int y = 0; y < area.getHeight(); ++y)
        {
            const auto* source = from.getLinePointer (y);
            auto* line = pixels.getLinePointer (y);
            if (pixels.pixelStride == 4)
                std::memcpy (line, source, (size_t)(4 * area.getWidth()));
            else
                for (int x = 0; x < area.getWidth(); ++x)
                    reinterpret_cast<juce::PixelRGB*> (line + pixels.pixelStride * x)
                        ->set (*reinterpret_cast<const juce::PixelARGB*> (source + 4 * x));
        }
    }
    pixelTarget = &pixels;
    drawSpectrumTrace (g, plotBounds);
    drawBandRegions (g);
    pixelTarget = nullptr;
}

void DynamicsVisualizer::fillOutlineInColumns (const juce::Path& path, const std::array<juce::Rectangle<int>, 3>& columns,
                                                const std::array<juce::Colour, 3>& colours, int count)
{
    auto& data = *pixelTarget;
    const auto origin = plotBackdropArea.getPosition();
    std::array<juce::Rectangle<int>, 3> local;
    juce::Rectangle<int> bounds;
    for (int i = 0; i < count; ++i)
    {
        local[(size_t)i] = (columns[(size_t)i] - origin).getIntersection ({data.width, data.height});
        bounds = bounds.isEmpty() ? local[(size_t)i] : bounds.getUnion (local[(size_t)i]);
    }
    if (bounds.isEmpty())
        return;
    const juce::EdgeTable table (bounds, path, juce::AffineTransform::translation ((float)-origin.x, (float)-origin.y));
    ColumnColourFill fill {data, local, {}, count};
    for (int i = 0; i < count; ++i)
        fill.colours[(size_t)i] = colours[(size_t)i].getPixelARGB();
    table.iterate (fill);
}

bool DynamicsVisualizer::blendRowsOntoTarget (juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom,
                                              bool gradient)
{
    if (!targetImage.isValid() || r.isEmpty() || !plotBackdropArea.toFloat().contains (r) || !onPixelRow (r.getX()) ||
        !onPixelRow (r.getRight()))
        return false;
    const auto onTarget = plotBackdropArea + targetOrigin;
    const juce::Image::BitmapData data (targetImage, onTarget.getX(), onTarget.getY(), onTarget.getWidth(),
                                        onTarget.getHeight(), juce::Image::BitmapData::readWrite);
    const auto origin = plotBackdropArea.getPosition().toFloat();
    const auto target = r - origin;
    GradientRows rows (top, target.getY(), bottom, target.getBottom(), gradientTable);
    // The rows' coverage in 256ths, as the edge table of a rectangle (gradient fills) or the
    // rectangle filler (colour fills) finds it: the first and last rows take what they hold.
    const int y1 = juce::roundToInt (256.0f * target.getY()), y2 = juce::roundToInt (256.0f * target.getBottom());
    const int x = (int)target.getX(), width = (int)target.getWidth();
    if (y2 <= y1 || width <= 0)
        return true;
    for (int y = y1 >> 8; y <= (y2 - 1) >> 8; ++y)
    {
        const int level = (y1 >> 8) == (y2 >> 8) ? y2 - y1
                          : y == (y1 >> 8)       ? 255 - (y1 & 255)
                          : y == (y2 >> 8)       ? y2 & 255
                                                 : 255;
        auto colour = gradient ? rows (y) : top.getPixelARGB();
        if (level < 255)
        {
            // A gradient's edge row scales the colour by its level, a colour fill by one more.
            const auto scale = (juce::uint32)(gradient ? level : level + 1);
            colour = juce::PixelARGB ((juce::uint8)((colour.getAlpha() * scale) >> 8),
                                      (juce::uint8)((colour.getRed() * scale) >> 8),
                                      (juce::uint8)((colour.getGreen() * scale) >> 8),
                                      (juce::uint8)((colour.getBlue() * scale) >> 8));
        }
        blendRun (data.getLinePointer (y) + data.pixelStride * x, width, data.pixelStride, colour);
    }
    return true;
}

bool DynamicsVisualizer::tintLayerRect (juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom)
{
    if (pixelTarget == nullptr)
        return false;
    auto& data = *pixelTarget;
    // In the target's pixels, clipped as the renderer clips it.
    const auto origin = plotBackdropArea.getPosition().toFloat();
    const auto target = (r - origin).getIntersection ({(float)data.width, (float)data.height});
    if (target.isEmpty())
        return true;
    if (!onPixelRow (target.getY()) || !onPixelRow (target.getBottom()))
        return false;

    GradientRows rows (top, r.getY() - origin.y, bottom, r.getBottom() - origin.y, gradientTable);
    // The edge table's coverage of the first and last columns, in 256ths of a pixel.
    const int x1 = juce::roundToInt (256.0f * target.getX()), x2 = juce::roundToInt (256.0f * target.getRight());
    if (x2 <= x1)
        return true;
    const int first = x1 >> 8, last = x2 >> 8;
    for (int y = (int)target.getY(); y < (int)target.getBottom(); ++y)
    {
        const auto colour = rows (y);
        auto* line = data.getLinePointer (y);
        if (first == last)
        {
            blendPixel (data, line, first, colour, ((x2 - x1) * 255) >> 8);
            continue;
        }
        blendPixel (data, line, first, colour, ((256 - (x1 & 255)) * 255) >> 8);
        if (last > first + 1)
            blendRun (line + data.pixelStride * (first + 1), last - first - 1, data.pixelStride, colour);
        if (last < data.width)
            blendPixel (data, line, last, colour, ((x2 & 255) * 255) >> 8);
    }
    return true;
}

bool DynamicsVisualizer::fillGradientRows (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top,
                                           juce::Colour bottom)
{
    if (!pixelFills || r.isEmpty() || !onPixelRow (r.getY()))
        return false;
    GradientRows rows (top, r.getY(), bottom, r.getBottom(), gradientTable);
    const int end = (int)std::ceil (r.getBottom());
    for (int y = (int)r.getY(); y < end;)
    {
        const auto colour = rows (y);
        int next = y + 1;
        while (next < end && rows (next).getNativeARGB() == colour.getNativeARGB())
            ++next;
        auto plain = colour;
        plain.unpremultiply();
        g.setColour (juce::Colour (plain));
        g.fillRect (juce::Rectangle<float> (r.getX(), (float)y, r.getWidth(), juce::jmin ((float)next, r.getBottom()) - (float)y));
        y = next;
    }
    return true;
}

bool DynamicsVisualizer::fillLayerUnder (const juce::Point<float>* points, int numPoints, float left, float right,
                                         float bottom, juce::Colour top, float y0, juce::Colour bottomColour, float y1)
{
    if (pixelTarget == nullptr || numPoints < 2)
        return false;
    auto& data = *pixelTarget;
    const auto origin = plotBackdropArea.getPosition().toFloat();
    const float floorY = bottom - origin.y, lx = left - origin.x, rx = right - origin.x;
    if (!onPixelRow (floorY))
        return false;
    const int bottomRow = juce::jlimit (0, data.height, (int)floorY);
    const int xa = juce::jmax (0, (int)std::floor (lx)), xb = juce::jmin (data.width, (int)std::ceil (rx));
    if (xb <= xa || bottomRow == 0)
        return true;

    GradientRows rows (top, y0 - origin.y, bottomColour, y1 - origin.y, gradientTable);
    layerColumns.resize ((size_t)data.width);

    // The polyline's height at x (increasing from call to call), in the layer's pixels.
    int segment = 0;
    const auto heightAt = [&] (float x)
    {
        while (segment < numPoints - 2 && points[segment + 1].x - origin.x <= x)
            ++segment;
        const auto a = points[segment] - origin, b = points[segment + 1] - origin;
        const float t = b.x > a.x ? juce::jlimit (0.0f, 1.0f, (x - a.x) / (b.x - a.x)) : 0.0f;
        return a.y + t * (b.y - a.y);
    };

    // Each column: the rows its edge crosses, blended with their coverage, and the first row it
    // covers whole (a column the area's side cuts has none).
    constexpr int samples = 4;
    int firstWhole = bottomRow, lastWhole = 0, wholeFrom = xb, wholeTo = xa;
    for (int x = xa; x < xb; ++x)
    {
        const float c0 = juce::jmax ((float)x, lx), c1 = juce::jmin ((float)x + 1.0f, rx), width = c1 - c0;
        auto& whole = layerColumns[(size_t)x];
        whole = bottomRow;
        if (width <= 0.0f)
            continue;
        float heights[samples], lowest = 1.0e9f, highest = -1.0e9f;
        for (int k = 0; k < samples; ++k)
        {
            heights[k] = heightAt (c0 + ((float)k + 0.5f) * width / (float)samples);
            lowest = juce::jmin (lowest, heights[k]);
            highest = juce::jmax (highest, heights[k]);
        }
        const bool cut = width < 1.0f;
        const int from = juce::jlimit (0, bottomRow, (int)std::floor (lowest));
        const int to = cut ? bottomRow : juce::jlimit (from, bottomRow, (int)std::ceil (highest));
        for (int y = from; y < to; ++y)
        {
            float covered = 0.0f;
            for (const float h : heights)
                covered += juce::jlimit (0.0f, 1.0f, (float)y + 1.0f - juce::jmax ((float)y, h));
            blendPixel (data, data.getLinePointer (y), x, rows (y),
                        juce::roundToInt (255.0f * width * covered / (float)samples));
        }
        whole = to;
        if (!cut)
        {
            firstWhole = juce::jmin (firstWhole, to);
            lastWhole = juce::jmax (lastWhole, to);
            wholeFrom = juce::jmin (wholeFrom, x);
            wholeTo = x + 1; // the columns the sides do not cut are contiguous
        }
    }

    // The whole pixels, row by row in runs; below the edge's lowest point, in one run.
    if (wholeTo <= wholeFrom)
        return true;
    for (int y = lastWhole; y < bottomRow; ++y)
        blendRun (data.getLinePointer (y) + data.pixelStride * wholeFrom, wholeTo - wholeFrom, data.pixelStride, rows (y));
    for (int y = firstWhole; y < juce::jmin (lastWhole, bottomRow); ++y)
    {
        const auto colour = rows (y);
        auto* line = data.getLinePointer (y);
        for (int x = wholeFrom; x < wholeTo;)
        {
            while (x < wholeTo && layerColumns[(size_t)x] > y)
                ++x;
            const int start = x;
            while (x < wholeTo && layerColumns[(size_t)x] <= y)
                ++x;
            if (x > start)
                blendRun (line + data.pixelStride * start, x - start, data.pixelStride, colour);
        }
    }
    return true;
}
} // namespace Zuzorudiv
