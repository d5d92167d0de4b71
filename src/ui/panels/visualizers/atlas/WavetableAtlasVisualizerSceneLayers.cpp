/*
 * Turns the already projected slices into body fills and waveform strokes, then lays the moving
 * highlights over them. Both passes start from makeSceneTerms, which condenses the preview's
 * truth, the render policy and the smoothed telemetry into a few gains. drawFrameStack walks
 * projectedSlices in order and sends a slice either to the material methods or through one of two
 * plain styles, one per camera kind. drawLiveLayers draws the scan plane first, then lets a plan
 * decide which highlights follow. projectedSlices must be filled beforehand; with no slices both
 * passes return at once. The echo ghost and the scan plates share scratchPath, so each clears it
 * before use.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasLiveLayerPlan.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasScanPlates.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSliceSelection.h"

#include <algorithm>
#include <cmath>

// The frame stack (one translucent body and waveform per slice, strongest around the active
// frame) and the live layers over it (scan plane, active-frame highlight and trail, echo ghost,
// live trace, unison ghosts). Paint calls them inside the scene clip.
namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;
using OrluneUI::withAlphaAmount;
using WavetableAtlasPathDrawing::stroke;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A plain slice body: the lift, then four stops from the lower-left to the upper-right corner
// of the body's bounds.
void fillPlainBody (juce::Graphics& g, const juce::Path& body, juce::Colour lift, juce::Colour c0, float p1,
                    juce::Colour c1, float p2, juce::Colour c2, juce::Colour c3)
{
    // An empty path has no bounds to span, so there would be no direction for the gradient.
    if (body.isEmpty())
        return;
    const auto bounds = body.getBounds();
    // Screen y grows downwards, so the ramp climbs from bottom left (c0 at 0) to top right (c3 at
    // 1); p1 and p2 are positions between those ends.
    juce::ColourGradient gradient (c0, bounds.getBottomLeft(), c3, bounds.getTopRight(), false);
    gradient.addColour (p1, c1);
    gradient.addColour (p2, c2);
    WavetableAtlasPathDrawing::fillBody (g, body, lift, gradient);
}
} // namespace

// Reads members without changing them, so callers in the same paint get equal terms as long as the
// state stays put. The material methods call it again for each slice, so keep it cheap.
WavetableAtlasVisualizer::SceneTerms WavetableAtlasVisualizer::makeSceneTerms() const
{
    SceneTerms s;
    const auto truth = getEffectiveTruth();
    const auto& policy = renderPolicy;
    s.truth = truth;
    s.estimated = truth == Truth::AnalyticFallback;
    // Minimal emphasis rules out a live frame before the preview is even asked.
    s.liveFrame = policy.emphasis != WavetableAtlasEmphasis::Minimal && hasLiveActiveFrame (getPreviewInUse());
    // The first match wins, so order matters: without full materials an estimated table gets 0.42,
    // and 0.52 is reached only with full materials on. The value multiplies the stack opacity in
    // drawFrameStack, so 0 takes the whole stack's alpha to zero.
    if (policy.family == WavetableAtlasRenderFamily::EmptyState || truth == Truth::Empty)
        s.truthEmphasis = 0.0f;
    else if (!policy.fullMaterials)
        s.truthEmphasis = 0.42f;
    else if (policy.analyticGuard || s.estimated)
        s.truthEmphasis = 0.52f;
    else
        s.truthEmphasis = resampledPreview.sourceValid || preview.sourceValid ? 1.0f : 0.46f;

    const auto& t = smoothedTelemetry;
    // The weights add up to 1.18, so busy input needs the clamp. The LFO phase counts in turns and
    // its sine is moved to 0..1: at phase 0 it adds 0.08 * 0.5 = 0.04 even when everything else is
    // silent.
    s.activity = clamp01 (0.2f * t.transient + 0.16f * t.level + 0.16f * t.cutoffMotion + 0.2f * t.eventEnvelope +
                          0.1f * t.scanVelocity + 0.08f * t.warpVelocity + 0.08f * t.mutateVelocity +
                          0.08f * (0.5f * std::sin (twoPi * t.lfoPhase1) + 0.5f) + 0.12f * cadence.pulseLevel);
    s.structureClass = (Class)metrics.shownClass;
    return s;
}

void WavetableAtlasVisualizer::drawFrameStack (juce::Graphics& g)
{
    const int n = (int)projectedSlices.size();
    if (n == 0)
        return;
    const auto terms = makeSceneTerms();
    const int a = getActiveFrameIndex();
    const auto& an = analyzerSurface;
    const auto& show = showcaseSurface;
    const auto& c = continuityState;
    const bool prism = viewportShape == 1;
    const bool ti = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    // The density underlay counts only when its image exists; a switched-on field without a valid
    // image leaves the slices at their normal strength.
    const bool u = an.analyzerSurfaceActive && an.showDensityField && densityFieldImage.isValid();
    const bool v = show.showcaseActive;
    const bool fr = renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable;

    // The showcase can dim the stack but not brighten it: its weight is held to 0.72..1.
    const float gV = v ? juce::jlimit (0.72f, 1.0f, show.showcaseStackWeight) : 1.0f;
    const float gA = analyzerAidsEnabled ? 1.0f : (u ? 1.1f : 1.2f);
    const float tableGain = ti ? (prism ? 1.18f : 1.14f) : u ? (prism ? 1.24f : 1.22f) : (prism ? 1.34f : 1.30f);
    // A gain rather than an alpha, since it can pass 1. With the Auto camera, aids on, no
    // underlay, no showcase, no prism and the other factors at 1 it is 1.30; the small per-slice
    // alphas are multiplied by it later.
    const float op = gV * gA * tableGain * terms.truthEmphasis * an.surfaceOpacity;

    // The clock is read only when instrumentation is on, so normal painting pays nothing for it.
    const bool timed = presentation.instrumentation;
    const double tm = timed ? nowMs() : 0.0;
    int drawn = 0, ribs = 0;
    double sculptedMs = 0.0;
    // Takes effect only on the materialV2 path below; the plain styles ignore it.
    const bool sculpted = presentation.sculptedFallback && terms.estimated;

    WavetableAtlasSliceSelection selection;
    selection.densityUnderlay = u;
    selection.showcase = v;
    selection.trueIsometric = ti;
    selection.fullHero = show.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero;
    selection.restrained = show.showcaseLevel == WavetableAtlasShowcaseLevel::Restrained;
    selection.estimated = terms.estimated;
    selection.sculptedFallback = presentation.sculptedFallback;
    selection.structureClass = terms.structureClass;

    // Crisp slices get stronger lines. It needs real samples and a smooth or structured table, and
    // an underlay turns it off.
    const bool crisp = !u && (terms.structureClass == Class::HeroSmooth || terms.structureClass == Class::Structured) &&
                       terms.truth == Truth::RealPreview;
    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight, B = c.paletteBase;
    // The underlay colours win over the fallback colour, so an estimated table over a density
    // field still uses the shade and gloss pair.
    const auto Xs = u ? c.paletteShade : terms.estimated ? c.paletteFallback : P;
    const auto Ys = u ? c.paletteGloss : S;
    const float lw = c.styleGlow, k = c.scanStrength, s = c.surfaceStrength, act = terms.activity;
    const bool bodies = show.showcaseMaterials || renderPolicy.fullMaterials;

    for (int i = 0; i < n; ++i)
    {
        // A negative limit marks a slice to leave out. A kept slice uses the limit a second time
        // below, as the distance at which proximity reaches zero, except under the true-isometric
        // camera.
        const float lim = selection.limitFor (i, a);
        if (lim < 0.0f)
            continue;
        const auto& slice = projectedSlices[(size_t)i];
        const float d = (float)std::abs (i - a);
        const float falloff = ti ? 8.0f : lim;
        const float span = clamp01 (slice.maxNearness - slice.minNearness);
        // 1 at the active slice, falling linearly to 0. With the true-isometric falloff of 8, a
        // slice two steps away gets 1 - 2/8 = 0.75, and from eight steps on it gets 0.
        const float prox = clamp01 (1.0f - d / falloff);
        const float mean = slice.meanNearness;
        ++drawn;

        // This path replaces both plain styles: the continue at its end keeps the slice from being
        // painted twice.
        if (presentation.materialV2)
        {
            SliceMaterialContext context;
            context.distance = d;
            context.stackOpacity = op;
            context.lineWidthScale = lw;
            context.nearnessSpan = span;
            context.proximity = prox;
            context.meanNearness = mean;
            context.frontReadable = fr;
            context.trueIsometric = ti;
            context.densityUnderlay = u;
            context.showcase = v;
            context.crisp = crisp;
            context.structureClass = terms.structureClass;
            drawSliceMaterial (g, slice, context);
            if (sculpted)
            {
                // Rib time is measured on its own but also falls inside the span started at tm, so
                // sculptedDrawMs is a part of materialDrawMs, not an addition to it.
                const double ts = timed ? nowMs() : 0.0;
                ribs += drawSculptedFallbackSurface (g, slice, context);
                if (timed)
                    sculptedMs += nowMs() - ts;
            }
            continue;
        }

        if (ti)
        {
            // The two body alphas and the line alpha share one recipe with different weights. With
            // span 0, prox 1 and mean 0.5 the first sum is 0.06 + 0.0475 + 0.04 = 0.1475, before
            // op and the crisp gain.
            float a1 = clamp01 (0.05f * span + 0.06f * prox + 0.095f * mean + 0.04f) * op * (crisp ? 1.12f : 1.0f);
            float a2 = clamp01 (0.06f * span + 0.046f * prox + 0.072f * mean + 0.03f) * op * (crisp ? 1.10f : 1.0f);
            float w = clamp01 (0.12f * span + 0.15f * prox + 0.24f * mean + 0.08f) * op * (crisp ? 1.06f : 1.0f);
            // The farther band is tested first, otherwise the 9-step branch would catch it too. At
            // 10 steps the line keeps 0.76 of its alpha, at 15 only 0.54.
            if (d >= 15.0f)
                a1 *= 0.42f, a2 *= 0.48f, w *= 0.54f;
            else if (d >= 9.0f)
                a1 *= 0.64f, a2 *= 0.7f, w *= 0.76f;
            if (bodies)
                fillPlainBody (g, slice.bodyPath, withAlphaAmount (B.brighter (0.02f), 0.92f * a1),
                          withAlphaAmount (Xs, 0.58f * a2), 0.36f, withAlphaAmount (Xs, 1.02f * a1), 0.72f,
                          withAlphaAmount (L, 0.24f * a1 * s), withAlphaAmount (Ys, 0.38f * a2));
            const float wl = (0.2f * prox + 0.52f * mean + 0.94f) * lw;
            stroke (g, slice.wavePath, withAlphaAmount (S, (0.14f * act + 0.34f) * w * k), wl + 0.58f);
            stroke (g, slice.wavePath, withAlphaAmount (P, clamp01 (1.06f * w)), wl + 0.18f);
            // Extra strokes go to slices near the active one or near the viewer. Seven steps away
            // prox is 0.125, enough for this stroke but not for the highlight below; at six steps,
            // 0.25 earns both.
            if (prox > 0.12f || mean > 0.6f)
                stroke (g, slice.wavePath, withAlphaAmount (S, (0.2f * k + 0.24f) * w), std::max (0.5f, 0.68f * wl));
            if (prox > 0.16f || mean > 0.66f)
                stroke (g, slice.wavePath, withAlphaAmount (L, w * (0.22f * s + 0.24f)), std::max (0.44f, 0.4f * wl));
            continue;
        }

        float rg = 1.0f;
        // Only real previews shift this gain: up for the front-readable profile, down otherwise,
        // to 0.78 without a showcase.
        if (terms.truth == Truth::RealPreview)
            rg = fr ? (crisp ? 1.18f : 1.08f) : (v ? 0.92f : 0.78f);
        const float tg = u ? 1.14f : !v ? (crisp ? 1.56f : 1.38f) : (crisp ? 1.2f : 1.08f);
        const float cf = crisp ? (v ? 1.18f : 1.24f) : 1.0f;
        const float dg = u ? (terms.structureClass == Class::Turbulent ? 0.7f : 0.82f) : 1.0f;
        // gain2 leaves out rg, so the real-preview adjustment reaches the bodies but not the
        // waveform lines.
        const float gain = rg * dg * op * tg * cf, gain2 = cf * tg * dg * op;

        const float ga = (0.032f * prox + 0.036f * span + 0.048f * mean + 0.024f) * gain;
        fillPlainBody (g, slice.bodyPath, withAlphaAmount (B.brighter (0.03f), (0.034f * prox + 0.06f * mean + 0.046f) * gain),
                  withAlphaAmount (Xs, 0.44f * ga), 0.35f, withAlphaAmount (Xs, 0.88f * ga), 0.7f,
                  withAlphaAmount (L, 0.44f * ga * s), withAlphaAmount (Ys, 0.28f * ga));

        const float c1 = fr ? 0.04f : 0.036f, c2 = fr ? 0.078f : 0.11f, c3 = fr ? 0.88f : 0.96f, c4 = fr ? 0.5f : 0.56f,
                    c5 = fr ? 0.15f : 0.2f, c6 = fr ? 0.06f : 0.1f, p0 = fr ? 0.78f : 0.76f, p1 = fr ? 1.04f : 0.92f;
        const float r0 = legacyWaveAlphaRange[0], r1 = legacyWaveAlphaRange[1];
        // Blends from r0 * p0 at mean 0 to r1 * p1 at mean 1, then adds span and proximity. The
        // clamp comes before gain2, so the result can still pass 1, which is why the last stroke
        // clamps again.
        const float wa = clamp01 (r0 * p0 + (r1 * p1 - r0 * p0) * mean + c1 * span + c2 * prox) * gain2;
        const float wl = (c5 * prox + 0.24f * span + c4 * mean + c3) * lw;
        // Slices at the back and away from the active frame skip the glow and highlight, which
        // leaves them a single primary stroke. That stroke comes last and so lies over the other
        // two.
        if (mean > 0.38f || prox > 0.01f)
        {
            stroke (g, slice.wavePath,
                    withAlphaAmount (S, (0.046f * prox + 0.058f * span + 0.054f * mean + 0.042f) * gain2 *
                                            (0.34f * act + 0.54f) * k),
                    wl + 0.24f);
            stroke (g, slice.wavePath, withAlphaAmount (L, 0.68f * wa * s), 0.5f * wl);
        }
        stroke (g, slice.wavePath, withAlphaAmount (P, clamp01 (1.08f * wa)), wl + c6);
    }

    if (timed)
    {
        auto& m = metrics;
        m.materialDrawMs = nowMs() - tm;
        m.materialSlices = drawn;
        m.sculptedRibs = ribs;
        m.sculptedDrawMs = sculptedMs;
        // A moving average that takes a tenth of each new paint: starting from 0, a steady 10 ms
        // reads 1.0 after one paint and 1.9 after two.
        m.materialDrawMsAvg = 0.9 * m.materialDrawMsAvg + 0.1 * m.materialDrawMs;
        m.sculptedDrawMsAvg = 0.9 * m.sculptedDrawMsAvg + 0.1 * m.sculptedDrawMs;
    }
}

void WavetableAtlasVisualizer::drawLiveLayers (juce::Graphics& g)
{
    const int n = (int)projectedSlices.size();
    if (n == 0)
        return;
    // Drawn before the plan is consulted, so the plates lie under the highlights and still appear
    // when there is no highlight.
    drawScanPlane (g, contentRect);

    const auto terms = makeSceneTerms();
    const int a = getActiveFrameIndex();
    const auto& an = analyzerSurface;
    const auto& show = showcaseSurface;
    const auto& c = continuityState;
    const auto& t = smoothedTelemetry;
    const bool ti = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    const bool fr = renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable;
    const bool v = show.showcaseActive;

    WavetableAtlasLiveLayerPlan::Inputs in;
    in.active = a;
    in.slices = n;
    in.liveFrame = terms.liveFrame;
    in.trueIsometric = ti;
    in.showcase = v;
    // The range test has to come before the index, since the active frame may lie outside the
    // projected slices.
    in.activeHasPoints = a >= 0 && a < n && !projectedSlices[(size_t)a].points.empty();
    in.echoScale = getEchoAlphaScale();
    in.echoTrail = renderPolicy.echoTrail;
    in.unisonGhost = renderPolicy.unisonGhost;
    in.traceAndGhostsSuppressed = an.echoSuppressed && an.ghostSuppressed;
    in.voiceCount = t.voiceCount;
    in.unisonSpread = t.unisonSpread;
    in.ghostScale = getUnisonGhostAlphaScale();
    const auto plan = WavetableAtlasLiveLayerPlan::make (in);
    // Without a highlight the trail, echo, trace and ghosts are skipped as well. The code below
    // indexes projectedSlices with a unchecked, so the plan must grant a highlight only when a is
    // in range.
    if (!plan.highlight)
        return;

    metrics.activeSliceIndex = a;
    const auto& active = projectedSlices[(size_t)a];
    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight;
    const float act = terms.activity, wake = clamp01 (cadence.scanWake), k = c.scanStrength, s = c.surfaceStrength;
    const float hg = c.cameraYawBias, hv = show.showcaseAccent;
    // The common gain of trail and highlight. A table that is estimated and has no live frame
    // starts from 0.42 * 0.62, about 0.26 of full strength, before the profile and showcase
    // factors.
    const float G = (terms.liveFrame ? 1.0f : 0.42f) * (terms.estimated ? 0.62f : 1.0f) * (fr ? 1.18f : 1.06f) *
                    an.emphasisScale * c.emphasisTarget * hg * (analyzerAidsEnabled ? 1.0f : 1.12f) *
                    (v ? 1.0f + (ti ? 0.1f : 0.18f) * hv : 1.0f);
    const float wh = c.strokeGain * hg;
    // Thickens the highlight as the slice nears the viewer: 0.92 at nearness 0, 1.05 at 0.5, 1.18
    // at 1.
    const float q = 0.92f + (1.18f - 0.92f) * active.meanNearness;

    // The trail spreads to both sides of the active slice and stops at the ends of the stack. Step
    // 0 is left out because the highlight strokes below cover it.
    for (int j = -plan.trailReach; j <= plan.trailReach; ++j)
    {
        if (j == 0 || a + j < 0 || a + j >= n)
            continue;
        // One step away keeps 2/3, two steps 1/3 and three steps nothing. Both alpha and width use
        // it, so a reach above 3 would turn them negative.
        const float fade = 1.0f - (float)std::abs (j) / 3.0f;
        stroke (g, projectedSlices[(size_t)(a + j)].wavePath,
                withAlphaAmount (P, (0.24f * t.level + 1.0f + 0.14f * wake) * trailAlpha * G * fade * (fr ? 1.14f : 1.0f) *
                                        (ti ? 0.38f : 0.48f)),
                fade * (trailWidth + (fr ? 0.16f : 0.0f) + (ti ? 0.12f : 0.0f)) * wh);
    }

    const auto& wave = active.wavePath;
    // The halo is the broadest stroke and goes first, so the body, accent and core strokes land on
    // top of it.
    if (plan.halo)
        stroke (g, wave, withAlphaAmount (P, (0.12f * wake + 0.18f * act + 1.0f) * hv * G * (fr ? 0.18f : 0.14f)),
                ((fr ? 4.4f : 3.6f) * q + activeWaveWidth) * wh);
    const float c2 = fr ? (ti ? 2.95f : 2.55f) : (ti ? 2.4f : 2.12f);
    stroke (g, wave,
            withAlphaAmount (P, (0.08f * wake + 0.12f * act + 1.0f) * (fr ? 1.1f : 0.96f) * G * (ti ? 0.28f : 0.16f)),
            wh * ((fr ? 0.32f : 0.4f) * act + c2 * q + activeWaveWidth));
    stroke (g, wave,
            withAlphaAmount (S, (0.05f * wake + 0.07f * act + 1.0f) * (fr ? 0.44f : 0.38f) * G * (ti ? 0.22f : 0.12f)),
            ((fr ? 0.54f : 0.42f) * q + activeWaveWidth) * (ti ? 0.96f : 0.04f * k + 0.82f));
    const float c4 = fr ? (ti ? 1.26f : 1.0f) : (ti ? 1.02f : 0.82f);
    stroke (g, wave, withAlphaAmount (L, G * (fr ? 1.2f : 1.1f) * (ti ? 0.7f : 0.42f) * (0.12f * act + 1.0f)),
            (0.1f * s + 1.0f) * q * c4);

    if (plan.echoGhost)
    {
        const float e = in.echoScale, ep = cadence.breathPhase;
        const auto& pts = active.points;
        const int count = (int)pts.size();
        const float swayX = 0.8f * std::sin (twoPi * t.lfoPhase1), swayY = 0.9f * std::sin (twoPi * t.lfoPhase2);
        // Reuses the path the scan plates drew with; without the clear, the last plate's outline
        // would be stroked along with the echo.
        scratchPath.clear();
        for (int j = 0; j < count; ++j)
        {
            // Position along the trace from 0 to 1: five points give 0, 0.25, 0.5, 0.75 and 1. The
            // max keeps a single point from dividing by zero.
            const float uj = (float)j / (float)std::max (count - 1, 1);
            const float wj = std::sin (1.3f * ep + twoPi * uj);
            // The whole trace sways with the LFOs while one sine period ripples along it. At wake
            // 0 and echo scale 1 the sideways shift stays within (0.8 + 0.5) * 0.8 = 1.04 units;
            // at wake 1 it can reach 3.12.
            const float x = pts[(size_t)j].x + (swayX + 0.5f * wj) * e * (1.6f * wake + 0.8f);
            const float y = pts[(size_t)j].y + (0.3f * wj + swayY + 0.7f * act) * e * (1.8f * wake + 1.2f);
            if (j == 0)
                scratchPath.startNewSubPath (x, y);
            else
                scratchPath.lineTo (x, y);
        }
        stroke (g, scratchPath, withAlphaAmount (S, (0.06f * act + 0.05f + 0.05f * wake) * e), 0.35f * act + 0.95f);
    }

    if (plan.liveTrace)
    {
        float ts;
        // The guard and estimated cases are settled before the empty one, so an empty table under
        // the guard still gets 0.32 instead of 0.
        if (renderPolicy.analyticGuard || terms.estimated)
            ts = 0.32f;
        else if (terms.truth == Truth::Empty)
            ts = 0.0f;
        else
            ts = (an.echoSuppressed ? 0.56f : 1.0f) * (terms.liveFrame ? 1.0f : 0.58f) * (fr ? 0.86f : 1.0f) *
                 (v ? (show.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero ? 0.78f : 0.66f) : 1.0f);
        // Warp and mutate each count by the larger of their two readings. Outside the guarded
        // case, a missing live frame dims twice, 0.58 in ts and 0.55 here, leaving about 0.32.
        const float alpha = clamp01 (0.12f * wake + liveTraceGains[0] * t.level + 0.05f +
                                     liveTraceGains[1] * std::max (t.warpMagnitude, t.warp) +
                                     liveTraceGains[2] * std::max (t.mutateMagnitude, t.mutate)) *
                            (terms.liveFrame ? 1.0f : 0.55f) * ts * 0.72f;
        stroke (g, wave, withAlphaAmount (accentSecondary, alpha), activeWaveWidth + 0.45f);
    }

    const auto ghost = withAlphaAmount (accentPrimary, in.ghostScale * (0.1f * t.swarmDrive + 0.05f));
    // A negative index means there is no ghost on that side.
    for (int index : {plan.ghostLow, plan.ghostHigh})
        if (index >= 0)
            stroke (g, projectedSlices[(size_t)index].wavePath, ghost, 0.85f);
}

// Builds the plates from the scan cursor and draws each as a filled octagon with a four-line
// frame, projected through the same kind of camera as the scene. The plates' opacity comes from
// their plan, not from truthEmphasis.
void WavetableAtlasVisualizer::drawScanPlane (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (projectedSlices.empty())
        return;
    const auto& t = smoothedTelemetry;
    const auto& c = continuityState;
    const bool fr = renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable;
    const float wake = clamp01 (cadence.scanWake), pulse = cadence.pulseLevel;
    // The same weights as the activity in makeSceneTerms; change both together, or the plates will
    // react differently from the slices.
    const float glow = clamp01 (0.2f * t.transient + 0.16f * t.level + 0.16f * t.cutoffMotion + 0.2f * t.eventEnvelope +
                                0.1f * t.scanVelocity + 0.08f * t.warpVelocity + 0.08f * t.mutateVelocity +
                                0.08f * (0.5f + 0.5f * std::sin (twoPi * t.lfoPhase1)) + 0.12f * pulse);

    WavetableAtlasScanPlates::Inputs in;
    in.scanCursor = cadence.scanCursor;
    in.scanWake = cadence.scanWake;
    in.scanVelocity = t.scanVelocity;
    in.frontReadable = fr;
    in.trueIsometric = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    in.densityField = analyzerSurface.showDensityField;
    in.surfaceOpacity = analyzerSurface.surfaceOpacity;
    in.scanStrength = c.scanStrength;
    in.estimated = getEffectiveTruth() == Truth::AnalyticFallback;
    // Stricter than the liveFrame of makeSceneTerms: a truth forced by diagnostics also rules out
    // a live frame here.
    in.liveFrame = !diagnostics.forcesTruth() && renderPolicy.emphasis != WavetableAtlasEmphasis::Minimal &&
                   hasLiveActiveFrame (getPreviewInUse());
    const auto plates = WavetableAtlasScanPlates::make (in);
    const auto heights = WavetableAtlasPlateHeights::make (cadence.scanWake, pulse, scanPlaneHeight);

    // One camera for every plate: it depends on nothing the plates change.
    const auto camera = makeCamera();
    const WavetableAtlasProjector projector (camera, area);
    const auto P = c.palettePrimary, S = c.paletteSecondary, L = c.paletteHighlight;
    const float strength = plates.strength;

    for (int i = 0; i < plates.count; ++i)
    {
        const auto& plate = plates.plates[i];
        // Position 0 lies at plus half the world depth, 0.5 in the middle and 1 at minus half:
        // with a depth of 2 that gives 1, 0 and -1.
        const float z = (0.5f - plate.position) * camera.worldDepth, I = plate.intensity;
        const bool echo = plate.echo;
        const auto at = [&] (float u, float v)
        {
            const auto p = projector.project (u * camera.worldWidth, v * camera.worldHeight, z);
            return juce::Point<float> (p.x, p.y);
        };
        const float h = heights.half, e = heights.edge;
        // The corners go round the plate in order, since the path joins them as listed. Outer
        // corners at 0.40 use the edge height and inner ones at 0.29 the half height; the loop
        // below counts on exactly eight.
        const juce::Point<float> outline[] = {at (-0.40f, -e), at (-0.29f, -h), at (0.29f, -h), at (0.40f, -e),
                                              at (0.40f, e),   at (0.29f, h),   at (-0.29f, h), at (-0.40f, e)};
        scratchPath.clear();
        scratchPath.startNewSubPath (outline[0]);
        for (int k = 1; k < 8; ++k)
            scratchPath.lineTo (outline[k]);
        scratchPath.closeSubPath();

        const float f = (0.02f + 0.02f * t.level + 0.03f * glow) * strength * I;
        const float cy = area.getCentreY();
        // The gradient spans the whole area rather than the plate, so a plate's tint depends on
        // where it falls on screen.
        juce::ColourGradient fill (withAlphaAmount (P, 0.28f * f), area.getX(), cy, withAlphaAmount (S, 0.44f * f),
                                   area.getRight(), cy, false);
        fill.addColour (0.5, withAlphaAmount (L, (echo ? 0.08f : 0.12f) * f));
        g.setGradientFill (fill);
        g.fillPath (scratchPath);

        const float hf = echo ? heights.echoFrame : heights.mainFrame;
        const auto bl = at (-0.27f, -hf), tl = at (-0.27f, hf), br = at (0.27f, -hf), tr = at (0.27f, hf);
        const auto line = [&g] (juce::Point<float> from, juce::Point<float> to, juce::Colour colour, float width)
        {
            // A faint colour can round down to alpha 0, and drawing it would cost time without
            // showing anything.
            if (colour.getAlpha() == 0)
                return;
            g.setColour (colour);
            g.drawLine ({from, to}, width);
        };
        const float side = (0.04f + 0.04f * wake) * strength * I * (fr ? 0.68f : 1.0f);
        const float sideWidth = fr ? (echo ? 0.28f : 0.46f) : (echo ? 0.42f : 0.58f);
        line (bl, tl, withAlphaAmount (P, side), sideWidth);
        line (br, tr, withAlphaAmount (P, side), sideWidth);
        line (bl, br, withAlphaAmount (P, (0.026f + 0.028f * glow) * strength * I * (fr ? 0.38f : 1.0f)),
              fr ? (echo ? 0.16f : 0.22f) : (echo ? 0.34f : 0.44f));
        // The strongest frame line: its factor reaches 0.38 at full glow and wake, against 0.08
        // for the sides and 0.054 for the opposite edge. The thinner highlight that follows runs
        // along the same edge, so it must come after.
        line (tl, tr, withAlphaAmount (S, (0.16f + 0.12f * glow + 0.10f * wake) * strength * I * (fr ? 1.18f : 1.0f)),
              fr ? (echo ? 0.48f : 1.02f) : (echo ? 0.62f : 0.92f));
        const float kTop = fr ? (echo ? 0.02f : 0.12f) : (echo ? 0.04f : 0.10f);
        line (tl, tr, withAlphaAmount (L, strength * I * kTop), fr ? (echo ? 0.12f : 0.34f) : (echo ? 0.20f : 0.28f));
    }
}
} // namespace orlune::ui
