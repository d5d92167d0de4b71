// The parallax field's half-resolution glow layer, its upscale, and the in-place copy and blend
// into the software renderer's image.

#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/fx/parallax/ParallaxFieldPaint.h"
#include "ui/fx/parallax/SoftEllipseGlow.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <array>
#include <cstring>
#include <vector>

namespace Zuzorudiv
{
using namespace orlune::ui::parallax;

namespace
{
// The mean of two premultiplied pixels, channel by channel.
inline juce::uint32 meanOf (juce::uint32 a, juce::uint32 b) noexcept
{
    return (a & b) + (((a ^ b) & 0xfefefefeu) >> 1);
}

// Spreads `area` of an image at twice the resolution of `half` (an image at half of it),
// handing each row to `sink (y, pixels)`: each pixel is the half image's pixel under it or
// the mean of the two or four it falls between (the two beside each other first, then the
// two rows). Each half row is spread to full width once, into `rows`; odd rows are the means
// of the spread rows above and below them.
template <typename RowSink>
void upscaleTwice (const juce::Image& half, juce::Rectangle<int> area, std::vector<juce::uint32>& rows, RowSink&& sink)
{
    if (area.isEmpty())
        return;
    const juce::Image::BitmapData source (half, juce::Image::BitmapData::readOnly);
    const int lastX = source.width - 1, lastY = source.height - 1, w = area.getWidth(), left = area.getX();
    rows.resize ((size_t)(3 * w));
    juce::uint32* spread[2] = {rows.data(), rows.data() + w};
    juce::uint32* const between = rows.data() + 2 * w;
    int spreadRow[2] = {-1, -1};
    const auto spreadOf = [&] (int sourceRow) -> const juce::uint32*
    {
        const int r = juce::jmin (sourceRow, lastY), slot = r & 1;
        if (spreadRow[slot] != r)
        {
            spreadRow[slot] = r;
            const auto* __restrict in = reinterpret_cast<const juce::uint32*> (source.getLinePointer (r));
            auto* __restrict out = spread[slot];
            // Even columns take the pixel under them, odd ones the mean of the two beside them.
            int x = 0;
            if ((left & 1) != 0 && w > 0)
            {
                out[0] = meanOf (in[juce::jmin (left / 2, lastX)], in[juce::jmin (left / 2 + 1, lastX)]);
                x = 1;
            }
            for (; x + 1 < w && (left + x) / 2 + 1 <= lastX; x += 2)
            {
                const int k = (left + x) / 2;
                out[x] = in[k];
                out[x + 1] = meanOf (in[k], in[k + 1]);
            }
            for (; x < w; ++x)
            {
                const int X = left + x;
                out[x] = meanOf (in[juce::jmin (X / 2, lastX)], in[juce::jmin (X / 2 + (X & 1), lastX)]);
            }
        }
        return spread[slot];
    };
    for (int y = 0; y < area.getHeight(); ++y)
    {
        const int Y = area.getY() + y;
        const auto* __restrict row0 = spreadOf (Y / 2);
        const auto* __restrict row1 = spreadOf (Y / 2 + (Y & 1));
        if (row0 == row1)
            sink (Y, row0);
        else
        {
            for (int x = 0; x < w; ++x)
                between[x] = meanOf (row0[x], row1[x]);
            sink (Y, between);
        }
    }
}
} // namespace

void ParallaxFieldVisualizer::drawGlowInto (juce::Rectangle<int> clip, Rect base, juce::Colour colour, float alpha,
                                            int steps)
{
    // drawGlow's rings, at the glow layer's half resolution.
    const float a0 = (float)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f) / 255.0f * 0.12f;
    std::array<SoftEllipseGlow::Ring, SoftEllipseGlow::maxRings> rings;
    steps = juce::jlimit (0, SoftEllipseGlow::maxRings, steps);
    for (int i = 0; i < steps; ++i)
    {
        const float t = (float)i / (float)steps;
        rings[(size_t)i] = {grown (base, 26.0f * t, 18.0f * t) * 0.5f, at (colour, a0 * (1.0f - t)).getAlpha()};
    }
    SoftEllipseGlow::draw (glowLayer, clip, colour, rings.data(), steps);
}

juce::Rectangle<int> ParallaxFieldVisualizer::glowClipTo (Rect area)
{
    // As the glow layer's context clips to the area rounded to whole units.
    return (area.toNearestInt().toFloat() * 0.5f).getSmallestIntegerContainer();
}

int ParallaxFieldVisualizer::addSoftStrokePasses (SoftPolylineStroke::Pass* passes, int count, juce::Colour colour,
                                                  float baseWidth, int strokes)
{
    // The passes drawSoftPathStroke draws, at the glow layer's half resolution.
    const float a0 = colour.getFloatAlpha() * 0.14f;
    for (int k = strokes; k >= 1; --k)
    {
        const float t = (float)k / (float)strokes;
        passes[count++] = {0.25f * (baseWidth + (1.0f - t) * 10.0f), at (colour, t * a0)};
    }
    return count;
}

