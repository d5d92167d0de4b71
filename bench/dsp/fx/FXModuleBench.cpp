#include <benchmark/benchmark.h>

#include "core/ProcessorParams.h"
#include "dsp/fx/Chorus.h"
#include "dsp/fx/Distortion.h"
#include "dsp/fx/EQ.h"
#include "dsp/fx/Phaser.h"
#include "dsp/voice/ModTargets.h"

#include <cmath>

// Each FX module at 48 kHz stereo in 512-sample blocks, driven as the rack drives it;
// "per_sample" is the time per stereo sample frame.
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

template <typename Configure, typename Modulate>
void runModule (benchmark::State& state, FXModule& module, Configure configure, Modulate modulate)
{
    module.prepare ({ kSampleRate, (juce::uint32) kBlockSize, 2 });

    ProcessorParams params;
    ModTargets targets;
    configure (params);

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlockSize; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.031f * (float) i + (float) ch) + 0.05f * (random.nextFloat() - 0.5f));

    const auto input = buffer;
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    int blockIndex = 0;

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        modulate (targets, blockIndex++);
        module.applyModulation (targets);
        params.fxLane = 0;
        module.updateParams (params);
        module.process (context);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto frames = (double) state.iterations() * kBlockSize;
    state.counters["per_sample"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const auto noModulation = [] (ModTargets&, int) {};

void BM_Distortion (benchmark::State& state)
{
    Distortion distortion;
    runModule (state, distortion, [&] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.dist;
        rows.algo[0] = (int32_t) state.range (0);
        rows.drive[0] = 12.0f;
        rows.tone[0] = 0.7f;
        rows.mix[0] = 0.8f;
        rows.bitdepth[0] = 8.0f;
        rows.ratereduce[0] = 0.1f;
        rows.downsample[0] = 0.05f;
    }, noModulation);
}
BENCHMARK (BM_Distortion)->DenseRange (0, 6)->ArgName ("algorithm");

void configureEQ (ProcessorParams& p)
{
    auto& rows = p.fxLanes.eq;
    rows.lowGain[0] = 0.7f;
    rows.midFreq[0] = 0.4f;
    rows.midGain[0] = 0.3f;
    rows.midQ[0] = 2.0f;
    rows.highGain[0] = 0.6f;
}

void BM_EQ (benchmark::State& state)
{
    EQ eq;
    runModule (state, eq, configureEQ, noModulation);
}
BENCHMARK (BM_EQ);

// Every block moves the modulation, so every block redesigns the three bands.
void BM_EQModulated (benchmark::State& state)
{
    EQ eq;
    runModule (state, eq, configureEQ, [] (ModTargets& t, int i)
    {
        t.eqLow = 0.5f * std::sin (0.1f * (float) i);
        t.eqMidFreq = std::cos (0.07f * (float) i);
        t.eqHigh = 0.3f * std::sin (0.05f * (float) i);
    });
}
BENCHMARK (BM_EQModulated);

void BM_Chorus (benchmark::State& state)
{
    Chorus chorus;
    runModule (state, chorus, [] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.chorus;
        rows.rate[0] = 0.8f;
        rows.depth[0] = 0.5f;
        rows.feedback[0] = 0.3f;
        rows.centreDelay[0] = 12.0f;
        rows.mix[0] = 0.5f;
    }, noModulation);
}
BENCHMARK (BM_Chorus);

void BM_Phaser (benchmark::State& state)
{
    Phaser phaser;
    runModule (state, phaser, [] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.phaser;
        rows.rate[0] = 0.5f;
        rows.depth[0] = 0.7f;
        rows.feedback[0] = 0.4f;
        rows.centreFreq[0] = 1200.0f;
        rows.mix[0] = 0.5f;
    }, noModulation);
}
BENCHMARK (BM_Phaser);
} // namespace
