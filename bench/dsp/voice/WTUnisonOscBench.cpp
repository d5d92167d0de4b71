#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/WTUnisonOsc.h"
#include "dsp/voice/SimdTargets.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>

namespace
{
constexpr int kBlock = 512;

// A 64-frame table of saw-to-square morphs with its band-limited levels.
std::shared_ptr<const WavetableSet> morphTable()
{
    std::vector<float> samples;
    for (int f = 0; f < 64; ++f)
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
        {
            const float t = (float)i / WavetableSet::kFrameSize;
            const float saw = 2.0f * t - 1.0f;
            const float square = t < 0.5f ? 1.0f : -1.0f;
            samples.push_back (saw + (square - saw) * (float)f / 63.0f);
        }
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (samples, "bench");
    return set;
}

// 16 detuned, spread unison voices; `randomness` sets both drift and phase randomisation.
UnisonCoreParams sixteenVoices (float randomness)
{
    UnisonCoreParams core;
    core.voiceCount = 16;
    core.detune = 0.4f;
    core.spread = 0.8f;
    core.blend = 0.5f;
    core.phaseRandom = randomness;
    core.drift = randomness;
    core.mode = 1;
    return core;
}

// One oscillator slot at 16 unison voices with detune, drift and phase randomisation, cubic
// reads, a scanning position and a gliding frequency; the argument picks the warp mode (0 off,
// 7 soft sync) and whether ZOZ flux blends a second table. Reports the time per output sample.
void BM_WTUnisonOsc16Voices (benchmark::State& state)
{
    const auto table = morphTable();
    WTUnisonOsc osc;
    osc.setCore (sixteenVoices (0.5f));
    osc.setWavetable (table);
    osc.setFluxWavetable (table);
    osc.fluxActive = state.range (1) != 0;
    osc.fluxBlend = 0.5f;
    osc.noteOn (12345, false);

    const auto warpMode = (int)state.range (0);
    float frequency = 220.0f;
    float position = 0.0f;
    for (auto _ : state)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            float l = 0.0f, r = 0.0f;
            osc.process (frequency, position, 0.0f, warpMode, 0.4f, 1, l, r, 48000.0);
            sumL += l;
            sumR += r;
            frequency = frequency < 880.0f ? frequency * 1.00001f : 220.0f;
            position = position < 1.0f ? position + 1.0e-5f : 0.0f;
        }
        benchmark::DoNotOptimize (sumL);
        benchmark::DoNotOptimize (sumR);
    }
    state.counters["per_sample"] = benchmark::Counter ((double)state.iterations() * kBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_WTUnisonOsc16Voices)->Args ({0, 0})->Args ({7, 0})->Args ({0, 1})->ArgNames ({"warp", "flux"});

// The voice's steady case: 16 unison voices without drift at a resting pitch and position,
// rendered in control chunks of 16 samples; the argument turns the SIMD kernel on (1) or
// keeps the sample-by-sample read (0). Reports the time per output sample.
void BM_WTUnisonOscChunks (benchmark::State& state)
{
    const auto table = morphTable();
    WTUnisonOsc osc;
    osc.setCore (sixteenVoices (0.0f));
    osc.setWavetable (table);
    osc.noteOn (12345, false);

    SimdTargets::use (state.range (0) != 0 ? 0 : SimdTargets::available());
    state.SetLabel (SimdTargets::activeName());
    constexpr int kChunk = 16;
    std::array<float, WTUnisonOsc::kRunBufferSize> left{}, right{};
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlock; i += kChunk)
        {
            WTUnisonOsc::Chunk (osc, 0, 1, 48000.0).render (220.0f, 0.33f, 0.0f, 0.0f, left.data(), right.data(), kChunk);
            sum += left[0] + right[kChunk - 1];
        }
        benchmark::DoNotOptimize (sum);
    }
    SimdTargets::use (0);
    state.counters["per_sample"] = benchmark::Counter ((double)state.iterations() * kBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_WTUnisonOscChunks)->Arg (0)->Arg (1)->ArgName ("kernel");
} // namespace
