/*
 * Draws one frame of the plot into an RGB image sized to the device pixels it covers, then copies
 * that image to the window. A frame runs begin, then fills, strokes and images, then finish; the
 * context exists only between a begin that returned true and finish. Gradient fills and unscaled
 * images are blended straight into the image's bytes, and whatever does not fit those forms goes
 * through the context. Strokes become outlines and take the fill path. The image and the row
 * buffers are kept from frame to frame.
 */
#include "ui/fx/orluneeq/OrluneEQPlotCanvas.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Zuzorudiv
{
namespace
{
static_assert (sizeof (juce::PixelRGB) == 3, "the row blend walks RGB pixels as bytes");

// PixelRGB::blend of premultiplied colours over n bytes, one byte per channel, in a form the
// compiler vectorises: channel' = min (255, colour + channel x (256 - alpha) / 256).
void eqBlendBytes (juce::uint8* d, const juce::uint8* s, const juce::uint16* k, int n) noexcept
{
    // With s 100, d 200 and k 128 the result is 100 + (200 x 128 >> 8) = 200. A clear source has k
    // 256, which returns d unchanged, and an opaque one has k 1, which shifts any d down to 0; the
    // 256 is why k is 16 bits wide.
    for (int i = 0; i < n; ++i)
        d[i] = (juce::uint8)std::min (255u, (unsigned)s[i] + (((unsigned)d[i] * k[i]) >> 8));
}

// Blends one row colour per column into an RGB image's rows, as the software renderer's
// gradient filler does (PixelRGB::blend, with the edge table's coverage as extra alpha).
// Fully covered runs take the per-byte form of the same blend.
struct OrluneEQRowBlender
{
    // All borrowed: the bitmap and the row buffers must outlive the iteration. There is one colour
    // per column, but three bytes and three keep values.
    const juce::Image::BitmapData& data;
    const juce::PixelARGB* colours;
    const juce::uint8* bytes;
    const juce::uint16* keep;
    juce::PixelRGB* line = nullptr;

    void setEdgeTableYPos (int y) noexcept { line = reinterpret_cast<juce::PixelRGB*> (data.getLinePointer (y)); }
    void handleEdgeTablePixel (int x, int alpha) const noexcept { line[x].blend (colours[x], (juce::uint32)alpha); }
    void handleEdgeTablePixelFull (int x) const noexcept { line[x].blend (colours[x]); }
    void handleEdgeTableLine (int x, int width, int alpha) const noexcept
    {
        if (alpha >= 0xff)
        {
            handleEdgeTableLineFull (x, width);
            return;
        }
        for (int i = x; i < x + width; ++i)
            line[i].blend (colours[i], (juce::uint32)alpha);
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        eqBlendBytes (reinterpret_cast<juce::uint8*> (line + x), bytes + 3 * x, keep + 3 * x, 3 * width);
    }
};
} // namespace

bool OrluneEQPlotCanvas::begin (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A context left from an earlier frame refers to the image, so it goes before the image may be
    // replaced.
    context.reset();
    const auto onDevice = OrluneUI::LayerImageCache::placeOnDevice (g, area);
    if (!onDevice || !onDevice->wholePixels)
        return false;
    placement = *onDevice;
    const int width = placement.device.getWidth(), height = placement.device.getHeight();
    // A new image is made only when the device size changes, and it is not cleared: until painted,
    // its pixels are undefined or those of the last frame, so the caller has to cover the whole
    // area.
    if (!image.isValid() || image.getWidth() != width || image.getHeight() != height)
        image = juce::Image (juce::Image::RGB, width, height, false, orlune::ui::layerImageType());
    jassert (juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).pixelStride == 3);
    context = std::make_unique<juce::Graphics> (image);
    context->addTransform (placement.layerTransform());
    return true;
}