bool ParallaxFieldVisualizer::paintLiveInPlace (juce::Graphics& g, const FieldPalette& p, bool light,
                                                const OrluneUI::ThemeMaterials& m, float a, const FieldLayout& L,
                                                juce::Rectangle<int> viewportPixels)
{
    // While the knobs hold still and the audio moves, where g draws one to one into an ARGB
    // image: the fixed parts' pixels are copied into it and the glows blended straight in,
    // as drawing the layers would lay them.
    const auto interior = opaqueInterior (p);
    if (stillFixedPaints < 2 || interior.isEmpty())
        return false;
    if (const auto target = orlune::ui::pixelTargetOf (g); !target || target->image.getFormat() != juce::Image::ARGB)
        return false;
    if (!(fixedPixelsKey == lastFixedKey) || fixedPixels.getWidth() != getWidth() || fixedPixels.getHeight() != getHeight())
    {
        if (fixedPixels.getWidth() != getWidth() || fixedPixels.getHeight() != getHeight())
            fixedPixels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, orlune::ui::layerImageType());
        else
            fixedPixels.clear (fixedPixels.getBounds());
        juce::Graphics layer (fixedPixels);
        paintFixed (layer, p, light, m, a, L);
        drawFixedGlows (beginGlow(), L, p, a);
        layGlow (layer, viewportPixels, false);
        fixedPixelsKey = lastFixedKey;
    }
    paintFrame (g, p, light, m, a, L.viewport, true);
    copyInPlace (g, fixedPixels, interior);
    paintLive (g, p, a, L);
    beginGlow();
    drawLiveGlows (L, p, a);
    drawSourceGlows (L, p, a);
    drawTraceGlow (L.plot, p.accent, p.accentSoft, a);
    blendGlowInPlace (g, viewportPixels);
    return true;
}

void ParallaxFieldVisualizer::copyInPlace (juce::Graphics& g, const juce::Image& source, juce::Rectangle<int> area)
{
    if (const auto target = orlune::ui::pixelTargetOf (g))
        orlune::ui::copyInPlace (*target, source, area);
}

void ParallaxFieldVisualizer::blendGlowInPlace (juce::Graphics& g, juce::Rectangle<int> target)
{
    glowContext.reset();
    glowTouched.clipTo (target);
    const auto image = orlune::ui::pixelTargetOf (g);
    if (!image || glowTouched.isEmpty())
        return;
    const auto origin = image->origin;
    juce::Image::BitmapData to (image->image, juce::Image::BitmapData::readWrite);
    const auto inImage = image->image.getBounds() - origin;
    for (const auto& clip : *image->clip)
        for (const auto& touched : glowTouched)
        {
            const auto area = touched.getIntersection (clip - origin).getIntersection (inImage);
            upscaleTwice (glowLayer, area, spreadRows,
                          [&] (int y, const juce::uint32* pixels)
                          {
                              orlune::ui::blendRowOver (reinterpret_cast<juce::uint32*> (
                                                            to.getPixelPointer (area.getX() + origin.x, y + origin.y)),
                                                        pixels, area.getWidth());
                          });
        }
}

void ParallaxFieldVisualizer::touchGlow (Rect area)
{
    // The upscale spreads a half-resolution pixel over its neighbours.
    glowTouched.add (area.expanded (4.0f).getSmallestIntegerContainer());
}

juce::Graphics& ParallaxFieldVisualizer::beginGlow()
{
    // The glows are soft fills over large areas: they are drawn at half resolution into a kept
    // image and laid over the well, scaled up, before the trace.
    const int layerW = (getWidth() + 1) / 2 + 1, layerH = (getHeight() + 1) / 2 + 1;
    glowContext.reset();
    glowTouched.clear();
    if (glowLayer.getWidth() != layerW || glowLayer.getHeight() != layerH)
        glowLayer = juce::Image (juce::Image::ARGB, layerW, layerH, true, orlune::ui::layerImageType());
    else
        glowLayer.clear (glowLayer.getBounds());
    glowContext.emplace (glowLayer);
    glowContext->addTransform (juce::AffineTransform::scale (0.5f));
    return *glowContext;
}

void ParallaxFieldVisualizer::layGlow (juce::Graphics& g, juce::Rectangle<int> target, bool touchedOnly)
{
    glowContext.reset();
    if (!touchedOnly)
    {
        glowTouched.clear();
        glowTouched.add (target);
    }
    glowTouched.clipTo (target);
    if (glowTouched.isEmpty())
        return;
    if (glowFull.getWidth() != getWidth() || glowFull.getHeight() != getHeight())
        glowFull = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, orlune::ui::layerImageType());
    {
        juce::Image::BitmapData full (glowFull, juce::Image::BitmapData::writeOnly);
        for (const auto& area : glowTouched)
            upscaleTwice (glowLayer, area, spreadRows, [&] (int y, const juce::uint32* pixels)
            {
                std::memcpy (full.getPixelPointer (area.getX(), y), pixels, sizeof (juce::uint32) * (size_t)area.getWidth());
            });
    }
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (glowTouched);
    // An image is laid at the opacity of the current colour: make it whole.
    g.setColour (juce::Colours::black);
    g.drawImageAt (glowFull, 0, 0);
}
} // namespace Zuzorudiv
