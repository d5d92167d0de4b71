// The parallax field's paint: the layer keys, the kept layers and the fixed and live parts drawn
// over them.

#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/fx/parallax/ParallaxFieldPaint.h"

namespace Zuzorudiv
{
using namespace orlune::ui::parallax;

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
    const auto percent = [] (float value) { return (std::uint32_t)juce::roundToInt (100.0f * finiteClamp01 (value)); };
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
    // The settled parts and over the viewport their glows, the source images' too where
    // `withSources`: all but the trace.
    const auto paintSettledAndGlows = [&] (juce::Graphics& target, bool withSources)
    {
        const bool fixedGlowsLaid = paintSettled (target, p, light, m, a, L);
        if (!hasViewport)
            return;
        auto& glow = beginGlow();
        if (!fixedGlowsLaid)
            drawFixedGlows (glow, L, p, a);
        drawLiveGlows (L, p, a);
        if (withSources)
            drawSourceGlows (L, p, a);
        drawTraceGlow (L.plot, p.accent, p.accentSoft, a);
        layGlow (target, viewportPixels, fixedGlowsLaid);
    };
    if (stillPaints >= 2)
    {
        if (!(key == settledLayerKey))
        {
            settledLayer.clear();
            settledLayerKey = key;
        }
        layOverFrame (g, settledLayer, key, p, light, m, a, L,
                      [&] (juce::Graphics& layer) { paintSettledAndGlows (layer, false); });
        if (hasViewport)
        {
            beginGlow();
            drawSourceGlows (L, p, a);
            layGlow (g, viewportPixels, true);
        }
    }
    else if (!(hasViewport && paintLiveInPlace (g, p, light, m, a, L, viewportPixels)))
        paintSettledAndGlows (g, true);
    if (hasViewport)
        drawTrace (g, L.plot, p.accentAlt, p.ink, a);
    if (bypassed)
        drawBypassOverlay (g, p);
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
} // namespace Zuzorudiv
