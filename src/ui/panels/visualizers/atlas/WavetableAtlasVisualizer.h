#pragma once

#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/AtlasClock.h"
#include "processor/atlas/WavetableVizTelemetry.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/pixels/SoftPolylineStroke.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasAnalyzerCacheRecords.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasCacheStamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasCadenceState.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasCamera.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasCameraFit.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasContinuityState.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasDiagnosticSwitches.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasGeometry.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasHostRecord.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasMetrics.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPresentation.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasRenderPolicy.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSettings.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSliceMaterialContext.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSurfaceStates.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasViewport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

struct WavetableAtlasVisualizerTestAccess;

namespace orlune::ui
{
// The wavetable atlas: one oscillator's wavetable drawn in software as a pseudo-3D stack of its
// frames inside a framed backdrop, with a scan plane, analyzer aids and a truth badge, or the
// empty state ("WT NO DATA — awaiting atlas preview") until a table arrives.
//
// Owners embed it by value (the oscillator visualizer host, the Dedav panel), configure it with
// the setters and hand it previews, telemetry and theme materials. Setters only store and mark
// caches dirty; paint and the timer bring the render policy, the presentation state and the
// caches up to date, each behind a signature or dirty flag. The timer runs only while the
// runtime is enabled and the component shows. Message thread only.
class WavetableAtlasVisualizer : public juce::Component, public OrluneUI::ShowingTimer
{
public:
    using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
    using PreviewTruth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;
    using Telemetry = ORLUNE::Visualization::Atlas::WavetableVizTelemetry;
    using ProjectedSlice = WavetableAtlasProjectedSlice;
    using ShellTriangle = WavetableAtlasShellTriangle;
    using CadenceState = WavetableAtlasCadenceState;
    using SliceMaterialContext = WavetableAtlasSliceMaterialContext;
    using FrameRibbonStat = WavetableAtlasFrameRibbonStat;

    // Costs and time stamps read `clock` (the high-resolution counter when none is given).
    explicit WavetableAtlasVisualizer (AtlasMillisecondClock clock = {});
    // Another clock from now on (empty: the high-resolution counter).
    void setClock (AtlasMillisecondClock newClock)
    {
        clock = newClock ? std::move (newClock) : makeHighResolutionAtlasClock();
    }
    ~WavetableAtlasVisualizer() override;

    // Settings. Each returns at once when the value is the stored one (setViewportMetrics and
    // setCameraFitSettings always store).
    void setQuality (WavetableAtlasQuality);
    // Also restarts a running timer at 30 Hz (on) or 60 Hz (off).
    void setGuardMode (bool);
    void setRequestedProfile (WavetableAtlasRenderProfile);
    void setCameraOverride (WavetableAtlasCameraOverride);
    void setRequestedProjection (WavetableAtlasProjection);
    // 0 rectangle, 1 Prism hexagon (which also makes the atlas a Prism-hosted one).
    void setViewportShape (int);
    void setViewportMetrics (float inset, float hexRadiusScale, float contentScale);
    void setAnalyzerAidsEnabled (bool);
    void setCameraFitSettings (const WavetableAtlasCameraFitSettings&);
    void setRoundedBackdrop (bool);
    void setPresentationMode (WavetableAtlasPresentationMode);
    void setRuntimeEnabled (bool);

    // Live values, consumed by the timer.
    void setAtlasTelemetry (const Telemetry& telemetry) { targetTelemetry = telemetry; }
    // Copies the preview (a non-finite sample becomes 0, a non-finite RMS or slope 0 and a
    // non-finite centroid 0.5) and repaints. Keeps every cache when the header, the structure
    // profile and the active frame are unchanged, and the frame caches when only the active
    // frame moved.
    void setAtlasPreview (const Preview&);
    // The same, moving the samples in instead of copying them.
    void setAtlasPreview (Preview&&);
    // Keeps the materials; repaints only when the base or an accent colour changes.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials&);
    // A host's colour pair: when either differs both are stored, the baked front scene is
    // dropped and the atlas repaints.
    void setAccentColours (juce::Colour primary, juce::Colour secondary);

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    // Marks the geometry dirty; repaints nothing.
    void resized() override;
    void timerCallback() override;

