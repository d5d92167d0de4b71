/*
 * Checks the rules that decide whether one route of a performance macro may move its destination,
 * and how far it gets. Many tests start from a ready state and a plan with two filters, change
 * something small and go through the evaluate helper to evaluateRoute, which reports acceptance, a
 * reason, the base value and the endpoint. The others call the pieces directly: the endpoint rule,
 * the list of rack effects, the projection of a candidate onto its seed and the floor for an
 * audible change. The last test joins the verdict on a route with that floor.
 */
#include <gtest/gtest.h>

#include "core/ZuzorudivParams.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"

#include <functional>

using namespace orlune::intent;
using namespace orlune::intent::velmiraperf;
using orlune::test::dualFilterPlan;
using orlune::test::makeSeedState;
using orlune::test::readyState;
using orlune::test::setParam;
using orlune::test::setRoute;

namespace
{
// Builds the route under test and places it ahead of the macro's other routes, so a caller lists
// just those others in bundle. A name without a destination gets id 0 and still reaches
// evaluateRoute, which is how the refusal of "Pitch" is tested. By default the mode is
// CreateFromInit and the seed is an invalid tree, so a test of a variation has to pass both
// itself.
RouteEvaluation evaluate (const juce::String& name, float depth, const juce::ValueTree& candidate,
                          const VelmiraFilterCorePlan& plan = dualFilterPlan(), RouteBundle bundle = {},
                          const juce::String& seedMode = "CreateFromInit", const juce::ValueTree& seed = {})
{
    const RouteInput route{name, destinationForName (name).value_or (0), depth};
    bundle.insert (bundle.begin(), route);
    return evaluateRoute (route, bundle, candidate, seed, seedMode, plan);
}

// Makes a rack tree with one Slot per tuple of type, lane and bypass flag, in the order given. The
// running number in the id keeps slots of one type apart: two delays become Delay1 and Delay2.
juce::ValueTree chainWith (std::initializer_list<std::tuple<const char*, int, bool>> slots)
{
    juce::ValueTree chain ("ZuzorudivChain");
    int n = 0;
    for (const auto& [type, lane, bypassed] : slots)
    {
        juce::ValueTree slot ("Slot");
        slot.setProperty ("type", type, nullptr);
        slot.setProperty ("id", juce::String (type) + juce::String (++n), nullptr);
        slot.setProperty ("namespaceLane", lane, nullptr);
        slot.setProperty ("bypass", bypassed ? 1 : 0, nullptr);
        chain.appendChild (slot, nullptr);
    }
    return chain;
}
} // namespace

