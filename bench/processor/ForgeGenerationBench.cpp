#include <benchmark/benchmark.h>

#include "processor/atlas/AtlasPreviewCache.h"
#include "processor/forge/ForgeGenerationThread.h"

#include <cmath>

// The Dedav worker's two kinds of job, and the atlas preview rebuild the interface's timer
// runs while it holds the processor's table lock.

namespace
{
constexpr int N = WavetableSet::kFrameSize;

std::shared_ptr<const WavetableSet> table256()
{
    static const auto table = []
    {
        std::vector<float> flat ((size_t)256 * N);
        for (int f = 0; f < 256; ++f)
            for (int t = 0; t < N; ++t)
            {
                const float x = (float)t / N;
                flat[(size_t)(f * N + t)] = 0.6f * std::sin (6.2831855f * x)
                                            + 0.3f * (float)f / 256.0f * std::sin (6.2831855f * 5.0f * x);
            }
        auto set = std::make_shared<WavetableSet>();
        set->loadFromFloatVector (flat, std::string ("bench"));
        return std::shared_ptr<const WavetableSet> (set);
    }();
    return table;
}

// One Dedav job: 256 frames of four corners, cleaned, blended and finished, then the table
// with its mip levels. Arg 0: four saws; arg 1: four different combinator recipes.
void BM_DedavJob (benchmark::State& state)
{
    ORLUNE::ForgeGenerationJob job;
    job.target = 1;
    if (state.range (0) == 1)
    {
        const char* recipes[] = {"Metallic Bell", "Harmonic Drone", "Gritty PWM", "FM Growl"};
        for (size_t k = 0; k < 4; ++k)
            job.preset.corners[k].recipe = recipes[k];
    }
    for (auto _ : state)
    {
        const bool done = ORLUNE::ForgeGenerationThread::renderForgeJob (job, {});
        benchmark::DoNotOptimize (done);
    }
}
BENCHMARK (BM_DedavJob)->ArgName ("recipes")->DenseRange (0, 1)->Unit (benchmark::kMillisecond)->UseRealTime();

// One ZOZ-flux mutation of a 256-frame table in its default mode (wavefold).
void BM_ZOZFluxMutation256 (benchmark::State& state)
{
    ORLUNE::ZOZFluxJob job{1, {}, table256(), nullptr};
    job.settings.mode = (int)state.range (0);
    job.settings.seed = 1234;
    for (auto _ : state)
    {
        ORLUNE::ForgeGenerationThread::renderZOZFluxJob (job, nullptr);
        benchmark::DoNotOptimize (job.result);
    }
}
BENCHMARK (BM_ZOZFluxMutation256)->ArgName ("mode")->Arg (2)->Arg (0)->Unit (benchmark::kMillisecond)->UseRealTime();

// One atlas preview rebuild of a 256-frame table (524288 samples).
void BM_AtlasPreviewRebuild256 (benchmark::State& state)
{
    const auto table = table256();
    ORLUNE::AtlasPreviewCache cache;
    for (auto _ : state)
    {
        const bool valid = cache.rebuild (1, table, "Library");
        benchmark::DoNotOptimize (valid);
    }
}
BENCHMARK (BM_AtlasPreviewRebuild256)->Unit (benchmark::kMillisecond)->UseRealTime();

// A request for an unchanged table: one key comparison and one validity check.
void BM_AtlasPreviewHit (benchmark::State& state)
{
    const auto table = table256();
    ORLUNE::AtlasPreviewCache cache;
    cache.rebuild (1, table, "Library");
    for (auto _ : state)
        benchmark::DoNotOptimize (cache.isCurrentFor (1, table));
}
BENCHMARK (BM_AtlasPreviewHit);
} // namespace
