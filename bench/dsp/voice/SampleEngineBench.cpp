/*
 * Measures the sample player and the grain engine under heavy load, one output sample per call.
 * Both play the same kind of generated stereo asset, start a note before timing begins and report
 * the time per output sample. The grain benchmark also runs untimed until its pool has filled,
 * since an emptier pool would make the result look cheaper.
 */
#include "dsp/voice/granular/GranularEngine.h"
#include "dsp/voice/sampling/SampleUnisonOsc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Two seconds of stereo noise-like audio at 48 kHz.
std::shared_ptr<const ORLUNE::Sampling::SampleAsset> stereoSample()
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    const int frames = 2 * (int)kRate;
    asset->buffer.setSize (2, frames);
    // The second channel's sine has twice the frequency of the first, so the channels hold
    // different data.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            asset->buffer.setSample (c, i, (float)std::sin (0.013 * i * (c + 1)) * 0.5f);
    asset->numChannels = 2;
    asset->lengthSamples = frames;
    asset->sampleRate = kRate;
    return asset;
}

// The sample player at 16 detuned playheads looping a stereo sample with a 20 ms cross-fade.
// Reports the time per output sample.
void BM_SamplePlayer16Playheads (benchmark::State& state)
{
    // The player is given only a raw pointer, so this shared pointer has to stay in scope for the
    // whole run.
    const auto asset = stereoSample();
    ORLUNE::Sampling::SampleUnisonOsc osc;
    osc.setVoiceCount (16);
    osc.setShape (0.4f, 0.8f, 0.5f, 0.0f, 0.0f, 1);
    osc.setSampleRate (kRate);
    osc.noteOnPendingWithAssetInternal (asset.get(), 12345u, 60, false);

    ORLUNE::Sampling::PlaybackParams params;
    params.loopMode = 2;
    params.loopStart = 0.2f;
    params.loopEnd = 0.8f;
    params.crossfadeMs = 20.0f;
    // Nine semitones below 440 Hz is about 261.6 Hz, the pitch of MIDI key 60; times 1.5 it is
    // about 392.4 Hz.
    const float frequency = 440.0f * std::exp2 (-9.0f / 12.0f) * 1.5f;
    for (auto _ : state)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            float l, r;
            osc.process (frequency, params, 0.0f, 0.0f, 0.0f, 0.0f, l, r, kRate);
            sumL += l;
            sumR += r;
        }
        benchmark::DoNotOptimize (sumL);
        benchmark::DoNotOptimize (sumR);
    }
    state.counters["per_sample"] = benchmark::Counter ((double)state.iterations() * kBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_SamplePlayer16Playheads);

// The grain field with its pool of 48 grains full (density 120, 500 ms grains) on a stereo
// sample; the argument picks the window (0 Hann, 1 Blackman-Harris, 2 Tukey). Reports the time
// per output sample.
void BM_GrainField48Grains (benchmark::State& state)
{
    const auto asset = stereoSample();
    ORLUNE::Granular::GranularEngine engine;
    engine.prepare (kRate);
    engine.setVoiceCount (4);
    engine.setShape (0.3f, 0.7f, 0.5f, 0.0f, 0.0f, 0);
    engine.beginNoteWithAsset (asset.get(), {1, 1, 60, 1}, 0.5f);

    ORLUNE::Granular::Params params;
    params.density = 120.0f;
    params.sizeMs = 500.0f;
    params.spray = 0.5f;
    params.pitchSpread = 5.0f;
    params.scanRate = 0.2f;
    params.window = (int32_t)state.range (0);
    const float frequency = 440.0f * std::exp2 (-9.0f / 12.0f);
    float l, r;
    // One second of output is rendered untimed. A density of 120 grains per second at 500 ms each
    // asks for about 60 overlapping grains, more than the pool's 48, so the pool fills well within
    // that second.
    for (int i = 0; i < (int)kRate; ++i)
        engine.process (frequency, 0.0f, 1.0f, 60, params, {}, l, r, kRate);
    // The limit lies below 48 to allow for grains that have just ended. On an error the timed loop
    // is skipped, so no misleading figure is reported.
    if (engine.getActiveCount() < 40)
        state.SkipWithError ("the grain pool is not saturated");

    for (auto _ : state)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            engine.process (frequency, 0.0f, 1.0f, 60, params, {}, l, r, kRate);
            sumL += l;
            sumR += r;
        }
        benchmark::DoNotOptimize (sumL);
        benchmark::DoNotOptimize (sumR);
    }
    state.counters["per_sample"] = benchmark::Counter ((double)state.iterations() * kBlock,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A snapshot taken after the last block, which shows whether the pool was still full at the
    // end.
    state.counters["active_grains"] = engine.getActiveCount();
}
BENCHMARK (BM_GrainField48Grains)->Arg (0)->Arg (1)->Arg (2)->ArgName ("window");
} // namespace
