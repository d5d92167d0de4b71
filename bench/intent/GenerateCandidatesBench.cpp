#include "intent/IntentCatalogs.h"
#include "intent/OrluneIntentEngine.h"
#include "intent/OrluneRecipePlanner.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using namespace orlune::intent;
using Clock = std::chrono::steady_clock;

const juce::ValueTree& wholeSound()
{
    static const juce::ValueTree sound = [] {
        juce::ScopedJuceInitialiser_GUI juce;
        MirewhelpAudioProcessor processor;
        return processor.createCanonicalFullSoundState();
    }();
    return sound;
}

// One Generate press as the panel makes it: a Create of four candidates from a library seed
// (the processor's whole sound, 2139 parameters) with the real planner and compiler, twelve
// attempts. The planner and compiler run through timed stages, so the counters split each
// generation into plan, compile and the rest (compatibility analysis, validation, fidelity,
// fingerprints, selection, diversity and the report JSON), in milliseconds per generation.
void BM_GenerateCandidates (benchmark::State& state)
{
    const auto seedState = wholeSound();
    const auto catalogs = makeIntentCatalogs();
    const PresetSearchSnapshot snapshot;
    const orlune::PresetCompatibilityAnalyzer::Resolver resolver;

    OrluneIntentRequest request;
    request.prompt = "warm evolving pad with slow movement and a little reverb";
    request.candidateCount = 4;
    request.seedMode = OrluneSeedMode::RetrievalSeed;
    OrluneSeedState seed;
    seed.seedMode = OrluneSeedMode::RetrievalSeed;
    seed.state = seedState;
    seed.sourceName = "library:Bench Seed";
    IntentFeatureFlags flags;
    flags.engineEnabled = true;

    double planSeconds = 0.0, compileSeconds = 0.0;
    const OrlunePatchCompiler compiler;
    OrluneGenerationStages stages;
    stages.plan = [&] (const OrluneIntentSpec& spec, const IntentCatalogs& c, int index) {
        const auto start = Clock::now();
        auto recipe = OrluneRecipePlanner().plan (spec, c, index);
        planSeconds += std::chrono::duration<double> (Clock::now() - start).count();
        return recipe;
    };
    stages.compile = [&] (const OrlunePatchRecipe& recipe, const juce::ValueTree& seedTree, const IntentCatalogs& c,
                          const OrluneIntentSpec& spec) {
        const auto start = Clock::now();
        auto compiled = compiler.compile (recipe, seedTree, c, spec);
        compileSeconds += std::chrono::duration<double> (Clock::now() - start).count();
        return compiled;
    };

    double totalSeconds = 0.0;
    int candidates = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const auto result = OrluneIntentEngine().generateCandidates (request, snapshot, seed, catalogs, 4, flags, nullptr,
                                                                      &resolver, stages);
        totalSeconds += std::chrono::duration<double> (Clock::now() - start).count();
        candidates = result.candidates.size();
        benchmark::DoNotOptimize (result.passed);
    }

    const auto perGeneration = [&] (double seconds) { return 1000.0 * seconds / (double)state.iterations(); };
    state.counters["plan_ms"] = perGeneration (planSeconds);
    state.counters["compile_ms"] = perGeneration (compileSeconds);
    state.counters["rest_ms"] = perGeneration (totalSeconds - planSeconds - compileSeconds);
    state.counters["candidates"] = candidates;
}
BENCHMARK (BM_GenerateCandidates)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
} // namespace