// Direct blending goes by the image bounds and the layer transform alone, so a clip or transform
// set on graphics() has no effect on it, though it does on the fallback.
void OrluneEQPlotCanvas::fillPath (const juce::Path& path, const juce::ColourGradient& gradient)
{
    // What the software renderer does for a gradient fill: the edge table of the path in
    // device pixels, and the gradient's lookup table indexed by column (see its Linear
    // pixel iterator); only a gradient along x is taken here.
    const auto transform = placement.layerTransform();
    const juce::Rectangle<int> clip (image.getWidth(), image.getHeight());
    if (!path.getBoundsTransformed (transform).getSmallestIntegerContainer().intersects (clip))
        return;
    auto shifted = gradient;
    // Half a pixel back, so that whole column numbers stand for pixel centres.
    auto gradientTransform = transform.translated (-0.5f, -0.5f);
    if (gradientTransform.isOnlyTranslation())
    {
        shifted.point1.applyTransform (gradientTransform);
        shifted.point2.applyTransform (gradientTransform);
        gradientTransform = {};
    }
    auto p1 = shifted.point1, p2 = shifted.point2;
    if (!gradientTransform.isIdentity())
    {
        // p3 lies off p2 at a right angle to the gradient, on p2's line of equal colour. The point
        // of that line nearest p1 after the transform gives an axis that is again at right angles
        // to the lines of equal colour.
        auto p3 = juce::Line<float> (p2, p1).getPointAlongLine (0.0f, 100.0f);
        p1.applyTransform (gradientTransform);
        p2.applyTransform (gradientTransform);
        p3.applyTransform (gradientTransform);
        p2 = juce::Line<float> (p2, p3).findNearestPointTo (p1);
    }
    if (shifted.isRadial || std::abs (p1.x - p2.x) < 0.001f || std::abs (p1.y - p2.y) >= 0.001f)
    {
        // The context already carries the layer transform, so it takes the gradient as given, not
        // the shifted copy.
        context->setGradientFill (gradient);
        context->fillPath (path);
        return;
    }

    juce::HeapBlock<juce::PixelARGB> lookup;
    const int last = shifted.createLookupTable (gradientTransform, lookup) - 1;
    constexpr int scaleBits = 12;
    // Table entries per column in 12-bit fixed point. With last 255 and a gradient from 0 to 100,
    // scale is 10445, and column 50 reads (50 x 10445) >> 12 = 127. Columns outside the gradient
    // are clamped to its first or last entry, and a gradient running right to left gives a
    // negative scale.
    const int scale = juce::roundToInt ((double)((std::int64_t)last << scaleBits) / (double)(p2.x - p1.x));
    const int start = juce::roundToInt (p1.x * (float)scale);
    const auto width = (size_t)clip.getWidth();
    rowColours.resize (width);
    rowBytes.resize (3 * width);
    rowKeep.resize (3 * width);
    for (size_t x = 0; x < width; ++x)
    {
        const auto colour = lookup[juce::jlimit (0, last, ((int)x * scale - start) >> scaleBits)];
        rowColours[x] = colour;
        juce::PixelRGB bytes;
        bytes.set (colour);
        std::memcpy (rowBytes.data() + 3 * x, &bytes, 3);
        std::fill_n (rowKeep.data() + 3 * x, 3, (juce::uint16) (0x100 - colour.getAlpha()));
    }

    const juce::EdgeTable table (clip, path, transform);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    OrluneEQRowBlender blender{data, rowColours.data(), rowBytes.data(), rowKeep.data()};
    table.iterate (blender);
}

void OrluneEQPlotCanvas::strokePath (const juce::Path& path, const juce::PathStrokeType& type,
                                     const juce::ColourGradient& gradient)
{
    juce::Path outline;
    // The outline stays in the path's own coordinates, because fillPath applies the layer
    // transform; the scale factor only sets how finely curves are traced. Needs a live context.
    type.createStrokedPath (outline, path, {}, context->getInternalContext().getPhysicalPixelScaleFactor());
    fillPath (outline, gradient);
}

OrluneEQPlotCanvas::Prepared OrluneEQPlotCanvas::prepare (const juce::Image& argb)
{
    Prepared prepared;
    // Leaves width and height at 0, which cannot match a non-empty source in drawImage.
    if (argb.getFormat() != juce::Image::ARGB)
        return prepared;
    prepared.width = argb.getWidth();
    prepared.height = argb.getHeight();
    const auto pixels = (size_t)prepared.width * (size_t)prepared.height;
    prepared.colour.resize (3 * pixels);
    prepared.keep.resize (3 * pixels);
    const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < prepared.height; ++y)
        for (int x = 0; x < prepared.width; ++x)
        {
            const auto& pixel = *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            // Rows are packed without the bitmap's padding: in an image 10 wide, pixel (4, 2)
            // starts at 3 x 24 = 72.
            const auto at = 3 * ((size_t)y * (size_t)prepared.width + (size_t)x);
            juce::PixelRGB bytes;
            bytes.set (pixel);
            std::memcpy (prepared.colour.data() + at, &bytes, 3);
            std::fill_n (prepared.keep.data() + at, 3, (juce::uint16) (0x100 - pixel.getAlpha()));
        }
    return prepared;
}

