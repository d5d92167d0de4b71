/*
 * Measures reading single samples from a 256-frame wavetable and rebuilding its mip levels. Both
 * benchmarks load the same generated frames; the read benchmark shares one constant table between
 * its runs, while the rebuild works on a set of its own because it modifies it.
 */
#include <benchmark/benchmark.h>

#include "dsp/generators/WavetableSet.h"

#include <cmath>

namespace
{
// Returns the frames end to end in one vector. The ramp's share grows with f / count, from 0 to
// 255/256 for 256 frames, so neighbouring frames differ and position matters.
std::vector<float> morphingFrames (int count)
{
    std::vector<float> samples ((size_t)count * WavetableSet::kFrameSize);
    for (int f = 0; f < count; ++f)
        for (int s = 0; s < WavetableSet::kFrameSize; ++s)
        {
            const float x = (float)s / WavetableSet::kFrameSize;
            const float morph = (float)f / (float)count;
            samples[(size_t)(f * WavetableSet::kFrameSize + s)] =
                std::sin (6.2831853f * x) + morph * (2.0f * x - 1.0f) + 0.3f * std::sin (6.2831853f * 7.0f * x);
        }
    return samples;
}

const WavetableSet& table256()
{
    // Built on the first call, which comes before the timed loop, and reused by later runs.
    static const WavetableSet set = []
    {
        WavetableSet s;
        s.loadFromFloatVector (morphingFrames (256), std::string ("bench"));
        return s;
    }();
    return set;
}

// One voice's read: a running phase and a slowly sweeping position, as the oscillator
// calls it per sample. Arguments: frequency in Hz (0 reads the raw frames) and interpolation.
void BM_WavetableGetSample (benchmark::State& state)
{
    const auto& set = table256();
    const float frequency = (float)state.range (0);
    const int interpolation = (int)state.range (1);
    // A frequency of 0 would freeze the phase, so the raw-frame case steps as if at 440 Hz, about
    // 0.0092 of a cycle per sample.
    const float increment = (frequency > 0.0f ? frequency : 440.0f) / 48000.0f;
    constexpr int block = 256;

    float phase = 0.0f;
    float position = 0.0f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < block; ++i)
        {
            sum += set.getSample (phase, position, frequency, 48000.0f, interpolation);
            phase += increment;
            // The cast drops the whole part, which wraps the phase into 0 to 1 as long as it is
            // not negative.
            phase -= (float)(int)phase;
        }
        position += 0.001f;
        if (position > 1.0f)
            position = 0.0f;
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations() * block);
    // Scaling by 1.0e-9 makes the inverted rate read in nanoseconds: 1e8 samples in one second
    // give 0.1, inverted 10.
    state.counters["ns_per_sample"] = benchmark::Counter ((double)state.iterations() * block * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 440 Hz reads one level alone, 1000 Hz blends two levels, 0 Hz reads the raw frames.
BENCHMARK (BM_WavetableGetSample)
    ->ArgNames ({"hz", "cubic"})
    ->Args ({440, 0})
    ->Args ({440, 1})
    ->Args ({1000, 0})
    ->Args ({1000, 1})
    ->Args ({0, 0})
    ->Args ({0, 1});

void BM_WavetableRebuildMipmaps256 (benchmark::State& state)
{
    WavetableSet set;
    set.loadFromFloatVector (morphingFrames (256), std::string ("bench"));
    for (auto _ : state)
    {
        set.rebuildMipmaps();
        benchmark::DoNotOptimize (set.mipLevels.data());
    }
}
BENCHMARK (BM_WavetableRebuildMipmaps256)->Unit (benchmark::kMillisecond);
} // namespace
