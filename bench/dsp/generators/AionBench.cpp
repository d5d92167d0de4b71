#include <benchmark/benchmark.h>

#include "dsp/generators/AionMorphogeneticFieldEngine.h"

// The AION engine rebuilds its whole 64-frame table on the Dedav worker, off the audio thread.
// The worker checks for a stop request only between frames, so a first frame that rebuilds up
// to four AION layers is the longest it can be kept from stopping.

namespace
{
using ORLUNE::Generators::AionMorphogeneticFieldEngine;

// One rebuild of each world: a parameter change, then the first frame.
void BM_AionRebuild (benchmark::State& state)
{
    AionMorphogeneticFieldEngine engine;
    engine.setParameter ("aion.worldType", (float)state.range (0));
    juce::AudioBuffer<float> buffer (1, 2048);
    engine.generateFrame (0.0f, buffer); // the thread's transform exists from here on
    float brightness = 0.2f;
    for (auto _ : state)
    {
        brightness = brightness > 0.8f ? 0.2f : brightness + 0.01f;
        engine.setParameter ("aion.brightness", brightness);
        engine.generateFrame (0.5f, buffer);
    }
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
}
BENCHMARK (BM_AionRebuild)->DenseRange (0, 8)->Unit (benchmark::kMillisecond);

// The worker's first frame with four fresh AION layers (worlds 1, 4, 5 and 8, split transport).
void BM_AionFourLayerFirstFrame (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (1, 2048);
    for (auto _ : state)
    {
        for (const int world : {1, 4, 5, 8})
        {
            AionMorphogeneticFieldEngine engine;
            engine.setParameter ("aion.worldType", (float)world);
            engine.setParameter ("aion.transportMode", 2.0f);
            engine.generateFrame (0.0f, buffer);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}
BENCHMARK (BM_AionFourLayerFirstFrame)->Unit (benchmark::kMillisecond);
} // namespace