    // The geometry caches, each behind its dirty flag.
    void rebuildResampledPreviewIfNeeded();
    void rebuildProjectedPathsIfNeeded();
    void rebuildShellMeshIfNeeded();
    // The analyzer caches, each behind its key and dirty flag.
    void rebuildActiveFramePaneCacheIfNeeded();
    void rebuildFrameRibbonCacheIfNeeded();
    void rebuildDensityFieldCacheIfNeeded();
    void rebuildMicroSpectrumCacheIfNeeded();

    // The baked front scene: the density field, shell mesh and material slices as one image
    // that paint draws instead of them. Rebuilt by the timer when its signature changed, at most
    // 18 times a second; `area` is the content rectangle.
    void rebuildFrontLiteSceneCacheIfNeeded (juce::Rectangle<float> area);

    // The metrics panel in the lower right corner of the viewport bounds and the text inside it.
    struct MetricsOverlayLayout
    {
        juce::Rectangle<float> panel;
        juce::Rectangle<int> text;
    };

    // Whether the refresh timer runs.
    bool isTimerActive() const noexcept { return timerActive; }
    // What the host reports of itself and of the atlas's runtime, for the diagnostics overlay.
    const WavetableAtlasHostRecord& getHostRecord() const noexcept { return hostRecord; }
    void setHostRecord (const WavetableAtlasHostRecord& record) noexcept { hostRecord = record; }

private:
    friend struct ::WavetableAtlasVisualizerTestAccess;

    // The render policy: resolved when its input signature changed.
    void resolveRenderPolicyIfNeeded();
    bool wantsHeroShowcase (const Preview&) const;
    bool wantsShowcaseSurface() const;
    juce::String getRenderProfileLabel() const;
    juce::Colour getTruthBadgeColour() const;
    float getUnisonGhostAlphaScale() const;
    float getEchoAlphaScale() const;

    // The presentation state derived from the policy, in this order after it.
    void updateAnalyzerSurfaceState();
    void updateShowcaseSurfaceState();
    void updateContinuityState();

    // The frame the pane, ribbon, micro spectrum, density field and shell follow.
    int getActiveFrameIndex() const;
    void updateAnalyzerLayout (const WavetableAtlasViewport&);

    // The five performance texts of the metrics; recomposed only when an input changed.
    void updatePerformanceStateStrings();

    // The viewport of the current bounds and viewport settings.
    WavetableAtlasViewport makeViewport() const;

    // The camera for the current override, policy, showcase, continuity and motion state,
    // fitted into the viewport content when the presentation fits the camera.
    WavetableAtlasCamera makeCamera() const;

    // Frames the camera into `area` and writes fitDiagnostics (only resets them when the
    // presentation does not fit the camera).
    WavetableAtlasCamera applyCameraV2Fit (WavetableAtlasCamera, juce::Rectangle<float> area) const;

    uint64_t makeFrontLiteSceneSignature (juce::Rectangle<float> area) const;
    void drawFrontLiteStaticScene (juce::Graphics&, juce::Rectangle<float> area);

    // The lit material of one slice: lift, gradient and outline of its body, then up to four
    // strokes on its waveform.
    void drawSliceMaterial (juce::Graphics&, const ProjectedSlice&, const SliceMaterialContext&) const;

    // The sculpted look of an estimated table over the material: a body gradient and ribs where
    // the waveform bends, climbs or swings far. Returns the ribs drawn (0 for a real table, with
    // the sculpted fallback off, or when only the gradient is drawn).
    int drawSculptedFallbackSurface (juce::Graphics&, const ProjectedSlice&, const SliceMaterialContext&) const;

    // The cached shell triangles, in their order.
    void drawShellMesh (juce::Graphics&);

    // The ribbon panel, the active frame pane with its micro spectrum and the truth caption,
    // each under its switch and in its layout rectangle (the last stage of paint, which clips it
    // to the viewport outline).
    void drawAnalyzerOverlays (juce::Graphics&, const WavetableAtlasViewport&);

    // One frame of `preview` as a waveform across `area` (frame index limited to the frames;
    // samples limited to -1..1); empty for an invalid preview or an empty area.
    juce::Path makeWavePathForFrame (const Preview&, int frameIndex, juce::Rectangle<float> area,
                                     float amplitudeScale) const;

    // The preview's truth as shown: its own unless Empty; a structurally valid Empty preview
    // counts as estimated or real by isEstimated. The forced truths of the developer switches
    // win.
    PreviewTruth getEffectiveTruth() const;

    // The confidence shown for a truth: the preview's own when it is a finite number above 0
    // (at most 1), else the truth's default (real 1, estimated 0.2, empty 0).
    static float getShownConfidence (float confidence, PreviewTruth truth) noexcept;

    static MetricsOverlayLayout makeMetricsOverlayLayout (juce::Rectangle<float> viewportBounds) noexcept;

    // The lines the metrics overlay prints, in order.
    juce::StringArray makeMetricsOverlayLines() const;

    // resampledPreview when it is structurally valid, else preview.
    const Preview& getPreviewInUse() const;

    // The preview's active frame is known and live: a real, settled stack of two or more frames
    // scanned at a frame inside it.
    static bool hasLiveActiveFrame (const Preview&);

    // ---- Settings ------------------------------------------------------------------------
    WavetableAtlasQuality quality = WavetableAtlasQuality::Performance;
    bool guardMode = false;
    int32_t slowPaintStreak = 0; // consecutive paints averaging above the slow-paint limit
    WavetableAtlasRenderProfile requestedProfile = WavetableAtlasRenderProfile::DepthShowcase;
    WavetableAtlasCameraOverride cameraOverride = WavetableAtlasCameraOverride::Auto;
    WavetableAtlasProjection requestedProjection = WavetableAtlasProjection::PremiumCamera;
    int32_t viewportShape = 0;
    float viewportInset = 12.0f;
    float hexRadiusScale = 0.94f;
    float contentScale = 0.86f;

    // ---- Colours -------------------------------------------------------------------------
    juce::Colour accentPrimary{0xFF1CA3F7u};
    juce::Colour accentSecondary{0xFFE39A28u};
    juce::Colour screenBase{0xFF12141Au};
    OrluneUI::ThemeMaterials materials;

    // ---- Data ----------------------------------------------------------------------------
    Preview preview;
    Preview resampledPreview;
    Telemetry targetTelemetry;
    Telemetry smoothedTelemetry;

    // ---- Tuning (set by the constructor) --------------------------------------------------
    float cameraBaseScale[2] = {0.9f, 0.49f}; // follows requestedProjection
    float cameraPresetValues[2] = {0.06f, -0.19f};
    float legacyWaveAlphaRange[2] = {0.1f, 0.34f};
    float activeWaveWidth = 2.0f;
    int32_t frameBudget[2] = {24, 48}; // Performance, HighDPI
    int32_t guardFrameBudget = 16;
    int32_t pointBudget[2] = {128, 192};
    int32_t guardPointBudget = 96;
    float liveTraceGains[3] = {0.06f, 0.12f, 0.1f};
    float scanPlaneHeight = 0.74f;
    float trailAlpha = 0.22f;
    float trailWidth = 1.25f;
    float densityGain = 1.0f;

    // ---- Presentation --------------------------------------------------------------------
    WavetableAtlasPresentationMode presentationMode = WavetableAtlasPresentationMode::FullFirstMilestone;
    WavetableAtlasPresentationFlags presentation;

    // ---- Camera fit ----------------------------------------------------------------------
    WavetableAtlasCameraFitSettings cameraFitSettings;
    bool roundedBackdrop = true;
    mutable WavetableAtlasCameraFitDiagnostics fitDiagnostics;

    // ---- Diagnostics ---------------------------------------------------------------------
    WavetableAtlasDiagnosticSwitches diagnostics;
    WavetableAtlasMetrics metrics;

    // ---- Policy and presentation state ---------------------------------------------------
    WavetableAtlasRenderPolicy renderPolicy;
    AnalyzerSurfaceState analyzerSurface;
    ShowcaseSurfaceState showcaseSurface;
    WavetableAtlasContinuityState continuityState;
    uint64_t continuitySignature = 0;
    // Layout rectangles of the analyzer aids.
    juce::Rectangle<float> contentRect, paneRect, ribbonRect, microRect, captionRect, chipRect;

