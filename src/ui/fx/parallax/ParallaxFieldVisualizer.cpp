#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/foundation/ShowingOnScreen.h"

#include "ui/arp/ArpCorePainters.h"
#include "ui/foundation/RendererPixels.h"
#include "ui/fx/shared/ActiveMaterials.h"
#include "ui/fx/parallax/SoftEllipseGlow.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Zuzorudiv
{
namespace
{
using Telemetry = ORLUNE::Visualization::ParallaxTelemetry;
using Rect = juce::Rectangle<float>;

// The colour with its alpha byte set from a fraction, limited to 0..1.
juce::Colour at (juce::Colour colour, float alpha)
{
    return colour.withAlpha ((juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
}

juce::Colour atByte (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)alpha);
}

const juce::Colour transparentWhite = juce::Colours::white.withAlpha ((juce::uint8)0);

float finiteOrZero (float value)
{
    return std::isfinite (value) ? value : 0.0f;
}

float clamp01 (float value)
{
    return juce::jlimit (0.0f, 1.0f, finiteOrZero (value));
}

float clampSigned (float value)
{
    return juce::jlimit (-1.0f, 1.0f, finiteOrZero (value));
}

// A rectangle grown by dx and dy on each side; sizes never below 0.
Rect grown (Rect r, float dx, float dy)
{
    return {r.getX() - dx, r.getY() - dy, juce::jmax (0.0f, r.getWidth() + 2.0f * dx),
            juce::jmax (0.0f, r.getHeight() + 2.0f * dy)};
}

Rect centred (float cx, float cy, float w, float h)
{
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

void fillHorizontalGradient (juce::Graphics& g, Rect r, juce::Colour left, juce::Colour right, float corner)
{
    g.setGradientFill (juce::ColourGradient (left, r.getX(), r.getCentreY(), right, r.getRight(), r.getCentreY(), false));
    g.fillRoundedRectangle (r, corner);
}

void fillVerticalGradient (juce::Graphics& g, Rect r, juce::Colour top, juce::Colour bottom, float corner)
{
    g.setGradientFill (juce::ColourGradient (top, r.getCentreX(), r.getY(), bottom, r.getCentreX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
}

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

// Applies f to every field of the record with its own limit and coefficient.
template <typename F>
void forEachField (Telemetry& target, const Telemetry& source, F&& f)
{
    f (target.width, source.width, false, 0.17f);
    f (target.depth, source.depth, false, 0.17f);
    f (target.bloom, source.bloom, false, 0.17f);
    f (target.centerLock, source.centerLock, false, 0.17f);
    f (target.correlation, source.correlation, true, 0.17f);
    f (target.midEnergy, source.midEnergy, false, 0.17f);
    f (target.sideEnergy, source.sideEnergy, false, 0.17f);
    f (target.anchor, source.anchor, false, 0.1275f);
    f (target.precedence, source.precedence, false, 0.119f);
    f (target.skew, source.skew, true, 0.17f);
    f (target.air, source.air, false, 0.17f);
    f (target.mix, source.mix, false, 0.17f);
}

// Where the anchor beam crosses the plot: a higher anchor sits higher.
float anchorBeamY (Rect plot, float anchor)
{
    return plot.getY() + 0.18f * plot.getHeight() + (1.0f - anchor) * 0.64f * plot.getHeight();
}

Rect airBand (Rect plot)
{
    return {plot.getX() + 0.08f * plot.getWidth(), plot.getY(), 0.84f * plot.getWidth(), 0.58f * 0.24f * plot.getHeight()};
}

Rect spineArea (Rect plot, float centerLock)
{
    const float sw = juce::jmax (8.0f, plot.getWidth() * (0.01f + 0.026f * centerLock));
    return centred (plot.getCentreX(), plot.getCentreY(), sw, plot.getHeight() * (0.56f + 0.18f * centerLock));
}

juce::Font fieldFont (float height)
{
    return juce::Font ("DejaVu Sans", height, juce::Font::bold);
}
} // namespace

ParallaxFieldVisualizer::ParallaxFieldVisualizer()
    : chipCompact (fieldFont (7.6f))
    , chipExpanded (fieldFont (9.0f))
    , cellCompact (fieldFont (7.0f))
    , cellExpanded (fieldFont (8.2f))
    , headerFont (fieldFont (7.2f))
    , badgeFont (fieldFont (9.0f))
{
    tracePath.preallocateSpace (3 * expandedTracePoints + 8);
    tracePoints.reserve ((size_t)expandedTracePoints + 1);
    lensPoints.reserve (256);
    // Room for a stereo block of the module's length, kept for every later copy.
    snapshot.setSize (2, 512);
    snapshot.setSize (0, 0, false, false, true);
    startTimer (timerIntervalMs);
}

ParallaxFieldVisualizer::~ParallaxFieldVisualizer()
{
    stopTimer();
}

void ParallaxFieldVisualizer::setViewMode (ViewMode mode)
{
    if ((int)mode == viewMode)
        return;
    viewMode = (int)mode;
    repaint();
}

void ParallaxFieldVisualizer::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;
    bypassed = shouldBeBypassed;
    repaint();
}

void ParallaxFieldVisualizer::pushAudioSnapshot (const juce::AudioBuffer<float>& buffer)
{
    snapshot.makeCopyOf (buffer, true);
    for (int c = 0; c < snapshot.getNumChannels(); ++c)
    {
        auto* samples = snapshot.getWritePointer (c);
        for (int i = 0; i < snapshot.getNumSamples(); ++i)
            samples[i] = finiteOrZero (samples[i]);
    }
    level = levelOf (snapshot);
    // What the settled layer knows of the block: an unchanged block (silence) keeps it.
    std::uint32_t hash = 2166136261u ^ (std::uint32_t)snapshot.getNumChannels();
    for (int c = 0; c < snapshot.getNumChannels(); ++c)
    {
        const auto* samples = snapshot.getReadPointer (c);
        for (int i = 0; i < snapshot.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            hash = (hash ^ bits) * 16777619u;
        }
    }
    snapshotHash = hash;
    repaint();
}

void ParallaxFieldVisualizer::setTelemetry (const Telemetry& record)
{
    telemetry = record;
    repaint();
}

float ParallaxFieldVisualizer::levelOf (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || n < 1)
        return 0.0f;
    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double l = finiteOrZero (left[i]), r = finiteOrZero (right[i]);
        const double mid = (l + r) * 0.5, side = (l - r) * 0.5;
        sum += mid * mid + side * side;
    }
    return juce::jlimit (0.0f, 1.0f, (float)(std::sqrt (sum / n) * 1.75));
}

void ParallaxFieldVisualizer::timerCallback()
{
    phase += 0.0065f;
    phase -= std::floor (phase);
    pulse = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * phase);
    forEachField (smoothed, telemetry, [] (float& value, float target, bool bipolar, float k)
    {
        const float limited = bipolar ? clampSigned (target) : clamp01 (target);
        value += (limited - value) * k;
    });
    smoothedLevel += (level - smoothedLevel) * 0.14f;
    if (OrluneUI::isShowingOnScreen (*this))
        repaint();
}

const OrluneUI::ThemeMaterials& ParallaxFieldVisualizer::getActiveThemeMaterials() const
{
    return activeMaterialsFor (*this);
}

bool ParallaxFieldVisualizer::isLight (const OrluneUI::ThemeMaterials& m) const
{
    return m.shell.tone == 1;
}

juce::Path ParallaxFieldVisualizer::makeFacetPath (Rect area, float cut)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return {};
    const float c = cut < 3.0f ? 3.0f : juce::jmin (cut, 0.25f * juce::jmin (area.getWidth(), area.getHeight()));
    return OrluneUI::ArpCore::chamferedOctagon (area, c);
}

void ParallaxFieldVisualizer::drawSoftPathStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                                  float baseWidth, int passes)
{
    const float a0 = colour.getFloatAlpha() * 0.14f;
    for (int k = passes; k >= 1; --k)
    {
        const float t = (float)k / (float)passes;
        g.setColour (at (colour, t * a0));
        g.strokePath (path, juce::PathStrokeType (baseWidth + (1.0f - t) * 10.0f, juce::PathStrokeType::beveled,
                                                  juce::PathStrokeType::rounded));
    }
}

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

void ParallaxFieldVisualizer::drawGlow (juce::Graphics& g, Rect base, juce::Colour colour, float alpha, int steps)
{
    const float a0 = (float)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f) / 255.0f * 0.12f;
    for (int i = 0; i < steps; ++i)
    {
        const float t = (float)i / (float)steps;
        g.setColour (at (colour, a0 * (1.0f - t)));
        ringPath.clear();
        ringPath.addEllipse (grown (base, 26.0f * t, 18.0f * t));
        g.fillPath (ringPath);
    }
}

int ParallaxFieldVisualizer::descriptorIndexFor (const Telemetry& v)
{
    if (v.centerLock > 0.72f && v.width < 0.48f)
        return 0;
    if (v.width > 0.78f && v.depth > 0.56f)
        return 1;
    if (v.width > 0.68f)
        return 2;
    if (v.depth > 0.68f)
        return 3;
    if (v.air > 0.6f)
        return 4;
    return 5;
}

const juce::String& ParallaxFieldVisualizer::descriptorFor (const Telemetry& v)
{
    static const juce::String words[] = {"FOCUSED", "IMMERSIVE", "WIDE", "DEEP", "AIRLIT", "BALANCED"};
    return words[descriptorIndexFor (v)];
}

juce::String ParallaxFieldVisualizer::skewText (float skew)
{
    const int n = juce::roundToInt (100.0f * clampSigned (skew));
    return n > 0 ? "+" + juce::String (n) : juce::String (n);
}

juce::String ParallaxFieldVisualizer::correlationText (float correlation)
{
    // Neither embedded face has the Greek rho: the field's texts are drawn in DejaVu Sans.
    return juce::String::fromUTF8 ("\xcf\x81 ") + juce::String (correlation, 2);
}

const juce::String& ParallaxFieldVisualizer::numberText (NumberText& slot, int value, const char* prefix,
                                                         const char* suffix)
{
    if (slot.shown != value)
    {
        slot.shown = value;
        slot.text = juce::String (prefix) + juce::String (value) + suffix;
    }
    return slot.text;
}

ParallaxFieldVisualizer::FieldPalette ParallaxFieldVisualizer::resolvePalette (const OrluneUI::ThemeMaterials& m,
                                                                               bool light) const
{
    if (!light)
        return {juce::Colour (0xffeef8ff), juce::Colour (0xff59c5ff), juce::Colour (0xffa7f2ff),
                juce::Colour (0xffb8c6ff), juce::Colour (0xff182a38), juce::Colour (0xff0a1520),
                juce::Colour (0xff040a10), juce::Colour (0xff081119), juce::Colour (0xff02060b)};
    const auto& d = m.display;
    return {d.label,
            d.trace,
            d.secondTrace,
            m.fxDisplays.signalBlue.interpolatedWith (d.secondTrace, 0.32f),
            atByte (d.screenRim, 0xBD),
            d.screenTintTop,
            d.screenTintBottom,
            d.bezel.darker (0.25f),
            d.screenTintBottom.darker (0.1f)};
}

ParallaxFieldVisualizer::FieldLayout ParallaxFieldVisualizer::layoutFor (float W, float H) const
{
    FieldLayout L;
    L.expanded = viewMode == 1;
    const float pad = L.expanded ? 11.0f : 8.0f;
    const float x0 = pad + 0.5f, y0 = pad + 0.5f;
    const float cw = juce::jmax (0.0f, W - 1.0f - 2.0f * pad), ch = juce::jmax (0.0f, H - 1.0f - 2.0f * pad);
    const float hh = juce::jmin (ch, L.expanded ? 20.0f : 10.0f);
    const float gap = juce::jmin (ch - hh, L.expanded ? 5.0f : 2.0f);
    const float sh = juce::jmin (ch - hh - gap, L.expanded ? 32.0f : 14.0f);
    L.header = {x0, y0, cw, hh};
    L.viewport = {x0, y0 + hh + gap, cw, ch - hh - gap - sh};
    L.strip = {x0, L.viewport.getBottom(), cw, sh};
    L.inner = grown (L.viewport, L.expanded ? -6.0f : -4.0f, L.expanded ? -6.0f : -4.0f);
    L.plot = grown (L.inner, L.expanded ? -8.0f : -6.0f, L.expanded ? -9.0f : -6.0f);
    return L;
}

OrluneUI::LayerKey ParallaxFieldVisualizer::fixedKey (const OrluneUI::ThemeMaterials& m, const FieldPalette& p,
                                                       bool light, float a) const
{
    // The theme's colours the picture reads, folded into one word.
    std::uint32_t theme = 2166136261u;
    for (const auto colour : {p.ink, p.accent, p.accentAlt, p.accentSoft, p.rim, p.wellTop, p.wellBottom, p.bodyTop,
                              p.bodyBottom, m.shell.shadow, m.shell.highlightStrong, m.shell.textSecondary,
                              m.shell.voidColour, m.shell.surfaceRaised, m.shell.surface, m.display.screenTintTop,
                              m.display.screenTintBottom, m.display.label, m.fxDisplays.signalBlue})
        theme = (theme ^ colour.getARGB()) * 16777619u;
    const auto& s = smoothed;
    const auto percent = [] (float value) { return (std::uint32_t)juce::roundToInt (100.0f * clamp01 (value)); };
    const auto signedPercent = [] (float value)
    { return (std::uint32_t)(juce::roundToInt (100.0f * clampSigned (value)) + 128); };
    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)viewMode).add (a)
        .add (theme ^ (light ? 1u : 0u));
    for (const float value : {s.width, s.depth, s.bloom, s.centerLock, s.precedence, s.skew, s.air, s.mix})
        key.add (keyStep (value));
    key.add (percent (s.centerLock) | percent (s.mix) << 8 | percent (s.width) << 16 | percent (s.depth) << 24)
        .add (signedPercent (s.skew) | (std::uint32_t)descriptorIndexFor (s) << 16);
    return key;
}

std::uint32_t ParallaxFieldVisualizer::keyStep (float value)
{
    // Steps of 1/2048, far under what the picture shows; the texts go in exactly.
    return (std::uint32_t)juce::roundToInt (value * 2048.0f);
}

OrluneUI::LayerKey ParallaxFieldVisualizer::settledKey (const OrluneUI::LayerKey& fixed) const
{
    auto key = fixed;
    key.add (snapshotHash);
    for (const float value : {smoothed.correlation, smoothed.midEnergy, smoothed.anchor, smoothedLevel})
        key.add (keyStep (value));
    return key.add ((std::uint32_t)(juce::roundToInt (smoothed.correlation * 100.0f) + 128));
}

