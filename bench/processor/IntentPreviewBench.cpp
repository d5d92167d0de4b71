#include "intent/IntentParameterCatalog.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// A candidate from a copy of the live state whose first 60 continuous approved parameters
// outside the FX sections sit at `position` (0..1) of their approved range.
juce::ValueTree candidateOfSixty (juce::ValueTree candidate, float position)
{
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

// The message thread's cost of the two preview paths, one of each per iteration: previewing 60
// changed parameters live and the exact restore of the pre-preview snapshot (the hash proof
// included), then a full-candidate preview of the whole canonical state (2139 parameters and
// the child trees) through the canonical restore and its full restore.
void BM_LivePreviewRestore (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const auto parameters = [&] { return processor.getValueTreeState().copyState(); };
    const auto wholeSound = [&] { return processor.createCanonicalFullSoundState(); };
    const juce::ValueTree candidates[] = {candidateOfSixty (parameters(), 0.3f), candidateOfSixty (parameters(), 0.7f)};
    const juce::ValueTree fullCandidates[] = {candidateOfSixty (wholeSound(), 0.3f),
                                              candidateOfSixty (wholeSound(), 0.7f)};

    using Clock = std::chrono::steady_clock;
    double previewMs = 0.0, restoreMs = 0.0, fullPreviewMs = 0.0, fullRestoreMs = 0.0;
    int i = 0;
    const auto timed = [] (double& total, auto&& run)
    {
        const auto start = Clock::now();
        const bool ok = run();
        total += std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        return ok;
    };
    for (auto _ : state)
    {
        const auto& candidate = candidates[i % 2];
        const auto& full = fullCandidates[i++ % 2];
        const bool ok =
            timed (previewMs, [&] { return processor.applyIntentCandidateStateOnMessageThread (candidate); }) &&
            timed (restoreMs, [&] { return processor.restoreIntentPreviewStateOnMessageThread(); }) &&
            timed (fullPreviewMs, [&] { return processor.applyIntentFullCandidateStateOnMessageThread (full); }) &&
            timed (fullRestoreMs, [&] { return processor.restoreIntentPreviewStateOnMessageThread(); });
        if (!ok)
            state.SkipWithError ("preview or restore failed");
    }
    const auto perIteration = [&] (double total) { return total / (double)state.iterations(); };
    state.counters["preview_ms"] = perIteration (previewMs);
    state.counters["restore_ms"] = perIteration (restoreMs);
    state.counters["full_preview_ms"] = perIteration (fullPreviewMs);
    state.counters["full_restore_ms"] = perIteration (fullRestoreMs);
}
BENCHMARK (BM_LivePreviewRestore)->Unit (benchmark::kMillisecond);
} // namespace
