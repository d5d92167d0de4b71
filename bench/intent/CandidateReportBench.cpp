/*
 * Measures the steps that follow a compile separately, all on one shared candidate.
 * compiledCandidate builds that candidate on first use by running the whole chain once, and the
 * benchmarks then repeat a single step of it on the stored inputs. Setup happens before the timed
 * loops, so neither the compile nor the creation of the processor seeds is counted.
 */
#include "BenchProcessorSeeds.h"

#include "intent/CandidateReportJson.h"
#include "intent/CandidateSetDiversity.h"
#include "intent/IntentCatalogs.h"
#include "intent/IntentFidelityScorer.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrlunePatchValidator.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "presets/PresetCompatibilityAnalyzer.h"

#include <benchmark/benchmark.h>

// The per-candidate work after a compile, for one candidate compiled onto the canonical
// whole-sound state (a Generate runs it up to 12 times): the compatibility analysis, the
// validation, the fidelity score, the fingerprints and the report's JSON text.
namespace
{
using namespace orlune::intent;

// Keeps the inputs of each step next to its results, so that a benchmark can repeat one step, such
// as validation, with exactly what the chain used.
struct CompiledCandidate
{
    OrluneIntentSpec spec;
    OrlunePatchRecipe recipe;
    IntentCatalogs catalogs = makeIntentCatalogs();
    OrluneCompileResult compiled;
    orlune::PresetCompatibilityAnalysis compatibility;
    OrluneCandidateReport report;
};

const CompiledCandidate& compiledCandidate()
{
    // A function-local static is built once, however often the library calls a benchmark again to
    // settle its iteration count.
    static const CompiledCandidate candidate = []
    {
        CompiledCandidate c;
        c.spec = PromptToIntentLocal().parse ("wide evolving pad with tape delay and hall reverb", {});
        c.recipe.seedMode = "CreateFromInit";
        // The recipe is filled in by hand, as no planner runs here; its tape delay and hall reverb
        // repeat what the prompt asks for, so change them together.
        c.recipe.candidatePlan.fxPlan.delayStyle = "tape";
        c.recipe.candidatePlan.fxPlan.reverbStyle = "hall";
        VelmiraModRoutePlan route;
        route.source = "LFO3";
        route.destination = "Cutoff1";
        route.depth = 0.4f;
        c.recipe.candidatePlan.modPlan.routes = {route};
        c.compiled = OrlunePatchCompiler().compile (c.recipe, processorSeeds().canonical, c.catalogs, c.spec);
        c.compatibility = orlune::PresetCompatibilityAnalyzer::analyze (c.compiled.state, {});
        // The order matters: validation needs the compile result and the compatibility analysis,
        // and it creates the report that the fidelity score and the fingerprints are then stored
        // in. It gets the same canonical seed as the compile.
        c.report = OrlunePatchValidator().validate (c.compiled, c.recipe, processorSeeds().canonical, c.catalogs,
                                                    c.compatibility, {});
        c.report.intentFidelity = scoreIntentFidelity (c.spec, c.compiled.state);
        fingerprintCandidate (c.report);
        return c;
    }();
    return candidate;
}

void BM_CompatibilityAnalysis (benchmark::State& state)
{
    const auto& c = compiledCandidate();
    for (auto _ : state)
        benchmark::DoNotOptimize (orlune::PresetCompatibilityAnalyzer::analyze (c.compiled.state, {}));
}
BENCHMARK (BM_CompatibilityAnalysis)->Unit (benchmark::kMicrosecond);

void BM_Validate (benchmark::State& state)
{
    const auto& c = compiledCandidate();
    const OrlunePatchValidator validator;
    for (auto _ : state)
        benchmark::DoNotOptimize (
            validator.validate (c.compiled, c.recipe, processorSeeds().canonical, c.catalogs, c.compatibility, {}));
    // The label shows how many parameter changes the compile recorded, which helps to tell a
    // slower validator from a candidate that simply changed more.
    state.SetLabel (juce::String (c.compiled.report.parameterChanges.size()).toStdString() + " changes");
}
BENCHMARK (BM_Validate)->Unit (benchmark::kMicrosecond);

void BM_ScoreIntentFidelity (benchmark::State& state)
{
    const auto& c = compiledCandidate();
    for (auto _ : state)
        benchmark::DoNotOptimize (scoreIntentFidelity (c.spec, c.compiled.state));
}
BENCHMARK (BM_ScoreIntentFidelity)->Unit (benchmark::kMicrosecond);

void BM_Fingerprints (benchmark::State& state)
{
    // A copy, because fingerprintCandidate writes into the report and the shared candidate is
    // const. Later passes overwrite the fingerprints of earlier ones.
    auto report = compiledCandidate().report;
    for (auto _ : state)
    {
        fingerprintCandidate (report);
        benchmark::DoNotOptimize (report.diversity.finalValueSignatureHash);
    }
}
BENCHMARK (BM_Fingerprints)->Unit (benchmark::kMicrosecond);

void BM_CandidateReportToJson (benchmark::State& state)
{
    const auto& report = compiledCandidate().report;
    // Declared outside the loop so that the label can use it afterwards; the report stays the
    // same, so the last pass's length stands for all. It is the UTF-8 size in bytes, which can
    // exceed the number of characters.
    size_t length = 0;
    for (auto _ : state)
    {
        const auto json = candidateReportToJson (report);
        length = json.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (length);
    }
    state.SetLabel (std::to_string (length) + " bytes");
}
BENCHMARK (BM_CandidateReportToJson)->Unit (benchmark::kMicrosecond);
} // namespace