void ParallaxFieldVisualizer::paint (juce::Graphics& g)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    if (W - 1.0f <= 0.0f || H - 1.0f <= 0.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = isLight (m);
    const auto p = resolvePalette (m, light);
    const float a = bypassed ? 0.38f : 1.0f;
    const auto L = layoutFor (W, H);
    const bool hasViewport = L.viewport.getWidth() > 0.0f && L.viewport.getHeight() > 0.0f;
    if (hasViewport)
    {
        buildTrace (L.plot);
        updateViewportPaths (L);
    }
    const auto viewportPixels = L.viewport.getSmallestIntegerContainer().getIntersection (getLocalBounds());

    // The parts that follow only the knobs' values (the frame, most texts and lines, the floor,
    // field and air glows) and those that also follow the audio (the level, the energies, the
    // correlation, the block): once either set has held still over three paints, its parts are
    // drawn once into a kept layer. Only the breathing source images are drawn on every paint.
    const auto fixed = fixedKey (m, p, light, a);
    stillFixedPaints = fixed == lastFixedKey ? stillFixedPaints + 1 : 0;
    lastFixedKey = fixed;
    const auto key = settledKey (fixed);
    stillPaints = key == lastKey ? stillPaints + 1 : 0;
    lastKey = key;
    if (stillPaints >= 2)
    {
        if (!(key == settledLayerKey))
        {
            settledLayer.clear();
            settledLayerKey = key;
        }
        layOverFrame (g, settledLayer, key, p, light, m, a, L, [&] (juce::Graphics& layer)
        {
            const bool fixedGlowsLaid = paintSettled (layer, p, light, m, a, L);
            if (hasViewport)
            {
                auto& glow = beginGlow();
                if (!fixedGlowsLaid)
                    drawFixedGlows (glow, L, p, a);
                drawLiveGlows (L, p, a);
                drawTraceGlow (L.plot, p.accent, p.accentSoft, a);
                layGlow (layer, viewportPixels, fixedGlowsLaid);
            }
        });
        if (hasViewport)
        {
            beginGlow();
            drawSourceGlows (L, p, a);
            layGlow (g, viewportPixels, true);
        }
    }
    else if (!(hasViewport && paintLiveInPlace (g, p, light, m, a, L, viewportPixels)))
    {
        const bool fixedGlowsLaid = paintSettled (g, p, light, m, a, L);
        if (hasViewport)
        {
            auto& glow = beginGlow();
            if (!fixedGlowsLaid)
                drawFixedGlows (glow, L, p, a);
            drawLiveGlows (L, p, a);
            drawSourceGlows (L, p, a);
            drawTraceGlow (L.plot, p.accent, p.accentSoft, a);
            layGlow (g, viewportPixels, fixedGlowsLaid);
        }
    }
    if (hasViewport)
        drawTrace (g, L.plot, p.accentAlt, p.ink, a);
    if (bypassed)
        drawBypassOverlay (g, p);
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
            fixedPixels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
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
    const auto target = orlune::ui::pixelTargetOf (g);
    if (!target)
        return;
    const auto origin = target->origin;
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target->image, juce::Image::BitmapData::readWrite);
    const auto inTarget = (area.getIntersection (source.getBounds()) + origin).getIntersection (target->image.getBounds());
    for (const auto& clip : *target->clip)
    {
        const auto pixels = clip.getIntersection (inTarget);
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (pixels.getX(), y), from.getPixelPointer (pixels.getX() - origin.x, y - origin.y),
                         sizeof (juce::uint32) * (size_t)pixels.getWidth());
    }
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

template <typename Painter>
void ParallaxFieldVisualizer::layOverFrame (juce::Graphics& g, OrluneUI::LayerImageCache& cache,
                                            const OrluneUI::LayerKey& key, const FieldPalette& p, bool light,
                                            const OrluneUI::ThemeMaterials& m, float a, const FieldLayout& L,
                                            Painter&& paintLayer)
{
    // Around an opaque interior lies only the frame's rim; the layer is laid in the interior,
    // without alpha.
    const auto interior = opaqueInterior (p);
    if (interior.isEmpty())
    {
        cache.draw (g, key, getLocalBounds().toFloat(), paintLayer);
        return;
    }
    paintFrame (g, p, light, m, a, L.viewport, true);
    juce::Graphics::ScopedSaveState inside (g);
    g.reduceClipRegion (interior);
    cache.draw (g, key, getLocalBounds().toFloat(), paintLayer, true);
}

bool ParallaxFieldVisualizer::paintSettled (juce::Graphics& g, const FieldPalette& p, bool light,
                                            const OrluneUI::ThemeMaterials& m, float a, const FieldLayout& L)
{
    // While the knobs hold still, the fixed parts come from their layer, the fixed glows laid
    // into it; the crisp live lines then lie over those glows rather than under them.
    const bool fromLayer = stillFixedPaints >= 2;
    if (fromLayer)
    {
        if (!(lastFixedKey == fixedLayerKey))
        {
            fixedLayer.clear();
            fixedLayerKey = lastFixedKey;
        }
        layOverFrame (g, fixedLayer, lastFixedKey, p, light, m, a, L, [&] (juce::Graphics& layer)
        {
            paintFixed (layer, p, light, m, a, L);
            if (L.viewport.getWidth() > 0.0f && L.viewport.getHeight() > 0.0f)
            {
                drawFixedGlows (beginGlow(), L, p, a);
                layGlow (layer, L.viewport.getSmallestIntegerContainer().getIntersection (getLocalBounds()), false);
            }
        });
    }
    else
        paintFixed (g, p, light, m, a, L);
    paintLive (g, p, a, L);
    return fromLayer;
}

void ParallaxFieldVisualizer::touchGlow (Rect area)
{
    // The upscale spreads a half-resolution pixel over its neighbours.
    glowTouched.add (area.expanded (4.0f).getSmallestIntegerContainer());
}

void ParallaxFieldVisualizer::paintFixed (juce::Graphics& g, const FieldPalette& p, bool light,
                                          const OrluneUI::ThemeMaterials& m, float a, const FieldLayout& L)
{
    paintFrame (g, p, light, m, a, L.viewport);
    if (L.header.getWidth() > 0.0f && L.header.getHeight() > 0.0f)
    {
        if (L.expanded)
            drawExpandedHeader (g, L.header, p, a, fixedParts);
        else
            drawCompactHeader (g, L.header, p, light, a);
    }
    if (L.viewport.getWidth() > 0.0f && L.viewport.getHeight() > 0.0f)
        drawFixedLines (g, L, p, a);
    if (L.expanded)
        drawMeterCells (g, L.strip, p, a, fixedParts);
}

void ParallaxFieldVisualizer::paintLive (juce::Graphics& g, const FieldPalette& p, float a, const FieldLayout& L)
{
    if (L.expanded && L.header.getWidth() > 0.0f && L.header.getHeight() > 0.0f)
        drawExpandedHeader (g, L.header, p, a, liveParts);
    if (L.viewport.getWidth() > 0.0f && L.viewport.getHeight() > 0.0f)
        drawLiveLines (g, L, p, a);
    if (L.expanded)
        drawMeterCells (g, L.strip, p, a, liveParts);
}

juce::Rectangle<int> ParallaxFieldVisualizer::opaqueInterior (const FieldPalette& p) const
{
    // Inside the cut corners and the outer edge the body's fills leave no alpha; all but the
    // frame lies in there.
    if (!p.bodyTop.isOpaque() || !p.bodyBottom.isOpaque())
        return {};
    return getLocalBounds().reduced (viewMode == 1 ? 11 : 8, 2);
}

