#include "core/DataSharingConsent.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace orlune::intent;

// A Generate's result with four candidates, each holding the canonical whole-sound state
// (2139 parameters), and a report of a typical size.
OrluneIntentResult fourCandidateResult()
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const auto canonical = processor.createCanonicalFullSoundState();
    OrluneIntentResult result;
    result.spec.redactedPrompt = "warm evolving pad";
    for (int i = 0; i < 4; ++i)
    {
        OrluneCandidate c;
        c.id = "cand-" + juce::String (i);
        c.state = canonical.createCopy();
        c.reportJson = R"({"variationAxis": "SafeCore", "candidatePlan": {"family": "pad"}, "intentFidelity": 0.8, "diversity": 0.4})";
        result.candidates.add (c);
        OrlunePatchRecipe recipe;
        recipe.variationName = "Axis " + juce::String (i);
        result.recipes.add (recipe);
    }
    return result;
}

// What logGeneration costs the message thread (the line is built and written on the writer
// thread, waited for outside the timing), and the writer's whole line for comparison.
void BM_LogGeneration (benchmark::State& state)
{
    const bool includeWriter = state.range (0) != 0;
    const auto result = fourCandidateResult();
    const OrluneIntentRequest request;
    orlune::DataSharingConsent::setOn (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    for (auto _ : state)
    {
        log.logGeneration (request, result);
        if (!includeWriter)
            state.PauseTiming();
        log.waitUntilWritten();
        if (!includeWriter)
            state.ResumeTiming();
    }
    log.getSessionFile().deleteFile();
    orlune::DataSharingConsent::setOn (false);
}
BENCHMARK (BM_LogGeneration)->ArgName ("withWriter")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace
