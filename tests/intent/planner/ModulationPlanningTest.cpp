/*
 * Checks how a prompt or a variation axis becomes modulation routes and performance macros. Prompt
 * words are first mapped to a family name, populateModRoutes then turns such a name into a pair of
 * routes in a VelmiraModPlan, and addPerformanceMacro and addAxisMacros append macros to a
 * VelmiraPerformancePlan. Plans start out default-constructed here, so the counters asserted on
 * them come from the calls made in that test. Routes and macros are read by index, which makes
 * their order part of what is checked.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/planner/ModulationPlanning.h"

#include <set>
#include <tuple>

using namespace orlune::intent;
using namespace orlune::intent::planner;
using orlune::test::specFor;

namespace
{
// The sound type stays bass even for prompts such as "trippy lead", so a differing family in the
// table comes from the prompt text alone.
juce::String familyOf (const char* prompt)
{
    const auto spec = specFor (SoundType::bass, prompt);
    return modRouteFamilyForIntent (CueSubject (spec));
}

// Uses EXPECT rather than ASSERT, so one wrong field still lets the remaining fields be reported.
// In the rows passed in below, a "sync" route has rate 0 and a division such as 12, while a "free"
// route has a rate in Hz and division -1.
void expectRoute (const VelmiraModRoutePlan& route, const char* role, const char* source, const char* destination,
                  float depth, const char* clocking, const char* polarity, float rateHz, int sync, int slot, int shape)
{
    EXPECT_EQ (route.role, role);
    EXPECT_EQ (route.source, source);
    EXPECT_EQ (route.destination, destination);
    EXPECT_FLOAT_EQ (route.depth, depth);
    EXPECT_EQ (route.clocking, clocking);
    EXPECT_EQ (route.polarity, polarity);
    EXPECT_FLOAT_EQ (route.rateHz, rateHz);
    EXPECT_EQ (route.syncDivision, sync);
    EXPECT_EQ (route.preferredSlot, slot);
    EXPECT_EQ (route.shape, shape);
}
} // namespace

TEST (ModulationPlanning, PromptWordsPickTheFirstMatchingFamily)
{
    // Two rows pin the order of the tests: "growl liquid" is neuro although "liquid" also names a
    // family, and "resonant liquid" is liquid although "resonant" alone gives metallic.
    // "superhuman" shows that a match may sit inside a word, and "Watery keys" that case is
    // ignored. A prompt without a match yields the text "none", not an empty string.
    const struct
    {
        const char* prompt;
        const char* family;
    } cases[] = {
        {"talking bass", "neuro"},      {"trippy lead", "psychedelic"}, {"digital errors", "glitch"},
        {"metallic grit", "industrial"}, {"Watery keys", "liquid"},      {"a resonant bell", "metallic"},
        {"wub", "wobbling"},             {"film score", "cinematic"},    {"earthy flute", "organic"},
        {"superhuman", "human"},         {"not static", "alive"},        {"slowly changing", "evolving"},
        {"growl liquid", "neuro"},       {"resonant liquid", "liquid"},  {"plain pad", "none"},
        {"", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (familyOf (c.prompt), c.family) << c.prompt;
}

TEST (ModulationPlanning, EachFamilyPlansItsPairOfRoutes)
{
    const char* families[] = {"neuro",     "psychedelic", "glitch",  "industrial", "liquid", "metallic",
                              "wobbling",  "cinematic",   "organic", "human",      "alive",  "evolving"};
    // Gathers the roles over twelve families. With two routes per family the set reaches 24 only
    // if no role is shared, so reusing a role in another family lowers the count.
    std::set<juce::String> roles;
    for (const auto* family : families)
    {
        VelmiraModPlan plan;
        populateModRoutes (plan, family);
        SCOPED_TRACE (family);
        EXPECT_EQ (plan.routeFamily, family);
        EXPECT_EQ (plan.clocking, "role_family_calibrated");
        EXPECT_EQ (plan.allocationMode, "create_mod1_8_variation_empty_first");
        EXPECT_EQ (plan.modSlotPolicy, "hybrid");
        // Stops the test on a wrong size, because the index reads that follow would mean nothing
        // without two routes.
        ASSERT_EQ (plan.routes.size(), 2);
        EXPECT_EQ (plan.routesRequested, 2);
        // Planning only asks for routes: two are requested, and the applied count is still 0 after
        // populateModRoutes.
        EXPECT_EQ (plan.routesApplied, 0);
        EXPECT_EQ (plan.routes[0].preferredSlot, 1);
        EXPECT_EQ (plan.routes[1].preferredSlot, 2);
        for (const auto& route : plan.routes)
            roles.insert (route.role);
    }
    EXPECT_EQ (roles.size(), 24u);

    // One synced and one free route are compared in full, since the loop above checks only slots
    // and plan-wide fields.
    VelmiraModPlan neuro;
    populateModRoutes (neuro, "neuro");
    expectRoute (neuro.routes[0], "neuro_filter_motion", "LFO3", "Cutoff1", 0.48f, "sync", "bipolar", 0.0f, 12, 1, 3);
    VelmiraModPlan liquid;
    populateModRoutes (liquid, "liquid");
    expectRoute (liquid.routes[1], "liquid_wavetable_flow", "LFO4", "WT1Position", 0.2f, "free", "bipolar", 0.25f, -1, 2, 3);

    // "none" and unknown families plan the evolving pair.
    for (const auto* family : {"none", "EVOLVING", "whatever"})
    {
        VelmiraModPlan plan;
        populateModRoutes (plan, family);
        // The plan stores the name of the family it really planned, so "whatever" reads back as
        // "evolving". A prompt for which modRouteFamilyForIntent gives "none" therefore still ends
        // up with two routes.
        EXPECT_EQ (plan.routeFamily, "evolving");
        ASSERT_EQ (plan.routes.size(), 2);
        expectRoute (plan.routes[0], "evolving_wavetable_morph", "LFO3", "WT1Position", 0.18f, "free", "bipolar", 0.12f, -1,
                     1, 3);
        expectRoute (plan.routes[1], "evolving_filter_morph", "LFO4", "Cutoff1", 0.16f, "free", "bipolar", 0.07f, -1, 2, 0);
    }
}

TEST (ModulationPlanning, MacroDepthsAreClampedAndEmptyMacrosDropped)
{
    VelmiraPerformancePlan plan;
    // Both depths lie outside the range on purpose: 0.9 comes back as 0.7 and -1.2 as -0.7, so the
    // limit applies to the magnitude and the sign survives.
    addPerformanceMacro (plan, 3, "push", "PUSH", {{"Cutoff1", 0.9f}, {"SubLevel", -1.2f}});
    addPerformanceMacro (plan, 4, "empty", "EMPTY", {});
    ASSERT_EQ (plan.macros.size(), 1);
    const auto& macro = plan.macros[0];
    EXPECT_EQ (macro.macroIndex, 3);
    EXPECT_EQ (macro.requestedMacroIndex, 3);
    // The index asked for is kept in macroIndex and requestedMacroIndex, while the applied index
    // is still 0 because nothing has been applied to a patch yet.
    EXPECT_EQ (macro.appliedMacroIndex, 0);
    EXPECT_EQ (macro.ownershipStatus, "free");
    EXPECT_EQ (macro.label, "PUSH");
    EXPECT_FLOAT_EQ (macro.routes[0].depth, 0.7f);
    EXPECT_FLOAT_EQ (macro.routes[1].depth, -0.7f);
    EXPECT_FALSE (macro.routes[0].applied);
    // Counts routes, not macros: the one kept macro brings two, and the dropped empty one adds
    // none.
    EXPECT_EQ (plan.routesRequested, 2);
}

TEST (ModulationPlanning, AxisMacrosFollowTheirConditions)
{
    using Axis = VelmiraVariationAxis;
    VelmiraFilterCorePlan single;
    VelmiraFilterCorePlan parallel;
    // Both the active flag and the routing word are set, as the parallel variant has to differ
    // from a default plan in having a second filter.
    parallel.filterB.active = true;
    parallel.routing = "parallel";

    auto spec = specFor (SoundType::lead);
    auto dry = specFor (SoundType::lead, "upfront lead");

    // Every row of the macro table, told apart by axis, index and role.
    std::set<std::tuple<int, int, juce::String>> rows;
    // Six axes, two filter plans and two specs give 24 plans. Macros that several settings share
    // fall together in the set, so 27 is the number of distinct rows reachable under at least one
    // setting, not the number of macros built.
    for (int axis = 0; axis < 6; ++axis)
        for (const auto* filter : {&single, &parallel})
            for (const auto* s : {&spec, &dry})
            {
                VelmiraPerformancePlan plan;
                addAxisMacros (plan, static_cast<Axis> (axis), CueSubject (*s), SoundType::lead, *filter);
                for (const auto& macro : plan.macros)
                    rows.insert ({axis, macro.macroIndex, macro.role});
            }
    EXPECT_EQ (rows.size(), 27u);

    // Conditions: bass body depth, the topology sign, dry FX depth and the aggression terms.
    VelmiraPerformancePlan safeBass;
    const auto bass = specFor (SoundType::bass);
    addAxisMacros (safeBass, Axis::SafeCore, CueSubject (bass), SoundType::bass, single);
    ASSERT_EQ (safeBass.macros.size(), 2);
    EXPECT_EQ (safeBass.routesRequested, 2);
    EXPECT_EQ (safeBass.macros[0].role, "brightness");
    EXPECT_FLOAT_EQ (safeBass.macros[1].routes[0].depth, 0.2f);

    // Copied from the parallel plan, so filter B stays active and only the routing word changes.
    // The topology macro then has the negative depth -0.18.
    auto serial = parallel;
    serial.routing = "serial";
    VelmiraPerformancePlan body;
    addAxisMacros (body, Axis::HarmonicBody, CueSubject (spec), SoundType::lead, serial);
    EXPECT_EQ (body.macros[1].role, "topology");
    EXPECT_FLOAT_EQ (body.macros[1].routes[0].depth, -0.18f);

    VelmiraPerformancePlan dryFx;
    addAxisMacros (dryFx, Axis::FXDepth, CueSubject (dry), SoundType::lead, single);
    EXPECT_EQ (dryFx.macros[0].role, "brightness");
    VelmiraPerformancePlan wetFx;
    // These edits stay on the shared spec: the edge plan below sees wetness 1 as well as
    // aggression 1. Moving this block above the table loop would change the spec which that loop
    // runs on.
    spec.wetness = 1.0f;
    addAxisMacros (wetFx, Axis::FXDepth, CueSubject (spec), SoundType::lead, single);
    EXPECT_EQ (wetFx.macros[0].role, "space");
    EXPECT_FLOAT_EQ (wetFx.macros[0].routes[0].depth, 0.24f);

    spec.aggression = 1.0f;
    VelmiraPerformancePlan edge;
    addAxisMacros (edge, Axis::ExperimentalEdge, CueSubject (spec), SoundType::lead, parallel);
    // Four macros carry five routes, so one of them holds two. The Filter2Drive destination is
    // checked with the plan whose filter B is active.
    ASSERT_EQ (edge.macros.size(), 4);
    EXPECT_EQ (edge.macros[0].role, "edge");
    EXPECT_EQ (edge.macros[0].routes[0].destination, "Filter1Drive");
    EXPECT_FLOAT_EQ (edge.macros[0].routes[0].depth, 0.28f);
    EXPECT_EQ (edge.macros[1].role, "tension");
    EXPECT_FLOAT_EQ (edge.macros[1].routes[0].depth, 0.24f);
    EXPECT_EQ (edge.macros[2].routes[0].destination, "Filter2Drive");
    EXPECT_EQ (edge.macros[3].label, "TEXTURE");
    EXPECT_EQ (edge.routesRequested, 5);
}