    // ---- Caches --------------------------------------------------------------------------
    CadenceState cadence;
    juce::String geometryRebuildReason{"startup"};
    juce::String shellRebuildReason{"startup"};
    juce::String densityRebuildReason{"startup"};
    juce::String analyzerRebuildReason{"startup"};
    std::vector<ProjectedSlice> projectedSlices;
    std::vector<ShellTriangle> shellTriangles;
    // What the projected slices, the shell mesh and the density field were last built from.
    WavetableAtlasCacheStamp geometryStamp, shellStamp, densityStamp;
    uint64_t geometryGeneration = 0; // counts projection rebuilds, for the scene signatures
    // The analyzer aids: the active frame's waveform in the pane, the ribbon's columns, the
    // density grid and the micro spectrum's bars, each with the key it was built for.
    juce::Path activeFramePath;
    WavetableAtlasAnalyzerCacheKey activeFramePaneKey, frameRibbonKey, densityFieldKey, microSpectrumKey;
    ORLUNE::Visualization::Atlas::WavetableAtlasScanSource activeFrameScanSource =
        ORLUNE::Visualization::Atlas::WavetableAtlasScanSource::None;
    float activeFrameStroke = 0.0f;
    float activeFrameAmplitude = 1.0f;
    std::vector<FrameRibbonStat> frameRibbonStats;
    std::vector<float> densityAccumulator; // one cell per grid pixel, kept between rebuilds
    juce::Image frameRibbonImage, densityFieldImage, microSpectrumImage, frontLiteImage;
    juce::Point<float> frontLitePosition;
    juce::Point<int> frontLiteSize; // width and height of the component it was baked for
    uint64_t frontLiteSignature = 0;
    uint64_t frontLitePendingSignature = 0; // a change waiting behind the rate limit
    bool frontLiteValid = false;
    bool frontLiteUsed = false;
    bool frontLiteDeferred = false;
    int32_t frontLiteBuildCount = 0;
    double frontLiteBuiltAt = 0.0; // seconds
    bool softBakedStrokes = true; // the bake lays each waveform's passes in one walk (false: strokes)
    WavetableAtlasHostRecord hostRecord;

    // ---- Flags ---------------------------------------------------------------------------
    bool resampledPreviewDirty = true;
    bool projectedPathsDirty = true;
    bool shellMeshDirty = true;
    bool analyzerAidsEnabled = false;
    bool runtimeEnabled = true;
    bool timerActive = false;
    bool activeFramePaneDirty = true;
    bool frameRibbonDirty = true;
    bool densityFieldDirty = true;
    bool microSpectrumDirty = true;

    // Milliseconds of the injected clock.
    double nowMs() const { return clock(); }
    // Starts or stops the timer so that it runs exactly while the runtime is on and the
    // component shows.
    void refreshTimer();
    // lastTickTime and lastMotionTime to 0, the motion snapshot to the current values.
    void resetCadence();
    // The motion snapshot to the current phases, motion level, pitch offset and level.
    void takeMotionSnapshot() noexcept;
    // The shell mesh's rebuild interval in seconds for the camera, showcase level and guard.
    float getShellCadenceSeconds() const;
    // The structure profile of `p` may steer the presentation (and the developer switch does
    // not disable it).
    bool canSteerByProfile (const Preview& p) const;
    // P's structure class when its profile may steer the presentation, else Structured (or the
    // developer switch's forced class).
    ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass getShownClass (const Preview& p) const;
    // The structured-table test of the showcase surface.
    bool isStructuredShowcaseCandidate (const Preview& p) const;
    // The gate shared by the echo and unison-ghost scales.
    bool liveLayerAllowed (bool policyFlag, bool suppressed, bool showcaseFlag) const;
    void markGeometryDirty() noexcept;
    void invalidateFrontLite() noexcept;
    // The intake shared by both setAtlasPreview overloads; `store` copies or moves p in.
    template <typename Store> void takePreview (const Preview& p, Store&& store);
    void sanitiseStoredPreview() noexcept;

