#include "BenchProcessorSeeds.h"

#include "intent/IntentCatalogs.h"
#include "intent/IntentParameterCatalog.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace orlune::intent;

juce::ValueTree canonicalSeed()
{
    return processorSeeds().canonical;
}

// 200 approved writes (the catalogue's rows in order, wrapping) onto a copy of the canonical
// whole-sound state (2139 parameters and its child trees), each a real change. Arg 1: the
// copy is indexed as a compile indexes its candidate; arg 0: every read walks the tree.
void BM_ApprovedWrite (benchmark::State& state)
{
    const auto seed = canonicalSeed();
    const IntentParameterCatalog catalog;
    const OrluneIntentSpec spec;
    const OrlunePatchCompiler compiler;
    const bool indexed = state.range (0) != 0;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto candidate = seed.createCopy();
        state.ResumeTiming();
        if (indexed)
            compiler.beginCompileContext (candidate, spec);
        OrluneCompileReport report;
        const float position = (++round % 2) != 0 ? 0.3f : 0.7f;
        for (int i = 0; i < 200; ++i)
        {
            const auto& row = catalog.rows()[(size_t)i % catalog.rows().size()];
            compiler.setApprovedParamNative (candidate, row, row.minValue + position * (row.maxValue - row.minValue),
                                             report);
        }
        benchmark::DoNotOptimize (report.parameterChanges.size());
    }
}
BENCHMARK (BM_ApprovedWrite)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);

// One whole compile on the canonical state: Create (arg 0) and Transform (arg 1), with a
// prompt that suppresses every effect so the pre-pass writes.
void BM_PatchCompile (benchmark::State& state)
{
    const auto seed = canonicalSeed();
    const auto catalogs = makeIntentCatalogs();
    OrluneIntentSpec spec;
    spec.soundType = SoundType::pad;
    spec.redactedPrompt = "dry pad, no arp";
    spec.descriptors = {"dry"};
    spec.canonicalIntents = {"remove.arp"};
    OrlunePatchRecipe recipe;
    recipe.transformMode = state.range (0) != 0;
    recipe.seedMode = recipe.transformMode ? "VariationOfCurrent" : "CreateFromInit";
    const OrlunePatchCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize (compiler.compile (recipe, seed, catalogs, spec).report.parameterChanges.size());
}
BENCHMARK (BM_PatchCompile)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// One Transform compile of a parsed prompt on the canonical state: a broad one that runs the
// descriptor rows and the reverb contract (arg 0), and one that recognises nothing and so
// tries every rule before its warning (arg 1).
void BM_TransformRefinement (benchmark::State& state)
{
    const auto seed = canonicalSeed();
    const auto catalogs = makeIntentCatalogs();
    const auto spec = PromptToIntentLocal().parse (state.range (0) == 0 ? "darker, wider, more reverb" : "make it nice", {});
    OrlunePatchRecipe recipe;
    recipe.transformMode = true;
    recipe.seedMode = "VariationOfCurrent";
    const OrlunePatchCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize (compiler.compile (recipe, seed, catalogs, spec).report.parameterChanges.size());
}
BENCHMARK (BM_TransformRefinement)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// A Create compile whose body stages all write: the audible mapping of the sound type (arg 0)
// with a delay, a reverb and two planned routes for its overlay, on the init sound (arg 1 = 0)
// or the canonical whole-sound state (arg 1 = 1).
void BM_CreateCompilePerSoundType (benchmark::State& state)
{
    const auto seed = state.range (1) != 0 ? processorSeeds().canonical : processorSeeds().init;
    const auto catalogs = makeIntentCatalogs();
    OrluneIntentSpec spec;
    spec.soundType = static_cast<SoundType> (state.range (0));
    spec.redactedPrompt = "wide evolving sound with cutoff lfo";
    spec.descriptors = {"wide", "evolving"};
    OrlunePatchRecipe recipe;
    recipe.seedMode = "CreateFromInit";
    recipe.candidatePlan.fxPlan.delayStyle = "tape";
    recipe.candidatePlan.fxPlan.reverbStyle = "hall";
    VelmiraModRoutePlan route;
    route.source = "LFO3";
    route.destination = "Cutoff1";
    route.depth = 0.4f;
    recipe.candidatePlan.modPlan.routes = {route, route};
    const OrlunePatchCompiler compiler;
    for (auto _ : state)
        benchmark::DoNotOptimize (compiler.compile (recipe, seed, catalogs, spec).report.parameterChanges.size());
    state.SetLabel (soundTypeName (spec.soundType));
}
BENCHMARK (BM_CreateCompilePerSoundType)
    ->ArgsProduct ({benchmark::CreateDenseRange (0, kNumSoundTypes - 1, 1), {0, 1}})
    ->Unit (benchmark::kMillisecond);
} // namespace