void OrluneEQPlotCanvas::drawImage (const juce::Image& source, const juce::AffineTransform& transform,
                                    juce::uint8 alpha, const Prepared* prepared)
{
    // The renderer copies an image placed within 1/8 pixel of whole pixels without
    // resampling: the first pixel of each row at the opacity + 1, the rest of the row at the
    // opacity as an edge-table level (see its ImageFill).
    const auto t = transform.followedBy (placement.layerTransform());
    const auto nearOne = [] (float v) { return std::abs (v - 1.0f) < 0.002f; };
    // Translation in 1/256 pixel. The mask 224 tests the fraction bits worth 32 and more, so a
    // fraction below 1/8 passes: 10.1 becomes 2585, fraction 25, and is copied at column 10; 10.2
    // becomes 2611, fraction 51, and goes to the context.
    int tx = (int)(t.getTranslationX() * 256.0f), ty = (int)(t.getTranslationY() * 256.0f);
    if (source.getFormat() != juce::Image::ARGB || std::abs (t.mat01) >= 0.002f || std::abs (t.mat10) >= 0.002f ||
        !nearOne (t.mat00) || !nearOne (t.mat11) || ((tx | ty) & 224) != 0)
    {
        context->setOpacity ((float)alpha / 255.0f);
        context->drawImageTransformed (source, transform);
        return;
    }
    tx = (tx + 128) >> 8;
    ty = (ty + 128) >> 8;
    const auto area = juce::Rectangle<int> (tx, ty, source.getWidth(), source.getHeight())
                          .getIntersection ({image.getWidth(), image.getHeight()});
    if (area.isEmpty())
        return;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (image, juce::Image::BitmapData::readWrite);
    // At alpha 128 the first pixel blends at 129 and the rest at 255 x 129 >> 8 = 128. At 254 the
    // rest reaches 0xfe and takes the full blend below.
    const auto firstAlpha = (juce::uint32)alpha + 1;
    const auto rowAlpha = (juce::uint32) ((255 * ((int)alpha + 1)) >> 8);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* const s =
            reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (area.getX() - tx, y - ty));
        auto* const d = reinterpret_cast<juce::PixelRGB*> (to.getPixelPointer (area.getX(), y));
        // Only the size is compared, so the caller must pass the form made from this very source,
        // and make it again when the source's pixels change.
        if (alpha == 255 && prepared != nullptr && prepared->width == source.getWidth() &&
            prepared->height == source.getHeight())
        {
            const auto at = 3 * ((size_t)(y - ty) * (size_t)prepared->width + (size_t)(area.getX() - tx));
            eqBlendBytes (reinterpret_cast<juce::uint8*> (d), prepared->colour.data() + at, prepared->keep.data() + at,
                          3 * area.getWidth());
            continue;
        }
        if (alpha == 255)
        {
            // PixelRGB::blend per channel, in a form the compiler vectorises; a clear pixel
            // leaves its destination as it is.
            const auto* const sb = reinterpret_cast<const juce::uint8*> (s);
            auto* const db = reinterpret_cast<juce::uint8*> (d);
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto* const from4 = sb + 4 * x;
                auto* const to3 = db + 3 * x;
                const unsigned keep = 256u - from4[juce::PixelARGB::indexA];
                const auto channel = [keep] (unsigned colour, unsigned under)
                { return (juce::uint8)std::min (255u, colour + ((under * keep) >> 8)); };
                to3[juce::PixelRGB::indexR] = channel (from4[juce::PixelARGB::indexR], to3[juce::PixelRGB::indexR]);
                to3[juce::PixelRGB::indexG] = channel (from4[juce::PixelARGB::indexG], to3[juce::PixelRGB::indexG]);
                to3[juce::PixelRGB::indexB] = channel (from4[juce::PixelARGB::indexB], to3[juce::PixelRGB::indexB]);
            }
            continue;
        }
        d[0].blend (s[0], firstAlpha);
        for (int x = 1; x < area.getWidth(); ++x)
        {
            if (rowAlpha >= 0xfe)
                d[x].blend (s[x]);
            else
                d[x].blend (s[x], rowAlpha);
        }
    }
}

void OrluneEQPlotCanvas::finish (juce::Graphics& g)
{
    // Ends drawing into the image before it is read for the copy.
    context.reset();
    OrluneUI::LayerImageCache::blit (g, image, placement);
}
} // namespace Zuzorudiv