// One row per destination: its name, id and parameter, and the endpoint a route of depth 0.3
// reaches from the ready state, where every destination is accepted.
TEST (PerformanceRouteEvaluation, EveryDestinationMovesItsParameterByItsRule)
{
    struct Row
    {
        const char* name;
        int id;
        const char* param;
        float endpoint;
    };
    const Row rows[] = {
        {"Osc1Fine", 5, "OSC1_FINE", 30.0f},          {"Osc2Fine", 6, "OSC2_FINE", 30.0f},
        {"Cutoff1", 8, "FILTER1_CUTOFF", 3935.17f},   {"Resonance1", 9, "FILTER1_RESONANCE", 0.44f},
        {"Filter1Drive", 10, "FILTER1_DRIVE", 0.5f},  {"Cutoff2", 11, "FILTER2_CUTOFF", 5255.76f},
        {"Resonance2", 12, "FILTER2_RESONANCE", 0.44f}, {"Filter2Drive", 13, "FILTER2_DRIVE", 0.5f},
        {"FilterBalance", 14, "FILTER_BALANCE", 0.8f}, {"OscMix", 15, "MIX", 0.65f},
        {"SubLevel", 19, "SUB_LEVEL", 0.5f},          {"NoiseLevel", 20, "NOISE_LEVEL", 0.4f},
        {"Osc1Level", 21, "OSC1_LEVEL", 1.0f},        {"Osc2Level", 22, "OSC2_LEVEL", 1.0f},
        {"Unison1Detune", 23, "OSC1_UNISON_DETUNE", 0.5f}, {"Unison1Spread", 24, "OSC1_UNISON_SPREAD", 0.5f},
        {"Unison2Detune", 25, "OSC2_UNISON_DETUNE", 0.5f}, {"Unison2Spread", 26, "OSC2_UNISON_SPREAD", 0.5f},
        {"WT1Position", 33, "OSC1_WT_POSITION", 0.5f}, {"WT2Position", 34, "OSC2_WT_POSITION", 0.5f},
        {"Warp1Amount", 37, "OSC1_WARP_AMOUNT", 0.4f}, {"Warp2Amount", 38, "OSC2_WARP_AMOUNT", 0.4f},
        {"DistDrive", 41, "DIST_DRIVE", 9.2f},        {"DistMix", 42, "DIST_MIX", 0.6f},
        {"DelayFeedback", 49, "DELAY_FEEDBACK", 0.55f}, {"DelayMix", 50, "DELAY_MIX", 0.6f},
        {"LFO1_Rate", 57, "LFO1_RATE", 8.0f},         {"LFO2_Rate", 58, "LFO2_RATE", 8.0f},
        {"LFO3_Rate", 59, "LFO3_RATE", 8.0f},         {"LFO4_Rate", 60, "LFO4_RATE", 8.0f},
        {"ReverbMix", 66, "REVERB_MIX", 0.6f},        {"ReverbWidth", 131, "REVERB_WIDTH", 0.8f},
    };
    // Guards the table itself: a row lost in an edit would otherwise just mean one destination
    // less is tested, with no failure.
    ASSERT_EQ (std::size (rows), 32u);

    const auto state = readyState();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (destinationForName (row.name), row.id);
        EXPECT_EQ (paramIdForDestination (row.id), row.param);
        // The same depth of 0.3 goes to every destination, so the differing endpoints show how
        // each rule scales depth to its own units: 30 for a fine tune, 0.6 for a mix.
        const auto evaluation = evaluate (row.name, 0.3f, state);
        EXPECT_TRUE (evaluation.accepted) << evaluation.reason;
        EXPECT_EQ (evaluation.reason, "");
        // The base must be the value stored in the state, in native units, because the endpoint is
        // a move away from it. The endpoint gets an absolute tolerance of 0.01, as the cutoff
        // figures in the table are rounded to two decimals.
        EXPECT_FLOAT_EQ (evaluation.baseValue, *readNative (state, row.param));
        EXPECT_NEAR (evaluation.endpointValue, row.endpoint, 0.01f);
    }

    // Spaces around a name are ignored but its case counts, and an unknown name gives an empty
    // optional. In the other direction an id with no parameter on this list, such as 1, gives an
    // empty string.
    EXPECT_EQ (destinationForName (" Cutoff1 "), 8);
    EXPECT_FALSE (destinationForName ("cutoff1").has_value());
    EXPECT_FALSE (destinationForName ("Pitch").has_value());
    EXPECT_EQ (paramIdForDestination (1), "");
}

TEST (PerformanceRouteEvaluation, EndpointRulesClampAtTheirRanges)
{
    struct Row
    {
        int destination;
        float base;
        float depth;
        float endpoint;
    };
    // Depth is scaled by destination, added to the base and held in range. Drive (41) gains 12
    // from a depth of 0.5, and fine tune (5) falls by 50, from 10 to -40. The limits differ too:
    // resonance (9) stops at 0.9, delay feedback (49) at 0.99, warp (37) at -1, and an LFO rate
    // (57) stays between 0.001 and 100.
    const Row rows[] = {
        {8, 1000.0f, 1.0f, 20000.0f}, {8, 1000.0f, -1.0f, 20.0f}, {8, 10.0f, 0.1f, 139.777f}, // below 20 Hz starts at 0
        {9, 0.8f, 0.5f, 0.9f},        {9, 0.8f, -0.5f, 0.4f},     {15, 0.5f, 2.0f, 1.0f},
        {49, 0.9f, 1.0f, 0.99f},      {41, 2.0f, 0.5f, 14.0f},    {37, -0.9f, -0.5f, -1.0f},
        {57, 0.5f, -1.0f, 0.001f},    {57, 90.0f, 1.0f, 100.0f},  {5, 10.0f, -0.5f, -40.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.destination) + " from " + juce::String (row.base));
        // The tolerance is relative because the endpoints span many orders of magnitude: it allows
        // 2 Hz at 20000 but only 0.0000001 at 0.001, where a fixed margin would let a wrong clamp
        // pass.
        EXPECT_NEAR (endpointFromBase (row.destination, row.base, row.depth), row.endpoint, std::abs (row.endpoint) * 1.0e-4f);
    }
}