void ParallaxFieldVisualizer::paintFrame (juce::Graphics& g, const FieldPalette& p, bool light,
                                          const OrluneUI::ThemeMaterials& m, float a, Rect viewport, bool rimOnly)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    const bool expanded = viewMode == 1;
    OrluneUI::LayerKey key;
    key.add (W).add (H).add ((std::uint32_t)viewMode).add (a).add (p.bodyTop).add (p.bodyBottom).add (p.accent)
        .add (p.rim).add (m.shell.shadow).add (m.shell.highlightStrong).add ((std::uint32_t)(light ? 1 : 0))
        .add (p.wellTop).add (p.wellBottom).add (viewport);
    // The frame is kept twice: with alpha for the rim (the outline, the shadow), which blends
    // as usual, and without it for the opaque interior, whose copy replaces the pixels there
    // (the corners that copy gets wrong lie outside the interior and are never laid).
    const auto interior = opaqueInterior (p);
    const auto paintLayer = [&] (juce::Graphics& layer)
    {
        const auto outer = makeFacetPath ({0.5f, 0.5f, W - 1.0f, H - 1.0f}, expanded ? 11.0f : 8.0f);
        const auto inner = makeFacetPath ({2.5f, 2.5f, juce::jmax (0.0f, W - 5.0f), juce::jmax (0.0f, H - 5.0f)},
                                          expanded ? 9.0f : 6.5f);
        juce::DropShadow (light ? atByte (m.shell.shadow, 0x47) : atByte (juce::Colours::black, 0x8F), 12, {0, 4})
            .drawForPath (layer, outer);
        layer.setGradientFill (juce::ColourGradient (p.bodyTop, 0.5f, 0.5f, p.bodyBottom, W - 0.5f, H - 0.5f, false));
        layer.fillPath (outer);
        const auto innerTop = light ? atByte (p.bodyTop, 0xF5) : juce::Colour (0xfa081219);
        const auto innerBottom = light ? atByte (p.bodyBottom, 0xFB) : juce::Colour (0xfe04080e);
        layer.setGradientFill (juce::ColourGradient (innerTop, 2.5f, 2.5f, innerBottom, W - 2.5f, H - 2.5f, false));
        layer.fillPath (inner);

        const Rect sheen (12.5f, 10.5f, juce::jmax (0.0f, W - 25.0f),
                          juce::jmin (juce::jmax (0.0f, H - 21.0f), expanded ? 26.0f : 18.0f));
        fillVerticalGradient (layer, sheen, at (juce::Colours::white, 0.055f * a), transparentWhite, 8.0f);

        const float floor = juce::jmax (0.0f, H - 25.0f);
        const float eh = juce::jmin (floor, expanded ? 30.0f : 18.0f);
        drawGlow (layer, {16.5f, 12.5f + floor - eh, juce::jmax (0.0f, W - 33.0f), eh}, p.accent, 0.05f * a, 3);

        layer.setColour (atByte (p.rim, light ? 0xBD : 0xE6));
        layer.strokePath (inner, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        layer.setColour (at (light ? m.shell.highlightStrong : juce::Colours::white, a * (light ? 0.34f : 0.05f)));
        layer.strokePath (outer, juce::PathStrokeType (1.0f));
        // The viewport's shadow, fills and sheen.
        paintWell (layer, viewport, p.wellTop, p.wellBottom, a);
    };
    if (interior.isEmpty())
    {
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer);
        return;
    }
    {
        juce::Graphics::ScopedSaveState rim (g);
        g.excludeClipRegion (interior);
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer);
    }
    if (!rimOnly)
    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (interior);
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer, true);
    }
}

void ParallaxFieldVisualizer::drawExpandedHeader (juce::Graphics& g, Rect row, const FieldPalette& p, float a,
                                                  int parts)
{
    const float x0 = row.getX(), y0 = row.getY(), cw = row.getWidth();
    const float chipH = juce::jmax (0.0f, row.getHeight() - 2.0f), top = y0 + 1.0f;
    const float c1 = juce::jmin (cw, 116.0f);
    const float rem = cw - c1, right = juce::jmin (rem, 132.0f);
    const float c3 = juce::jmin (right, 66.0f);
    if ((parts & fixedParts) != 0)
    {
        drawGlassChip (g, {x0, top, c1, chipH}, juce::Colour (0xff0b1722), p.ink,
                       numberText (centerChip, juce::roundToInt (100.0f * clamp01 (smoothed.centerLock)), "CENTER ", "%"),
                       a);
        drawGlassChip (g, {x0 + c1 + 10.0f, top, juce::jmax (0.0f, rem - right - 20.0f), chipH},
                       juce::Colour (0xff0a141f), p.accent, descriptorFor (smoothed), a);
    }
    // The mix chip's edge lies over the correlation chip's: both go with the live parts.
    if ((parts & liveParts) != 0)
    {
        drawGlassChip (g, {x0 + cw - right, top, c3, chipH}, juce::Colour (0xff0b1622), p.accentAlt,
                       shownCorrelation(), a);
        drawGlassChip (g, {x0 + cw - right + c3, top, juce::jmax (0.0f, right - c3), chipH}, juce::Colour (0xff0d1925),
                       p.accent, numberText (mixChip, juce::roundToInt (100.0f * clamp01 (smoothed.mix)), "", "% MIX"), a);
    }
}

const juce::String& ParallaxFieldVisualizer::shownCorrelation()
{
    const int hundredths = juce::roundToInt (smoothed.correlation * 100.0f);
    if (hundredths != correlationHundredths)
    {
        correlationHundredths = hundredths;
        correlationShown = correlationText (smoothed.correlation);
    }
    return correlationShown;
}

void ParallaxFieldVisualizer::drawCompactHeader (juce::Graphics& g, Rect row, const FieldPalette& p, bool light,
                                                 float a)
{
    const float hx = row.getX() + 2.0f, hy = row.getY(), hh = row.getHeight();
    const float hw = juce::jmax (0.0f, row.getWidth() - 4.0f);
    const int centre = juce::roundToInt (100.0f * clamp01 (smoothed.centerLock));
    const int mix = juce::roundToInt (100.0f * clamp01 (smoothed.mix));
    const auto& m = getActiveThemeMaterials();
    if (light)
    {
        const auto top = m.display.screenTintTop, text = m.display.label;
        const float c1 = juce::jmin (hw, 70.0f), rem = hw - c1, c2 = juce::jmin (rem, 70.0f);
        drawGlassChip (g, {hx + 1.0f, hy, juce::jmax (0.0f, c1 - 2.0f), hh}, top, text,
                       numberText (centerChip, centre, "CENTER ", "%"), a);
        drawGlassChip (g, {hx + c1 + 4.0f, hy, juce::jmax (0.0f, rem - c2 - 8.0f), hh}, top, text,
                       descriptorFor (smoothed), a);
        drawGlassChip (g, {hx + hw - c2 + 1.0f, hy, juce::jmax (0.0f, c2 - 2.0f), hh}, top, text,
                       numberText (mixChip, mix, "MIX ", "%"), a);
        return;
    }

    if (hw > 0.0f)
    {
        g.setColour (at (juce::Colours::white, 0.045f * a));
        g.fillRect (hx, (float)juce::roundToInt (hy + hh - 1.0f), hw, 1.0f);
    }
    g.setFont (headerFont);
    const float c1 = juce::jmin (hw, 68.0f), rem = hw - c1, c2 = juce::jmin (rem, 68.0f);
    g.setColour (at (p.ink, 0.62f * a));
    g.drawText (numberText (centerChip, centre, "CENTER ", "%"), Rect (hx, hy, c1, hh).toNearestInt(),
                juce::Justification::centredLeft, false);
    g.setColour (at (p.accent, 0.72f * a));
    g.drawText (descriptorFor (smoothed), Rect (hx + c1, hy, juce::jmax (0.0f, rem - c2), hh).toNearestInt(),
                juce::Justification::centred, false);

    const Rect pill (hx + hw - c2 + 2.0f, hy, juce::jmax (0.0f, c2 - 4.0f), hh);
    const float sm = clamp01 (smoothed.mix);
    g.setGradientFill (juce::ColourGradient (at (p.accent, (0.24f + 0.34f * sm) * a), pill.getX(), pill.getY(),
                                             at (juce::Colour (0xff08121a), 0.86f * a), pill.getRight(),
                                             pill.getBottom(), false));
    g.fillRoundedRectangle (pill, 0.42f * hh);
    g.setColour (at (p.accentAlt, (0.58f + 0.30f * sm) * a));
    g.drawRoundedRectangle (pill, 0.42f * hh, 1.0f);
    g.setColour (at (p.ink, 0.96f * a));
    g.drawText (numberText (mixChip, mix, "MIX ", "%"), pill.toNearestInt(), juce::Justification::centred, false);
}

