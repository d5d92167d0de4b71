#include "core/DataSharingConsent.h"
#include "intent/OrluneIntentDataLog.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using orlune::intent::OrluneIntentDataLog;

// The canonical whole-sound state (2139 parameters) as accepted, and a copy with ten
// parameters moved, as saved later.
std::pair<juce::ValueTree, juce::ValueTree> acceptedAndSavedStates()
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const auto accepted = processor.createCanonicalFullSoundState();
    auto saved = accepted.createCopy();
    for (int i = 0, moved = 0; i < saved.getNumChildren() && moved < 10; i += 97)
    {
        auto child = saved.getChild (i);
        if (child.hasProperty ("value"))
        {
            child.setProperty ("value", (double) child.getProperty ("value") + 0.25, nullptr);
            ++moved;
        }
    }
    return {accepted, saved};
}

// What a preset save's refinement record costs the message thread: both parameter walks, the
// edits, three hashes and the snapshot of the saved state (the line is written on the writer
// thread, waited for outside the timing). A new candidate id per save keeps every record new,
// so the dedupe list runs full at 512 keys.
void BM_LogRefinementDelta (benchmark::State& state)
{
    const auto [accepted, saved] = acceptedAndSavedStates();
    orlune::DataSharingConsent::setOn (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    int candidate = 0;
    for (auto _ : state)
    {
        log.logRefinementDelta (accepted, saved, "cand-" + juce::String (candidate++), "warm pad", "warm pad",
                                "sha256:prompt");
        state.PauseTiming();
        log.waitUntilWritten();
        state.ResumeTiming();
    }
    log.getSessionFile().deleteFile();
    orlune::DataSharingConsent::setOn (false);
}
BENCHMARK (BM_LogRefinementDelta)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace
