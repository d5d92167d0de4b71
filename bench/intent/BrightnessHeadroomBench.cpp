/*
 * Times OrlunePatchCompiler's brightness headroom correction alone, without a full compile around
 * it. The filter plan, the macros and the candidate state are built by hand before the loop, and
 * each pass corrects its own copy of the filter plan and checks that both cutoffs were acted on.
 */
#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace orlune::intent;

VelmiraFilterStagePlan lowPassAt (float cutoffHz, const char* role)
{
    VelmiraFilterStagePlan stage;
    stage.active = true;
    stage.role = role;
    stage.model = "lp12";
    stage.cutoffHz = cutoffHz;
    return stage;
}

VelmiraMacroPlan brightnessMacro (int index, const char* destination)
{
    VelmiraMacroPlan macro;
    macro.macroIndex = index;
    macro.role = "brightness";
    macro.routes.add ({destination, 0.4f});
    return macro;
}

// The brightness correction on the whole canonical sound (2139 parameters and its child trees)
// with two brightness macros whose cutoffs both lack headroom: two lowerings, each followed by
// a new preview (one copy of the state and one filter-core run).
void BM_BrightnessHeadroomTwoLowerings (benchmark::State& state)
{
    // Must be declared before the processor: locals are destroyed in reverse order, so JUCE stays
    // initialised until the processor is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const auto seed = processor.createCanonicalFullSoundState();
    const IntentParameterCatalog catalog;
    OrluneIntentSpec spec;
    spec.soundType = SoundType::bass;

    OrlunePatchRecipe recipe;
    recipe.seedMode = "CreateFromInit";
    // A reference, so the stages set here become part of the recipe that the correction also
    // receives.
    auto& filter = recipe.candidatePlan.filterCorePlan;
    filter.enabled = true;
    filter.filterA = lowPassAt (13000.0f, "body");
    filter.filterB = lowPassAt (13000.0f, "color");
    recipe.candidatePlan.performancePlan.macros.add (brightnessMacro (1, "Cutoff1"));
    recipe.candidatePlan.performancePlan.macros.add (brightnessMacro (2, "Cutoff2"));

    const OrlunePatchCompiler compiler;
    // ValueTree assignment would share the same data; createCopy keeps the candidate separate from
    // the seed passed beside it.
    auto candidate = seed.createCopy();
    compiler.beginCompileContext (candidate, spec);
    for (auto _ : state)
    {
        // The correction lowers cutoffs in the plan it is given, so each pass starts from a new
        // copy still at 13000 Hz. The report is new as well, or its actions would add up across
        // passes and break the count of two.
        auto plan = filter;
        OrluneCompileReport report;
        compiler.applyBrightnessHeadroomCorrection (plan, candidate, seed, recipe, spec, catalog, report);
        if (report.appliedActions.size() != 2)
            state.SkipWithError ("the correction did not lower both cutoffs");
        benchmark::DoNotOptimize (plan.filterB.cutoffHz);
    }
}
BENCHMARK (BM_BrightnessHeadroomTwoLowerings)->Unit (benchmark::kMillisecond);
} // namespace
