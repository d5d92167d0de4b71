#include "ui/support/WavetableAtlasVisualizerTestAccess.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;

// A real preview of 256 frames of 2048 samples, as the processor's cache holds a large table.
Preview largePreview()
{
    constexpr int frames = 256, samples = 2048;
    Preview p;
    p.previewRevision = p.sourceRevision = p.tableRevision = 3;
    p.sourceGeneration = 1;
    p.frameCount = frames;
    p.sourceSamplesPerFrame = p.samplesPerFrame = samples;
    p.samples.resize ((size_t)frames * samples);
    for (size_t i = 0; i < p.samples.size(); ++i)
        p.samples[i] = std::sin (0.003f * (float)i);
    p.frameRms.assign (frames, 0.7f);
    p.frameSlope.assign (frames, 0.1f);
    p.frameCentroid.assign (frames, 0.4f);
    p.truth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth::RealPreview;
    p.truthConfidence = 1.0f;
    p.sourceLabel = "Library";
    p.realFrameStack = p.fresh = p.sourceValid = true;
    return p;
}

// One paint of the empty atlas (backdrop, empty-state line and message, refresh calls with
// nothing to rebuild) into an ARGB image, as every tick repaints it. Argument: 0 rectangle,
// 1 Prism hexagon.
void BM_AtlasEmptyPaint300 (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::ui::WavetableAtlasVisualizer atlas;
    atlas.setViewportShape ((int)state.range (0));
    atlas.setSize (300, 300);
    juce::Image image (juce::Image::ARGB, 300, 300, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        atlas.paint (g);
        benchmark::ClobberMemory();
    }
    state.counters["paintMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (atlas).paintMsAvg;
}
BENCHMARK (BM_AtlasEmptyPaint300)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The owner's per-tick hand-over of a 256 x 2048 preview, copied.
void BM_AtlasSetPreviewCopy256Frames (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::ui::WavetableAtlasVisualizer atlas;
    const auto preview = largePreview();
    for (auto _ : state)
    {
        atlas.setAtlasPreview (preview);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_AtlasSetPreviewCopy256Frames)->Unit (benchmark::kMicrosecond);

// The same with the samples moved in (and taken back out for the next round).
void BM_AtlasSetPreviewMove256Frames (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::ui::WavetableAtlasVisualizer atlas;
    auto preview = largePreview();
    for (auto _ : state)
    {
        atlas.setAtlasPreview (std::move (preview));
        preview = std::move (WavetableAtlasVisualizerTestAccess::preview (atlas));
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_AtlasSetPreviewMove256Frames)->Unit (benchmark::kMicrosecond);

// An atlas showing the large table with live telemetry: `size` square, guard mode or HighDPI,
// the geometry built once.
struct LiveAtlas
{
    LiveAtlas (int size, bool guard)
    {
        atlas.setSize (size, size);
        atlas.setGuardMode (guard);
        atlas.setQuality (guard ? orlune::ui::WavetableAtlasQuality::Performance : orlune::ui::WavetableAtlasQuality::HighDPI);
        auto p = largePreview();
        p.activeFrameIndex = 128;
        p.hasActiveFrame = true;
        p.scanSource = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource::PreviewFrame;
        atlas.setAtlasPreview (std::move (p));
        juce::Graphics g (image);
        atlas.paint (g);
    }

    // Telemetry as a playing oscillator moves it, step i.
    void move (int i)
    {
        auto t = WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas);
        t.level = 0.5f + 0.4f * std::sin (0.05f * (float)i);
        t.warpMagnitude = 0.3f + 0.3f * std::sin (0.031f * (float)i);
        t.scanVelocity = 0.2f;
        WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas) = t;
        WavetableAtlasVisualizerTestAccess::cadence (atlas).breathPhase += 0.01f;
        WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = 0.5f + 0.4f * std::sin (0.013f * (float)i);
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::ui::WavetableAtlasVisualizer atlas;
    juce::Image image{juce::Image::ARGB, 300, 300, true};
};

// One paint of the plain frame stack with live layers, the slices rebuilt for motion on every
// third paint (18 of 60 a second). Arguments: 0 guard mode at 170 x 170 (16 x 96), 1 HighDPI at
// 300 x 300.
void BM_AtlasStackPaint (benchmark::State& state)
{
    const bool guard = state.range (0) == 0;
    LiveAtlas live (guard ? 170 : 300, guard);
    int i = 0, rebuilds = 0;
    for (auto _ : state)
    {
        live.move (i);
        if (++i % 3 == 0)
        {
            WavetableAtlasVisualizerTestAccess::projectedPathsDirty (live.atlas) = true;
            ++rebuilds;
        }
        juce::Graphics g (live.image);
        live.atlas.paint (g);
        benchmark::ClobberMemory();
    }
    state.counters["paintMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (live.atlas).paintMsAvg;
    state.counters["projectionMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (live.atlas).projectionMsAvg;
    state.counters["rebuildsPerSecond"] = 60.0 * rebuilds / std::max (i, 1);
    state.counters["guardEntries"] = WavetableAtlasVisualizerTestAccess::guardMode (live.atlas) && !guard ? 1 : 0;
    state.counters["slices"] = (double)WavetableAtlasVisualizerTestAccess::projectedSlices (live.atlas).size();
    state.counters["points"] = (double)WavetableAtlasVisualizerTestAccess::resampledPreview (live.atlas).samplesPerFrame;
}
BENCHMARK (BM_AtlasStackPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// One projection rebuild of frames x points slices into a 300 x 300 atlas.
void BM_AtlasProjectionRebuild (benchmark::State& state)
{
    LiveAtlas live (300, false);
    auto& atlas = live.atlas;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resampleFrames = (int)state.range (0);
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resamplePoints = (int)state.range (1);
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = true;
    atlas.rebuildResampledPreviewIfNeeded();
    int i = 0;
    for (auto _ : state)
    {
        live.move (i++);
        WavetableAtlasVisualizerTestAccess::projectedPathsDirty (atlas) = true;
        atlas.rebuildProjectedPathsIfNeeded();
        benchmark::ClobberMemory();
    }
    state.counters["slices"] = (double)WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).size();
}
BENCHMARK (BM_AtlasProjectionRebuild)->Args ({16, 96})->Args ({52, 192})->Unit (benchmark::kMicrosecond);

// One shell mesh rebuild over 52 x 192 slices of a full-hero showcase.
void BM_AtlasShellMesh (benchmark::State& state)
{
    LiveAtlas live (300, false);
    auto& atlas = live.atlas;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resampleFrames = 52;
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).resamplePoints = 192;
    WavetableAtlasVisualizerTestAccess::resampledPreviewDirty (atlas) = true;
    atlas.rebuildResampledPreviewIfNeeded();
    atlas.rebuildProjectedPathsIfNeeded();
    WavetableAtlasVisualizerTestAccess::renderPolicy (atlas).shell = true;
    auto& show = WavetableAtlasVisualizerTestAccess::showcaseSurface (atlas);
    show.showcaseActive = show.showcaseShell = true;
    show.showcaseLevel = orlune::ui::WavetableAtlasShowcaseLevel::FullHero;
    show.showcaseShellOpacity = 0.8f;
    for (auto _ : state)
    {
        WavetableAtlasVisualizerTestAccess::shellMeshDirty (atlas) = true;
        atlas.rebuildShellMeshIfNeeded();
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = (double)WavetableAtlasVisualizerTestAccess::shellTriangles (atlas).size();
}
BENCHMARK (BM_AtlasShellMesh)->Unit (benchmark::kMicrosecond);
} // namespace

namespace
{
// One paint of the oscillator panel's atlas: the material stack with the sculpted fallback
// available (mode 7), guard mode at 170 x 170 (16 x 96), slices rebuilt every third paint.
void BM_AtlasMaterialStackPaint (benchmark::State& state)
{
    LiveAtlas live (170, true);
    live.atlas.setPresentationMode (
        orlune::ui::WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
    int i = 0;
    for (auto _ : state)
    {
        live.move (i);
        if (++i % 3 == 0)
            WavetableAtlasVisualizerTestAccess::projectedPathsDirty (live.atlas) = true;
        juce::Graphics g (live.image);
        live.atlas.paint (g);
        benchmark::ClobberMemory();
    }
    state.counters["paintMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (live.atlas).paintMsAvg;
    state.counters["materialDrawMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (live.atlas).materialDrawMsAvg;
    state.counters["slices"] = (double)WavetableAtlasVisualizerTestAccess::metrics (live.atlas).materialSlices;
}
BENCHMARK (BM_AtlasMaterialStackPaint)->Unit (benchmark::kMillisecond);

// A 300 x 300 atlas in mode 8 with its front scene baked: at the default quality (24 x 128)
// or HighDPI (48 x 192).
struct BakedAtlas : LiveAtlas
{
    explicit BakedAtlas (bool highDpi)
        : LiveAtlas (300, false)
    {
        atlas.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::FullPresentationV2);
        if (!highDpi)
            atlas.setQuality (orlune::ui::WavetableAtlasQuality::Performance);
        juce::Graphics g (image);
        atlas.paint (g);
        atlas.rebuildFrontLiteSceneCacheIfNeeded (WavetableAtlasVisualizerTestAccess::contentRect (atlas));
    }
};

// One paint taking the baked scene: the image and the live layers over it. Argument: 0 the
// default quality, 1 HighDPI.
void BM_AtlasFrontLitePaint (benchmark::State& state)
{
    BakedAtlas baked (state.range (0) == 1);
    int i = 0;
    for (auto _ : state)
    {
        baked.move (i++);
        juce::Graphics g (baked.image);
        baked.atlas.paint (g);
        benchmark::ClobberMemory();
    }
    state.counters["hit"] = WavetableAtlasVisualizerTestAccess::metrics (baked.atlas).frontLiteHit ? 1 : 0;
    state.counters["paintMsAvg"] = WavetableAtlasVisualizerTestAccess::metrics (baked.atlas).paintMsAvg;
}
BENCHMARK (BM_AtlasFrontLitePaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// One bake of the 300 x 300 front scene into the kept image. Argument: 0 the default quality,
// 1 HighDPI.
void BM_AtlasFrontLiteBuild (benchmark::State& state)
{
    BakedAtlas baked (state.range (0) == 1);
    auto& atlas = baked.atlas;
    for (auto _ : state)
    {
        WavetableAtlasVisualizerTestAccess::frontLiteValid (atlas) = false;
        WavetableAtlasVisualizerTestAccess::frontLiteBuiltAt (atlas) = 0.0;
        atlas.rebuildFrontLiteSceneCacheIfNeeded (WavetableAtlasVisualizerTestAccess::contentRect (atlas));
        benchmark::ClobberMemory();
    }
    state.counters["builds"] = WavetableAtlasVisualizerTestAccess::frontLiteBuildCount (atlas);
    state.counters["slices"] = (double)WavetableAtlasVisualizerTestAccess::metrics (atlas).materialSlices;
}
BENCHMARK (BM_AtlasFrontLiteBuild)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// One rebuild of an analyzer aid of the HighDPI table: 0 the pane, 1 the ribbon, 2 the density
// field at its largest grid (200 x 96), 3 the micro spectrum.
void BM_AtlasAnalyzerRebuild (benchmark::State& state)
{
    LiveAtlas live (300, false);
    auto& atlas = live.atlas;
    auto& an = WavetableAtlasVisualizerTestAccess::analyzerSurface (atlas);
    an.showActiveFramePane = an.showFrameRibbon = an.showDensityField = an.showMicroSpectrum = true;
    an.densityOpacity = an.microOpacity = 0.5f;
    WavetableAtlasVisualizerTestAccess::contentRect (atlas) = {0.0f, 0.0f, 480.0f, 400.0f};
    WavetableAtlasVisualizerTestAccess::paneRect (atlas) = {20.0f, 300.0f, 132.0f, 24.0f};
    WavetableAtlasVisualizerTestAccess::ribbonRect (atlas) = {180.0f, 300.0f, 96.0f, 8.0f};
    WavetableAtlasVisualizerTestAccess::microRect (atlas) = {28.0f, 310.0f, 116.0f, 4.0f};
    const int which = (int)state.range (0);
    for (auto _ : state)
    {
        switch (which)
        {
        case 0: WavetableAtlasVisualizerTestAccess::activeFramePaneDirty (atlas) = true; atlas.rebuildActiveFramePaneCacheIfNeeded(); break;
        case 1: WavetableAtlasVisualizerTestAccess::frameRibbonDirty (atlas) = true; atlas.rebuildFrameRibbonCacheIfNeeded(); break;
        case 2: WavetableAtlasVisualizerTestAccess::densityFieldDirty (atlas) = true; atlas.rebuildDensityFieldCacheIfNeeded(); break;
        default: WavetableAtlasVisualizerTestAccess::microSpectrumDirty (atlas) = true; atlas.rebuildMicroSpectrumCacheIfNeeded(); break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["frames"] = WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).frameCount;
    state.counters["points"] = WavetableAtlasVisualizerTestAccess::resampledPreview (atlas).samplesPerFrame;
    state.counters["densityColumns"] = WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).getWidth();
    state.counters["densityRows"] = WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).getHeight();
}
BENCHMARK (BM_AtlasAnalyzerRebuild)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
} // namespace