// One row per refusal the evaluation gives, each a small change of the ready state.
TEST (PerformanceRouteEvaluation, RefusalsNameTheirReason)
{
    using Change = std::function<void (juce::ValueTree&, VelmiraFilterCorePlan&, RouteBundle&)>;
    struct Row
    {
        const char* label;
        const char* name;
        float depth;
        Change change;
        const char* reason;
    };
    // Sets the link and the hp12 model of filter B together for the row on resonance 2. The link
    // alone is what the row on cutoff 2 uses, and it leads to another reason.
    const auto bandWindow = [] (juce::ValueTree&, VelmiraFilterCorePlan& plan, RouteBundle&)
    {
        plan.link = true;
        plan.filterB.model = "hp12";
    };
    // Some rows turn on a detail. Osc1Level starts at 1.0, the top of its range, so a depth of 0.3
    // ends where it began and counts as ineffective. FilterBalance from 0.05 is refused for where
    // it starts, although the reason speaks of the endpoint. A chain appended to the state decides
    // which effects exist, so a chain with a lone Delay leaves ReverbMix without a target.
    const Row rows[] = {
        {"unknown name", "Pitch", 0.3f, {}, "destination_not_allowlisted"},
        {"filter core off", "Cutoff1", 0.3f, [] (auto&, auto& plan, auto&) { plan.enabled = false; },
         "destination_ineffective"},
        {"filter B off", "Filter2Drive", 0.3f, [] (auto&, auto& plan, auto&) { plan.filterB.active = false; },
         "destination_ineffective"},
        {"linked cutoff 2", "Cutoff2", 0.3f, [] (auto&, auto& plan, auto&) { plan.link = true; },
         "linked_cutoff2_route_forbidden"},
        {"band-window resonance 2", "Resonance2", 0.3f, bandWindow, "linked_bandwindow_resonance2_route_forbidden"},
        {"balance past the clean-up envelope", "FilterBalance", 0.3f,
         [] (auto&, auto& plan, auto&) { plan.filterB.role = "highpass_cleanup"; },
         "filter_balance_endpoint_out_of_policy"},
        {"balance base below the envelope", "FilterBalance", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "FILTER_BALANCE", 0.05f); },
         "filter_balance_endpoint_out_of_policy"},
        {"balance with one stage", "FilterBalance", 0.1f, [] (auto&, auto& plan, auto&) { plan.filterB.active = false; },
         "destination_ineffective"},
        {"silent oscillator 2", "Osc2Fine", 0.3f, [] (auto& state, auto&, auto&) { setParam (state, "OSC2_LEVEL", 0.0f); },
         "destination_ineffective"},
        {"mix with oscillator 2 silent", "OscMix", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "OSC2_LEVEL", 0.0f); }, "destination_ineffective"},
        {"unison off", "Unison1Detune", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "OSC1_UNISON_VOICES", 1.0f); }, "destination_ineffective"},
        {"analogue engine", "WT1Position", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "OSC1_ENGINE_TYPE", 0.0f); }, "destination_ineffective"},
        {"sample engine", "WT2Position", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "OSC2_ENGINE_TYPE", 2.0f); }, "destination_ineffective"},
        {"warp off", "Warp1Amount", 0.3f, [] (auto& state, auto&, auto&) { setParam (state, "OSC1_WARP_MODE", 0.0f); },
         "destination_ineffective"},
        {"synced LFO", "LFO2_Rate", 0.3f, [] (auto& state, auto&, auto&) { setParam (state, "LFO2_SYNC", 1.0f); },
         "lfo_rate_sync_not_supported"},
        {"unused LFO", "LFO3_Rate", 0.3f, [] (auto& state, auto&, auto&) { setParam (state, "MOD3_DEPTH", 0.0f); },
         "destination_ineffective"},
        {"no movement", "Osc1Level", 0.3f, [] (auto& state, auto&, auto&) { setParam (state, "OSC1_LEVEL", 1.0f); },
         "destination_ineffective"},
        {"candidate without children", "DistMix", 0.3f,
         [] (auto& state, auto&, auto&) { state.removeAllChildren (nullptr); }, "fx_preview_context_unavailable"},
        {"rack without reverb", "ReverbMix", 0.3f,
         [] (auto& state, auto&, auto&) { state.appendChild (chainWith ({{"Delay", 2, false}}), nullptr); },
         "fx_target_unresolved"},
        {"bypassed reverb slot", "ReverbMix", 0.3f,
         [] (auto& state, auto&, auto&) { state.appendChild (chainWith ({{"Reverb", 3, true}}), nullptr); },
         "fx_target_not_processing"},
        {"reverb bypass parameter", "ReverbMix", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "REVERB_BYPASS", 1.0f); }, "fx_target_not_processing"},
        {"reverb width at mix 0", "ReverbWidth", 0.3f,
         [] (auto& state, auto&, auto&) { setParam (state, "REVERB_MIX", 0.0f); }, "destination_ineffective"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        // State, plan and bundle are built anew for each row, since a change edits them in place
        // and must not leak into the next row.
        auto state = readyState();
        auto plan = dualFilterPlan();
        RouteBundle bundle;
        // Rows written with {} hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (row.change)
            row.change (state, plan, bundle);
        const auto evaluation = evaluate (row.name, row.depth, state, plan, bundle);
        EXPECT_FALSE (evaluation.accepted);
        EXPECT_EQ (evaluation.reason, row.reason);
    }

    // A zero destination id is refused even under a valid name.
    const auto state = readyState();
    // The route is built by hand here because the evaluate helper looks the id up from the name
    // and would fill in 8.
    const RouteInput zero{"Cutoff1", 0, 0.3f};
    EXPECT_EQ (evaluateRoute (zero, {zero}, state, {}, "CreateFromInit", dualFilterPlan()).reason,
               "destination_not_allowlisted");
}