    // The resampled preview's active frame: the source's, moved to the nearest resampled frame.
    void syncResampledActiveFrame() noexcept;
    // The slices, the shell mesh and the four analyzer caches, in that order, each behind its
    // flag (after the resampled preview and the layout, as paint and the tick do it).
    void rebuildSceneCaches();
    // A showcase shell is on and there are slices of several points to stretch it between.
    bool canBuildShell() const noexcept;
    // The build time, revisions and area (to integers) into `stamp`.
    void stampCache (WavetableAtlasCacheStamp& stamp, juce::Rectangle<float> area) const;

    void writeMetricsSnapshot();
    // The Prism host lights the backdrop (glow and haze) of a scene it frames outside guard mode.
    bool isBackdropLitByHost() const;
    // ... and raises its haze while a showcase, its legality or live layers are on.
    bool isBackdropHazeRaised() const;
    // The backdrop's strengths from the showcase, continuity, cadence and surface state.
    struct BackdropStrengths
    {
        float glow = 0.0f, haze = 0.0f, pulse = 0.0f, motion = 0.0f, pulseLevel = 0.0f, opacity = 0.0f, strength = 0.0f;
    };
    void paintBackdrop (juce::Graphics&, const WavetableAtlasViewport&);
    void paintBackdropLayers (juce::Graphics&, const WavetableAtlasViewport&, const BackdropStrengths&) const;
    void paintEmptyState (juce::Graphics&, const WavetableAtlasViewport&);
    // The metrics as a translucent text panel, drawn last while its diagnostic switch is on.
    void drawMetricsOverlay (juce::Graphics&, const WavetableAtlasViewport&);
    // The frame stack and the live layers over it, drawn inside the viewport clip.
    void drawFrameStack (juce::Graphics&);
    void drawLiveLayers (juce::Graphics&);
    void drawFrameRibbonPanel (juce::Graphics&, bool hexagon);
    void drawActiveFramePane (juce::Graphics&);
    void drawCaption (juce::Graphics&, const WavetableAtlasViewport&);
    // The plate at the scan cursor and its echoes, projected into `area`.
    void drawScanPlane (juce::Graphics&, juce::Rectangle<float> area);
    // Values every scene layer of one paint derives alike.
    struct SceneTerms
    {
        PreviewTruth truth = PreviewTruth::Empty; // effective
        bool estimated = false;
        bool liveFrame = false; // the active frame is known and live
        float truthEmphasis = 0.0f;
        float activity = 0.0f;
        ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass structureClass =
            ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass::Structured;
    };
    SceneTerms makeSceneTerms() const;
    // A signature of everything a tick can change in the picture; the tick repaints when it
    // differs from the last one it repainted for.
    uint64_t makeShownSignature() const;
    uint64_t shownSignature = 0;
    // The ground every baked front scene is drawn on: the presentation uses it and there is a
    // table with slices to bake.
    bool wantsFrontLiteScene() const;

    // JUCE tells a component only of its own visibility: this refreshes the timer when an
    // ancestor is shown or hidden, or the window changes, too.
    class ShowingWatcher final : public juce::ComponentMovementWatcher
    {
    public:
        explicit ShowingWatcher (WavetableAtlasVisualizer& owner);
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override;
        void componentVisibilityChanged() override;
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;

    private:
        WavetableAtlasVisualizer& atlas;
    };

    AtlasMillisecondClock clock;
    uint64_t policyInputSignature = 0;
    uint64_t performanceTextsSignature = 0;
    // The empty-state message, composed again only when its badge changes.
    juce::String emptyStateBadge, emptyStateMessage;
    ShowingWatcher showingWatcher{*this}; // last: it may refresh the timer as soon as it exists
    OrluneUI::LayerImageCache backdropCache;
    juce::Path scratchPath; // the echo ghost and scan plates, refilled in place on every paint
    mutable Zuzorudiv::SoftPolylineStroke waveStroker; // the slices' waveform passes in baked scenes
    bool bakingScene = false;                          // while the front scene is baked
};
} // namespace orlune::ui
