/*
 * Checks whether the baked image still matches what would be drawn, and bakes it anew when it does
 * not. A signature over sizes, revisions, modes, colours and opacities stands for the scene, so
 * slices and triangles need not be compared. The outcome is held in flags: used when the image
 * matches, deferred when a changed scene must wait. Baking reads the density image, the projected
 * slices and the shell triangles, so these have to be up to date before the rebuild is called.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/panels/visualizers/atlas/WavetableAtlasSignature.h"

#include <cmath>

// The baked front scene: the static part of a front-readable picture (density field, shell mesh
// and material slices) drawn once into an image the size of the component, so that paint draws
// one image and the live layers over it. The timer rebuilds it when its signature changed, at
// most 18 times a second; meanwhile paint draws the scene itself.
namespace orlune::ui
{
namespace
{
using Truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
using Class = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;

constexpr double minimumRebuildSeconds = 1.0 / 18.0;
constexpr uint64_t signatureVersion = 3;

// A float as thousandths, so that values equal to a thousandth sign alike.
int64_t thousandths (float v) noexcept
{
    // A value that is not finite signs as 0, and the limit keeps the product near 1e15, well
    // inside int64_t, so llround has a result it can represent. 0.1236 gives 124.
    return std::isfinite (v) ? (int64_t)std::llround ((double)juce::jlimit (-1.0e12f, 1.0e12f, v) * 1000.0) : 0;
}

WavetableAtlasSignature& addRectangle (WavetableAtlasSignature& s, juce::Rectangle<float> r) noexcept
{
    return s.add (thousandths (r.getX())).add (thousandths (r.getY())).add (thousandths (r.getWidth()))
        .add (thousandths (r.getHeight()));
}
} // namespace

bool WavetableAtlasVisualizer::wantsFrontLiteScene() const
{
    // The last two tests make sure there is something to bake: an invalid source empties both the
    // resampled preview and the slices, which turns the baked path off.
    return presentation.frontLite && presentation.materialV2 &&
           renderPolicy.profile == WavetableAtlasRenderProfile::FrontReadable &&
           cameraOverride != WavetableAtlasCameraOverride::TrueIsometric && resampledPreview.isStructurallyValid() &&
           !projectedSlices.empty();
}

uint64_t WavetableAtlasVisualizer::makeFrontLiteSceneSignature (juce::Rectangle<float> area) const
{
    const auto& P = getPreviewInUse();
    const auto& policy = renderPolicy;
    WavetableAtlasSignature s (((uint64_t)(int64_t)getWidth() + uint64_t{0x2545f4914f6cdd1dULL}) ^
                               0x94d049bb133111ebULL);
    s.add ((int32_t)getHeight());
    addRectangle (s, area);
    s.add (P.previewRevision).add (P.sourceRevision).add (P.sourceGeneration).add (P.tableRevision);
    // geometryGeneration goes up with each projection, so it stands for the slice points and
    // paths, which are not signed themselves.
    s.add (policy.policyRevision).add (geometryGeneration).add (signatureVersion);
    s.add (presentationMode).add (requestedProfile).add (cameraOverride).add (requestedProjection);
    s.add (viewportShape).add (quality);
    addRectangle (s, makeViewport().content);
    s.add (thousandths (fitDiagnostics.fitScale.x)).add (thousandths (fitDiagnostics.fitScale.y));
    addRectangle (s, fitDiagnostics.fitBounds);
    s.add (getEffectiveTruth()).add (metrics.shownClass);
    s.add ((uint32_t)accentPrimary.getARGB()).add ((uint32_t)accentSecondary.getARGB());
    // surfaceOpacity is eased over several updates. In thousandths, its last tiny steps sign alike
    // and cause no bakes of their own.
    for (float v : {cameraBaseScale[0], cameraBaseScale[1], cameraPresetValues[0], cameraPresetValues[1],
                    analyzerSurface.surfaceOpacity})
        s.add (thousandths (v));
    s.add (analyzerAidsEnabled).add (analyzerSurface.showDensityField).add (showcaseSurface.showcaseActive);
    const int32_t shellMode = !canBuildShell() ? 0 : policy.shell ? 1 : (int32_t)policy.partialShell;
    s.add (shellMode).add ((int64_t)projectedSlices.size()).add ((int64_t)shellTriangles.size());
    s.add (presentation.sculptedFallback).add (guardMode);
    return s.get();
}

void WavetableAtlasVisualizer::rebuildFrontLiteSceneCacheIfNeeded (juce::Rectangle<float> area)
{
    if (!wantsFrontLiteScene())
    {
        // The image and its valid flag are kept, so a return to the same scene can use it again
        // without a bake.
        frontLiteUsed = frontLiteDeferred = false;
        return;
    }
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
    {
        frontLiteValid = frontLiteUsed = frontLiteDeferred = false;
        return;
    }

    const uint64_t signature = makeFrontLiteSceneSignature (area);
    const double now = nowMs() * 0.001;
    // The rate limit applies only inside this branch: with no image, or one of another size, the
    // scene is baked at once.
    if (frontLiteImage.isValid() && frontLitePosition.isOrigin() && frontLiteImage.getWidth() == width &&
        frontLiteImage.getHeight() == height)
    {
        if (frontLiteValid && signature == frontLiteSignature)
        {
            frontLiteUsed = true;
            frontLiteDeferred = false;
            return;
        }
        // Too soon after the last build: paint draws the scene itself until the next tick.
        if (now - frontLiteBuiltAt < minimumRebuildSeconds)
        {
            // Dropping the valid flag means that even a return to the old signature needs a new
            // bake. With a bake at 10.00 s, a change at 10.03 s waits and a call at 10.06 s bakes.
            frontLiteValid = frontLiteUsed = false;
            frontLitePendingSignature = signature;
            frontLiteDeferred = true;
            return;
        }
        // The scene is drawn with partly clear colours, so old pixels would show through if they
        // stayed.
        frontLiteImage.clear (frontLiteImage.getBounds());
    }
    else
    {
        frontLiteImage = juce::Image (juce::Image::ARGB, width, height, true);
    }

    frontLitePosition = {};
    frontLiteSize = {width, height};
    frontLiteSignature = signature;
    frontLitePendingSignature = 0;
    frontLiteValid = true;
    frontLiteUsed = frontLiteDeferred = false;
    // Taken before the drawing, so the interval runs from the start of one bake to the start of
    // the next.
    frontLiteBuiltAt = now;
    ++frontLiteBuildCount;

    const double t0 = nowMs();
    {
        // The inner scope ends the drawing context, and with it any pending drawing into the
        // image, before the time is taken.
        juce::Graphics g (frontLiteImage);
        makeViewport().clipTo (g);
        drawFrontLiteStaticScene (g, area);
    }
    if (presentation.instrumentation)
    {
        metrics.frontLiteBuildMs = nowMs() - t0;
        metrics.frontLiteBuildMsAvg = 0.9 * metrics.frontLiteBuildMsAvg + 0.1 * metrics.frontLiteBuildMs;
    }
}

void WavetableAtlasVisualizer::drawFrontLiteStaticScene (juce::Graphics& g, juce::Rectangle<float> area)
{
    const int n = (int)projectedSlices.size();
    if (n == 0)
        return;
    // bakingScene is true for the drawing calls below and gets its former value back when the
    // method ends.
    const juce::ScopedValueSetter<bool> baking (bakingScene, true);
    const auto& an = analyzerSurface;
    g.setOpacity (1.0f);
    if (an.showDensityField && densityFieldImage.isValid())
        g.drawImage (densityFieldImage, area.toNearestInt().toFloat(), juce::RectanglePlacement::stretchToFit);
    if (canBuildShell())
        drawShellMesh (g);

    // Every slice lit as if near the viewer (no distance fade), as the front-readable camera
    // shows them; the densest stacks take every other slice.
    const bool densityBehind = an.analyzerSurfaceActive && an.showDensityField && densityFieldImage.isValid();
    const auto terms = makeSceneTerms();
    const bool estimated = terms.truth == Truth::AnalyticFallback;
    // With aids on, density behind, a real preview, truthEmphasis 1 and surfaceOpacity 0.40 this
    // is 0.96 * 1.1 * 0.40 * 0.84, about 0.355.
    const float alphaScale = (analyzerAidsEnabled ? 0.96f : 1.1f) * (densityBehind ? 1.1f : 1.18f) *
                             terms.truthEmphasis * an.surfaceOpacity * (estimated ? 0.9f : 0.84f);
    const float lineWidthScale = (estimated ? 0.88f : 0.82f) * continuityState.styleGlow;
    // A stack of 56 slices is drawn in full, while 57 slices give the even indices 0 to 56, which
    // is 29. Estimated stacks are not thinned.
    const int stride = estimated || n < 57 ? 1 : 2;
    const auto k = terms.structureClass;
    const bool crisp = (k == Class::HeroSmooth || k == Class::Structured) && !densityBehind &&
                       terms.truth == Truth::RealPreview;
    const bool sculpted = presentation.sculptedFallback && estimated;

    int drawn = 0, ribs = 0;
    for (int i = 0; i < n; i += stride)
    {
        const auto& slice = projectedSlices[(size_t)i];
        const float span = juce::jlimit (0.0f, 1.0f, slice.maxNearness - slice.minNearness);
        const float m = juce::jlimit (0.0f, 1.0f, slice.meanNearness);
        SliceMaterialContext context;
        // 0 for the middle of the stack and 2 at either end.
        context.distance = 4.0f * std::abs (slice.depthPosition - 0.5f);
        context.stackOpacity = alphaScale;
        context.lineWidthScale = lineWidthScale;
        context.nearnessSpan = span;
        // With both inputs in 0..1 this stays between 0.34 and 0.92, so a far slice keeps some
        // strength; m 0.5 and span 0.2 give 0.564.
        context.proximity = juce::jlimit (0.0f, 1.0f, 0.36f * m + 0.34f + 0.22f * span);
        context.meanNearness = m;
        context.frontReadable = true;
        context.trueIsometric = false;
        context.densityUnderlay = densityBehind;
        context.showcase = showcaseSurface.showcaseActive;
        context.crisp = crisp;
        context.structureClass = k;
        drawSliceMaterial (g, slice, context);
        if (sculpted)
            ribs += drawSculptedFallbackSurface (g, slice, context);
        ++drawn;
    }
    metrics.materialSlices = drawn;
    metrics.sculptedRibs = ribs;
}
} // namespace orlune::ui
