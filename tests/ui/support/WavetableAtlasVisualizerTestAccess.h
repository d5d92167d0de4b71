/*
 * Gives tests references to the data members of a WavetableAtlasVisualizer and forwards calls to
 * its methods. It holds no state: nearly all functions take the atlas to work on as their first
 * argument. A field accessor returns the live member, so a test can set up state, run one step and
 * read the outcome back with no setter or getter between. Most functions are templates, compiled
 * only when used, so a member renamed in the visualizer breaks just the tests that name it. The
 * two plain functions, makeMetricsOverlayLayout and makeWavePathForFrame, are compiled with every
 * include.
 */
#pragma once

#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <utility>

// The tests' one way into WavetableAtlasVisualizer's insides: its settings, caches, flags and
// diagnostics, each by the visualizer's own name.
struct WavetableAtlasVisualizerTestAccess
{
    // Atlas is deduced from the argument, so one accessor serves both cases: a non-const
    // visualizer gives a reference to assign through, a const one gives a const reference. The &
    // in auto& matters, since plain auto would return a copy and an assignment to it would not
    // reach the visualizer. The reference is good only as long as the atlas lives.
    template <typename Atlas> static auto& accentPrimary (Atlas& a) { return a.accentPrimary; }
    template <typename Atlas> static auto& accentSecondary (Atlas& a) { return a.accentSecondary; }
    template <typename Atlas> static auto& activeFrameAmplitude (Atlas& a) { return a.activeFrameAmplitude; }
    // Setting this flag rebuilds nothing by itself: it takes effect when code of the visualizer
    // that reads it next runs. activeFramePaneKey is a separate member and keeps its value.
    template <typename Atlas> static auto& activeFramePaneDirty (Atlas& a) { return a.activeFramePaneDirty; }
    template <typename Atlas> static auto& activeFramePaneKey (Atlas& a) { return a.activeFramePaneKey; }
    template <typename Atlas> static auto& activeFramePath (Atlas& a) { return a.activeFramePath; }
    template <typename Atlas> static auto& activeFrameScanSource (Atlas& a) { return a.activeFrameScanSource; }
    template <typename Atlas> static auto& activeFrameStroke (Atlas& a) { return a.activeFrameStroke; }
    template <typename Atlas> static auto& activeWaveWidth (Atlas& a) { return a.activeWaveWidth; }
    template <typename Atlas> static auto& analyzerAidsEnabled (Atlas& a) { return a.analyzerAidsEnabled; }
    template <typename Atlas> static auto& analyzerRebuildReason (Atlas& a) { return a.analyzerRebuildReason; }
    template <typename Atlas> static auto& analyzerSurface (Atlas& a) { return a.analyzerSurface; }
    template <typename Atlas> static auto& cadence (Atlas& a) { return a.cadence; }
    template <typename Atlas> static auto& cameraBaseScale (Atlas& a) { return a.cameraBaseScale; }
    template <typename Atlas> static auto& cameraFitSettings (Atlas& a) { return a.cameraFitSettings; }
    template <typename Atlas> static auto& cameraOverride (Atlas& a) { return a.cameraOverride; }
    template <typename Atlas> static auto& cameraPresetValues (Atlas& a) { return a.cameraPresetValues; }
    template <typename Atlas> static auto& captionRect (Atlas& a) { return a.captionRect; }
    template <typename Atlas> static auto& chipRect (Atlas& a) { return a.chipRect; }
    template <typename Atlas> static auto& contentRect (Atlas& a) { return a.contentRect; }
    template <typename Atlas> static auto& contentScale (Atlas& a) { return a.contentScale; }
    template <typename Atlas> static auto& continuitySignature (Atlas& a) { return a.continuitySignature; }
    template <typename Atlas> static auto& continuityState (Atlas& a) { return a.continuityState; }
    template <typename Atlas> static auto& densityAccumulator (Atlas& a) { return a.densityAccumulator; }
    template <typename Atlas> static auto& densityFieldDirty (Atlas& a) { return a.densityFieldDirty; }
    // Copying a juce::Image copies a handle to shared pixels, not the pixels. To compare a picture
    // with what a later step draws into the same image, keep the result of createCopy() instead of
    // a plain copy.
    template <typename Atlas> static auto& densityFieldImage (Atlas& a) { return a.densityFieldImage; }
    template <typename Atlas> static auto& densityFieldKey (Atlas& a) { return a.densityFieldKey; }
    // The accessor touches no other field. A test that writes a new gain and expects the density
    // field to be treated as stale has to see to densityFieldDirty itself.
    template <typename Atlas> static auto& densityGain (Atlas& a) { return a.densityGain; }
    template <typename Atlas> static auto& densityRebuildReason (Atlas& a) { return a.densityRebuildReason; }
    template <typename Atlas> static auto& densityStamp (Atlas& a) { return a.densityStamp; }
    template <typename Atlas> static auto& diagnostics (Atlas& a) { return a.diagnostics; }
    template <typename Atlas> static auto& fitDiagnostics (Atlas& a) { return a.fitDiagnostics; }
    // Not the same member as guardFrameBudget, just as pointBudget is not guardPointBudget:
    // writing one of a pair through its accessor leaves the other alone.
    template <typename Atlas> static auto& frameBudget (Atlas& a) { return a.frameBudget; }
    template <typename Atlas> static auto& frameRibbonDirty (Atlas& a) { return a.frameRibbonDirty; }
    template <typename Atlas> static auto& frameRibbonImage (Atlas& a) { return a.frameRibbonImage; }
    template <typename Atlas> static auto& frameRibbonKey (Atlas& a) { return a.frameRibbonKey; }
    template <typename Atlas> static auto& frameRibbonStats (Atlas& a) { return a.frameRibbonStats; }
    // To compare this before and after a step, hold the first value in a plain auto. With auto&
    // the name stays bound to the member, so if a step takes it from 3 to 4 both sides of the
    // comparison read 4.
    template <typename Atlas> static auto& frontLiteBuildCount (Atlas& a) { return a.frontLiteBuildCount; }
    template <typename Atlas> static auto& frontLiteBuiltAt (Atlas& a) { return a.frontLiteBuiltAt; }
    template <typename Atlas> static auto& frontLiteDeferred (Atlas& a) { return a.frontLiteDeferred; }
    template <typename Atlas> static auto& frontLiteImage (Atlas& a) { return a.frontLiteImage; }
    template <typename Atlas> static auto& frontLitePendingSignature (Atlas& a) { return a.frontLitePendingSignature; }
    template <typename Atlas> static auto& frontLitePosition (Atlas& a) { return a.frontLitePosition; }
    template <typename Atlas> static auto& frontLiteSignature (Atlas& a) { return a.frontLiteSignature; }
    template <typename Atlas> static auto& frontLiteSize (Atlas& a) { return a.frontLiteSize; }
    template <typename Atlas> static auto& frontLiteUsed (Atlas& a) { return a.frontLiteUsed; }
    template <typename Atlas> static auto& frontLiteValid (Atlas& a) { return a.frontLiteValid; }
    template <typename Atlas> static auto& geometryGeneration (Atlas& a) { return a.geometryGeneration; }
    template <typename Atlas> static auto& geometryRebuildReason (Atlas& a) { return a.geometryRebuildReason; }
    template <typename Atlas> static auto& geometryStamp (Atlas& a) { return a.geometryStamp; }
    template <typename Atlas> static auto& guardFrameBudget (Atlas& a) { return a.guardFrameBudget; }
    template <typename Atlas> static auto& guardMode (Atlas& a) { return a.guardMode; }
    template <typename Atlas> static auto& guardPointBudget (Atlas& a) { return a.guardPointBudget; }
    template <typename Atlas> static auto& hexRadiusScale (Atlas& a) { return a.hexRadiusScale; }
    template <typename Atlas> static auto& hostRecord (Atlas& a) { return a.hostRecord; }
    template <typename Atlas> static auto& legacyWaveAlphaRange (Atlas& a) { return a.legacyWaveAlphaRange; }
    template <typename Atlas> static auto& liveTraceGains (Atlas& a) { return a.liveTraceGains; }
    template <typename Atlas> static auto& materials (Atlas& a) { return a.materials; }
    template <typename Atlas> static auto& metrics (Atlas& a) { return a.metrics; }
    template <typename Atlas> static auto& microRect (Atlas& a) { return a.microRect; }
    template <typename Atlas> static auto& microSpectrumDirty (Atlas& a) { return a.microSpectrumDirty; }
    template <typename Atlas> static auto& microSpectrumImage (Atlas& a) { return a.microSpectrumImage; }
    template <typename Atlas> static auto& microSpectrumKey (Atlas& a) { return a.microSpectrumKey; }
    template <typename Atlas> static auto& paneRect (Atlas& a) { return a.paneRect; }
    template <typename Atlas> static auto& pointBudget (Atlas& a) { return a.pointBudget; }
    template <typename Atlas> static auto& presentation (Atlas& a) { return a.presentation; }
    template <typename Atlas> static auto& presentationMode (Atlas& a) { return a.presentationMode; }
    template <typename Atlas> static auto& preview (Atlas& a) { return a.preview; }
    template <typename Atlas> static auto& projectedPathsDirty (Atlas& a) { return a.projectedPathsDirty; }
    // The reference is to the member itself and stays good when a step refills it. A reference,
    // pointer or iterator to something inside it may not, so fetch those again after any step that
    // could rebuild the contents.
    template <typename Atlas> static auto& projectedSlices (Atlas& a) { return a.projectedSlices; }
    template <typename Atlas> static auto& quality (Atlas& a) { return a.quality; }
    template <typename Atlas> static auto& renderPolicy (Atlas& a) { return a.renderPolicy; }
    template <typename Atlas> static auto& requestedProfile (Atlas& a) { return a.requestedProfile; }
    template <typename Atlas> static auto& requestedProjection (Atlas& a) { return a.requestedProjection; }
    template <typename Atlas> static auto& resampledPreview (Atlas& a) { return a.resampledPreview; }
    template <typename Atlas> static auto& resampledPreviewDirty (Atlas& a) { return a.resampledPreviewDirty; }
    template <typename Atlas> static auto& ribbonRect (Atlas& a) { return a.ribbonRect; }
    template <typename Atlas> static auto& roundedBackdrop (Atlas& a) { return a.roundedBackdrop; }
    template <typename Atlas> static auto& runtimeEnabled (Atlas& a) { return a.runtimeEnabled; }
    template <typename Atlas> static auto& scanPlaneHeight (Atlas& a) { return a.scanPlaneHeight; }
    template <typename Atlas> static auto& screenBase (Atlas& a) { return a.screenBase; }
    template <typename Atlas> static auto& shellMeshDirty (Atlas& a) { return a.shellMeshDirty; }
    template <typename Atlas> static auto& shellRebuildReason (Atlas& a) { return a.shellRebuildReason; }
    template <typename Atlas> static auto& shellStamp (Atlas& a) { return a.shellStamp; }
    template <typename Atlas> static auto& shellTriangles (Atlas& a) { return a.shellTriangles; }
    template <typename Atlas> static auto& showcaseSurface (Atlas& a) { return a.showcaseSurface; }
    template <typename Atlas> static auto& slowPaintStreak (Atlas& a) { return a.slowPaintStreak; }
    // Kept apart from targetTelemetry: a test that wants both to start from the same values must
    // assign both.
    template <typename Atlas> static auto& smoothedTelemetry (Atlas& a) { return a.smoothedTelemetry; }
    template <typename Atlas> static auto& softBakedStrokes (Atlas& a) { return a.softBakedStrokes; }
    template <typename Atlas> static auto& targetTelemetry (Atlas& a) { return a.targetTelemetry; }
    // Writing here changes the field alone and calls neither startTimer nor stopTimer, so the
    // field can be made to disagree with the real state of a juce::Timer.
    template <typename Atlas> static auto& timerActive (Atlas& a) { return a.timerActive; }
    template <typename Atlas> static auto& trailAlpha (Atlas& a) { return a.trailAlpha; }
    template <typename Atlas> static auto& trailWidth (Atlas& a) { return a.trailWidth; }
    template <typename Atlas> static auto& viewportInset (Atlas& a) { return a.viewportInset; }
    template <typename Atlas> static auto& viewportShape (Atlas& a) { return a.viewportShape; }
    // The visualizer's own steps, called as paint and the timer would.
    template <typename Atlas, typename... Args> static decltype (auto) drawAnalyzerOverlays (Atlas& a, Args&&... args)
    {
        // std::forward hands each argument on as the test passed it. For an lvalue juce::Graphics
        // g, Args becomes juce::Graphics&, so the same context arrives and no copy is made, which
        // that class would not allow. A temporary stays an rvalue and can be moved from.
        return a.drawAnalyzerOverlays (std::forward<Args> (args)...);
    }
    // decltype (auto) repeats the method's own return type exactly: a value stays a value and a
    // reference stays a reference. Plain auto would turn a returned reference into a copy.
    template <typename Atlas, typename... Args>
    static decltype (auto) drawSculptedFallbackSurface (Atlas& a, Args&&... args)
    {
        return a.drawSculptedFallbackSurface (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) drawSliceMaterial (Atlas& a, Args&&... args)
    {
        // Arguments pass through deduction first, so a bare braced list such as {0, 0} does not
        // compile here: name the type. Likewise a literal 0 arrives as an int and no longer
        // converts to a pointer, so pass nullptr.
        return a.drawSliceMaterial (std::forward<Args> (args)...);
    }
    // With a const atlas the call compiles only if the method is const, and where a method has
    // const and non-const overloads, the constness of the atlas picks between them.
    template <typename Atlas, typename... Args> static decltype (auto) getActiveFrameIndex (Atlas& a, Args&&... args)
    {
        return a.getActiveFrameIndex (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) getRenderProfileLabel (Atlas& a, Args&&... args)
    {
        // With no extra arguments the pack is empty and the method's own default arguments, if it
        // has them, apply. None are repeated here, so they cannot drift apart.
        return a.getRenderProfileLabel (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) getTruthBadgeColour (Atlas& a, Args&&... args)
    {
        return a.getTruthBadgeColour (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) makeCamera (Atlas& a, Args&&... args)
    {
        return a.makeCamera (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) makeFrontLiteSceneSignature (Atlas& a, Args&&... args)
    {
        return a.makeFrontLiteSceneSignature (std::forward<Args> (args)...);
    }
    // Needs no atlas, because the visualizer's function is called on the class and so must stay
    // static. The result is returned by value, and noexcept means an exception from the call would
    // end the program.
    static auto makeMetricsOverlayLayout (juce::Rectangle<float> viewportBounds) noexcept
    {
        return orlune::ui::WavetableAtlasVisualizer::makeMetricsOverlayLayout (viewportBounds);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) makeMetricsOverlayLines (Atlas& a, Args&&... args)
    {
        return a.makeMetricsOverlayLines (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) makeViewport (Atlas& a, Args&&... args)
    {
        return a.makeViewport (std::forward<Args> (args)...);
    }
    // Written with concrete types, so callers may use braces, for example {0, 0, 100, 50} for the
    // area, which the forwarding templates would refuse. The atlas is const, so the method must be
    // const too.
    static juce::Path makeWavePathForFrame (const orlune::ui::WavetableAtlasVisualizer& a,
                                            const orlune::ui::WavetableAtlasVisualizer::Preview& preview,
                                            int frameIndex, juce::Rectangle<float> area, float amplitudeScale)
    {
        // The preview comes from the caller; the wrapper does not fetch the atlas's own preview
        // member. A test can therefore ask for the path of a frame in a preview it built itself.
        return a.makeWavePathForFrame (preview, frameIndex, area, amplitudeScale);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) resolveRenderPolicyIfNeeded (Atlas& a, Args&&... args)
    {
        // A reference taken from renderPolicy before this call stays bound to the member and shows
        // whatever the call leaves there.
        return a.resolveRenderPolicyIfNeeded (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) updateAnalyzerLayout (Atlas& a, Args&&... args)
    {
        // The wrapper makes this one call and runs no other step ahead of it, so the method works
        // on the state the test has left in the atlas.
        return a.updateAnalyzerLayout (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) updateAnalyzerSurfaceState (Atlas& a, Args&&... args)
    {
        return a.updateAnalyzerSurfaceState (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args> static decltype (auto) updateContinuityState (Atlas& a, Args&&... args)
    {
        return a.updateContinuityState (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) updatePerformanceStateStrings (Atlas& a, Args&&... args)
    {
        // Returning the call is legal even for a method that returns void, as decltype (auto) then
        // deduces void. That lets all the forwarding wrappers share one shape.
        return a.updatePerformanceStateStrings (std::forward<Args> (args)...);
    }
    template <typename Atlas, typename... Args>
    static decltype (auto) updateShowcaseSurfaceState (Atlas& a, Args&&... args)
    {
        return a.updateShowcaseSurfaceState (std::forward<Args> (args)...);
    }
    // A parameter added to the method needs no edit here, because the pack takes any number of
    // arguments. The tests that call it must then pass the new one, unless it has a default.
    template <typename Atlas, typename... Args> static decltype (auto) wantsShowcaseSurface (Atlas& a, Args&&... args)
    {
        return a.wantsShowcaseSurface (std::forward<Args> (args)...);
    }
};
