#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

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
    state.counters["paintMsAvg"] = atlas.metrics.paintMsAvg;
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
        preview = std::move (atlas.preview);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_AtlasSetPreviewMove256Frames)->Unit (benchmark::kMicrosecond);
} // namespace
