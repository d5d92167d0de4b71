#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using namespace orlune::intent;

// The whole canonical sound (2139 parameters and the child trees) with both oscillators
// sounding through unison wavetable engines, so every planned route below is accepted.
juce::ValueTree canonicalCandidate()
{
    MirewhelpAudioProcessor processor;
    auto state = processor.createCanonicalFullSoundState();
    const std::pair<const char*, float> values[] = {
        {"FILTER1_CUTOFF", 1000.0f}, {"FILTER2_CUTOFF", 2000.0f}, {"FILTER1_RESONANCE", 0.2f},
        {"FILTER1_DRIVE", 0.2f},     {"FILTER2_DRIVE", 0.2f},     {"MIX", 0.5f},
        {"OSC1_LEVEL", 0.8f},        {"OSC2_LEVEL", 0.8f},        {"OSC1_ENGINE_TYPE", 1.0f},
        {"OSC2_ENGINE_TYPE", 1.0f},  {"OSC1_WT_POSITION", 0.2f},  {"OSC1_UNISON_VOICES", 4.0f},
    };
    for (const auto& [id, value] : values)
        orlune::test::setParam (state, id, value);
    return state;
}

VelmiraMacroPlan shallowMacro (int index, const char* role, const char* first, const char* second)
{
    VelmiraMacroPlan plan;
    plan.macroIndex = index;
    plan.label = juce::String ("Macro ") + role;
    plan.role = role;
    plan.routes.add ({first, 0.004f});
    plan.routes.add ({second, 0.004f});
    return plan;
}

int raisedRoutes (const OrluneCompileReport& report)
{
    int raised = 0;
    for (const auto& line : report.appliedActions)
        raised += line.startsWith ("A1 raised semantic Macro route depth") ? 1 : 0;
    return raised;
}

// The costliest plan: five macros of two routes each, none of which reaches its impact floor
// as planned, so every macro runs the full 32-step raise of one route; then the writes (the
// eight performance slots hold four of the macros, the fifth is refused for want of a slot).
void BM_PerformancePlanWorstCase (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto candidate = canonicalCandidate();
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    const auto spec = orlune::test::specFor (SoundType::pad, "evolving pad");

    VelmiraFilterCorePlan filter;
    filter.enabled = true;
    filter.filterA = {true, "body", "lp12"};
    filter.filterB = {true, "tone", "bp12"};

    VelmiraPerformancePlan plan;
    plan.macros.add (shallowMacro (1, "brightness", "Cutoff1", "Resonance1"));
    plan.macros.add (shallowMacro (2, "edge", "Filter1Drive", "Cutoff2"));
    plan.macros.add (shallowMacro (3, "tone", "Filter2Drive", "Osc1Fine"));
    plan.macros.add (shallowMacro (4, "detune", "Osc2Fine", "WT1Position"));
    plan.macros.add (shallowMacro (5, "width", "Unison1Detune", "Osc1Level"));

    using Clock = std::chrono::steady_clock;
    double planMs = 0.0;
    for (auto _ : state)
    {
        auto working = candidate.createCopy();
        OrluneCompileReport report;
        VelmiraPerformancePlan applied;
        const auto start = Clock::now();
        compiler.applyPerformancePlan (working, {}, "CreateFromInit", spec, VelmiraVariationAxis::SafeCore, false, plan,
                                       filter, catalog, report, applied);
        planMs += std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        if (raisedRoutes (report) != 5 || applied.macrosApplied != 4)
            state.SkipWithError ("the plan did not raise five macros and place four");
    }
    state.counters["plan_ms"] = planMs / (double) state.iterations();
}
BENCHMARK (BM_PerformancePlanWorstCase)->Unit (benchmark::kMillisecond);
} // namespace
