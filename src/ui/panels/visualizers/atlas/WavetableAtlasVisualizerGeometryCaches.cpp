/*
 * Turns the source preview into drawable geometry in three stages that have to run in this order:
 * resampling, projection to slices, shell mesh. Each stage returns at once when its flag is clean
 * and works into storage it keeps between runs. An invalid source empties the results, so that the
 * later stages find nothing to do. Projection also moves the geometry generation on and
 * invalidates the baked front scene. Triangles come out sorted by nearness, ready to be painted in
 * sequence, and each stage records its time in metrics.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasFrameMeasures.h"

#include <algorithm>
#include <cmath>

// The resampled preview, the projected slices and the shell mesh, each rebuilt behind its dirty
// flag; a rebuild marks the caches made from its result dirty too.
namespace orlune::ui
{
namespace
{
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using WavetableAtlasFrameMeasures::balanceTilt;
using WavetableAtlasFrameMeasures::smoothed;
constexpr float pi = juce::MathConstants<float>::pi;

// Every field of `from` into `to` but the samples and per-frame vectors, which `to` keeps (and
// with them their capacity); nothing of the samples is copied.
void copyPreviewHeader (Preview& from, Preview& to)
{
    // from has to be writable because its vectors are taken out for the time of the copy and then
    // put back; with them gone, the assignment copies no sample data. from and to must be
    // different objects, or the samples would be lost.
    auto samples = std::move (from.samples), rms = std::move (from.frameRms), slope = std::move (from.frameSlope),
         centroid = std::move (from.frameCentroid);
    auto keptSamples = std::move (to.samples), keptRms = std::move (to.frameRms),
         keptSlope = std::move (to.frameSlope), keptCentroid = std::move (to.frameCentroid);
    to = from;
    from.samples = std::move (samples), from.frameRms = std::move (rms), from.frameSlope = std::move (slope),
    from.frameCentroid = std::move (centroid);
    to.samples = std::move (keptSamples), to.frameRms = std::move (keptRms), to.frameSlope = std::move (keptSlope),
    to.frameCentroid = std::move (keptCentroid);
}

// `source`'s per-frame vector blended between frames h and h1 by a, limited to 0..1 (a missing
// vector counts as 0).
float blendFrames (const std::vector<float>& v, int h, int h1, float a) noexcept
{
    if (v.empty())
        return 0.0f;
    // Both indices stop at the last entry, so a vector shorter than the frame count repeats its
    // last value. For entries 0.2 and 0.6 with a = 0.25 the result is 0.3.
    const int last = (int)v.size() - 1;
    const float x = v[(size_t)std::min (h, last)], y = v[(size_t)std::min (h1, last)];
    return clamp01 (x + (y - x) * a);
}

// `source` brought to frames x points by bilinear interpolation into `out` (header copied).
void resampleAtlasPreview (Preview& source, int frames, int points, Preview& out)
{
    copyPreviewHeader (source, out);
    out.frameCount = frames;
    out.samplesPerFrame = points;
    out.samples.assign ((size_t)frames * (size_t)points, 0.0f);
    out.frameRms.assign ((size_t)frames, 0.0f);
    out.frameSlope.assign ((size_t)frames, 0.0f);
    out.frameCentroid.assign ((size_t)frames, 0.0f);

    const int f = source.frameCount, s = source.samplesPerFrame;
    // With two or more output rows, the first and last land on the first and last source frames.
    // From 64 to 40 frames the step is 63 / 39, about 1.615, so row 1 blends source frames 1 and 2
    // with a = 0.615. A single source frame, or a single output row, reads frame 0.
    const float frameStep = f < 2 ? 0.0f : (float)(f - 1) / (float)std::max (frames - 1, 1);
    const float pointStep = s < 2 ? 0.0f : (float)(s - 1) / (float)std::max (points - 1, 1);
    const float* in = source.samples.data();
    for (int i = 0; i < frames; ++i)
    {
        const float g = (float)i * frameStep;
        // Rounding can put g a little past the last frame; the limits keep both rows inside the
        // samples. They need at least one source frame.
        const int h = juce::jlimit (0, f - 1, (int)std::floor (g)), h1 = std::min (h + 1, f - 1);
        const float a = g - (float)h;
        const float* rowH = in + (size_t)h * (size_t)s;
        const float* rowH1 = in + (size_t)h1 * (size_t)s;
        float* dst = out.samples.data() + (size_t)i * (size_t)points;
        for (int j = 0; j < points; ++j)
        {
            const float p = (float)j * pointStep;
            const int k = juce::jlimit (0, s - 1, (int)std::floor (p)), k1 = std::min (k + 1, s - 1);
            const float b = p - (float)k;
            const float top = rowH[k] + (rowH[k1] - rowH[k]) * b;
            const float bottom = rowH1[k] + (rowH1[k1] - rowH1[k]) * b;
            dst[j] = top + (bottom - top) * a;
        }
        out.frameRms[(size_t)i] = blendFrames (source.frameRms, h, h1, a);
        out.frameSlope[(size_t)i] = blendFrames (source.frameSlope, h, h1, a);
        out.frameCentroid[(size_t)i] = blendFrames (source.frameCentroid, h, h1, a);
    }
}
} // namespace

void WavetableAtlasVisualizer::syncResampledActiveFrame() noexcept
{
    // The source's active frame as the nearest resampled frame, so the highlight, the pane and
    // the density field follow the frame the oscillator reads, whatever the resampling did.
    auto& r = resampledPreview;
    if (!r.isStructurallyValid())
        return;
    r.scanSource = preview.scanSource;
    r.hasActiveFrame = preview.hasActiveFrame;
    // The ratio keeps the ends in place: index 10 of 64 frames becomes 10 * 39 / 63, about 6.19,
    // so index 6 of 40. An index outside the source gives -1.
    const int f = preview.frameCount, a = preview.activeFrameIndex;
    if (a < 0 || a >= f)
        r.activeFrameIndex = -1;
    else
            r.activeFrameIndex =
            f < 2 ? 0
                  : std::min (r.frameCount - 1,
                              (int)std::lround ((double)a * (double)(r.frameCount - 1) / (double)(f - 1)));
}

void WavetableAtlasVisualizer::stampCache (WavetableAtlasCacheStamp& stamp, juce::Rectangle<float> area) const
{
    stamp.timeSeconds = nowMs() * 0.001;
    stamp.previewRevision = resampledPreview.previewRevision;
    stamp.policyRevision = renderPolicy.policyRevision;
    stamp.area = roundedToEvenInts (area);
}

void WavetableAtlasVisualizer::rebuildResampledPreviewIfNeeded()
{
    if (!resampledPreviewDirty)
        return;
    const double t0 = nowMs();
    auto& m = metrics;

    if (!preview.isStructurallyValid())
    {
        // Does the work of the later stages too: slices and triangles are emptied, the three flags
        // are cleared and the shell is stamped here, because the next two methods will return at
        // their first test.
        resampledPreview = {};
        projectedSlices.clear();
        shellTriangles.clear();
        m.resampledFrames = m.resampledPoints = m.shellQuads = m.shellTriangleCount = 0;
        resampledPreviewDirty = projectedPathsDirty = shellMeshDirty = false;
        stampCache (shellStamp, makeViewport().content);
    }
    else
    {
        const int tier = quality == WavetableAtlasQuality::HighDPI ? 1 : 0;
        // A policy value of 1 or more wins, then the guard budget, then the budget for the display
        // quality.
        int n = renderPolicy.resampleFrames >= 1 ? renderPolicy.resampleFrames
                                                 : (guardMode ? guardFrameBudget : frameBudget[tier]);
        int points = renderPolicy.resamplePoints >= 1 ? renderPolicy.resamplePoints
                                                      : (guardMode ? guardPointBudget : pointBudget[tier]);

        const bool real = preview.truth == Truth::RealPreview || (preview.truth == Truth::Empty && !preview.isEstimated);
        // In this view the counts are also held within bounds. At normal DPI outside the hexagon,
        // 64 frames and 256 points become 40 and 160, while 20 frames are raised to 34. Guarded,
        // forced or estimated previews keep the counts chosen above.
        if (cameraOverride == WavetableAtlasCameraOverride::TrueIsometric && !guardMode && !renderPolicy.analyticGuard &&
            !diagnostics.forcesTruth() && real)
        {
            const bool hexagon = viewportShape == 1, highDpi = tier == 1;
            const int frameLow = hexagon ? 28 : 34, frameHigh = (hexagon ? 32 : 40) + (highDpi ? 4 : 0);
            const int pointLow = highDpi ? 144 : 112;
            const int pointHigh = highDpi ? (hexagon ? 176 : 208) : (hexagon ? 128 : 160);
            n = std::max (frameLow, std::min (n, frameHigh));
            points = std::max (pointLow, std::min (points, pointHigh));
        }

        resampleAtlasPreview (preview, n, points, resampledPreview);
        // The header copy has brought over the active index in source frames, so it has to be
        // mapped to the new count before a later stage reads it.
        syncResampledActiveFrame();
        m.resampledFrames = n;
        m.resampledPoints = points;
        ++m.resampleRebuilds;
        resampledPreviewDirty = false;
        projectedPathsDirty = shellMeshDirty = true;
    }
    m.resampleMs = nowMs() - t0;
    m.resampleMsAvg = 0.9 * m.resampleMsAvg + 0.1 * m.resampleMs;
}

void WavetableAtlasVisualizer::rebuildProjectedPathsIfNeeded()
{
    if (!projectedPathsDirty)
        return;
    const double t0 = nowMs();
    auto& m = metrics;
    m.projectedSliceCount = 0;
    m.projectedDepth = 0.0f;
    const auto& r = resampledPreview;

    // Signals the change as a full run would: the generation moves on, so that a signature made
    // from the old slices no longer matches.
    if (!r.isStructurallyValid())
    {
        projectedSlices.clear();
        projectedPathsDirty = false;
        shellMeshDirty = true;
        ++geometryGeneration;
        invalidateFrontLite();
        m.projectionMs = nowMs() - t0;
        m.projectionMsAvg = 0.9 * m.projectionMsAvg + 0.1 * m.projectionMs;
        return;
    }

    const auto area = makeViewport().content;
    const auto camera = makeCamera();
    const WavetableAtlasProjector projector (camera, area);
    const int frames = r.frameCount, points = r.samplesPerFrame;
    // Slices are refilled in place: their paths and point vectors keep their storage.
    projectedSlices.resize ((size_t)frames);

    const auto& t = smoothedTelemetry;
    const bool frontReadable = renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable;
    const float k = frontReadable ? 0.72f : 1.0f;
    // With both warp values at 0, rippleA is 0 and takes lift and the first ripple with it;
    // rippleB does the same for mutate, sway and the second ripple. The bend can remain, since its
    // gain has a fixed part of 0.012.
    const float rippleA = k * std::max (t.warpMagnitude, t.warp), rippleB = k * std::max (t.mutateMagnitude, t.mutate);
    const float bendGain = (frontReadable ? 0.68f : 1.0f) * t.pitchOffsetNorm * 0.026f + 0.012f;
    const float phi1 = cadence.breathPhase, phi2 = cadence.driftPhase;
    const float width = camera.worldWidth, height = camera.worldHeight, depth = camera.worldDepth;

    double depthSum = 0.0;
    for (int u = 0; u < frames; ++u)
    {
        auto& slice = projectedSlices[(size_t)u];
        slice.wavePath.clear();
        slice.bodyPath.clear();
        slice.points.clear();
        slice.points.reserve ((size_t)points);

        // Runs from 0 to 1 over the stack; the lower limit of 2 makes a single frame 0 instead of
        // a division by zero.
        const float tPos = (float)u / (float)(std::max (frames, 2) - 1);
        const float level = clamp01 (smoothed (r.frameRms, u, 0.5f));
        const float slope = clamp01 (smoothed (r.frameSlope, u, 0.0f));
        const float balance = smoothed (r.frameCentroid, u, 0.5f);
        // The exponent below 1 raises quiet frames, and the added 0.18 is what remains at level 0:
        // level 0.25 gives 0.48, level 1 gives 1. eC works in the same way with 0.14.
        const float eL = clamp01 (0.82f * std::pow (level, 0.72f) + 0.18f);
        const float eC = clamp01 (0.86f * std::pow (slope, 0.68f) + 0.14f);
        const float bend = (balanceTilt (balance) - 0.5f) * bendGain;
        const float lift = (0.034f * eL + 0.024f) * std::sin (pi * tPos + phi1) * rippleA;
        const float sway = (0.03f * eC + 0.014f) * std::sin (1.1f * phi2 + 2.0f * pi * tPos) * rippleB;
        const float gainA = 0.046f * eL + 0.018f, gainB = 0.028f * eC + 0.01f;
        const float* row = r.samples.data() + (size_t)u * (size_t)points;

        float minN = 1.0f, maxN = 0.0f, sumN = 0.0f;
        for (int j = 0; j < points; ++j)
        {
            const float x = (float)j / (float)(std::max (points, 2) - 1);
            // The factor sin (pi * x) fades the first ripple out at both ends of the curve; the
            // second has no such factor and can move the ends as well.
            const float value = row[j] + lift + std::sin (1.35f * phi1 + 2.0f * pi * x) * rippleA * gainA * std::sin (pi * x) +
                                std::sin (1.8f * phi2 + pi * x) * rippleB * gainB;
            // The limit keeps each point within half the world depth either side of the centre,
            // however large sway and bend are. The bend turns the slice about its middle: it is 0
            // at x = 0.5 and opposite at the two ends.
            const float z = (0.5f - clamp01 (tPos + sway + bend * (x - 0.5f))) * depth;
            // A point whose projection is not finite comes back at the centre with nearness 0.
            const auto p = projector.project ((x - 0.5f) * width, value * height, z);
            slice.points.push_back (p);
            if (j == 0)
            {
                slice.wavePath.startNewSubPath (p.x, p.y);
                slice.bodyPath.startNewSubPath (p.x, p.y);
            }
            else
            {
                slice.wavePath.lineTo (p.x, p.y);
                slice.bodyPath.lineTo (p.x, p.y);
            }
            minN = std::min (minN, p.nearness);
            maxN = std::max (maxN, p.nearness);
            sumN += p.nearness;
        }
        slice.meanNearness = points > 0 ? sumN / (float)points : 0.0f;
        slice.minNearness = points > 0 ? minN : 0.0f;
        slice.maxNearness = points > 0 ? maxN : 0.0f;

        const float baseZ = (0.5f - tPos) * depth, baseY = lift * height;
        const auto right = projector.project (0.5f * width, baseY, baseZ);
        const auto left = projector.project (-0.5f * width, baseY, baseZ);
        // The curve has ended at the right edge, so the outline goes to the right base point first
        // and then left; the other way round it would cross itself.
        slice.bodyPath.lineTo (right.x, right.y);
        slice.bodyPath.lineTo (left.x, left.y);
        slice.bodyPath.closeSubPath();
        slice.depthPosition = tPos;
        depthSum += slice.meanNearness;
    }

    m.projectedSliceCount = frames;
    m.projectedDepth = frames > 0 ? (float)(depthSum / frames) : 0.0f;
    ++m.projectionRebuilds;
    ++geometryGeneration;
    invalidateFrontLite();
    projectedPathsDirty = false;
    shellMeshDirty = true;
    stampCache (geometryStamp, area);
    m.projectionMs = nowMs() - t0;
    m.projectionMsAvg = 0.9 * m.projectionMsAvg + 0.1 * m.projectionMs;
    m.rebuildPath = geometryRebuildReason;
}

// Asked again when the scene is signed and baked, so a mesh left from earlier is not baked in once
// these conditions fail. Two slices and two points are the least that make a quad.
bool WavetableAtlasVisualizer::canBuildShell() const noexcept
{
    const auto& show = showcaseSurface;
    return show.showcaseActive && show.showcaseShell && !diagnostics.forcesTruth() &&
           (renderPolicy.shell || renderPolicy.partialShell) && projectedSlices.size() >= 2 &&
           resampledPreview.samplesPerFrame > 1;
}

void WavetableAtlasVisualizer::rebuildShellMeshIfNeeded()
{
    if (!shellMeshDirty)
        return;
    const double t0 = nowMs();
    auto& m = metrics;
    m.shellQuads = 0;
    const auto finish = [&]
    {
        m.shellMeshMs = nowMs() - t0;
        m.shellMeshMsAvg = 0.9 * m.shellMeshMsAvg + 0.1 * m.shellMeshMs;
    };

    const auto& show = showcaseSurface;
    const auto& policy = renderPolicy;
    const int slices = (int)projectedSlices.size();
    const int points = resampledPreview.samplesPerFrame;
    if (!canBuildShell())
    {
        shellTriangles.clear();
        shellMeshDirty = false;
        finish();
        return;
    }

    const bool trueIsometric = cameraOverride == WavetableAtlasCameraOverride::TrueIsometric;
    const bool hexagon = viewportShape == 1, highDpi = quality == WavetableAtlasQuality::HighDPI;
    const bool restrained = show.showcaseLevel == WavetableAtlasShowcaseLevel::Restrained;
    const bool fullHero = show.showcaseLevel == WavetableAtlasShowcaseLevel::FullHero;
    // e is the step in points along a slice and c the step in slices, so larger numbers mean fewer
    // triangles. At normal DPI, unguarded and not isometric, they are 6 and 2; Restrained makes
    // that 8 and 4.
    int e, c;
    if (guardMode)
        e = 10, c = 3;
    else if (trueIsometric)
    {
        e = (highDpi ? 4 : 6) + (hexagon ? 1 : 0);
        c = hexagon && !highDpi ? 3 : 2;
    }
    else
        e = highDpi ? 4 : 6, c = 2;
    if (restrained)
    {
        if (trueIsometric)
            e += 1;
        else
            e += 2, c *= 2;
    }
    // An upper bound, rounded up in both directions, so the vector does not have to grow while it
    // is filled. 40 slices with c = 2 and 160 points with e = 6 give 2 * 20 * 27 = 1080.
    const size_t capacity = 2 * (size_t)std::max ((slices + c - 2) / c, 1) * (size_t)std::max ((points + e - 2) / e, 1);
    shellTriangles.reserve (capacity);

    const int active = getActiveFrameIndex();
    // Counted in slices from the active one to a strip's first slice. With a reach of 3, c = 4 and
    // slice 20 of 40 active, the strip from 20 to 24 is the one that remains.
    const int restrainedReach = trueIsometric ? (hexagon ? 5 : 6) : 3;
    const auto& r = resampledPreview;
    const float strength = clamp01 (show.showcaseShellOpacity) *
                           (policy.profile == WavetableAtlasRenderProfile::DepthShowcase ? 1.0f
                                                                                       : (fullHero ? 0.88f : 0.78f));
    const float solid = show.showcaseSolidShell ? 1.0f : 0.72f;
    const float specular = juce::jlimit (0.0f, 1.2f, show.showcaseShellSpecular);
    const float glint = show.showcaseGlintEnabled ? clamp01 (show.showcaseGlint) : 0.0f;
    const float fillLevel = fullHero ? 1.28f : 1.0f, edgeLevel = fullHero ? 1.14f : 1.0f;
    const float activity = cadence.pulseLevel;
    const auto& cont = continuityState;
    const auto rmsTerm = [&] (int i) { return clamp01 (0.76f * std::pow (smoothed (r.frameRms, i, 0.5f), 0.76f) + 0.24f); };
    const auto slopeTerm = [&] (int i) { return clamp01 (0.82f * std::pow (smoothed (r.frameSlope, i, 0.0f), 0.72f) + 0.18f); };
    const auto tiltTerm = [&] (int i) { return balanceTilt (smoothed (r.frameCentroid, i, 0.5f)); };
    // Written as comparisons so that NaN fails the first test and gives 0, and values of 1 or more
    // stop at 255.
    const auto alphaByte = [] (float a) { return (juce::uint8)(a > 0.0f ? (a >= 1.0f ? 255 : juce::roundToInt (255.0f * a)) : 0); };

    size_t used = 0;
    // Hands out triangles left from the last build before it adds new ones, which keeps their path
    // storage in use; used counts those that belong to this mesh.
    const auto next = [&]() -> ShellTriangle&
    {
        if (used == shellTriangles.size())
            shellTriangles.emplace_back();
        auto& tri = shellTriangles[used++];
        tri.path.clear();
        return tri;
    };
    const auto addTriangle = [] (juce::Path& path, const WavetableAtlasProjectedPoint& a,
                                 const WavetableAtlasProjectedPoint& b, const WavetableAtlasProjectedPoint& d)
    { path.addTriangle (a.x, a.y, b.x, b.y, d.x, d.y); };

    for (int s = 0; s < slices - 1; s += c)
    {
        // The last strip may be narrower: with 41 slices and c = 3 it joins slices 39 and 40.
        const int t = std::min (s + c, slices - 1);
        if (restrained && std::abs (s - active) > restrainedReach)
            continue;
        if (e >= points)
            continue;
        const auto& sp = projectedSlices[(size_t)s].points;
        const auto& tp = projectedSlices[(size_t)t].points;
        if (sp.empty() || tp.empty())
            continue;

        const float lv = 0.5f * (rmsTerm (s) + rmsTerm (t)), cv = 0.5f * (slopeTerm (s) + slopeTerm (t));
        const float shade = clamp01 (std::pow (clamp01 (0.58f * lv + 0.42f * cv), 0.82f) * 0.76f + 0.24f);
        const float focus = clamp01 (1.0f - 0.25f * (float)std::abs (s - active));
        const float tilt = 0.5f * (tiltTerm (s) + tiltTerm (t));
        const float tint = clamp01 (0.46f * tilt + 0.14f);
        const auto fillBase = cont.palettePrimary.interpolatedWith (cont.paletteSecondary, tint);
        const auto edgeBase = cont.paletteHighlight.interpolatedWith (cont.paletteSecondary, 0.18f * glint + 0.24f * tilt + 0.12f);
        // Moves a channel slightly towards white: 0 becomes 7, 100 becomes 104 and 255 stays. The
        // second triangle of each quad uses it, so the two halves can differ a little in tone.
        const auto lifted = [] (juce::uint8 ch) { return (juce::uint8)(255.0f - (255.0f - (float)ch) * 0.97087383f); };
        const auto fillLifted = juce::Colour (lifted (fillBase.getRed()), lifted (fillBase.getGreen()), lifted (fillBase.getBlue()));

        const auto at = [] (const std::vector<WavetableAtlasProjectedPoint>& v, int i) -> const WavetableAtlasProjectedPoint&
        { return v[(size_t)std::min (i, (int)v.size() - 1)]; };
        for (int q0 = 0;; q0 += e)
        {
            const int q1 = q0 + e;
            // The corners run round the quad, two on slice s and two on slice t, so both triangles
            // share the diagonal from p0 to p2.
            const auto &p0 = at (sp, q0), &p1 = at (tp, q0), &p2 = at (tp, q1), &p3 = at (sp, q1);
            const float nq = 0.25f * (p0.nearness + p1.nearness + p2.nearness + p3.nearness);
            const float taper = std::sin ((float)q0 / (float)std::max (points - 1, 1) * pi);
            const float ea = specular * strength * edgeLevel * (0.04f * activity + 0.058f * nq + 0.034f + 0.024f * shade + 0.046f * focus);
            // With nq and shade at 0.5, focus 1, solid 1, strength 0.5 and fillLevel 1 this is
            // 0.115 * 0.5 = 0.0575, an alpha byte of 15.
            const float fa = (0.082f * nq + 0.022f + 0.052f * shade + 0.026f * focus) * solid * strength * fillLevel;

            auto& one = next();
            addTriangle (one.path, p0, p1, p2);
            one.depthKey = (p0.nearness + p1.nearness + p2.nearness) / 3.0f;
            one.sheen = taper * ea;
            one.sheenFlag = taper > 0.45f && glint > 0.08f && one.depthKey > 0.62f;
            one.fillColour = fillBase.withAlpha (alphaByte (fa));
            one.edgeColour = edgeBase.withAlpha (alphaByte (ea));

            auto& two = next();
            addTriangle (two.path, p0, p2, p3);
            two.depthKey = (p0.nearness + p2.nearness + p3.nearness) / 3.0f;
            two.sheen = 0.9f * taper * ea;
            two.sheenFlag = glint > 0.08f && taper > 0.4f && two.depthKey > 0.66f;
            two.fillColour = fillLifted.withAlpha (alphaByte ((0.06f * nq + 0.94f) * fa));
            two.edgeColour = edgeBase.withAlpha (alphaByte (0.92f * ea));
            ++m.shellQuads;
            if (q1 >= points - e)
                break;
        }
    }
    // Drops triangles left over from a larger earlier mesh; without this they would be sorted in
    // with the new ones.
    shellTriangles.resize (used);
    // Lowest nearness first, so that painting in order puts near triangles over far ones. Points
    // that cannot be projected have nearness 0, so the keys stay comparable, which the sort needs.
    std::sort (shellTriangles.begin(), shellTriangles.end(),
               [] (const ShellTriangle& a, const ShellTriangle& b) { return a.depthKey < b.depthKey; });
    m.shellTriangleCount = (int32_t)shellTriangles.size();
    shellMeshDirty = false;
    stampCache (shellStamp, makeViewport().content);
    finish();
    m.shellRebuildPath = shellRebuildReason;
}
} // namespace orlune::ui
