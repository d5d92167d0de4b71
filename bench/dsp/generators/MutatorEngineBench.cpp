#include <benchmark/benchmark.h>

#include "dsp/generators/MutatorEngine.h"
#include "dsp/generators/SpectralLatticeResonator.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <cmath>

// MUTATE runs on the message thread, so these costs are how long the interface waits.

namespace
{
constexpr int N = WavetableSet::kFrameSize;

const WavetableSet& source256()
{
    static const WavetableSet set = []
    {
        std::vector<float> flat ((size_t)256 * N);
        for (int f = 0; f < 256; ++f)
            for (int t = 0; t < N; ++t)
            {
                const float x = (float)t / N;
                flat[(size_t)(f * N + t)] = 0.6f * std::sin (6.2831855f * x) +
                                            0.3f * (float)f / 256.0f * std::sin (6.2831855f * 5.0f * x) +
                                            0.1f * (2.0f * x - 1.0f);
            }
        WavetableSet s;
        s.loadFromFloatVector (flat, std::string ("bench"));
        return s;
    }();
    return set;
}

// One mutation of a 256-frame table by mode; mode 8 (no such mode) only copies, cleans and
// builds the new set with its mip levels: the floor under every mode.
void BM_MutatorGenerate256 (benchmark::State& state)
{
    const auto& source = source256();
    const auto mode = (MutatorEngine::MutatorMode)state.range (0);
    for (auto _ : state)
    {
        juce::Random random (12345);
        auto result = MutatorEngine::generate (source, mode, 0.7f, random, 0.5f, 0.4f, 0.6f);
        benchmark::DoNotOptimize (result);
    }
    state.SetItemsProcessed (state.iterations() * 256);
}
BENCHMARK (BM_MutatorGenerate256)
    ->ArgName ("mode")
    ->DenseRange (0, 8)
    ->Unit (benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The 64 frames a Spectral Lattice Resonator renders after a parameter write (default lattice
// of 80 points, and the densest square lattice of 128).
void BM_SpectralLatticeCacheFill (benchmark::State& state)
{
    ORLUNE::Generators::SpectralLatticeResonator lattice;
    lattice.setParameter (2, (float)state.range (0));
    juce::AudioBuffer<float> buffer (1, N);
    float value = 0.2f;
    for (auto _ : state)
    {
        lattice.setParameter (7, value); // marks the cache for a refill
        value = value == 0.2f ? 0.3f : 0.2f;
        lattice.generateFrame (0.5f, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
}
BENCHMARK (BM_SpectralLatticeCacheFill)->ArgName ("density")->Arg (8)->Arg (16)->Unit (benchmark::kMillisecond);

// One 64-frame Velmira set, without and with per-frame jitter.
void BM_VelmiraSet (benchmark::State& state)
{
    juce::AudioBuffer<float> genome (1, N);
    ORLUNE::Generators::VelmiraSpectralRecombinator::generateVirtualGenome (genome, 0.0f);
    const float instability = (float)state.range (0) / 100.0f;
    std::vector<float> set;
    for (auto _ : state)
    {
        ORLUNE::Generators::VelmiraSpectralRecombinator::processMutationSet (genome, set, 64, 0.5f, 0.3f, 0.5f, 0.0f,
                                                                             instability, 0x1234abcdu);
        benchmark::DoNotOptimize (set.data());
    }
}
BENCHMARK (BM_VelmiraSet)->ArgName ("instability%")->Arg (0)->Arg (50)->Unit (benchmark::kMillisecond);
} // namespace
