#include "dsp/generators/WavetableSet.h"
#include "processor/PluginProcessor.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace ORLUNE::Visualization::Atlas;
using orlune::ui::WavetableAtlasDataProvider;

// 256 frames of 2048 samples whose harmonics move along the table; `variant` changes the
// content so that two tables differ.
std::shared_ptr<const WavetableSet> movingTable (int variant)
{
    auto table = std::make_shared<WavetableSet>();
    for (int f = 0; f < 256; ++f)
    {
        std::vector<float> frame ((size_t)WavetableSet::kFrameSize);
        for (int j = 0; j < WavetableSet::kFrameSize; ++j)
        {
            const float phase = juce::MathConstants<float>::twoPi * (float)j / (float)WavetableSet::kFrameSize;
            frame[(size_t)j] = 0.6f * std::sin (phase) + 0.3f * std::sin ((float)(2 + (f + variant) % 9) * phase);
        }
        table->frames.push_back (std::move (frame));
    }
    return table;
}

struct AtlasBenchSetup
{
    AtlasBenchSetup()
    {
        auto* forgeMode = processor.getValueTreeState().getParameter ("osc1_forge_mode");
        forgeMode->setValueNotifyingHost (1.0f);
        processor.updateForgeWavetable (tables[0], 1);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::shared_ptr<const WavetableSet> tables[2]{movingTable (0), movingTable (1)};
    WavetableAtlasDataProvider provider{processor, processor.getValueTreeState(), 1, "OSC1_WT_POSITION"};
    WavetableAtlasPreview preview;
};

// The first pull of a new 256-frame table: the cache rebuild under the processor's lock,
// the copy, normalisation and one classification. Installing the table is not timed.
void BM_AtlasFirstPull (benchmark::State& state)
{
    AtlasBenchSetup setup;
    int next = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        setup.processor.updateForgeWavetable (setup.tables[next], 1);
        next = 1 - next;
        state.ResumeTiming();
        benchmark::DoNotOptimize (setup.provider.pullPreview (setup.preview));
    }
}
BENCHMARK (BM_AtlasFirstPull)->Unit (benchmark::kMillisecond);

// Pulls of an unchanged table: the copy and normalisation, no rebuild, no analysis.
void BM_AtlasRepeatedPull (benchmark::State& state)
{
    AtlasBenchSetup setup;
    setup.provider.pullPreview (setup.preview);
    for (auto _ : state)
        benchmark::DoNotOptimize (setup.provider.pullPreview (setup.preview));
}
BENCHMARK (BM_AtlasRepeatedPull)->Unit (benchmark::kMillisecond);

// The light snapshot the performance page takes at frame rate.
void BM_AtlasLightSnapshot (benchmark::State& state)
{
    AtlasBenchSetup setup;
    setup.provider.pullPreview (setup.preview);
    WavetableAtlasPreviewLightSnapshot snapshot;
    for (auto _ : state)
        benchmark::DoNotOptimize (setup.provider.getAtlasPreviewLightSnapshotForOsc (1, snapshot));
}
BENCHMARK (BM_AtlasLightSnapshot)->Unit (benchmark::kMicrosecond);
} // namespace
