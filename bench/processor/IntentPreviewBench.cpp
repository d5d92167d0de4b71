#include "intent/IntentParameterCatalog.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// A candidate whose first 60 continuous approved parameters outside the FX sections sit at
// `position` (0..1) of their approved range.
juce::ValueTree candidateOfSixty (MirewhelpAudioProcessor& processor, float position)
{
    auto candidate = processor.getValueTreeState().copyState();
    const orlune::intent::IntentParameterCatalog catalog;
    int written = 0;
    for (const auto& row : catalog.rows())
    {
        if (written == 60)
            break;
        const bool fx = row.id.startsWith ("DIST_") || row.id.startsWith ("DELAY_") || row.id.startsWith ("REVERB_") ||
                        row.id.startsWith ("CHORUS_") || row.id.startsWith ("PHASER_");
        auto entry = candidate.getChildWithProperty ("id", row.id);
        if (fx || row.toggle || row.discrete || !entry.isValid())
            continue;
        entry.setProperty ("value", row.minValue + position * (row.maxValue - row.minValue), nullptr);
        ++written;
    }
    return candidate;
}

// The message thread's cost of previewing 60 changed parameters live and of the exact restore
// of the pre-preview snapshot (the hash proof included), one pair per iteration.
void BM_LivePreviewRestore (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const auto snapshot = processor.getValueTreeState().copyState();
    const juce::ValueTree candidates[] = {candidateOfSixty (processor, 0.3f), candidateOfSixty (processor, 0.7f)};

    using Clock = std::chrono::steady_clock;
    double previewMs = 0.0, restoreMs = 0.0;
    int i = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const bool previewed = processor.applyIntentCandidateStateOnMessageThread (candidates[i++ % 2]);
        const auto middle = Clock::now();
        const bool restored = processor.restoreIntentStateSnapshotOnMessageThread (snapshot);
        const auto end = Clock::now();
        if (!previewed || !restored)
            state.SkipWithError ("preview or restore failed");
        previewMs += std::chrono::duration<double, std::milli> (middle - start).count();
        restoreMs += std::chrono::duration<double, std::milli> (end - middle).count();
    }
    state.counters["preview_ms"] = previewMs / (double)state.iterations();
    state.counters["restore_ms"] = restoreMs / (double)state.iterations();
}
BENCHMARK (BM_LivePreviewRestore)->Unit (benchmark::kMillisecond);
} // namespace
