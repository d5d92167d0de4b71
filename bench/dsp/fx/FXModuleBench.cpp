/*
 * Times the effect modules one at a time on a fixed stereo test signal. Most benchmarks hand a
 * module, a function that fills lane 0 of the parameters and a per-block modulation function to
 * one shared runner, which prepares the module once and then repeats modulate, update and process
 * for each timed block. Two benchmarks drive their module by hand instead, because they need
 * another sample rate and a block that hits a worst case. Those two report the block's real-time
 * length as a yardstick, while the runner reports time per frame.
 */
#include <benchmark/benchmark.h>

#include "dsp/fx/Chorus.h"
#include "dsp/fx/Delay.h"
#include "dsp/fx/Distortion.h"
#include "dsp/fx/Dynamics.h"
#include "dsp/fx/EQ.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/Parallax.h"
#include "dsp/fx/Phaser.h"
#include "dsp/fx/Rerarera.h"
#include "dsp/fx/SpectralPrism.h"
#include "dsp/fx/reverb/OrluneReverb.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>
#include <type_traits>

// Each FX module at 48 kHz stereo in 512-sample blocks, driven as the rack drives it;
// "per_sample" is the time per stereo sample frame.
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// `modulate` runs before every block with the targets and the block's index, or with the
// targets, the lane settings and the index.
template <typename Configure, typename Modulate>
void runModule (benchmark::State& state, FXModule& module, Configure configure, Modulate modulate,
                int blockSize = kBlockSize)
{
    // The module is prepared before its first update, with the same block length and channel count
    // as the buffer below. This setup lies outside the timed loop.
    module.prepare ({ kSampleRate, (juce::uint32) blockSize, 2 });

    // Both objects live for the whole run, so what modulate writes in one block is still there in
    // the next. The configure function runs once and its settings hold unless modulate overwrites
    // them.
    ProcessorParams params;
    ModTargets targets;
    configure (params);

    juce::AudioBuffer<float> buffer (2, blockSize);
    // The fixed seed gives the same noise on each run, which keeps timings comparable. The sine
    // advances 0.031 radians per sample, about 237 Hz at 48 kHz, and the second channel starts one
    // radian later so that the two channels differ.
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.031f * (float) i + (float) ch) + 0.05f * (random.nextFloat() - 0.5f));

    // Processing replaces the buffer's contents, so an untouched copy is kept to reload from.
    const auto input = buffer;
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    int blockIndex = 0;

    for (auto _ : state)
    {
        // Without the reload a module would process its own output again, and the level could
        // drift from block to block. Passing true avoids reallocation, so the memory that the
        // block and context refer to stays in place. The copy is part of the measured time.
        buffer.makeCopyOf (input, true);
        // The choice is made at compile time from the callable's signature. The branch not taken
        // is discarded, which it must be, as a two-argument lambda such as noModulation would not
        // compile in the three-argument call.
        if constexpr (std::is_invocable_v<Modulate&, ModTargets&, ProcessorParams&, int>)
            modulate (targets, params, blockIndex++);
        else
            modulate (targets, blockIndex++);
        module.applyModulation (targets);
        // The configure functions write index 0 of their rows or snapshots, so the lane has to be
        // 0 when the module reads the parameters.
        params.fxLane = 0;
        module.updateParams (params);
        module.process (context);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // The iteration count is read after the loop, when it is final. kIsRate divides the frames by
    // the elapsed time and kInvert turns that into seconds per frame: 1000 blocks are 512000
    // frames, and if they took 0.0512 s the counter shows 100 ns.
    const auto frames = (double) state.iterations() * blockSize;
    state.counters["per_sample"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Leaves the targets at their defaults. Its two parameters select the runner's second call form.
const auto noModulation = [] (ModTargets&, int) {};

void BM_Distortion (benchmark::State& state)
{
    Distortion distortion;
    runModule (state, distortion, [&] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.dist;
        // The registration below runs this once for each value from 0 to 6, with the other
        // settings unchanged, so the seven results differ by algorithm alone.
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

// Shared by the plain and the modulated EQ benchmark, so the gap between their results comes from
// the modulation.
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
        // The angles advance at different speeds per block, so the three targets do not move in
        // step. The low target, for example, swings between -0.5 and 0.5 and needs about 63 blocks
        // for a cycle.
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

void BM_Delay (benchmark::State& state)
{
    Delay delay;
    runModule (state, delay, [] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.delay;
        rows.time[0] = 320.0f;
        rows.feedback[0] = 0.6f;
        rows.mix[0] = 0.4f;
        rows.tone[0] = 0.3f;
        rows.modRate[0] = 0.7f;
        rows.modDepth[0] = 0.4f;
        rows.pingPong[0] = true;
        rows.spread[0] = 0.8f;
        rows.character[0] = 0.5f;
        // Here the outer index is the tap and the inner one the lane, so the loop sets lane 0 of
        // each tap.
        for (auto& row : rows.tapLevel)
            row[0] = 0.6f;
    }, noModulation);
}
BENCHMARK (BM_Delay);

void BM_Parallax (benchmark::State& state)
{
    Parallax parallax;
    runModule (state, parallax, [] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.parallax;
        rows.width[0] = 1.5f;
        rows.depth[0] = 0.4f;
        rows.bloom[0] = 0.3f;
        rows.centerLock[0] = 0.6f;
        rows.skew[0] = 0.2f;
        rows.precedence[0] = 8.0f;
        rows.air[0] = 0.3f;
        rows.anchor[0] = 150.0f;
        rows.mix[0] = 0.7f;
    }, noModulation);
}
BENCHMARK (BM_Parallax);

// Arguments: band mode 0 "Full", 2 "3-Band"; quality 1 "High", 2 "Oversampled" (full band).
void BM_Dynamics (benchmark::State& state)
{
    Dynamics dynamics;
    runModule (state, dynamics, [&] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.dyn;
        rows.mode[0] = 1; // "Punch"
        rows.detector[0] = 2;
        rows.clip[0] = 1;
        rows.autoMakeup[0] = true;
        rows.drive[0] = 3.0f;
        rows.threshold[0] = -24.0f;
        rows.ratio[0] = 4.0f;
        rows.amount[0] = 0.7f;
        rows.attack[0] = 5.0f;
        rows.release[0] = 120.0f;
        rows.knee[0] = 6.0f;
        rows.ceiling[0] = -1.0f;
        rows.mix[0] = 0.9f;
        rows.scHpf[0] = 80.0f;
        rows.bandMode[0] = (int32_t) state.range (0);
        rows.lowXover[0] = 120.0f;
        rows.highXover[0] = 2500.0f;
        rows.quality[0] = (int32_t) state.range (1);
    }, noModulation);
}
// The second and third runs each change one argument of the first, so comparing them with it gives
// the cost of the band split and of oversampling separately.
BENCHMARK (BM_Dynamics)->Args ({ 0, 1 })->Args ({ 2, 1 })->Args ({ 0, 2 })->ArgNames ({ "band_mode", "quality" });

// Three shelf and peak bands with their dynamics following the signal.
void configureDynamicEQ (ProcessorParams& p)
{
    // These settings live in per-lane snapshots and not in fxLanes; index 0 matches the lane the
    // runner selects.
    auto& lane = p.eqLaneSnapshots[0];
    // Indices count from zero, so band 2 of the cross-fade benchmark, at index 1, is not among the
    // dynamic ones.
    for (const auto b : { 0, 2, 4 })
    {
        auto& band = lane.bands[(size_t) b];
        band.gain = 3.0f;
        band.dynOn = 1;
        band.dynThresh = -30.0f;
        band.dynAmt = -0.5f;
    }
}

void BM_DynamicEQThreeDynamicBands (benchmark::State& state)
{
    ORLUNE::DSP::OrluneEQ eq;
    runModule (state, eq, configureDynamicEQ, noModulation);
}
BENCHMARK (BM_DynamicEQThreeDynamicBands);

// Blocks as long as the 5 ms cross-fade, each changing band 2's structure: two banks of
// filters run on every sample.
void BM_DynamicEQCrossFade (benchmark::State& state)
{
    ORLUNE::DSP::OrluneEQ eq;
    // 0.005 * 48000 is 240 samples. Rounding, unlike a plain cast, cannot lose a sample if the
    // product lands just below 240. The runner uses this length for prepare, the buffer and the
    // per-frame figure.
    const auto crossFadeLength = (int) std::lround (0.005 * kSampleRate);
    runModule (state, eq, configureDynamicEQ, [] (ModTargets&, ProcessorParams& p, int block)
    {
        auto& band = p.eqLaneSnapshots[0].bands[1];
        // Even blocks get type 0 and odd blocks type 4, so the type differs from the previous
        // block's each time and a fade never finds an unchanged band.
        band.type = block % 2 == 0 ? 0u : 4u; // LowPass of four stages, then Peak
        band.slope = 3;
        band.gain = 4.0f;
    }, crossFadeLength);
}
BENCHMARK (BM_DynamicEQCrossFade);

// Leaves sync alone, so the local-clock benchmark runs with its default and the step benchmark
// switches it on afterwards.
void configureRerarera (ProcessorParams& p)
{
    auto& rows = p.fxLanes.rerarera;
    rows.rate[0] = 1.0f;
    rows.swing[0] = 60.0f;
    rows.slice[0] = 220.0f;
    rows.repeat[0] = 3;
    rows.gate[0] = 0.8f;
    rows.chance[0] = 1.0f;
    rows.jitter[0] = 0.5f;
    rows.reverse[0] = 0.3f;
    rows.spread[0] = 0.6f;
    rows.mix[0] = 0.6f;
}

// Local clock at its fastest (a step every 3000 samples), every step firing.
void BM_Rerarera (benchmark::State& state)
{
    Rerarera rerarera (1);
    runModule (state, rerarera, configureRerarera, noModulation);
}
BENCHMARK (BM_Rerarera);

// A block that starts a firing step with the longest slice: the host jumps every block,
// so each block begins with the start search, the quality scan and the slice copy.
// Argument: sample rate in Hz; compare the time per block with "block_period_us".
void BM_RerareraStepBlock (benchmark::State& state)
{
    // The runner has a fixed rate, so this benchmark prepares the module itself with the rate from
    // its argument.
    const auto rate = (double) state.range (0);
    Rerarera rerarera (1);
    rerarera.prepare ({ rate, (juce::uint32) kBlockSize, 2 });

    ProcessorParams params;
    configureRerarera (params);
    params.fxLanes.rerarera.sync[0] = true;
    // The same transport is handed over for each block with nothing advanced in between, which is
    // what makes the host seem to jump.
    params.transport = { 120.0, 0.0, true, false, true, true };
    params.fxLane = 0;

    juce::AudioBuffer<float> input (2, kBlockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlockSize; ++i)
            input.setSample (ch, i, 0.5f * std::sin (0.031f * (float) i + (float) ch) + 0.05f * (random.nextFloat() - 0.5f));

    // Fill the capture ring first.
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    // The extra block makes up for the truncated division, so at least one second is fed in: 48000
    // / 512 is 93.75, giving 94 blocks or 48128 frames, and 192000 gives 376 blocks.
    for (int b = 0; b < (int) (rate / kBlockSize) + 1; ++b)
    {
        buffer.makeCopyOf (input, true);
        rerarera.updateParams (params);
        rerarera.process (context);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        rerarera.updateParams (params);
        rerarera.process (context);
        // Reads the telemetry once per block with a callback that ignores it; this read is timed
        // too.
        rerarera.getTelemetrySnapshots().readOldest ([] (const auto&) {});
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // The time one block lasts when played: about 10667 us at 48 kHz and 2667 us at 192 kHz. A
    // block that takes longer to process than this cannot keep up.
    state.counters["block_period_us"] = kBlockSize / rate * 1.0e6;
}
BENCHMARK (BM_RerareraStepBlock)->Arg (48000)->Arg (192000)->ArgName ("rate")->Unit (benchmark::kMicrosecond);

void BM_SpectralPrism (benchmark::State& state)
{
    SpectralPrism prism;
    runModule (state, prism, [] (ProcessorParams& p)
    {
        auto& rows = p.fxLanes.prism;
        rows.focus[0] = 1800.0f;
        rows.span[0] = 2.5f;
        rows.warp[0] = 0.4f;
        rows.diffuse[0] = 0.5f;
        rows.memory[0] = 0.4f;
        rows.tilt[0] = 3.0f;
        rows.split[0] = 0.5f;
        rows.mix[0] = 0.6f;
    }, noModulation);
}
BENCHMARK (BM_SpectralPrism);

// The algorithm is a parameter because one benchmark takes it from its argument and the other
// starts at 1 and then changes it per block.
void configureReverb (ProcessorParams& p, int algorithm)
{
    auto& rows = p.fxLanes.reverb;
    rows.algorithm[0] = algorithm;
    rows.size[0] = 0.7f;
    rows.tone[0] = 0.6f;
    rows.lowDecay[0] = 0.5f;
    rows.character[0] = 0.5f;
    rows.width[0] = 0.9f;
    rows.mix[0] = 0.35f;
    rows.preDelay[0] = 20.0f;
    rows.ducking[0] = 0.3f;
}

// Arguments: 0 Legacy, 1 Event Horizon, 2 Prism, 3 Singularity.
void BM_Reverb (benchmark::State& state)
{
    OrluneReverb reverb;
    runModule (state, reverb, [&] (ProcessorParams& p) { configureReverb (p, (int) state.range (0)); }, noModulation);
}
BENCHMARK (BM_Reverb)->DenseRange (0, 3)->ArgName ("algorithm");

// The heaviest block the reverb has: at 192 kHz a switch during a running cross-fade
// empties both the outgoing and the incoming network engine on the audio thread. Every
// block switches (Event Horizon, Prism, Singularity in turn); compare the time per block
// with "block_period_us".
void BM_ReverbSwitchBlock192k (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    OrluneReverb reverb;
    reverb.prepare ({ rate, (juce::uint32) kBlockSize, 2 });

    ProcessorParams params;
    configureReverb (params, 1);
    params.fxLane = 0;
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    // The buffer is cleared once and not reloaded in the loop, so each block's output is the next
    // block's input.
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    const juce::dsp::ProcessContextReplacing<float> context (block);
    int blockIndex = 0;

    for (auto _ : state)
    {
        // The remainder is taken before 1 is added, so the sequence is 1, 2, 3, 1 and algorithm 0
        // is never selected.
        params.fxLanes.reverb.algorithm[0] = 1 + blockIndex++ % 3;
        reverb.updateParams (params);
        reverb.process (context);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["block_period_us"] = kBlockSize / rate * 1.0e6;
}
BENCHMARK (BM_ReverbSwitchBlock192k)->Unit (benchmark::kMicrosecond);
} // namespace