void ParallaxFieldVisualizer::drawGlassChip (juce::Graphics& g, Rect area, juce::Colour top, juce::Colour text,
                                             const juce::String& label, float alpha) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = isLight (m);
    const auto bodyTop = light ? at (m.display.screenTintTop, 0.94f * alpha) : at (top, 0.68f * alpha);
    const auto bodyBottom = light ? at (m.display.screenTintBottom, 0.98f * alpha)
                                  : at (juce::Colour (0xff060e15), 0.86f * alpha);
    const auto ink = light ? at (m.display.label, 0.98f * alpha) : at (text, 0.96f * alpha);
    const auto outline = light ? at (m.fxDisplays.signalBlue, 0.48f * alpha) : at (juce::Colours::white, 0.06f * alpha);

    g.setGradientFill (juce::ColourGradient (bodyTop, x, y, bodyBottom, x + w, y + h, false));
    g.fillRoundedRectangle (area, 0.45f * h);
    const Rect sheen (x + 1.0f, y + 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmin (juce::jmax (0.0f, h - 2.0f), 0.46f * h));
    fillVerticalGradient (g, sheen, at (juce::Colours::white, (light ? 0.075f : 0.11f) * alpha), transparentWhite,
                          0.38f * h);
    g.setColour (outline);
    g.drawRoundedRectangle (area, 0.45f * h, 1.0f);
    g.setColour (ink);
    g.setFont (viewMode == 1 ? chipExpanded : chipCompact);
    g.drawText (label, area.reduced (8.0f, 0.0f).toNearestInt(), juce::Justification::centred, false);
}

void ParallaxFieldVisualizer::drawStripCell (juce::Graphics& g, Rect area, const juce::String& label,
                                             const juce::String& value, float amount, juce::Colour accent, float alpha,
                                             bool bipolar) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = isLight (m);
    const auto white = juce::Colours::white;

    const auto top = light ? atByte (m.shell.surfaceRaised, 0xE6) : juce::Colour (0xe009131c);
    const auto bottom = light ? atByte (m.shell.surface, 0xF0) : juce::Colour (0xf0050911);
    g.setGradientFill (juce::ColourGradient (top, x, y, bottom, x + w, y + h, false));
    g.fillRoundedRectangle (area, 5.0f);

    const float hi = juce::jmax (0.0f, h - 8.0f), lr = 0.45f * hi;
    const float bw = juce::jmax (0.0f, w - 14.0f), bh = juce::jmin (hi - lr, 6.0f);
    const float lw = juce::jmin (bw, 0.5f * w), by = y + 4.0f + hi - bh;

    g.setFont (viewMode == 1 ? cellExpanded : cellCompact);
    g.setColour (at (light ? m.shell.textSecondary : white, (light ? 0.78f : 0.58f) * alpha));
    g.drawText (label, Rect (x + 7.0f, y + 4.0f, lw, lr).toNearestInt(), juce::Justification::centredLeft, false);
    g.setColour (at (accent, 0.94f * alpha));
    g.drawText (value, Rect (x + 7.0f + lw, y + 4.0f, bw - lw, lr).toNearestInt(), juce::Justification::centredRight,
                false);

    g.setColour (at (light ? m.shell.voidColour : white, (light ? 0.30f : 0.05f) * alpha));
    g.fillRoundedRectangle ({x + 7.0f, by, bw, bh}, 3.0f);
    if (bipolar)
    {
        const float mx = x + 7.0f + bw * 0.5f;
        g.setColour (at (light ? m.shell.highlightStrong : white, (light ? 0.26f : 0.09f) * alpha));
        g.fillRect (mx, by, 1.0f, bh);
        const float v = clampSigned (amount) * 0.5f + 0.5f;
        g.setColour (at (accent, 0.86f * alpha));
        if (v >= 0.5f)
            g.fillRoundedRectangle ({mx, by, 2.0f * (v - 0.5f) * (x + 7.0f + bw - mx), bh}, 3.0f);
        else
        {
            const float wd = 2.0f * (0.5f - v) * (mx - x - 7.0f);
            g.fillRoundedRectangle ({mx - wd, by, wd, bh}, 3.0f);
        }
    }
    else
    {
        g.setColour (at (accent, 0.86f * alpha));
        g.fillRoundedRectangle ({x + 7.0f, by, juce::jmax (0.0f, clamp01 (amount) * bw), bh}, 3.0f);
    }
    g.setColour (at (light ? m.shell.highlightStrong : white, (light ? 0.38f : 0.05f) * alpha));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

void ParallaxFieldVisualizer::drawMeterCells (juce::Graphics& g, Rect strip, const FieldPalette& p, float a, int parts)
{
    const float cw = strip.getWidth(), sh = strip.getHeight();
    if (cw <= 0.0f || sh <= 0.0f)
        return;
    const float cellW = juce::jmin (cw, (cw - 18.0f) * 0.25f);
    float x = strip.getX(), left = cw;
    const auto nextCell = [&] (bool first)
    {
        const float gap = first ? 0.0f : juce::jmin (left, 6.0f);
        const float width = first ? cellW : juce::jmin (left - gap, cellW);
        const Rect cell (x + gap, strip.getY(), juce::jmax (0.0f, width), sh);
        x += gap + width;
        left -= gap + width;
        return cell;
    };
    const Rect widthArea = nextCell (true), depthArea = nextCell (false), skewArea = nextCell (false);
    const Rect correlationArea = nextCell (false);
    if ((parts & fixedParts) != 0)
    {
        const float width = clamp01 (smoothed.width), depth = clamp01 (smoothed.depth);
        drawStripCell (g, widthArea, "WIDTH", numberText (widthCell, juce::roundToInt (100.0f * width), "", "%"),
                       smoothed.width, p.accentAlt, a, false);
        drawStripCell (g, depthArea, "DEPTH", numberText (depthCell, juce::roundToInt (100.0f * depth), "", "%"),
                       smoothed.depth, p.accentSoft, a, false);
        const int skew = juce::roundToInt (100.0f * clampSigned (smoothed.skew));
        drawStripCell (g, skewArea, "SKEW", numberText (skewCell, skew, skew > 0 ? "+" : "", ""), smoothed.skew,
                       p.accent, a, true);
    }
    if ((parts & liveParts) != 0)
        drawStripCell (g, correlationArea, "CORR", shownCorrelation().fromFirstOccurrenceOf (" ", false, false),
                       smoothed.correlation, p.accentAlt, a, true);
}

void ParallaxFieldVisualizer::paintWell (juce::Graphics& g, Rect area, juce::Colour wellTop, juce::Colour wellBottom,
                                         float a) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    const bool expanded = viewMode == 1;
    const auto frame = makeFacetPath (area, expanded ? 11.0f : 8.5f);
    const float inset = expanded ? 6.0f : 4.0f;
    const Rect inner = grown (area, -inset, -inset);
    const float ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();
    g.setColour (atByte (juce::Colours::black, 0x38));
    g.fillPath (frame, juce::AffineTransform::translation (0.0f, 2.0f));
    g.setGradientFill (juce::ColourGradient (atByte (wellTop, 0xF5), area.getX(), area.getY(), juce::Colour (0xfc050a10),
                                             area.getRight(), area.getBottom(), false));
    g.fillPath (frame);
    g.setGradientFill (juce::ColourGradient (atByte (wellTop.brighter (0.08f), 0xE6), ix, iy, atByte (wellBottom, 0xFA),
                                             ix + iw, iy + ih, false));
    g.fillPath (makeFacetPath (inner, expanded ? 8.0f : 6.0f));
    const float sw = juce::jmax (0.0f, iw - 12.0f), sht = juce::jmin (juce::jmax (0.0f, ih - 12.0f), 0.34f * ih);
    fillVerticalGradient (g, {ix + 6.0f, iy + 6.0f, sw, sht}, at (juce::Colours::white, 0.055f * a), transparentWhite,
                          10.0f);
}

