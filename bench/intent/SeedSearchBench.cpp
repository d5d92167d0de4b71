#include "intent/IntentPresetSearch.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/PromptToIntentLocal.h"
#include "presets/BenchPresetLibrary.h"

#include <benchmark/benchmark.h>

// A library-seeded generation's search: capture the index and rank every preset against the
// parsed prompt. Budget: under 10 ms over 5,000 presets.

namespace
{
using namespace orlune::intent;

// "warm" matches every other preset's character tag and "pad" a fifth of the type tags.
OrluneIntentSpec warmPad()
{
    return PromptToIntentLocal{}.parse ("warm evolving pad", {});
}

void captureAndSearch5000 (benchmark::State& state)
{
    const auto* lib = orlune::bench::scannedLibrary (state);
    if (lib == nullptr)
        return;
    const auto spec = warmPad();
    std::size_t found = 0;
    for (auto _ : state)
    {
        const auto snapshot = PresetSearchSnapshot::captureOnMessageThread (lib->index);
        const auto results = IntentPresetSearch::findSeeds (spec, snapshot, 8);
        found = results.size();
        benchmark::DoNotOptimize (results.data());
    }
    state.counters["presets"] = static_cast<double> (lib->index.getEntries().size());
    state.counters["results"] = static_cast<double> (found);
}

// The search alone, over a snapshot taken once.
void search5000 (benchmark::State& state)
{
    const auto* lib = orlune::bench::scannedLibrary (state);
    if (lib == nullptr)
        return;
    const auto spec = warmPad();
    const auto snapshot = PresetSearchSnapshot::captureOnMessageThread (lib->index);
    for (auto _ : state)
        benchmark::DoNotOptimize (IntentPresetSearch::findSeeds (spec, snapshot, 8));
}
} // namespace

BENCHMARK (captureAndSearch5000)->Unit (benchmark::kMillisecond);
BENCHMARK (search5000)->Unit (benchmark::kMillisecond);
