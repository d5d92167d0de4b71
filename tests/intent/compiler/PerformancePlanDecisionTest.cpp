/*
 * Feeds decidePerformancePlan one candidate at a time and checks the decision it returns: the
 * macros and routes that survive, the reasons for those that do not, and the parameter and label
 * writes to make. Scenario holds the inputs with defaults that let a plain route through, and each
 * test changes only what its case needs. The tests read the queued writes from the decision
 * instead of looking for them in the state. They follow a route through screening, depth limits,
 * choice of macro and slot, and the final check against the catalog.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/PerformancePlanDecision.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"

#include <functional>
#include <limits>

using namespace orlune::intent;
using orlune::test::dualFilterPlan;
using orlune::test::readyState;
using orlune::test::setParam;
using orlune::test::setRoute;
using orlune::test::specFor;

namespace
{
// Routes are added in the order given and duplicates are kept, so a case can ask for the same
// destination twice. The label is stored untrimmed, which leaves the trimming to the code under
// test.
VelmiraMacroPlan macro (int index, const char* label, const char* role,
                        std::initializer_list<std::pair<const char*, float>> routes)
{
    VelmiraMacroPlan plan;
    plan.macroIndex = index;
    plan.label = label;
    plan.role = role;
    for (const auto& [destination, depth] : routes)
    {
        VelmiraMacroRoutePlan route;
        route.destination = destination;
        route.depth = depth;
        plan.routes.add (route);
    }
    return plan;
}

// One candidate and its context: a pad created from the init template on the ready state,
// with the enabled dual filter.
struct Scenario
{
    // The seed stays an invalid, empty tree unless a test sets it; the seed mode says that the
    // candidate comes from the init template, so the cases here run without one.
    juce::ValueTree state = readyState();
    juce::ValueTree seed;
    juce::String seedMode = "CreateFromInit";
    OrluneIntentSpec spec = specFor (SoundType::pad);
    VelmiraVariationAxis axis = VelmiraVariationAxis::SafeCore;
    bool bodyRecipeApplied = false;
    VelmiraPerformancePlan plan;
    VelmiraFilterCorePlan filter = dualFilterPlan();
    IntentParameterCatalog catalog;

    PerformancePlanDecision decide() const
    {
        // The context is filled by position, so this order must match its fields. It is built from
        // the current members on every call, so a test can change the plan and decide again, as
        // the reuse case does.
        return decidePerformancePlan ({state, seed, seedMode, spec, axis, bodyRecipeApplied, plan, filter, catalog});
    }
};

std::vector<float> appliedDepths (const PerformancePlanDecision& decision)
{
    // Flattens the surviving routes in plan order, macro by macro, so a row can state its outcome
    // as one short list. An empty list means that nothing survived.
    std::vector<float> depths;
    for (const auto& m : decision.appliedPlan.macros)
        for (const auto& r : m.routes)
            depths.push_back (r.depth);
    return depths;
}

juce::StringArray writeList (const PerformancePlanDecision& decision)
{
    // Values are cut to two decimals, so this list shows order and targets but would hide a small
    // error in a depth.
    juce::StringArray writes;
    for (const auto& w : decision.paramWrites)
        writes.add (w.parameter.id + "=" + juce::String (w.value, 2));
    return writes;
}
} // namespace

// The screening and depth-policy refusals, each with the reasons it records and the depths
// of what survives.
TEST (PerformancePlanDecision, RoutesAreScreenedAndHeldToPolicy)
{
    using Setup = std::function<void (Scenario&)>;
    // Reasons and depths are separate because a row can have both. With two routes, 0.32 is
    // refused though it is below the 0.35 allowed to a lone route, and the 0.25 beside it stays.
    struct Row
    {
        const char* label;
        Setup setup;
        juce::StringArray reasons;
        std::vector<float> depths;
        const char* line = ""; // an appliedActions line the case adds
    };
    // Returns a setup that runs later, inside the loop. It captures by value because the depth,
    // prompt and level passed here are gone by then, and a reference to them would dangle.
    const auto noiseRoute = [] (float depth, const char* prompt, float level)
    {
        return [=] (Scenario& s)
        {
            s.spec = specFor (SoundType::pad, prompt);
            setParam (s.state, "NOISE_LEVEL", level);
            s.plan.macros.add (macro (1, "Air", "air", {{"NoiseLevel", depth}}));
        };
    };
    // The clean-up role brings in the 0.12..0.60 limits. An outcome of 0.1 puts the starting
    // balance at 0.5, as 0.60 - 0.5 = 0.1. Lowering by 0.5 would end at 0, so it is held to 0.12,
    // which makes the depth -0.38. That is past the 0.35 cap, so the route is still refused after
    // its reduction.
    const auto cleanupBalance = [] (float depth)
    {
        return [=] (Scenario& s)
        {
            s.filter.filterB.role = "highpass_cleanup";
            s.plan.macros.add (macro (1, "Body", "body", {{"FilterBalance", depth}}));
        };
    };
    // The infinite depth is paired with an unknown destination. Only the depth reason is expected,
    // which shows that the depth is tested first.
    const float infinity = std::numeric_limits<float>::infinity();

    // The bounded noise rows add up to an endpoint of 0.12: from a level of 0.02 a depth of 0.2
    // becomes 0.1, and from 0.12 nothing is left, so the route is refused. A negative depth only
    // lowers the noise and passes even when the prompt says "clean".
    const Row rows[] = {
        {"index 0", [] (Scenario& s) { s.plan.macros.add (macro (0, "Tone", "tone", {{"Cutoff1", 0.3f}})); },
         {"no_safe_macro_identity"}, {}},
        {"index 9", [] (Scenario& s) { s.plan.macros.add (macro (9, "Tone", "tone", {{"Cutoff1", 0.3f}})); },
         {"no_safe_macro_identity"}, {}},
        {"blank label", [] (Scenario& s) { s.plan.macros.add (macro (1, "   ", "tone", {{"Cutoff1", 0.3f}})); },
         {"no_safe_macro_identity"}, {}},
        {"duplicate indices",
         [] (Scenario& s)
         {
             // Three macros ask and one depth of 0.3 is expected. Had the first claim on index 2
             // been kept beside macro 4, the list would hold 0.3 twice, so a repeated index costs
             // more than the later claim.
             s.plan.macros.add (macro (2, "Tone", "tone", {{"Cutoff1", 0.3f}}));
             s.plan.macros.add (macro (4, "Drive", "drive", {{"Filter1Drive", 0.3f}}));
             s.plan.macros.add (macro (2, "Edge", "edge", {{"Resonance1", 0.2f}}));
         },
         {"macro_route_conflict", "no_safe_macro_identity"}, {0.3f}},
        {"repeated destination",
         [] (Scenario& s) { s.plan.macros.add (macro (1, "Tone", "tone", {{"Cutoff1", 0.3f}, {"Cutoff1", 0.2f}})); },
         {"macro_route_conflict"}, {0.3f}},
        {"infinite depth",
         [=] (Scenario& s) { s.plan.macros.add (macro (1, "Tone", "tone", {{"NotADestination", infinity}})); },
         {"performance_depth_out_of_policy"}, {}},
        {"unknown destination", [] (Scenario& s) { s.plan.macros.add (macro (1, "Tone", "tone", {{"Pitch", 0.3f}})); },
         {"destination_not_allowlisted"}, {}},
        {"noise bounded on a noisy pad", noiseRoute (0.2f, "warm noisy pad", 0.02f), {}, {0.1f},
         "A2 bounded Noise performance endpoint to 0.12."},
        // Bounded to 0.07, under the impact floor of 0.08: the raise then lifts it to the floor.
        {"noise bounded, then raised", noiseRoute (0.2f, "warm noisy pad", 0.05f), {}, {0.08f},
         "A2 bounded Noise performance endpoint to 0.12."},
        {"noise texture opens fully", noiseRoute (0.2f, "noisy pad, a noise texture", 0.05f), {}, {0.2f}},
        {"noise refused by clean", noiseRoute (0.2f, "clean pad", 0.05f), {"hidden_noise_negative_intent"}, {}},
        {"noise without context on an init pad", noiseRoute (0.2f, "warm pad", 0.0f), {"hidden_noise_context_unproven"},
         {}},
        {"noise without headroom", noiseRoute (0.2f, "noisy pad", 0.12f), {"hidden_noise_endpoint_bound"}, {}},
        {"noise lowered passes the gates", noiseRoute (-0.2f, "clean pad", 0.3f), {}, {-0.2f}},
        {"noise on a texture",
         [] (Scenario& s)
         {
             // Neither the prompt nor the level of 0 speaks for noise here. The sound type is
             // context enough, and the depth of 0.2 is not bounded as it is on the noisy pad.
             s.spec = specFor (SoundType::texture, "slow texture");
             setParam (s.state, "NOISE_LEVEL", 0.0f);
             s.plan.macros.add (macro (1, "Air", "air", {{"NoiseLevel", 0.2f}}));
         },
         {}, {0.2f}},
        {"sub on a lead without sub words",
         [] (Scenario& s)
         {
             s.spec = specFor (SoundType::lead, "bright lead");
             setParam (s.state, "SUB_LEVEL", 0.0f);
             s.plan.macros.add (macro (1, "Weight", "weight", {{"SubLevel", 0.3f}}));
         },
         {"hidden_sub_context_unproven"}, {}},
        {"sub on a bass",
         [] (Scenario& s)
         {
             // Same route and level as on the lead above, and again no word about a sub. A bass
             // may have it anyway.
             s.spec = specFor (SoundType::bass, "bright bass");
             setParam (s.state, "SUB_LEVEL", 0.0f);
             s.plan.macros.add (macro (1, "Weight", "weight", {{"SubLevel", 0.3f}}));
         },
         {}, {0.3f}},
        {"clean-up balance raised", cleanupBalance (0.3f), {}, {0.1f},
         "Reduced highpass_cleanup FilterBalance route to legal 0.12..0.60 endpoint envelope."},
        {"clean-up balance lowered past the depth cap", cleanupBalance (-0.5f), {"performance_depth_out_of_policy"}, {},
         "Reduced highpass_cleanup FilterBalance route to legal 0.12..0.60 endpoint envelope."},
        {"lone route past 0.35", [] (Scenario& s) { s.plan.macros.add (macro (1, "Tone", "tone", {{"Cutoff1", 0.4f}})); },
         {"performance_depth_out_of_policy"}, {}},
        {"two routes past 0.30",
         [] (Scenario& s)
         { s.plan.macros.add (macro (1, "Tone", "tone", {{"Cutoff1", 0.32f}, {"Filter1Drive", 0.25f}})); },
         {"performance_depth_out_of_policy"}, {0.25f}},
        {"resonance past 0.28", [] (Scenario& s) { s.plan.macros.add (macro (1, "Edge", "edge", {{"Resonance1", 0.3f}})); },
         {"performance_depth_out_of_policy"}, {}},
        {"refused by evaluation",
         [] (Scenario& s)
         {
             // The destination and depth would be acceptable; the route is refused because the LFO
             // is synced, and its rate cannot be driven then.
             setParam (s.state, "LFO2_SYNC", 1.0f);
             s.plan.macros.add (macro (1, "Rate", "rate", {{"LFO2_Rate", 0.3f}}));
         },
         {"lfo_rate_sync_not_supported"}, {}},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        Scenario scenario;
        row.setup (scenario);
        const auto decision = scenario.decide();
        // The whole list is compared, so order counts, as does the absence of repeats.
        EXPECT_EQ (decision.degradationReasons, row.reasons);
        EXPECT_EQ (decision.appliedPlan.skippedReasons, row.reasons);
        const auto depths = appliedDepths (decision);
        // Must stop on a mismatch, since the loop below uses the same index for both lists. It
        // also ends the test, so the rows after it do not run.
        ASSERT_EQ (depths.size(), row.depths.size());
        // Bounded depths come from float subtraction, such as 0.12 - 0.02, so they are compared
        // within a small tolerance.
        for (size_t i = 0; i < depths.size(); ++i)
            EXPECT_NEAR (depths[i], row.depths[i], 1.0e-5f);
        if (juce::String (row.line).isNotEmpty())
        {
            EXPECT_TRUE (decision.appliedActions.contains (row.line)) << decision.appliedActions.joinIntoString ("\n");
        }
        // Refusing routes, even all of them, does not close the write phase. That takes an error,
        // as in the lost catalogue row test.
        EXPECT_TRUE (decision.writePhase);
    }
}

TEST (PerformancePlanDecision, AppliedMacrosQueueTheirSlotsAndLabels)
{
    Scenario empty;
    // An empty plan is a valid request: the strategy is still copied to the applied plan, and
    // nothing is logged as skipped.
    empty.plan.strategyId = "semantic_macros";
    const auto nothing = empty.decide();
    EXPECT_EQ (nothing.appliedPlan.strategyId, "semantic_macros");
    EXPECT_EQ (nothing.appliedPlan.macrosRequested, 0);
    EXPECT_TRUE (nothing.writePhase);
    EXPECT_TRUE (nothing.paramWrites.empty() && nothing.labelWrites.empty());
    EXPECT_TRUE (nothing.skippedActions.isEmpty() && nothing.appliedActions.isEmpty());

    Scenario s;
    setRoute (s.state, 9, 3, 20, 0.5f); // slot 9 taken by another route
    // Macro 2 comes before macro 1 and its routes are out of destination order, so the sorted
    // result below cannot come from the input order. The label has outer spaces to show that it is
    // trimmed.
    s.plan.macros.add (macro (2, " Drive ", "drive", {{"Filter1Drive", 0.3f}, {"Cutoff1", 0.2f}}));
    s.plan.macros.add (macro (1, "Bright", "brightness", {{"Cutoff1", 0.25f}}));
    const auto decision = s.decide();

    EXPECT_TRUE (decision.degradationReasons.isEmpty()) << decision.skippedActions.joinIntoString ("\n");
    EXPECT_EQ (decision.appliedPlan.macrosRequested, 2);
    EXPECT_EQ (decision.appliedPlan.routesRequested, 3);
    EXPECT_EQ (decision.appliedPlan.macrosApplied, 2);
    EXPECT_EQ (decision.appliedPlan.routesApplied, 3);
    EXPECT_EQ (decision.appliedPlan.routesSkipped, 0);
    // Macros in index order, routes in destination order, slots from 10.
    EXPECT_EQ (writeList (decision).joinIntoString (","),
               "MOD10_SRC=16.00,MOD10_DST=8.00,MOD10_DEPTH=0.25,"
               "MOD11_SRC=17.00,MOD11_DST=8.00,MOD11_DEPTH=0.20,MOD12_SRC=17.00,MOD12_DST=10.00,MOD12_DEPTH=0.30");
    // Stops here if the count is wrong, because the next lines index into the list.
    ASSERT_EQ (decision.labelWrites.size(), 2u);
    EXPECT_EQ (decision.labelWrites[0].macro, 1);
    EXPECT_EQ (decision.labelWrites[0].label, "Bright");
    EXPECT_EQ (decision.labelWrites[1].label, "Drive");
    // Position 1 holds macro 2 after sorting, although it was requested first. Array access in
    // JUCE returns a copy, which the const reference keeps alive.
    const auto& drive = decision.appliedPlan.macros[1];
    EXPECT_EQ (drive.appliedMacroIndex, 2);
    EXPECT_EQ (drive.ownershipStatus, "free");
    EXPECT_FALSE (drive.macroRemapped);
    EXPECT_EQ (drive.routes[0].destination, "Cutoff1");
    // Slot 9 is taken, so macro 1 uses slot 10 and the two routes of macro 2 use 11 and 12.
    EXPECT_EQ (drive.routes[1].appliedSlot, 12);
    EXPECT_TRUE (drive.routes[1].applied);
}

TEST (PerformancePlanDecision, MacroIndicesAreRemappedOrReusedSafely)
{
    // Macro 3's knob is turned: the macro moves to the first free one.
    Scenario remap;
    // A knob away from rest counts as in use, and taking it over would change what it already
    // does.
    setParam (remap.state, "MACRO3", 0.5f);
    remap.plan.macros.add (macro (3, "Tone", "tone", {{"Cutoff1", 0.25f}}));
    const auto moved = remap.decide();
    ASSERT_EQ (moved.appliedPlan.macros.size(), 1);
    EXPECT_EQ (moved.appliedPlan.macros[0].appliedMacroIndex, 1);
    // The requested index is kept beside the applied one, so the plan still shows what was asked
    // for.
    EXPECT_EQ (moved.appliedPlan.macros[0].requestedMacroIndex, 3);
    EXPECT_TRUE (moved.appliedPlan.macros[0].macroRemapped);
    EXPECT_TRUE (moved.appliedActions.contains ("Performance Macro safely remapped requested 3 -> 1 without degradation."));
    EXPECT_EQ (moved.paramWrites[0].parameter.id + "=" + juce::String (moved.paramWrites[0].value), "MOD9_SRC=16");

    // Macro 2 already carries this label and route: reused, nothing written.
    Scenario reuse;
    // The label is a property of the state's root. It is lower case here and "Bright" in the plan,
    // so the match ignores case.
    reuse.state.setProperty ("MACRO2_LABEL", "bright", nullptr);
    // Source 17 and destination 8 are what macro 2 and Cutoff1 were written as in the test above,
    // so slot 20 already holds exactly the requested route.
    setRoute (reuse.state, 20, 17, 8, 0.25f);
    reuse.plan.macros.add (macro (2, "Bright", "brightness", {{"Cutoff1", 0.25f}}));
    const auto reused = reuse.decide();
    ASSERT_EQ (reused.appliedPlan.macros.size(), 1);
    const auto& applied = reused.appliedPlan.macros[0];
    EXPECT_EQ (applied.appliedMacroIndex, 2);
    EXPECT_EQ (applied.ownershipStatus, "compatible_reuse");
    EXPECT_TRUE (applied.routes[0].reusedExisting);
    EXPECT_EQ (applied.routes[0].appliedSlot, 20);
    // Queuing the route again would put the same modulation in two slots and double its effect.
    EXPECT_TRUE (reused.paramWrites.empty());
    EXPECT_TRUE (reused.labelWrites.empty());

    // The same label with another route is not compatible, and macro 2 is not free: macro 1 takes it.
    reuse.plan.macros.getReference (0).routes.getReference (0).depth = 0.3f;
    // Only the depth differs from the first call, 0.3 instead of 0.25, and that is enough to rule
    // out reuse.
    const auto other = reuse.decide();
    ASSERT_EQ (other.appliedPlan.macros.size(), 1);
    EXPECT_EQ (other.appliedPlan.macros[0].appliedMacroIndex, 1);
    EXPECT_EQ (other.appliedPlan.macros[0].ownershipStatus, "free");
}

TEST (PerformancePlanDecision, RedundantMacrosAndFullSlotsAreRefused)
{
    Scenario redundant;
    redundant.plan.macros.add (macro (1, "Bright", "brightness", {{"Cutoff1", 0.25f}}));
    // The role equals that of macro 1 once spaces and case are ignored, so the macro is redundant
    // though its destination differs.
    redundant.plan.macros.add (macro (2, "Shine", " Brightness ", {{"Filter1Drive", 0.3f}}));
    // The role is new, but the only route aims at Cutoff1, which macro 1 already drives. In the
    // slot test above a macro sharing Cutoff1 was kept, having a second destination of its own.
    redundant.plan.macros.add (macro (3, "Tone", "tone", {{"Cutoff1", 0.2f}}));
    const auto once = redundant.decide();
    EXPECT_EQ (once.appliedPlan.macrosApplied, 1);
    // Two macros are dropped for the same reason and it is listed once. The skipped actions keep
    // one line for each.
    EXPECT_EQ (once.degradationReasons, juce::StringArray ("performance_redundant_macro"));
    EXPECT_EQ (once.skippedActions.size(), 2);
    EXPECT_EQ (once.appliedPlan.routesSkipped, 2);

    Scenario full;
    // Fills slots 9 to 16, the whole range open to new routes. A route can be reused from slot 20,
    // as shown above, but none is placed there.
    for (int slot = 9; slot <= 16; ++slot)
        setRoute (full.state, slot, 1, 20, 0.1f);
    full.plan.macros.add (macro (1, "Bright", "brightness", {{"Cutoff1", 0.25f}}));
    full.plan.macros.add (macro (2, "Drive", "drive", {{"Filter1Drive", 0.3f}}));
    const auto noSlot = full.decide();
    EXPECT_EQ (noSlot.degradationReasons, juce::StringArray ("no_free_performance_route_slot"));
    EXPECT_EQ (noSlot.appliedPlan.routesSkipped, 2);
    EXPECT_EQ (noSlot.appliedPlan.macrosApplied, 0);
    // A macro left without routes is dropped, and its label with it, so no knob gets a name while
    // doing nothing.
    EXPECT_TRUE (noSlot.appliedPlan.macros.isEmpty());
    EXPECT_TRUE (noSlot.labelWrites.empty());
}

TEST (PerformancePlanDecision, AShallowRouteIsRaisedToTheImpactFloor)
{
    // 1000 Hz -> about 1100 Hz is 1.65 semitones: the depth is raised to the smallest that reaches three.
    Scenario s;
    // Three semitones above 1000 Hz is 1000 * 2^(3/12), about 1189 Hz, and the raised depth is the
    // one that reaches it.
    s.plan.macros.add (macro (1, "Tone", "tone", {{"Cutoff1", 0.0155f}}));
    const auto decision = s.decide();
    ASSERT_EQ (decision.appliedPlan.macros.size(), 1);
    const auto depth = decision.appliedPlan.macros[0].routes[0].depth;
    EXPECT_NEAR (depth, 0.028674f, 1.0e-5f);
    EXPECT_TRUE (decision.appliedActions.contains (
        "A1 raised semantic Macro route depth within the frozen R1.2 policy to meet the primary-impact floor: Cutoff1 -> "
        + juce::String (depth, 6) + "."));
    // Each route queues source, destination and depth in that order, so index 2 is the depth. It
    // has to be the raised value, not the one requested.
    EXPECT_FLOAT_EQ (decision.paramWrites[2].value, depth);

    // Near the top of the range no depth within the cap reaches three semitones.
    Scenario top;
    // Three semitones above 18000 Hz would be about 21400 Hz. The route is left out instead of
    // being written with too little effect.
    setParam (top.state, "FILTER1_CUTOFF", 18000.0f);
    top.plan.macros.add (macro (1, "Bright", "Brightness", {{"Cutoff1", 0.05f}}));
    const auto unmet = top.decide();
    EXPECT_EQ (unmet.degradationReasons, juce::StringArray ("performance_primary_impact_unmet"));
    EXPECT_TRUE (unmet.skippedActions.contains (
        "A1 preserved static filter intent and omitted under-impact BRIGHTNESS cutoff routing because no "
        "model/role-proven alternate brightness target was planned."));
}

TEST (PerformancePlanDecision, ALostCatalogueRowStopsEveryWrite)
{
    Scenario s;
    // Copies the full catalog without the source parameter of slot 9, the first slot this plan
    // would use.
    std::vector<IntentApprovedParameter> rows;
    const IntentParameterCatalog full;
    for (const auto& row : full.rows())
        if (row.id != "MOD9_SRC")
            rows.push_back (row);
    s.catalog = IntentParameterCatalog (rows);
    s.plan.macros.add (macro (1, "Bright", "brightness", {{"Cutoff1", 0.25f}}));
    const auto decision = s.decide();
    EXPECT_FALSE (decision.writePhase);
    EXPECT_EQ (decision.errors,
               juce::StringArray ("Performance compiler pre-write validation lost catalog authority for MOD9_SRC."));
    // The destination and depth rows of slot 9 are still in the catalog, yet they are not queued
    // either. One missing row clears the whole list, so a route is never half written.
    EXPECT_TRUE (decision.paramWrites.empty());
    EXPECT_TRUE (decision.labelWrites.empty());
    EXPECT_EQ (decision.appliedPlan.macrosApplied, 1); // the plan still says what was decided
    EXPECT_EQ (decision.appliedPlan.macros[0].routes[0].appliedSlot, 9);
}