// Routes of the same macro count: a mix opened by the macro makes its width audible, and an
// oscillator the macro raises makes the oscillator mix audible.
TEST (PerformanceRouteEvaluation, TheMacrosOtherRoutesOpenWhatTheyNeed)
{
    auto state = readyState();
    setParam (state, "REVERB_MIX", 0.0f);
    // Pulling the mix down from 0 leaves the reverb silent, so the width stays refused. The next
    // call differs only in the sign of the mix route's depth, and that is enough to accept the
    // width.
    EXPECT_FALSE (evaluate ("ReverbWidth", 0.3f, state, dualFilterPlan(), {{"ReverbMix", 66, -0.2f}}).accepted);
    const auto width = evaluate ("ReverbWidth", 0.3f, state, dualFilterPlan(), {{"ReverbMix", 66, 0.2f}});
    EXPECT_TRUE (width.accepted);
    EXPECT_TRUE (width.fxTargetEvaluated && width.endpointChanges && width.fxAudible);

    // With oscillator 2 at level 0 the table of refusals rejects this same OscMix route as
    // ineffective; the added Osc2Level route is what turns the answer round.
    setParam (state, "OSC2_LEVEL", 0.0f);
    EXPECT_TRUE (evaluate ("OscMix", 0.3f, state, dualFilterPlan(), {{"Osc2Level", 22, 0.5f}}).accepted);
}

