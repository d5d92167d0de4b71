#include "dsp/voice/UnisonOsc.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kBlock = 512;

// One oscillator slot at 16 unison voices with detune, drift and phase randomisation, a slowly
// gliding frequency and phase modulation; reports the time per output sample.
void BM_UnisonOsc16Voices (benchmark::State& state)
{
    UnisonCoreParams core;
    core.voiceCount = 16;
    core.detune = 0.4f;
    core.spread = 0.8f;
    core.blend = 0.5f;
    core.phaseRandom = 0.5f;
    core.drift = (float)state.range (0) / 100.0f;
    core.mode = 1;

    UnisonOsc osc;
    osc.setCore (core);
    osc.setWaveform (Oscillator::Saw);
    osc.noteOn (12345, false);

    float frequency = 220.0f;
    for (auto _ : state)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            float l = 0.0f, r = 0.0f;
            osc.process (frequency, 0.5f, 0.0f, l, r, 48000.0);
            sumL += l;
            sumR += r;
            frequency = frequency < 880.0f ? frequency * 1.00001f : 220.0f;
        }
        benchmark::DoNotOptimize (sumL);
        benchmark::DoNotOptimize (sumR);
    }
    state.counters["per_sample"] = benchmark::Counter ((double)state.iterations() * kBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_UnisonOsc16Voices)->Arg (0)->Arg (50)->ArgName ("drift%");
} // namespace