void ParallaxFieldVisualizer::updateViewportPaths (const FieldLayout& L)
{
    if (L.viewport == pathsViewport && L.expanded == pathsExpanded)
        return;
    pathsViewport = L.viewport;
    pathsExpanded = L.expanded;
    viewportFrame = makeFacetPath (L.viewport, L.expanded ? 11.0f : 8.5f);
    viewportInner = makeFacetPath (L.inner, L.expanded ? 8.0f : 6.0f);
}

juce::Graphics& ParallaxFieldVisualizer::beginGlow()
{
    // The glows are soft fills over large areas: they are drawn at half resolution into a kept
    // image and laid over the well, scaled up, before the trace.
    const int layerW = (getWidth() + 1) / 2 + 1, layerH = (getHeight() + 1) / 2 + 1;
    glowContext.reset();
    glowTouched.clear();
    if (glowLayer.getWidth() != layerW || glowLayer.getHeight() != layerH)
        glowLayer = juce::Image (juce::Image::ARGB, layerW, layerH, true, juce::SoftwareImageType());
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
        glowFull = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, juce::SoftwareImageType());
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

void ParallaxFieldVisualizer::drawFixedLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto white = juce::Colours::white;
    const auto accent = p.accent, accentAlt = p.accentAlt, ink = p.ink;
    const Rect plot = L.plot;
    const float px = plot.getX(), py = plot.getY(), pw = plot.getWidth(), ph = plot.getHeight();
    const float cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;

    g.setColour (atByte (p.rim, 0xEB));
    g.strokePath (viewportInner, juce::PathStrokeType (1.0f));
    g.setColour (at (white, 0.05f * a));
    g.strokePath (viewportFrame, juce::PathStrokeType (1.0f));

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (plot.toNearestInt());

        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        const Rect field = centred (cx, cy, fw, fh);
        g.setColour (at (accent, (0.06f + 0.04f * s.width + 0.14f * s.mix) * a));
        g.drawEllipse (field, 1.0f);
        g.setColour (at (accentAlt, (0.05f + 0.04f * s.air + 0.16f * s.mix) * a));
        g.drawEllipse (grown (field, -0.12f * fw, -0.16f * fh), 1.0f);

        if (pw > 0.0f)
        {
            const float top = py + 0.16f * ph, bottom = py + 0.84f * ph;
            static constexpr float compactRows[] = {0.25f, 0.5f, 0.75f};
            static constexpr float expandedRows[] = {0.2f, 0.4f, 0.6f, 0.8f};
            const float* rows = expanded ? expandedRows : compactRows;
            const int count = expanded ? 4 : 3;
            for (int i = 0; i < count; ++i)
            {
                g.setColour (at (accent, (i == 1 ? 0.085f : 0.042f) * a));
                g.fillRect (px, (float)juce::roundToInt (top + rows[i] * (bottom - top)), pw, 1.0f);
            }
        }
        g.setColour (at (accent, 0.04f * a));
        g.fillRect ((float)juce::roundToInt (px + 0.25f * pw), py, 1.0f, ph);
        g.fillRect ((float)juce::roundToInt (px + 0.75f * pw), py, 1.0f, ph);
        g.setColour (at (accentAlt, 0.12f * a));
        g.fillRect ((float)juce::roundToInt (px + 0.5f * pw), py, 1.0f, ph);

        g.setColour (at (white, 0.015f * a));
        for (float y = py + 3.0f; y < py + ph; y += expanded ? 8.0f : 7.0f)
            g.fillRect (px, (float)juce::roundToInt (y), pw, 1.0f);

        g.setColour (at (accent, (0.05f + 0.04f * pw / juce::jmax (ph, 1.0f)) * a));
        for (const float sign : {-1.0f, 1.0f})
        {
            scratchPath.clear();
            scratchPath.startNewSubPath (px + 0.1f * pw, cy);
            scratchPath.cubicTo (px + 0.22f * pw, cy + sign * 0.28f * ph, px + 0.78f * pw, cy + sign * 0.28f * ph,
                                 px + 0.9f * pw, cy);
            g.strokePath (scratchPath, juce::PathStrokeType (1.0f));
        }
    }

    // Precedence marker on the leading side.
    {
        const float x = 2.0f * (s.precedence - 0.5f), mag = juce::jmin (1.0f, std::abs (x));
        if (mag > 0.02f)
        {
            const Rect q = grown (plot, -0.07f * pw, -0.18f * ph);
            const float qx = q.getX(), qy = q.getY(), qw = q.getWidth(), qh = q.getHeight();
            const bool rightSide = x >= 0.0f;
            const float X = (0.1f + 0.12f * mag) * qw;
            const float barCentre = rightSide ? qx + qw - 0.42f * X : qx + 0.42f * X;
            const Rect bar (barCentre - X * 0.5f, qy, X, qh);
            const auto outer = at (accent, (0.05f + 0.18f * mag) * a);
            fillHorizontalGradient (g, bar, rightSide ? transparentWhite : outer, rightSide ? outer : transparentWhite,
                                    0.16f * X);

            const float beamH = (0.08f + 0.08f * mag) * qh;
            const float shift = (0.06f + 0.05f * mag) * qw;
            const Rect beam = centred (qx + 0.5f * qw + (rightSide ? shift : -shift), qy + 0.5f * qh, 0.58f * qw, beamH);
            const auto beamOuter = at (ink, (0.05f + 0.14f * mag) * a);
            fillHorizontalGradient (g, beam, rightSide ? transparentWhite : beamOuter,
                                    rightSide ? beamOuter : transparentWhite, beamH * 0.5f);

            const float tx = rightSide ? qx + qw - 2.0f : qx + 2.0f;
            g.setColour (at (accentAlt, (0.18f + 0.30f * mag) * a));
            g.fillRoundedRectangle ({tx - 1.0f, qy + 0.37f * qh, 2.0f, 0.26f * qh}, 1.0f);
        }
    }
}