TEST (PerformanceRouteEvaluation, AVariationIsJudgedOnTheSeedsRackWithTheCandidateProjected)
{
    // The seed's rack has no Reverb; the preview inserts one on lane 3 for a candidate that asks for it.
    auto seed = readyState();
    seed.appendChild (chainWith ({{"Delay", 2, false}}), nullptr);
    // A ValueTree is a handle to shared data, so the copy is needed: after a plain assignment the
    // two REVERB_MIX values set below would overwrite each other. The copy also takes over the
    // rack with its single Delay.
    auto candidate = seed.createCopy();
    setParam (seed, "REVERB_MIX", 0.0f);
    setParam (candidate, "REVERB_MIX", 0.3f);

    // The base has to come from the candidate's mix of 0.3 and not from the seed's 0; the depth of
    // 0.3 then leads to 0.6.
    const auto reverb = evaluate ("ReverbMix", 0.3f, candidate, dualFilterPlan(), {}, "VariationOfCurrent", seed);
    EXPECT_TRUE (reverb.accepted) << reverb.reason;
    EXPECT_FLOAT_EQ (reverb.baseValue, 0.3f);
    EXPECT_FLOAT_EQ (reverb.endpointValue, 0.6f);

    // Without the candidate asking for a reverb there is nothing to modulate.
    setParam (candidate, "REVERB_MIX", 0.0f);
    EXPECT_EQ (evaluate ("ReverbMix", 0.3f, candidate, dualFilterPlan(), {}, "VariationOfCurrent", seed).reason,
               "fx_target_unresolved");

    // The candidate's own rack is not asked in a variation: its missing children do not matter.
    const auto bare = makeSeedState ({{"DELAY_MIX", 0.5f}});
    EXPECT_TRUE (evaluate ("DelayMix", 0.3f, bare, dualFilterPlan(), {}, "variationofcurrent", seed).accepted);
}

TEST (PerformanceRouteEvaluation, OnlyTheActiveInstanceTakesTheCandidatesValue)
{
    auto seed = makeSeedState ({{"DELAY_FEEDBACK", 0.4f}});
    seed.appendChild (chainWith ({{"Delay", 2, false}, {"Delay", 6, false}}), nullptr);
    juce::ValueTree moduleStates ("ZuzorudivModuleStates");
    // The ordinal counts from zero among the slots of one type, so 1 marks the second Delay, the
    // one on lane 6, as active.
    moduleStates.setProperty ("activeOrdinal_Delay", 1, nullptr);
    seed.appendChild (moduleStates, nullptr);
    // Gives the id of the parameter that holds the delay feedback of one lane, so the two delays
    // can store different values.
    const auto laneId = [] (int lane) { return Orlune::ZuzorudivParams::resolveLaneParamId (lane, "Delay", "DELAY_FEEDBACK"); };
    setParam (seed, laneId (2), 0.2f);
    setParam (seed, laneId (6), 0.4f);
    const auto candidate = makeSeedState ({{"DELAY_FEEDBACK", 0.8f}});

    const IndexedState seedValues (seed);
    const IndexedState candidateValues (candidate);
    const auto instances = fxInstancesFromState (seed);
    ASSERT_EQ (instances.size(), 2u);
    // Instance 0 is not active and keeps its own lane value of 0.2. Instance 1 is active and takes
    // the candidate's 0.8 in place of the 0.4 stored for lane 6.
    EXPECT_FLOAT_EQ (selectiveProjectedBase (seedValues, candidateValues, instances, 0, "DELAY_FEEDBACK"), 0.2f);
    EXPECT_FLOAT_EQ (selectiveProjectedBase (seedValues, candidateValues, instances, 1, "DELAY_FEEDBACK"), 0.8f);

    // A candidate that switches the delay off entirely reaches every instance.
    const auto silent = makeSeedState ({{"DELAY_FEEDBACK", 0.0f}, {"DELAY_MIX", 0.0f}});
    // Both feedback and mix are 0 here. The inactive instance 0, which ignored the candidate's 0.8
    // above, now gives up its 0.2 and reads 0.
    const IndexedState silentValues (silent);
    EXPECT_FLOAT_EQ (selectiveProjectedBase (seedValues, silentValues, instances, 0, "DELAY_FEEDBACK"), 0.0f);
}

