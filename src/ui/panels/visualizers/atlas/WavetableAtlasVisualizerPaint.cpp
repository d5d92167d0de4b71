/*
 * Refreshes the atlas view's derived state and then draws one frame from it, back to front.
 * paint() settles the render policy first, lets the resampling, surface, layout and cache steps
 * follow, and then draws backdrop, scene, live layers and overlays. The backdrop goes through a
 * keyed image cache, so its gradients and strokes are redrawn when the key changes. The drawing
 * code takes its choices from members such as renderPolicy, showcaseSurface and continuityState,
 * so it must not run ahead of the updates. makeWavePathForFrame turns one frame of samples into a
 * line and changes no state.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"

namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Family = WavetableAtlasRenderFamily;
using OrluneUI::withAlphaAmount;

// The path scaled by `factor` about `centre`.
juce::Path scaledAbout (const juce::Path& path, float factor, juce::Point<float> centre)
{
    // applyTransform changes a path in place, so the caller's path is copied first.
    juce::Path copy (path);
    copy.applyTransform (juce::AffineTransform::scale (factor, factor, centre.x, centre.y));
    return copy;
}

juce::Rectangle<float> roundedToPixels (float x, float y, float w, float h) noexcept
{
    // Position and size are rounded separately, so the right edge can differ from the rounded true
    // edge: x 0.4 with width 10.4 gives 0 and 10, though 10.8 would round to 11.
    return {(float)juce::roundToInt (x), (float)juce::roundToInt (y), (float)juce::roundToInt (w),
            (float)juce::roundToInt (h)};
}
} // namespace

void WavetableAtlasVisualizer::paint (juce::Graphics& g)
{
    // Started before the updates, so paintMs covers the state work as well as the drawing.
    const double t0 = nowMs();
    const auto viewport = makeViewport();

    // Must come first: a changed frame or point budget sets resampledPreviewDirty here, and the
    // other caches are marked dirty too, so the rebuilds below can follow in the same paint.
    resolveRenderPolicyIfNeeded();
    rebuildResampledPreviewIfNeeded();
    updateAnalyzerSurfaceState();
    updateShowcaseSurfaceState();
    updateContinuityState();
    updateAnalyzerLayout (viewport);
    rebuildSceneCaches();

    // At this point metrics.paintMs and the backdrop times still hold values from an earlier
    // paint; this paint's are set further down.
    writeMetricsSnapshot();

    // A component without area shows nothing; its state and costs are still kept.
    const bool sceneValid = resampledPreview.isStructurallyValid();
    // Wanting the front-lite scene is not enough: without a valid finished image the full scene is
    // drawn instead.
    frontLiteUsed = wantsFrontLiteScene() && frontLiteValid && frontLiteImage.isValid();
    metrics.frontLiteHit = frontLiteUsed;
    metrics.frontLiteDeferred = frontLiteDeferred;
    metrics.frontLiteBuilds = frontLiteBuildCount;

    if (!viewport.bounds.isEmpty())
    {
        g.fillAll (juce::Colours::transparentBlack);
        const double t1 = nowMs();
        paintBackdrop (g, viewport);
        metrics.hostBackdropMs = nowMs() - t1;
        // Moving average with a tenth of weight on the new value: an average of 10 ms and a paint
        // of 20 ms give 11 ms.
        metrics.hostBackdropMsAvg = 0.9 * metrics.hostBackdropMsAvg + 0.1 * metrics.hostBackdropMs;

        if (sceneValid)
        {
            // Keeps the viewport clip and the opacity local to the scene; both are restored before
            // the overlays are drawn.
            juce::Graphics::ScopedSaveState scene (g);
            viewport.clipTo (g);
            g.setOpacity (1.0f); // images take the context's opacity, which the backdrop left faint
            if (frontLiteUsed)
            {
                g.drawImageAt (frontLiteImage, juce::roundToInt (frontLitePosition.x),
                               juce::roundToInt (frontLitePosition.y));
            }
            else
            {
                const auto& a = analyzerSurface;
                if (a.analyzerSurfaceActive && a.showDensityField && densityFieldImage.isValid())
                    g.drawImage (densityFieldImage, contentRect.toNearestInt().toFloat(),
                                 juce::RectanglePlacement::stretchToFit);
                // The shell needs the consent of both sides: the showcase surface must ask for it
                // and the policy must allow a full or partial shell.
                if (showcaseSurface.showcaseActive && showcaseSurface.showcaseShell &&
                    (renderPolicy.shell || renderPolicy.partialShell))
                    drawShellMesh (g);
                drawFrameStack (g);
            }
            // Drawn over the front-lite image as well as over the full scene, so these layers need
            // not be part of that image.
            drawLiveLayers (g);
        }

        // Reads the preview's own truth, not the effective one, so a forced empty state does not
        // bring up this message by itself.
        if (!sceneValid && preview.truth == Truth::Empty && !preview.isStructurallyValid())
            paintEmptyState (g, viewport);

        const auto& a = analyzerSurface;
        if (a.showFrameRibbon || a.showActiveFramePane || a.showCaption)
        {
            juce::Graphics::ScopedSaveState overlays (g);
            viewport.clipTo (g);
            drawAnalyzerOverlays (g, viewport);
        }

        if (diagnostics.metricsOverlay)
            drawMetricsOverlay (g, viewport);
    }

    metrics.paintMs = nowMs() - t0;
    metrics.paintMsAvg = 0.9 * metrics.paintMsAvg + 0.1 * metrics.paintMs;
    // Counts paints in a row whose average exceeds 14 ms; guard mode or one average at or below
    // the limit resets it. From an average of 13 ms, a 30 ms paint gives 14.7 and a streak of 1; a
    // 5 ms paint then gives 13.73 and 0.
    slowPaintStreak = !guardMode && metrics.paintMsAvg > 14.0 ? slowPaintStreak + 1 : 0;
}

bool WavetableAtlasVisualizer::isBackdropLitByHost() const
{
    const auto& policy = renderPolicy;
    return viewportShape == 1 && policy.backdrop && !guardMode && policy.family != Family::FallbackPrepared &&
           policy.family != Family::EmptyState && !policy.analyticGuard;
}

bool WavetableAtlasVisualizer::isBackdropHazeRaised() const
{
    return isBackdropLitByHost() &&
           (showcaseSurface.showcaseActive || renderPolicy.showcaseLegal || renderPolicy.liveLayers);
}

// Collects the strengths, builds a key from them and draws the cached image. Whatever
// paintBackdropLayers reads has to be in the key, or a change to it would leave the old image on
// screen.
void WavetableAtlasVisualizer::paintBackdrop (juce::Graphics& g, const WavetableAtlasViewport& viewport)
{
    const auto& s = showcaseSurface;
    const auto& c = continuityState;
    BackdropStrengths k;
    k.glow = isBackdropLitByHost() && s.showcaseActive && s.showcaseGlowEnabled
                 ? juce::jlimit (0.0f, 1.0f, s.showcaseGlow)
                 : 0.0f;
    k.haze = isBackdropHazeRaised() ? 0.004f : 0.0015f;
    k.pulse = c.pulseEnabled ? c.pulseAmount * c.pulseScale : 0.0f;
    k.motion = cadence.motionLevel;
    k.pulseLevel = cadence.pulseLevel;
    k.opacity = analyzerSurface.surfaceOpacity;
    k.strength = c.surfaceStrength;

    // The backdrop changes only with its colours, strengths and shape: it is kept as an image.
    const bool hexagon = viewport.shape == 1;
    // paintBackdropLayers makes this same choice again for the rectangle's outline; the two must
    // stay alike for the key to notice a new colour.
    const auto outlineColour = materials.shell.tone == 1 ? materials.shell.highlightStrong : juce::Colours::darkgrey;
    OrluneUI::LayerKey key;
    // The hexagon's path is not added itself; shape, bounds and content stand for it.
    key.add ((uint32_t)(hexagon ? 1 : 0) | (roundedBackdrop ? 2u : 0u)).add (viewport.bounds).add (viewport.content);
    key.add (c.palettePrimary).add (c.paletteSecondary).add (c.paletteHighlight).add (c.paletteBase);
    key.add (k.glow).add (k.haze).add (k.pulse).add (k.motion).add (k.pulseLevel).add (k.opacity).add (k.strength);
    key.add (materials.display.glassEdge).add (outlineColour);
    // The two extra pixels leave room for strokes that reach past the bounds.
    backdropCache.draw (g, key, viewport.bounds.expanded (2.0f),
                        [&] (juce::Graphics& layer) { paintBackdropLayers (layer, viewport, k); });
}

void WavetableAtlasVisualizer::paintBackdropLayers (juce::Graphics& g, const WavetableAtlasViewport& viewport,
                                                    const BackdropStrengths& k) const
{
    const auto& c = continuityState;
    const float glow = k.glow, haze = k.haze, pulse = k.pulse, m = k.motion, q = k.pulseLevel, o = k.opacity;
    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight, B = c.paletteBase;
    const auto R = viewport.content;
    const float x = R.getX(), y = R.getY(), w = R.getWidth(), h = R.getHeight(), cx = R.getCentreX();

    if (viewport.shape == 1)
    {
        const auto& hexagon = viewport.outline;
        g.setColour (B);
        g.fillPath (hexagon);
        // With pulse, glow and motion at 0 the outline has an alpha of 0.014; with all three at 1
        // it reaches 0.04.
        g.setColour (withAlphaAmount (L, 0.008f * pulse + 0.006f * glow + 0.012f * m + 0.014f));
        g.strokePath (hexagon, juce::PathStrokeType (1.2f));
        g.setColour (withAlphaAmount (S, 0.004f * pulse + 0.003f * glow + 0.006f * q + 0.01f));
        g.strokePath (scaledAbout (hexagon, 0.95f, R.getCentre()), juce::PathStrokeType (1.0f));

        const auto inner = scaledAbout (hexagon, 0.84f, R.getCentre());
        g.setColour (OrluneUI::blackWithAlpha (0x38));
        g.fillPath (inner);

        // Holds the light ellipses and the last stroke inside the inner hexagon until the return.
        // The stroke is centred on the clip's edge, so just its inner half shows.
        juce::Graphics::ScopedSaveState innerClip (g);
        g.reduceClipRegion (inner);
        juce::ColourGradient lift (withAlphaAmount (juce::Colours::white, 0.006f * o + 0.004f + 0.008f * glow), cx,
                                   y + 0.1f * h, juce::Colours::transparentBlack, cx, y + h, false);
        lift.addColour (0.45, withAlphaAmount (B.brighter (0.02f), 0.006f * glow + 0.008f + 0.006f * pulse));
        g.setGradientFill (lift);
        g.fillEllipse (R.reduced (0.18f * w, 0.24f * h));
        // This gradient has faded out at half the height, while the ellipse spans 0.34 to 0.66 of
        // it, so the light falls on the upper half.
        g.setGradientFill (juce::ColourGradient (withAlphaAmount (juce::Colours::white, 0.008f * glow + haze), cx,
                                                 y + 0.12f * h, juce::Colours::transparentBlack, cx, y + 0.5f * h,
                                                 false));
        g.fillEllipse (R.reduced (0.24f * w, 0.34f * h));
        g.setColour (withAlphaAmount (L, 0.006f * pulse + 0.004f * glow + 0.006f * q + 0.01f));
        g.strokePath (inner, juce::PathStrokeType (0.8f));
        return;
    }

    const auto O = viewport.bounds;
    g.setColour (B);
    g.fillRect (O);

    const auto c1 = B.interpolatedWith (P, 0.08f), c2 = B.interpolatedWith (S, 0.08f),
               c3 = L.interpolatedWith (B, 0.1f);
    juce::ColourGradient panelFill (
        withAlphaAmount (c1, 0.012f * glow + 0.014f * o + 0.01f + 0.004f * pulse), x, R.getCentreY(),
        withAlphaAmount (c2, 0.004f * pulse + 0.01f * glow + 0.01f * o + 0.006f), x + w, R.getCentreY(), false);
    panelFill.addColour (0.5, withAlphaAmount (c3, 0.003f * pulse + 0.008f * glow + 0.008f * o + 0.008f));
    g.setGradientFill (panelFill);
    // The panel reaches a little past the content but is cut to the bounds, so it cannot spill
    // over them.
    const auto panel = R.expanded (6.0f, 4.0f).getIntersection (O);
    if (roundedBackdrop)
        g.fillRoundedRectangle (panel, 18.0f);
    else
        g.fillRect (panel);

    if (roundedBackdrop)
    {
        g.setColour (withAlphaAmount (materials.display.glassEdge, 0.018f * k.strength + 0.034f));
        g.drawRoundedRectangle (O, 6.0f, 1.0f);
    }
    else
    {
        g.setColour (materials.shell.tone == 1 ? materials.shell.highlightStrong : juce::Colours::darkgrey);
        g.drawRect (O, 1.0f);
    }
}

void WavetableAtlasVisualizer::paintEmptyState (juce::Graphics& g, const WavetableAtlasViewport& viewport)
{
    const auto& c = continuityState;
    const auto R = viewport.content;
    // The floor of 0 keeps content narrower or lower than 24 pixels from giving a negative size.
    const juce::Rectangle<float> I (R.getX() + 12.0f, R.getY() + 12.0f, std::max (0.0f, R.getWidth() - 24.0f),
                                    std::max (0.0f, R.getHeight() - 24.0f));
    const float mid = I.getY() + 0.5f * I.getHeight();

    g.setColour (c.paletteMuted.interpolatedWith (c.palettePrimary, 0.24f).withAlpha ((juce::uint8)0x1a));
    g.drawLine (I.getX(), mid, I.getRight(), mid, 1.0f);

    // The message is put together again when the badge text changes, not on each paint.
    if (c.badgeText != emptyStateBadge)
    {
        emptyStateBadge = c.badgeText;
        emptyStateMessage =
            c.badgeText + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 awaiting atlas preview"));
    }
    const float top = (float)(int)mid + 8.0f;
    g.setColour (c.paletteHighlight.withAlpha ((juce::uint8)0xa8));
    g.setFont (juce::Font (c.labelFontSize + 1.0f));
    // One line at the full height; a message wider than the content (the hexagon's, or a small
    // atlas) is narrowed to fit rather than cut off in the middle of a word.
    g.drawFittedText (
        emptyStateMessage,
        roundedToPixels (I.getX(), top, I.getWidth(), std::max (0.0f, I.getBottom() - top)).toNearestInt(),
        juce::Justification::centredTop, 1, 0.7f);
}

// Paints the triangles in their stored order, so later ones cover earlier ones; that order has to
// be right before this runs.
void WavetableAtlasVisualizer::drawShellMesh (juce::Graphics& g)
{
    const auto L = continuityState.paletteHighlight;
    const float glint = juce::jlimit (0.0f, 1.0f, showcaseSurface.showcaseGlint);
    const float q = cadence.pulseLevel;
    for (const auto& triangle : shellTriangles)
    {
        g.setColour (triangle.fillColour);
        g.fillPath (triangle.path);
        if (triangle.sheen > 0.0f)
        {
            g.setColour (withAlphaAmount (triangle.edgeColour, triangle.sheen));
            g.strokePath (triangle.path, juce::PathStrokeType (triangle.sheenFlag ? 0.75f : 0.42f));
        }
        if (triangle.sheenFlag)
        {
            // A full glint gives an alpha of 0.016 at pulse level 0 and 0.06 at 1.
            g.setColour (withAlphaAmount (L, glint * (0.044f * q + 0.016f)));
            g.strokePath (triangle.path, juce::PathStrokeType (0.32f));
        }
    }
}

// Builds the line of one frame, first sample at the left edge and last at the right. Invalid
// previews, missing samples and areas without size give an empty path.
juce::Path WavetableAtlasVisualizer::makeWavePathForFrame (const Preview& p, int frameIndex,
                                                           juce::Rectangle<float> area, float amplitudeScale) const
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    const int n = p.samplesPerFrame;
    const int total = (int)std::min<size_t> (p.samples.size(), 0x7fffffff);
    // The negated comparisons also turn away a NaN width or height, which a test for <= 0 would
    // let through.
    if (!p.isStructurallyValid() || n < 1 || total == 0 || !(area.getWidth() > 0.0f) || !(area.getHeight() > 0.0f))
        return path;

    // Out-of-range indices go to the nearest frame: with 8 frames, 12 draws frame 7 and -1 draws
    // frame 0.
    const int frame = juce::jlimit (0, std::max (p.frameCount, 1) - 1, frameIndex);
    const int64_t base = (int64_t)frame * n;
    const float centre = area.getY() + 0.5f * area.getHeight();
    // In an area 100 high at scale 1, a full sample lies 42 from the centre, which leaves 8 above
    // and below.
    const float amplitude = area.getHeight() * 0.42f * amplitudeScale;
    // If the last frame is cut short, its missing points repeat the final sample instead of
    // reading past the buffer.
    const auto sampleAt = [&] (int i)
    { return juce::jlimit (-1.0f, 1.0f, p.samples[(size_t)std::min<int64_t> (base + i, total - 1)]); };

    path.startNewSubPath (area.getX(), centre - sampleAt (0) * amplitude);
    // A frame of one sample skips this loop, so n - 1 is never 0 in the division.
    for (int i = 1; i < n; ++i)
        path.lineTo (area.getX() + ((float)i / (float)(n - 1)) * area.getWidth(), centre - sampleAt (i) * amplitude);
    return path;
}
} // namespace orlune::ui
