/*
 * Times the hybrid visualizer host, first with its own layer and then with a wavetable atlas fed
 * by the oscillator adapter. A stepped clock stands in for real time, so each iteration advances
 * by a fixed amount whatever the machine's speed. The rig loads a 256-frame table into the
 * processor, attaches the adapter to the host and pushes one frame to fill the cache. One atlas
 * benchmark then times the push alone, the other the push, the atlas's timer step and the full
 * paint.
 */
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"
#include "dsp/generators/WavetableSet.h"
#include "processor/PluginProcessor.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"

#include "ui/panels/visualizers/ClassicVisualizerFixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>

namespace
{
// The host's own layer at 170 x 170: the cached frame, 120 stars, rings, marker.
void BM_HostPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const orlune::test::classicviz::SteppedClock clock;
    PrismOrreryHybrid host (clock.clock());
    const orlune::test::classicviz::ShownPicture shown (host);
    auto& impl = host.getImpl();
    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        clock.advance (16.0);
        juce::Graphics g (image);
        impl.paint (g);
        benchmark::ClobberMemory();
    }
    // Reports how often the backdrop was painted, which shows whether the cached frame was reused
    // over the run.
    state.counters["frameBuilds"] = impl.backdropPaints;
}
BENCHMARK (BM_HostPaint)->Unit (benchmark::kMillisecond);

// Takes a value in the parameter's own units and normalises it, because setValueNotifyingHost
// expects 0 to 1. The id must exist in the tree, as the pointer is used directly.
void setRawValue (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The oscillator panel's atlas frame at 170 x 170: one adapter tick (the processor's 256 x 2048
// Dedav table, a cache hit after the first) and the host painted with its atlas in mode 7 and
// guard mode, as the panel's 30 Hz tick does it.
struct AtlasFrameRig
{
    AtlasFrameRig()
    {
        auto table = std::make_shared<WavetableSet>();
        for (int f = 0; f < 256; ++f)
        {
            std::vector<float> frame (2048);
            // Each frame is a faster sine than the one before: frame 0 covers just under one cycle
            // in its 2048 samples, while frame 255 repeats about every 8 samples.
            for (int j = 0; j < 2048; ++j)
                frame[(size_t)j] = std::sin (0.003f * (float)(j * (f + 1)));
            table->frames.push_back (std::move (frame));
        }
        setRawValue (processor, "OSC1_ENGINE_TYPE", 1.0f);
        setRawValue (processor, "osc1_forge_mode", 1.0f);
        processor.updateForgeWavetable (std::move (table), 1);

        adapter.attachPrismHost (&host);
        adapter.setQuality (orlune::ui::WavetableAtlasQuality::Performance);
        adapter.setGuardMode (true);
        adapter.setRequestedProfile (orlune::ui::WavetableAtlasRenderProfile::FrontReadable);
        adapter.setPresentationMode (
            orlune::ui::WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
        adapter.setPrototypeEnabled (true);
        // The sync and the first push come after the settings, so that the push already runs in
        // the mode to be measured.
        adapter.syncModeState();
        adapter.pushFrame (telemetry); // the first pull builds the processor's cache
    }

    // Member order matters: the clock, processor and host are built before the adapter that uses
    // them, and are destroyed after it.
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::test::classicviz::SteppedClock clock;
    MirewhelpAudioProcessor processor;
    PrismOrreryHybrid host{clock.clock()};
    orlune::test::classicviz::ShownPicture shown{host};
    orlune::ui::WavetableAtlasOscillatorAdapter adapter{processor,          processor.getValueTreeState(),
                                                        1,                  "OSC1_WT_POSITION",
                                                        "OSC1_ENGINE_TYPE", "osc1_forge_mode",
                                                        clock.clock()};
    ORLUNE::Visualization::VisualizerTelemetry telemetry;
};

void BM_AdapterPushFrameCacheHit (benchmark::State& state)
{
    AtlasFrameRig rig;
    // Text sent to std::cerr is dropped during the loop, so console output does not distort the
    // timing. Putting the old buffer back also clears the stream's error state.
    std::streambuf* errors = std::cerr.rdbuf (nullptr);
    for (auto _ : state)
    {
        rig.clock.advance (33.0);
        rig.adapter.pushFrame (rig.telemetry);
        benchmark::ClobberMemory();
    }
    std::cerr.rdbuf (errors);
    // Read back from the atlas itself, so the report shows whether the table's frames arrived
    // there.
    state.counters["frames"] = WavetableAtlasVisualizerTestAccess::preview (rig.host.getWavetableAtlas()).frameCount;
}
BENCHMARK (BM_AdapterPushFrameCacheHit)->Unit (benchmark::kMillisecond);

void BM_OscillatorAtlasFrame (benchmark::State& state)
{
    AtlasFrameRig rig;
    std::streambuf* errors = std::cerr.rdbuf (nullptr);
    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        rig.clock.advance (33.0);
        rig.adapter.pushFrame (rig.telemetry);
        // Stepped by hand between the push and the paint, as no message loop runs to fire the
        // atlas's timer.
        rig.host.getWavetableAtlas().timerCallback();
        image.clear (image.getBounds());
        juce::Graphics g (image);
        rig.host.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    std::cerr.rdbuf (errors);
}
BENCHMARK (BM_OscillatorAtlasFrame)->Unit (benchmark::kMillisecond);
} // namespace