TEST (PerformanceRouteEvaluation, RackInstancesComeFromTheChainOrTheClassicLayout)
{
    // A state without a chain falls back to a fixed layout of six effects. Those entries have a
    // lane but an empty id, as no slot stands behind them.
    const auto legacy = fxInstancesFromState (makeSeedState ({}));
    ASSERT_EQ (legacy.size(), 6u);
    EXPECT_EQ (legacy[3].type, "Reverb");
    EXPECT_EQ (legacy[3].lane, 3);
    EXPECT_EQ (legacy[3].id, "");

    auto state = makeSeedState ({});
    // Only the first of three slots survives: lane 9 is not accepted and the Phaser added below
    // has no lane at all. The bypassed Reverb is still listed with its flag set, which lets the
    // evaluation tell a bypassed target from an absent one.
    auto chain = chainWith ({{"Reverb", 5, true}, {"Delay", 9, false}});
    chain.appendChild (juce::ValueTree ("Slot").setProperty ("type", "Phaser", nullptr), nullptr); // no lane
    state.appendChild (chain, nullptr);
    const auto instances = fxInstancesFromState (state);
    ASSERT_EQ (instances.size(), 1u);
    EXPECT_EQ (instances[0].type, "Reverb");
    EXPECT_EQ (instances[0].lane, 5);
    EXPECT_TRUE (instances[0].bypassed);
}

TEST (PerformanceRouteEvaluation, ImpactFloorPerDestination)
{
    struct Row
    {
        int destination;
        float base;
        float endpoint;
        bool audible;
    };
    // Many rows sit close to the floor on either side: 10 is enough for a fine tune and 9.9 is
    // not, a drive needs 2.4 and fails at 2.3. For a cutoff the ratio to the base matters as well
    // as the 20 Hz limit, and the direction of a move does not count, as the warp row to -0.12
    // shows.
    const Row rows[] = {
        {8, 1000.0f, 1200.0f, true}, {8, 1000.0f, 1150.0f, false}, {11, 10.0f, 15.0f, false}, // both count as 20 Hz
        {57, 0.2f, 0.8f, true},      {60, 10.0f, 11.0f, false},    {5, 0.0f, 10.0f, true},
        {6, 0.0f, 9.9f, false},      {14, 0.5f, 0.6f, true},       {66, 0.5f, 0.59f, false},
        {37, 0.0f, -0.12f, true},    {41, 2.0f, 4.4f, true},       {41, 2.0f, 4.3f, false},
        {20, 0.0f, 0.08f, true},     {9, 0.2f, 0.27f, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ (meetsImpactFloor (row.destination, row.base, row.endpoint), row.audible)
            << row.destination << ": " << row.base << " -> " << row.endpoint;
}

TEST (PerformanceRouteEvaluation, MacroDepthIsAudibleOnlyWhenAcceptedAndPastTheFloor)
{
    auto state = readyState();
    setParam (state, "LFO1_RATE", 0.2f);
    setParam (state, "LFO2_RATE", 10.0f);
    const IndexedState candidate (state);
    // The braces matter: with empty parentheses in their place this line would declare a function.
    // The seed can stay empty because the calls below use the mode CreateFromInit.
    const IndexedState seed (juce::ValueTree{});
    const auto plan = dualFilterPlan();
    const RouteBundle bundle{{"Cutoff1", 8, 0.1f}, {"LFO1_Rate", 57, 0.1f}};
    // Judges the depth passed in, not the one in the bundle: Cutoff1 stands there with 0.1, yet
    // the answer below flips between 0.0303 and 0.0229. The name must be a known destination,
    // since the optional is dereferenced unchecked.
    const auto audible = [&] (const char* name, float depth)
    {
        return isMacroDepthAudible (bundle, *destinationForName (name), name, depth, candidate, seed, "CreateFromInit",
                                    plan);
    };

    EXPECT_TRUE (audible ("Cutoff1", 0.0303f));   // 1000 -> about 1200 Hz
    EXPECT_FALSE (audible ("Cutoff1", 0.0229f));  // 1000 -> about 1150 Hz
    EXPECT_TRUE (audible ("LFO1_Rate", 0.03f));   // 0.2 -> 0.8 Hz
    EXPECT_FALSE (audible ("LFO2_Rate", 0.05f));  // 10 -> 11 Hz

    setParam (state, "LFO1_SYNC", 1.0f);
    // Built again after the sync parameter is set, so that the check does not depend on an index
    // made from the earlier state. A depth ten times the one that passed above is still not
    // audible, because a synced LFO refuses the route.
    const IndexedState synced (state);
    EXPECT_FALSE (isMacroDepthAudible (bundle, 57, "LFO1_Rate", 0.3f, synced, seed, "CreateFromInit", plan));
}