void ParallaxFieldVisualizer::drawLiveLines (juce::Graphics& g, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto white = juce::Colours::white;
    const auto accent = p.accent, accentAlt = p.accentAlt, ink = p.ink;
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), cx = plot.getCentreX();
    const auto& s = smoothed;
    const float lvl = smoothedLevel;

    // Anchor beam: a higher anchor sits higher.
    {
        const float an = clamp01 (s.anchor), e = juce::jmax (lvl, 0.05f);
        const float bh = expanded ? 4.0f * e + 3.0f : 3.0f * e + 2.0f;
        const float y = anchorBeamY (plot, an);
        const float bx = cx - 0.39f * pw;
        const Rect beam (bx, y - bh * 0.5f, 0.78f * pw, bh);
        g.setGradientFill (juce::ColourGradient (transparentWhite, beam.getX(), y,
                                                 at (accentAlt, (0.26f + 0.24f * e) * a), beam.getCentreX(), y, false));
        g.fillRoundedRectangle (beam, bh * 0.5f);
        fillHorizontalGradient (g, beam, at (accent, (0.18f + 0.18f * an) * a), transparentWhite, bh * 0.5f);
        g.setColour (at (ink, (0.32f + 0.18f * e) * a));
        g.fillRoundedRectangle ({bx + 1.0f, y - 1.5f * bh, 2.0f, 3.0f * bh}, 1.0f);
        g.fillRoundedRectangle ({bx + 0.78f * pw - 3.0f, y - 1.5f * bh, 2.0f, 3.0f * bh}, 1.0f);
    }

    // Air band line.
    {
        const float ai = clamp01 (s.air);
        const Rect band = airBand (plot);
        const float zx = band.getX(), zy = band.getY(), zw = band.getWidth(), zh = band.getHeight();
        const float e3 = juce::jmax (lvl, 0.03f), lh = 1.4f * ai + 0.8f * e3;
        const Rect line (zx, zy + 0.82f * zh - lh * 0.5f, zw, lh);
        g.setGradientFill (juce::ColourGradient (transparentWhite, zx, line.getCentreY(),
                                                 at (ink, (0.08f + 0.24f * ai + 0.08f * e3) * a), line.getCentreX(),
                                                 line.getCentreY(), false));
        g.fillRoundedRectangle (line, lh * 0.5f);
    }

    // Centre spine.
    {
        const float cl = clamp01 (s.centerLock);
        const Rect spine = spineArea (plot, cl);
        const float sw = spine.getWidth(), sph = spine.getHeight();
        fillVerticalGradient (g, spine, at (white, (0.18f + 0.22f * cl) * a), at (accentAlt, (0.30f + 0.26f * cl) * a),
                              0.52f * sw);
        const Rect highlight = grown (spine, -0.22f * sw, -0.04f * sph);
        fillVerticalGradient (g, highlight, at (white, (0.42f + 0.14f * cl) * a), transparentWhite,
                              highlight.getWidth() * 0.5f);
    }
}

void ParallaxFieldVisualizer::drawFixedGlows (juce::Graphics& glow, const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const Rect plot = L.plot, inner = L.inner;
    const float ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;

    const auto everywhere = glowLayer.getBounds(), inPlot = glowClipTo (plot);
    {
        const float sw = juce::jmax (0.0f, iw - 12.0f), free = juce::jmax (0.0f, ih - 12.0f);
        const float eh = juce::jmin (free, 0.32f * ih);
        drawGlowInto (everywhere, {ix + 6.0f, iy + 6.0f + free - eh, sw, eh}, p.accent, (0.06f + 0.08f * s.depth) * a, 3);
    }
    {
        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        drawGlowInto (inPlot, centred (cx, cy, fw, fh), p.accent, (0.05f + 0.05f * s.width) * a, 4);
    }

    // Air band: haze and arc.
    {
        const float ai = clamp01 (s.air);
        const Rect band = airBand (plot);
        const float zx = band.getX(), zy = band.getY(), zw = band.getWidth(), zh = band.getHeight();
        drawGlowInto (everywhere, band, p.accentAlt, (0.02f + 0.08f * ai) * a, 3);
        scratchPath.clear();
        scratchPath.startNewSubPath (zx + 0.08f * zw, zy + zh);
        const float ay = zy + (0.18f - 0.10f * ai) * zh;
        scratchPath.cubicTo (zx + 0.22f * zw, ay, zx + 0.78f * zw, ay, zx + 0.92f * zw, zy + zh);
        drawSoftPathStroke (glow, scratchPath, at (p.accentAlt, (0.04f + 0.12f * ai) * a), expanded ? 1.15f : 0.95f, 2);
    }
}

void ParallaxFieldVisualizer::drawLiveGlows (const FieldLayout& L, const FieldPalette& p, float a)
{
    const bool expanded = L.expanded;
    const auto accent = p.accent, accentAlt = p.accentAlt, accentSoft = p.accentSoft;
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;
    const float lvl = smoothedLevel;
    // The largest ring of a glow is grown by at most three quarters of 26 and 18.
    const auto reach = [] (Rect base) { return grown (base, 19.5f, 13.5f); };

    const auto everywhere = glowLayer.getBounds();
    {
        const float fw = pw * (0.54f + 0.18f * s.width + 0.10f * s.bloom), fh = ph * (0.38f + 0.16f * s.depth);
        const Rect field = centred (cx, cy, 0.56f * fw, 0.80f * fh);
        drawGlowInto (glowClipTo (plot), field, accentSoft, (0.05f + 0.07f * s.midEnergy) * a, 4);
        touchGlow (reach (field));
    }

    // Mix halo, core glow and core lens.
    {
        const float mix = clamp01 (s.mix), e = juce::jmax (lvl, 0.02f);
        const float kw = pw * (0.34f + 0.22f * mix), kh = ph * (0.18f + 0.16f * mix + 0.06f * e);
        const Rect core = centred (cx, cy, kw, kh);
        const Rect halo = grown (core, pw * (0.05f + 0.03f * mix), 0.08f * ph);
        drawGlowInto (everywhere, halo, accent, (0.03f + 0.12f * mix) * a, 4);
        touchGlow (reach (halo));
        drawGlowInto (everywhere, core, accentSoft, (0.02f + 0.10f * mix) * a, 3);
        const float kx = core.getX(), ky = core.getY();
        scratchPath.clear();
        scratchPath.startNewSubPath (kx + 0.16f * kw, cy);
        scratchPath.cubicTo (kx + 0.28f * kw, ky + 0.18f * kh, kx + 0.72f * kw, ky + 0.18f * kh, kx + 0.84f * kw, cy);
        scratchPath.cubicTo (kx + 0.72f * kw, ky + 0.82f * kh, kx + 0.28f * kw, ky + 0.82f * kh, kx + 0.16f * kw, cy);
        scratchPath.closeSubPath();
        // Its soft stroke, straight into the glow layer along the outline flattened there.
        lensPoints.clear();
        for (juce::PathFlatteningIterator i (scratchPath, juce::AffineTransform::scale (0.5f)); i.next();)
        {
            if (lensPoints.empty())
                lensPoints.push_back ({i.x1, i.y1});
            if (lensPoints.size() < lensPoints.capacity())
                lensPoints.push_back ({i.x2, i.y2});
        }
        SoftPolylineStroke::Pass passes[3];
        softStroke.setPasses (passes, addSoftStrokePasses (passes, 0, at (accentAlt, (0.06f + 0.15f * mix) * a),
                                                           expanded ? 1.4f : 1.1f, 3));
        softStroke.draw (glowLayer, glowLayer.getBounds(), lensPoints.data(), (int)lensPoints.size(), 1.0f);
    }

    // The anchor beam's haze.
    {
        const float an = clamp01 (s.anchor), e = juce::jmax (lvl, 0.05f);
        const float bh = expanded ? 4.0f * e + 3.0f : 3.0f * e + 2.0f;
        const float y = anchorBeamY (plot, an);
        const Rect haze (cx - 0.44f * pw, y - 2.7f * bh, 0.88f * pw, 5.4f * bh);
        drawGlowInto (everywhere, haze, accent, (0.05f + 0.06f * an + 0.08f * e) * a, 3);
        touchGlow (reach (haze));
    }

    // The spine's haze.
    {
        const float cl = clamp01 (s.centerLock);
        const Rect haze = grown (spineArea (plot, cl), 0.06f * pw, 0.10f * ph);
        drawGlowInto (everywhere, haze, accentAlt, (0.10f + 0.12f * cl + 0.06f * lvl) * a, 4);
        touchGlow (reach (haze));
    }
}

