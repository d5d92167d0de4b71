/*
 * Times scanning, querying and similarity lookup over the shared 5,000-preset library. The
 * first-scan benchmark needs only the files on disk and gives each iteration a new index, whereas
 * the others go through scannedLibrary, which fills the shared index before the timed loop or ends
 * the benchmark with an error. They can therefore run alone or in any order.
 */
#include "presets/BenchPresetLibrary.h"
#include "presets/PresetQueryEngine.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
using orlune::bench::library;
using orlune::bench::presetCount;
using orlune::bench::scannedLibrary;

// The clock's starting point has no meaning here; subtract two readings to get a duration.
double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1.0e9;
}

// A first scan: a new index reads and checks every preset file of the library. "cpu_s" is
// the CPU time of all the scan's threads, which a loaded machine does not stretch.
void BM_PresetScan5000 (benchmark::State& state)
{
    auto& lib = library();
    size_t found = 0;
    double cpu = 0.0;
    for (auto _ : state)
    {
        const auto cpuStart = processCpuSeconds();
        orlune::PresetIndex fresh;
        fresh.useLibraryFolders (lib.root);
        if (! orlune::test::runFullScan (fresh, orlune::bench::scanWaitMs))
        {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError ("the preset library scan did not finish");
            break;
        }
        found = fresh.getEntries().size();
        // Taken before the index is destroyed, so its teardown is not in cpu_s, though it is in
        // the wall time.
        cpu += processCpuSeconds() - cpuStart;
    }
    state.counters["presets"] = static_cast<double> (found);
    state.counters["cpu_s"] = cpu / static_cast<double> (state.iterations());
    state.SetItemsProcessed (state.iterations() * presetCount);
}
// Wall time, because the scan works on other threads, whose effort the benchmark thread's own CPU
// time would miss.
BENCHMARK (BM_PresetScan5000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

// A rescan of an unchanged library, as after a save elsewhere or a refresh.
void BM_PresetRescan5000 (benchmark::State& state)
{
    auto* lib = scannedLibrary (state);
    if (lib == nullptr)
        return;
    for (auto _ : state)
    {
        if (! lib->scan())
        {
            state.SkipWithError ("the preset library rescan did not finish");
            break;
        }
        benchmark::DoNotOptimize (lib->index.getEntries().data());
    }
    state.counters["presets"] = static_cast<double> (lib->index.getEntries().size());
    state.SetItemsProcessed (state.iterations() * presetCount);
}
BENCHMARK (BM_PresetRescan5000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

void BM_PresetQuery5000 (benchmark::State& state)
{
    const auto* lib = scannedLibrary (state);
    if (lib == nullptr)
        return;

    const orlune::PresetQueryEngine engine (lib->index.getEntries());
    orlune::QuerySpec spec;
    spec.text = state.range (0) == 0 ? "" : "pad";
    // By construction 1,000 presets are pads (i % 5 is 0), and 500 of those are tagged Ambient or
    // Techno (i % 4 is 0 or 1).
    if (state.range (0) == 2)
        spec.tags.genre = { "ambient", "techno" };
    spec.sort = orlune::QuerySort::Rating;

    size_t matches = 0;
    for (auto _ : state)
    {
        auto results = engine.query (spec);
        matches = results.size();
        benchmark::DoNotOptimize (results.data());
    }
    state.counters["matches"] = static_cast<double> (matches);
    state.SetItemsProcessed (state.iterations() * presetCount);
}
// 0: every user preset sorted by rating; 1: text "pad"; 2: text "pad" and two genre tags.
BENCHMARK (BM_PresetQuery5000)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_PresetSimilarTo5000 (benchmark::State& state)
{
    const auto* lib = scannedLibrary (state);
    if (lib == nullptr)
        return;

    const orlune::PresetQueryEngine engine (lib->index.getEntries());
    // front() needs a non-empty index, which the null check above ensures. The reference is itself
    // one of the presets searched.
    const auto reference = lib->index.getEntries().front();
    for (auto _ : state)
    {
        auto results = engine.similarTo (reference, 200);
        benchmark::DoNotOptimize (results.data());
    }
}
BENCHMARK (BM_PresetSimilarTo5000)->Unit (benchmark::kMicrosecond);
} // namespace