void ParallaxFieldVisualizer::drawSourceGlows (const FieldLayout& L, const FieldPalette& p, float a)
{
    // Source images, breathing with the pulse.
    const Rect plot = L.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto& s = smoothed;
    const float w = clamp01 (s.width), bl = clamp01 (s.bloom), sk = clampSigned (s.skew), mix = clamp01 (s.mix);
    const float ss = clamp01 (s.sideEnergy), ms = clamp01 (s.midEnergy), e = juce::jmax (smoothedLevel, 0.02f);
    const float bodyW = pw * (0.15f + 0.14f * w + 0.10f * bl + 0.06f * ss + 0.08f * mix);
    const float bodyH = ph * (0.24f + 0.18f * e + 0.10f * s.depth);
    const float dx = pw * (0.18f + 0.16f * w);
    const Rect left = centred (cx - dx, cy, bodyW * (1.0f - 0.14f * sk), bodyH);
    const Rect right = centred (cx + dx, cy, bodyW * (1.0f + 0.14f * sk), bodyH);
    const Rect middle = centred (cx, cy, pw * (0.18f + 0.12f * ms + 0.14f * mix), ph * (0.20f + 0.12f * s.depth + 0.05f * mix));
    drawGlowInto (glowLayer.getBounds(), left, p.accent, (0.08f + 0.08f * ss + 0.10f * mix) * pulse * a, 4);
    drawGlowInto (glowLayer.getBounds(), right, p.accentAlt, (0.10f + 0.08f * w + 0.12f * mix) * pulse * a, 4);
    drawGlowInto (glowLayer.getBounds(), middle, p.accentSoft, (0.06f + 0.08f * ms + 0.10f * mix) * pulse * a, 4);
    // The largest ring of a four-step glow is grown by three quarters of 26 and 18.
    for (const auto& body : {left, right, middle})
        touchGlow (grown (body, 19.5f, 13.5f));
}

bool ParallaxFieldVisualizer::buildTrace (Rect plot)
{
    trace = {};
    const int n = snapshot.getNumSamples();
    if (snapshot.getNumChannels() < 1 || n < 2)
        return false;
    const bool expanded = viewMode == 1;
    const auto& s = smoothed;
    const float pw = plot.getWidth(), ph = plot.getHeight(), cx = plot.getCentreX(), cy = plot.getCentreY();
    const float* left = snapshot.getReadPointer (0);
    const float* right = snapshot.getReadPointer (snapshot.getNumChannels() > 1 ? 1 : 0);

    // At most the view's point count: the stride rounds up.
    const int count = juce::jmin (expanded ? expandedTracePoints : compactTracePoints, n);
    const int stride = juce::jmax (1, (n + count - 1) / count);
    const float kS = 0.85f + 0.95f * s.width + 0.35f * s.bloom, kM = 0.84f + 0.52f * s.depth;
    const float X = pw * (0.24f + 0.13f * s.width + 0.06f * s.bloom);
    const float Y = ph * (0.30f + 0.11f * s.depth) * (1.0f - 0.26f * s.centerLock);
    const float shear = 0.18f * (s.precedence - 0.5f);
    const float ox = cx + 0.06f * pw * s.skew, oy = cy;

    tracePath.clear();
    tracePoints.clear();
    float sumX = 0.0f, sumY = 0.0f;
    for (int i = 0; i < n; i += stride)
    {
        const float mid = (left[i] + right[i]) * 0.5f, side = (left[i] - right[i]) * 0.5f;
        const float px = ox + X * kS * side + shear * Y * kM * mid;
        const float py = oy - Y * kM * mid + 0.06f * shear * X * kS * side;
        if (i == 0)
            tracePath.startNewSubPath (px, py);
        else
            tracePath.lineTo (px, py);
        tracePoints.push_back ({px, py});
        const float wt = clamp01 (0.8f * std::abs (kM * mid) + 1.2f * std::abs (kS * side));
        trace.weightSum += wt;
        sumX += wt * px;
        sumY += wt * py;
        trace.peak = juce::jmax (trace.peak, wt);
    }
    trace.valid = true;
    trace.intensity = juce::jmin (1.0f, 2.2f * trace.weightSum / (float)count);
    trace.centroid = trace.weightSum > 0.0f ? juce::Point<float> (sumX / trace.weightSum, sumY / trace.weightSum)
                                            : juce::Point<float> (ox, oy);
    return true;
}

void ParallaxFieldVisualizer::drawTraceGlow (Rect plot, juce::Colour accent, juce::Colour accentSoft, float a)
{
    if (!trace.valid)
        return;
    const bool expanded = viewMode == 1;
    // Two soft strokes: three passes in the soft accent, then two in the accent.
    SoftPolylineStroke::Pass passes[5];
    int count = addSoftStrokePasses (passes, 0, at (accentSoft, (0.14f + 0.18f * smoothed.air + 0.10f * smoothed.mix) * a),
                                     expanded ? 1.65f : 1.3f, 3);
    count = addSoftStrokePasses (passes, count, at (accent, (0.16f + 0.28f * smoothed.mix) * a), expanded ? 1.1f : 0.9f,
                                 2);
    softStroke.setPasses (passes, count);
    const auto touched = softStroke.draw (glowLayer, glowClipTo (plot), tracePoints.data(), (int)tracePoints.size(), 0.5f);
    if (!touched.isEmpty())
        touchGlow (touched.toFloat() * 2.0f);
}

void ParallaxFieldVisualizer::drawTrace (juce::Graphics& g, Rect plot, juce::Colour accentAlt, juce::Colour ink,
                                         float a)
{
    if (!trace.valid)
        return;
    const bool expanded = viewMode == 1;
    const auto& s = smoothed;
    const float cx = plot.getCentreX(), cy = plot.getCentreY();
    const auto centroid = trace.centroid;
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (plot.toNearestInt());
        g.setColour (at (accentAlt, (0.56f + 0.22f * s.mix + 0.18f * s.air) * a));
        g.strokePath (tracePath, juce::PathStrokeType (expanded ? 1.28f : 1.04f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
        if (trace.weightSum > 0.0f)
        {
            const float r = expanded ? 2.6f : 2.0f;
            g.setColour (at (ink, (0.38f + 0.22f * trace.peak) * a));
            g.fillEllipse (centroid.x - r, centroid.y - r, 2.0f * r, 2.0f * r);
        }
    }
    if (trace.weightSum <= 0.0f)
        return;
    const float r = expanded ? 5.0f : 4.0f;
    g.setColour (at (accentAlt, 0.10f * a));
    g.drawLine (cx, cy, centroid.x, centroid.y, 1.0f);
    drawGlow (g, centred (centroid.x, centroid.y, 2.8f * r, 2.8f * r), accentAlt,
                     (0.12f + 0.10f * trace.intensity) * a, 3);
    g.setGradientFill (juce::ColourGradient (at (ink, 0.92f * a), centroid.x, centroid.y - r, at (accentAlt, 0.88f * a),
                                             centroid.x, centroid.y + r, false));
    g.fillEllipse (centred (centroid.x, centroid.y, 2.0f * r, 2.0f * r));
    g.setColour (at (juce::Colours::white, 0.35f * a));
    g.drawEllipse (centred (centroid.x, centroid.y, 2.0f * (r + 2.0f), 2.0f * (r + 2.0f)), 1.0f);
}

void ParallaxFieldVisualizer::drawBypassOverlay (juce::Graphics& g, const FieldPalette& p)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    g.setColour (atByte (juce::Colours::black, 0x2E));
    g.fillRoundedRectangle ({0.5f, 0.5f, W - 1.0f, H - 1.0f}, 10.0f);
    const float bx = 0.5f * (W - 1.0f) + 0.5f - 43.0f;
    const Rect badge (bx, 9.5f, 86.0f, 18.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xe00c1520), bx, 9.5f, juce::Colour (0xf5070d14), bx + 86.0f,
                                             27.5f, false));
    g.fillRoundedRectangle (badge, 9.0f);
    g.setColour (atByte (p.accent, 0x38));
    g.drawRoundedRectangle (badge, 9.0f, 1.0f);
    g.setColour (atByte (p.ink, 0xDB));
    g.setFont (badgeFont);
    g.drawText ("BYPASSED", badge.toNearestInt(), juce::Justification::centred, false);
}
} // namespace Zuzorudiv
