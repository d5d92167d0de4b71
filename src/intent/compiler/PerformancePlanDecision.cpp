/*
 * Decides which planned macros become route slots and labels, leaving the candidate state
 * untouched and returning the outcome as a value. decidePerformancePlan builds a Decider for one
 * run: its constructor records the routes macros 1 to 8 already have, then run screens the plan,
 * sorts it by macro index and settles the macros one after another. That order matters, since
 * claimed macros, used slots, applied roles and destination sets carry over from one macro to the
 * next. Writes are queued while macros are settled; the last step checks them against the
 * catalogue and releases all or none.
 */
#include "intent/compiler/PerformancePlanDecision.h"

#include "core/ParamIDs.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace orlune::intent
{
namespace
{
namespace perf = velmiraperf;

// Depths and levels this close to zero count as zero, and depths this close to each other count as
// equal.
constexpr float kEpsilon = 1.0e-6f;
constexpr int kNumMacros = 8;
constexpr int kFirstPerformanceSlot = 9;
constexpr int kLastPerformanceSlot = 16;
constexpr int kNumRouteSlots = 32;
// Halving a gap of at most 0.35 this often leaves about 8e-11, finer than the spacing of floats
// near a depth of 0.08, so more steps would change nothing.
constexpr int kRaiseSteps = 32;

// Destination ids as listed in the route evaluation's table; a change there has to be made here
// too.
constexpr int kCutoff1 = 8;
constexpr int kCutoff2 = 11;
constexpr int kFilterBalance = 14;
constexpr int kSubLevel = 19;
constexpr int kNoiseLevel = 20;

// The route source id of macro k.
int macroSource (int macro)
{
    // Macro 1 maps to source 16 and macro 8 to 23, clear of the sources 1 to 4 that lfoIsUsed
    // looks for.
    return macro + 15;
}

juce::String modParamId (int slot, const char* suffix)
{
    return "MOD" + juce::String (slot) + "_" + suffix;
}

int roundedToInt (float value)
{
    return static_cast<int> (std::nearbyint (value)); // halves go to even
}

bool sameRoute (int destinationA, float depthA, int destinationB, float depthB)
{
    // A depth of practically zero never matches, not even another zero, so an idle slot cannot
    // stand in for a planned route. 0.3000005 against 0.3 matches, 0.31 against 0.3 does not.
    return destinationA == destinationB && std::abs (depthA) > kEpsilon && std::abs (depthB) > kEpsilon
           && (depthA > 0.0f) == (depthB > 0.0f) && std::abs (depthA - depthB) <= kEpsilon;
}

// The depth here is the working one: screening may shorten it and the raise may deepen it, so it
// can differ from the planned depth.
struct RequestedRoute
{
    juce::String destination; // the planned name, untrimmed
    float depth = 0.0f;
    bool applied = false;
    bool reusedExisting = false;
    int appliedSlot = 0;
    int destinationId = 0;
};

using RouteList = std::vector<RequestedRoute>;

// The plan copy has its own route list emptied at screening. The routes to decide on live in the
// second member, and the plan's list is filled again only with routes that were placed or reused.
struct RequestedMacro
{
    VelmiraMacroPlan plan;
    RouteList routes; // screened, ascending destination id
};

struct ExistingRoute
{
    int slot = 0;
    int destinationId = 0;
    float depth = 0.0f;
};

// Lets a route be judged together with its companions, since one route's endpoint can make another
// effective. The bundle is a snapshot and has to be built again after a depth changes.
perf::RouteBundle routeInputsFor (const RouteList& routes)
{
    perf::RouteBundle bundle;
    bundle.reserve (routes.size());
    for (const auto& route : routes)
        bundle.push_back ({route.destination, route.destinationId, route.depth});
    return bundle;
}

// The prompt and state context that decides whether noise and sub routes are wanted.
struct ScreeningContext
{
    bool noiseNegated = false;
    bool noiseRequested = false;
    bool noiseDominant = false;
    bool noiseRouteAllowed = false;
    bool subRouteAllowed = false;
    float noiseEndpointBase = 0.12f;
    float noiseHeadroom = 0.0f;
};

// The switch has no default, so a compiler can warn when a new sound type is left unclassified.
// Unless noise is negated, non-tonal types may have noise routes without asking for them, and
// their endpoint bound is 0.20 instead of 0.12.
bool isTonal (SoundType type)
{
    switch (type)
    {
        case SoundType::bass:
        case SoundType::lead:
        case SoundType::pad:
        case SoundType::pluck:
        case SoundType::keys:
        case SoundType::arp:
        case SoundType::stab:
            return true;
        case SoundType::drone:
        case SoundType::fx:
        case SoundType::riser:
        case SoundType::texture:
            break;
    }
    return false;
}

bool hasAnyDescriptor (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms)
{
    return anyTermHolds (spec, terms, hasDescriptor);
}

// Worked out once per run and shared by all macros. Negation is settled first and wins: if both
// "clean" and "noise" are found in the prompt, noise counts as barred and not as requested.
ScreeningContext screeningContext (const PerformancePlanInputs& in, const perf::IndexedState& state)
{
    const auto& spec = in.spec;
    const auto tonal = isTonal (spec.soundType);
    ScreeningContext context;

    context.noiseNegated = hasAnyDescriptor (spec, {"no-noise", "no-hiss", "clean"}) || promptReduces (spec, "noise") ||
                           promptReduces (spec, "hiss") || promptContainsAnyOf (spec, {"clean", "noiseless"}) ||
                           promptContainsPhrase (spec, "without static");
    if (! context.noiseNegated)
    {
        context.noiseRequested = promptContainsAnyOf (spec, {"noise", "hiss", "breath", "breathy", "dust", "dusty",
                                                             "wind", "foley", "static", "grit", "noisy"}) ||
                                 hasAnyDescriptor (spec, {"noise", "hiss", "breathy", "dusty"});
        context.noiseDominant = promptContainsAnyOf (
            spec, {"noise dominant", "noise-dominant", "mostly noise", "pure noise", "noise texture", "noise sound"});
    }
    const auto subContext =
        promptContainsAnyOf (spec, {"sub", "low", "weight", "weighted", "low end", "low-end", "sub bass"}) ||
        hasAnyDescriptor (spec, {"sub", "deep"});

    // A missing noise level reads as 0, while a missing sub level stays absent and so cannot open
    // sub routes by itself.
    const auto noiseLevel = state.read ("NOISE_LEVEL").value_or (0.0f);
    const auto subLevel = state.read ("SUB_LEVEL");
    const auto initSeed = in.seedMode.equalsIgnoreCase ("CreateFromInit");
    // Levels found in a state made from init count as evidence only once a body recipe has run;
    // any other seed mode is taken to have a body already.
    const auto seededBody = in.bodyRecipeApplied || ! initSeed;

    if (context.noiseNegated)
        context.noiseRouteAllowed = false;
    else if (context.noiseRequested || (noiseLevel > kEpsilon && seededBody) || ! tonal)
        context.noiseRouteAllowed = true;
    else
        // A dark init bass on the harmonic-body axis may get air as a brightness control.
        context.noiseRouteAllowed =
            initSeed && in.variationAxis == VelmiraVariationAxis::HarmonicBody && spec.soundType == SoundType::bass &&
            noiseLevel <= kEpsilon && hasDescriptor (spec, "dark") && spec.brightness <= 0.35f &&
            promptContainsAnyOf (spec, {"brightness control", "performance brightness", "air control"});

    context.subRouteAllowed = spec.soundType == SoundType::bass || spec.soundType == SoundType::drone || subContext
                              || (seededBody && subLevel && *subLevel > kEpsilon);
    context.noiseEndpointBase = tonal ? 0.12f : 0.20f;
    // A tonal sound with noise at 0.05 has a headroom of 0.07. From 0.12 upwards there is none
    // left, and screening then refuses upward noise routes unless the prompt is noise-dominant.
    context.noiseHeadroom = context.noiseEndpointBase - noiseLevel;
    return context;
}

class Decider
{
public:
    // The inputs are held by reference, so they must outlive the run. Existing routes are
    // collected before any macro is claimed and stay valid throughout, because new routes are only
    // queued.
    explicit Decider (const PerformancePlanInputs& in)
        : inputs (in), candidate (in.state), seed (in.seedState)
    {
        for (int k = 1; k <= kNumMacros; ++k)
            existingRoutes[static_cast<size_t> (k - 1)] = findExistingMacroRoutes (k);
    }

    PerformancePlanDecision run()
    {
        resetOutput();
        const auto context = screeningContext (inputs, candidate);

        std::vector<RequestedMacro> requested;
        // All macros are screened in plan order before the first is decided, so screening's report
        // lines come ahead of the decisions' lines.
        for (const auto& planned : inputs.plan.macros)
            requested.push_back (screen (planned, context));

        // Sorting puts equal indices side by side for the duplicate search below, and lets lower
        // macro numbers claim macros and slots first.
        std::stable_sort (requested.begin(), requested.end(), [] (const RequestedMacro& a, const RequestedMacro& b)
                          { return a.plan.macroIndex < b.plan.macroIndex; });
        std::set<int> duplicateIndices;
        for (size_t i = 1; i < requested.size(); ++i)
            if (requested[i].plan.macroIndex == requested[i - 1].plan.macroIndex)
                duplicateIndices.insert (requested[i].plan.macroIndex);

        // Every macro sharing an index is refused, not just the later ones: of the indices 2, 2
        // and 5 only macro 5 goes on.
        for (const auto& macro : requested)
            decideMacro (macro, duplicateIndices.count (macro.plan.macroIndex) > 0);

        validateWrites();
        // A member is not moved out on its own, so without the explicit move the decision would be
        // copied. The Decider is spent afterwards and must not run again.
        return std::move (decision);
    }

private:
    // The totals count the plan as it came in, before screening, so that later losses can be set
    // against them.
    void resetOutput()
    {
        auto& applied = decision.appliedPlan;
        applied = {};
        applied.strategyId = inputs.plan.strategyId;
        applied.macrosRequested = inputs.plan.macros.size();
        for (const auto& macro : inputs.plan.macros)
            applied.routesRequested += macro.routes.size();
    }

    // Callers pass the number of routes lost, so that applied and skipped routes add up to
    // routesRequested. The reason lists hold each reason once, whereas skippedActions gets a line
    // per call.
    void degrade (const juce::String& reason, int routesSkipped)
    {
        decision.appliedPlan.routesSkipped += routesSkipped;
        decision.appliedPlan.skippedReasons.addIfNotAlreadyThere (reason);
        decision.degradationReasons.addIfNotAlreadyThere (reason);
        decision.skippedActions.add ("Performance plan degraded: " + reason);
    }

    // Refuses routes one at a time and keeps the macro even when none is left; decideMacro then
    // drops a validly labelled empty macro without a further reason, each lost route having been
    // reported here.
    RequestedMacro screen (const VelmiraMacroPlan& planned, const ScreeningContext& context)
    {
        RequestedMacro macro;
        macro.plan = planned;
        macro.plan.requestedMacroIndex = planned.macroIndex;
        macro.plan.appliedMacroIndex = 0;
        macro.plan.macroRemapped = false;
        macro.plan.ownershipStatus = "free";
        macro.plan.routes.clear();

        std::set<int> destinations;
        for (const auto& route : planned.routes)
        {
            auto depth = route.depth;
            // This has to come first, as NaN would slip through the comparisons below: NaN >
            // kEpsilon is false, so no noise or sub rule would apply to it.
            if (! std::isfinite (depth))
            {
                degrade ("performance_depth_out_of_policy", 1);
                continue;
            }
            const auto id = perf::destinationForName (route.destination);
            if (! id)
            {
                degrade ("destination_not_allowlisted", 1);
                continue;
            }
            // The destination is noted before the noise and sub checks, so the first route to it
            // holds the place even if it is refused further down. A second one is a conflict
            // either way.
            if (! destinations.insert (*id).second)
            {
                degrade ("macro_route_conflict", 1);
                continue;
            }

            // Only upward noise routes are restricted; a route that lowers noise passes this step
            // as planned.
            if (*id == kNoiseLevel && depth > kEpsilon)
            {
                if (! context.noiseRouteAllowed)
                {
                    degrade (context.noiseNegated ? "hidden_noise_negative_intent" : "hidden_noise_context_unproven", 1);
                    continue;
                }
                // A sound that is mostly noise may open its noise fully; others stay below the bound.
                if (! context.noiseDominant && context.noiseHeadroom <= kEpsilon)
                {
                    degrade ("hidden_noise_endpoint_bound", 1);
                    continue;
                }
                // With noise at 0.05 in a tonal sound, a depth of 0.20 is cut to 0.07, which puts
                // the endpoint at 0.12.
                if (! context.noiseDominant && depth > context.noiseHeadroom)
                {
                    depth = context.noiseHeadroom;
                    decision.appliedActions.add ("A2 bounded Noise performance endpoint to "
                                                 + juce::String (context.noiseEndpointBase, 2) + ".");
                }
            }
            else if (*id == kSubLevel && depth > kEpsilon && ! context.subRouteAllowed)
            {
                degrade ("hidden_sub_context_unproven", 1);
                continue;
            }
            else if (*id == kFilterBalance && inputs.filterCorePlan.filterB.role == "highpass_cleanup")
            {
                const auto base = candidate.read ("FILTER_BALANCE").value_or (inputs.filterCorePlan.balance);
                // The depth is shortened rather than refused: base 0.50 with depth 0.20 would end
                // at 0.70, is clamped to 0.60 and keeps a depth of 0.10.
                const auto held = std::clamp (base + depth, 0.12f, 0.60f) - base;
                if (std::abs (held - depth) > kEpsilon)
                {
                    depth = held;
                    decision.appliedActions.add (
                        "Reduced highpass_cleanup FilterBalance route to legal 0.12..0.60 endpoint envelope.");
                }
            }

            macro.routes.push_back ({route.destination, depth, route.applied, route.reusedExisting, route.appliedSlot, *id});
        }

        // Destinations are unique within a macro by now, so sorting by id makes slot allocation
        // and the choice of the route to raise independent of the order in the plan.
        std::stable_sort (macro.routes.begin(), macro.routes.end(), [] (const RequestedRoute& a, const RequestedRoute& b)
                          { return a.destinationId < b.destinationId; });
        return macro;
    }

    perf::RouteEvaluation evaluate (const RequestedRoute& route, const perf::RouteBundle& context) const
    {
        return perf::evaluateRoute ({route.destination, route.destinationId, route.depth}, context, candidate, seed,
                                    inputs.seedMode, inputs.filterCorePlan);
    }

    // Evaluates each route against the bundle of `routes`; refusals degrade and drop the route.
    RouteList keepAccepted (const RouteList& routes, size_t screenedRoutes, bool checkDepth)
    {
        // The bundle is fixed before the loop, so a route refused early still counts as a
        // companion for the later ones. A second call with the survivors alone catches routes that
        // relied on it.
        const auto context = routeInputsFor (routes);
        RouteList kept;
        for (const auto& route : routes)
        {
            const auto evaluation = evaluate (route, context);
            if (! evaluation.accepted)
                degrade (evaluation.reason.isNotEmpty() ? evaluation.reason : juce::String ("destination_ineffective"), 1);
            else if (checkDepth && std::abs (route.depth) > perf::routeDepthLimit (route.destinationId, screenedRoutes) + kEpsilon)
                degrade ("performance_depth_out_of_policy", 1);
            else
                kept.push_back (route);
        }
        return kept;
    }

    // A refused route never reaches the floor, however far its endpoint lies, so the raise cannot
    // settle on a depth that the evaluation forbids.
    bool reachesFloor (const RequestedRoute& route, const perf::RouteBundle& context) const
    {
        const auto evaluation = evaluate (route, context);
        return evaluation.accepted
               && perf::meetsImpactFloor (route.destinationId, evaluation.baseValue, evaluation.endpointValue);
    }

    // One route over its floor is enough for the macro; the others may stay below theirs. An empty
    // list has no impact.
    bool hasPrimaryImpact (const RouteList& routes) const
    {
        const auto context = routeInputsFor (routes);
        return std::any_of (routes.begin(), routes.end(),
                            [&] (const RequestedRoute& route) { return reachesFloor (route, context); });
    }

    // Sets the trial depth in the list itself so that the bundle built from it carries that depth
    // too, then restores the old one. The list is therefore non-const but unchanged on return.
    bool meetsPrimaryImpactAt (RouteList& routes, size_t index, float sign, float magnitude) const
    {
        const auto kept = routes[index].depth;
        routes[index].depth = sign * magnitude;
        const auto met = reachesFloor (routes[index], routeInputsFor (routes));
        routes[index].depth = kept;
        return met;
    }

    // Deepens the first route that reaches the impact floor within its cap to the smallest
    // such depth. True when a route was raised.
    bool raiseOneRoute (RouteList& routes, size_t screenedRoutes)
    {
        for (size_t i = 0; i < routes.size(); ++i)
        {
            const auto magnitude = std::abs (routes[i].depth);
            const auto cap = perf::routeDepthLimit (routes[i].destinationId, screenedRoutes);
            // A route with practically no depth has no direction in which to deepen it.
            if (magnitude <= kEpsilon || magnitude > cap + kEpsilon)
                continue;
            const auto sign = routes[i].depth > 0.0f ? 1.0f : -1.0f;
            // When even the cap misses the floor there is nothing to search for, and the next
            // route gets its turn.
            if (! meetsPrimaryImpactAt (routes, i, sign, cap))
                continue;

            // Bisects between a depth that misses the floor and one that meets it. Only tested
            // depths that meet it go into hi, so hi is the one to keep. For a destination clamped
            // to 0..1 with base 0.5, depth 0.05 and cap 0.35, the tries run 0.20, 0.125, 0.0875,
            // 0.06875 and close in on the floor of 0.08.
            auto lo = magnitude;
            auto hi = cap;
            for (int step = 0; step < kRaiseSteps; ++step)
            {
                const auto mid = (lo + hi) * 0.5f;
                (meetsPrimaryImpactAt (routes, i, sign, mid) ? hi : lo) = mid;
            }
            routes[i].depth = sign * hi;
            decision.appliedActions.add (
                "A1 raised semantic Macro route depth within the frozen R1.2 policy to meet the primary-impact floor: "
                + routes[i].destination + " -> " + juce::String (routes[i].depth, 6) + ".");
            return true;
        }
        return false;
    }

    // Repeats the acceptance test after a possible raise, because a changed depth can alter what
    // the conditions of the other routes see. One failing route costs the whole macro here, unlike
    // in keepAccepted.
    bool withinFinalPolicy (const RouteList& routes, size_t screenedRoutes) const
    {
        const auto context = routeInputsFor (routes);
        return std::all_of (routes.begin(), routes.end(),
                            [&] (const RequestedRoute& route)
                            {
                                return evaluate (route, context).accepted
                                       && std::abs (route.depth)
                                              <= perf::routeDepthLimit (route.destinationId, screenedRoutes) + kEpsilon;
                            });
    }

    // Takes a macro through its gates in a fixed order: identity, acceptance, impact, policy,
    // redundancy, choice of macro, placement. Nothing shared is claimed before the redundancy gate
    // is passed, so a macro refused earlier leaves macros, slots, role keys and destination sets
    // free for the next.
    void decideMacro (const RequestedMacro& macro, bool duplicateIndex)
    {
        const auto& plan = macro.plan;
        const auto screened = static_cast<int> (macro.routes.size());
        // The range check also protects the later lookups, which address existingRoutes with macro
        // - 1.
        if (plan.macroIndex < 1 || plan.macroIndex > kNumMacros || plan.label.trim().isEmpty())
        {
            degrade ("no_safe_macro_identity", screened);
            return;
        }
        if (duplicateIndex)
        {
            degrade ("macro_route_conflict", screened);
            // The call above has already counted these routes as skipped, hence 0.
            degrade ("no_safe_macro_identity", 0);
            return;
        }

        // Suppose OscMix is planned with an Osc2Level route of 0.32 while oscillator 2 is at level
        // 0. The first pass accepts OscMix but drops the level route, whose cap is 0.30; the
        // second refuses OscMix, as oscillator 2 would now stay silent. The cap keeps following
        // the screened count, so a lone survivor of two routes does not gain the 0.35 of a single
        // route.
        const auto survivors = keepAccepted (macro.routes, macro.routes.size(), true);
        auto routes = keepAccepted (survivors, macro.routes.size(), false);
        if (routes.empty())
            return;
        const auto finalCount = static_cast<int> (routes.size());

        if (! hasPrimaryImpact (routes))
        {
            const auto raised = raiseOneRoute (routes, macro.routes.size());
            const auto liftsCutoff = std::any_of (routes.begin(), routes.end(), [] (const RequestedRoute& r)
                                                  { return (r.destinationId == kCutoff1 || r.destinationId == kCutoff2)
                                                           && r.depth > kEpsilon; });
            // Adds an explaining report line and nothing more; whether the macro is refused
            // depends on the check that follows.
            if (! raised && plan.role.trim().equalsIgnoreCase ("brightness") && liftsCutoff)
                decision.skippedActions.add (
                    "A1 preserved static filter intent and omitted under-impact BRIGHTNESS cutoff routing because no "
                    "model/role-proven alternate brightness target was planned.");
            if (! hasPrimaryImpact (routes))
            {
                degrade ("performance_primary_impact_unmet", finalCount);
                return;
            }
        }

        if (! withinFinalPolicy (routes, macro.routes.size()))
        {
            degrade ("performance_depth_out_of_policy", finalCount);
            return;
        }

        const auto roleKey = plan.role.trim().toLowerCase();
        std::set<int> destinationSet;
        for (const auto& route : routes)
            destinationSet.insert (route.destinationId);
        // Macros are redundant when they share a role, ignoring case and outer spaces, or drive
        // exactly the same destinations, whatever the depths. Without a role only the destinations
        // are compared; the set 8, 14 differs from 8 alone.
        if ((roleKey.isNotEmpty() && appliedRoleKeys.count (roleKey) > 0)
            || std::find (appliedDestinationSets.begin(), appliedDestinationSets.end(), destinationSet)
                   != appliedDestinationSets.end())
        {
            degrade ("performance_redundant_macro", finalCount);
            return;
        }

        const auto k = chooseMacroIndex (plan, routes);
        if (k == 0)
        {
            degrade ("no_safe_macro_identity", finalCount);
            return;
        }
        // The reuse test itself does not look at claims, so the ownership status asked for below
        // still comes out right after this line.
        claimedMacros.insert (k);

        auto applied = plan;
        applied.requestedMacroIndex = plan.macroIndex;
        applied.appliedMacroIndex = k;
        applied.macroRemapped = k != plan.macroIndex;
        applied.ownershipStatus = isCompatibleMacroReuse (k, plan, routes) ? "compatible_reuse" : "free";
        applied.routes.clear();
        if (applied.macroRemapped)
            decision.appliedActions.add ("Performance Macro safely remapped requested " + juce::String (plan.macroIndex)
                                         + " -> " + juce::String (k) + " without degradation.");

        for (const auto& route : routes)
            placeRoute (k, route, applied);

        // A macro stays as long as one of its routes was placed or reused. With none, the claim is
        // handed back so that a later macro can have it.
        if (applied.routes.isEmpty())
        {
            claimedMacros.erase (k);
            return;
        }
        ++decision.appliedPlan.macrosApplied;
        if (roleKey.isNotEmpty())
            appliedRoleKeys.insert (roleKey);
        appliedDestinationSets.push_back (destinationSet);
        // A macro with a label of its own got here through compatible reuse, so that label already
        // equals the planned one apart from case and needs no write.
        if (currentMacroLabel (k).equalsIgnoreCase (defaultMacroLabel (k)))
            pendingLabels.push_back ({k, plan.label.trim()});
        decision.appliedPlan.macros.add (applied);
    }

    void placeRoute (int macro, const RequestedRoute& route, VelmiraMacroPlan& applied)
    {
        const auto& existing = existingRoutes[static_cast<size_t> (macro - 1)];
        const auto same = std::find_if (existing.begin(), existing.end(), [&route] (const ExistingRoute& e)
                                        { return e.destinationId == route.destinationId; });
        // A route the macro already has counts as applied, but takes no new slot and queues no
        // write.
        if (same != existing.end() && sameRoute (same->destinationId, same->depth, route.destinationId, route.depth))
        {
            ++decision.appliedPlan.routesApplied;
            applied.routes.add ({route.destination, route.depth, true, true, same->slot});
            return;
        }

        // A slot is free when its source and destination both read 0, a missing parameter
        // included; a leftover depth does not matter, as it is overwritten. usedRouteSlots is
        // needed because queued writes do not show in the candidate yet, and without it two routes
        // would get the same slot.
        for (int slot = kFirstPerformanceSlot; slot <= kLastPerformanceSlot; ++slot)
        {
            if (usedRouteSlots.count (slot) > 0 || readRounded (modParamId (slot, "SRC")) != 0
                || readRounded (modParamId (slot, "DST")) != 0)
                continue;
            usedRouteSlots.insert (slot);
            pendingWrites.push_back ({modParamId (slot, "SRC"), static_cast<float> (macroSource (macro))});
            pendingWrites.push_back ({modParamId (slot, "DST"), static_cast<float> (route.destinationId)});
            pendingWrites.push_back ({modParamId (slot, "DEPTH"), route.depth});
            ++decision.appliedPlan.routesApplied;
            applied.routes.add ({route.destination, route.depth, true, false, slot});
            return;
        }
        degrade ("no_free_performance_route_slot", 1);
    }

    // Prefers reuse of the requested macro, then the requested macro if free, then reuse of
    // another, then the lowest free one. If macro 3 is requested but carries another label, and
    // macro 5 has the planned label and matching routes, 5 is chosen even when 1 is free. Macros
    // count from 1, so 0 can mean none.
    int chooseMacroIndex (const VelmiraMacroPlan& plan, const RouteList& routes) const
    {
        const auto requestedIndex = plan.macroIndex;
        if (claimedMacros.count (requestedIndex) == 0 && isCompatibleMacroReuse (requestedIndex, plan, routes))
            return requestedIndex;
        if (isFreeMacro (requestedIndex))
            return requestedIndex;
        for (int k = 1; k <= kNumMacros; ++k)
            if (claimedMacros.count (k) == 0 && isCompatibleMacroReuse (k, plan, routes))
                return k;
        for (int k = 1; k <= kNumMacros; ++k)
            if (isFreeMacro (k))
                return k;
        return 0;
    }

    static juce::String defaultMacroLabel (int macro) { return "MACRO " + juce::String (macro); }

    // An empty or missing label counts as the default, so an unlabelled macro can still be free.
    // Label ids count from 0, hence macro - 1.
    juce::String currentMacroLabel (int macro) const
    {
        const auto label =
            inputs.state.getProperty (ParamIDs::getMacroLabelID (macro - 1)).toString().trim();
        return label.isNotEmpty() ? label : defaultMacroLabel (macro);
    }

    // A missing knob parameter counts as zero.
    bool knobAtZero (int macro) const
    {
        const auto knob = candidate.read ("MACRO" + juce::String (macro));
        return ! knob || std::abs (*knob) <= kEpsilon;
    }

    // A single existing route is enough to keep a macro with a default label from being handed
    // out, since the new label would otherwise cover that route as well.
    bool isFreeMacro (int macro) const
    {
        return claimedMacros.count (macro) == 0 && knobAtZero (macro)
               && currentMacroLabel (macro).equalsIgnoreCase (defaultMacroLabel (macro))
               && existingRoutes[static_cast<size_t> (macro - 1)].empty();
    }

    // Each existing route must reappear in the plan at the same depth, so reuse can add routes but
    // never takes an unplanned one along. An existing cutoff route of 0.20 against a planned 0.30
    // blocks reuse; a labelled macro without routes passes, as all_of is true for an empty list.
    bool isCompatibleMacroReuse (int macro, const VelmiraMacroPlan& plan, const RouteList& routes) const
    {
        const auto label = currentMacroLabel (macro);
        if (! knobAtZero (macro) || label.equalsIgnoreCase (defaultMacroLabel (macro))
            || ! label.equalsIgnoreCase (plan.label.trim()))
            return false;
        const auto& existing = existingRoutes[static_cast<size_t> (macro - 1)];
        return std::all_of (existing.begin(), existing.end(), [&routes] (const ExistingRoute& e)
                            {
                                return std::any_of (routes.begin(), routes.end(), [&e] (const RequestedRoute& r)
                                                    { return sameRoute (e.destinationId, e.depth, r.destinationId, r.depth); });
                            });
    }

    // An absent parameter reads as 0, which the callers take for no source or no destination.
    int readRounded (const juce::String& id) const
    {
        const auto value = candidate.read (id);
        return value ? roundedToInt (*value) : 0;
    }

    // Scans all 32 slots and not just the performance range, so a macro in use from slot 2 is not
    // taken for a free one.
    std::vector<ExistingRoute> findExistingMacroRoutes (int macro) const
    {
        std::vector<ExistingRoute> found;
        for (int slot = 1; slot <= kNumRouteSlots; ++slot)
        {
            const auto depth = candidate.read (modParamId (slot, "DEPTH"));
            const auto destination = readRounded (modParamId (slot, "DST"));
            if (readRounded (modParamId (slot, "SRC")) == macroSource (macro) && destination != 0 && depth
                && std::abs (*depth) > kEpsilon)
                found.push_back ({slot, destination, *depth});
        }
        return found;
    }

    // Every queued parameter must still be approved; otherwise nothing at all is written.
    void validateWrites()
    {
        for (const auto& [id, value] : pendingWrites)
        {
            const auto row = inputs.catalog.find (id);
            if (! row)
            {
                decision.errors.add ("Performance compiler pre-write validation lost catalog authority for " + id + ".");
                decision.paramWrites.clear();
                return;
            }
            decision.paramWrites.push_back ({*row, value});
        }
        // Also reached with an empty queue, for instance when all routes were reused, so
        // writePhase does not imply that there are parameters to write.
        decision.labelWrites = pendingLabels;
        decision.writePhase = true;
    }

    const PerformancePlanInputs& inputs;
    // Both remember the values they have read, so the underlying trees must not change during a
    // run.
    const perf::IndexedState candidate;
    const perf::IndexedState seed;
    PerformancePlanDecision decision;

    std::array<std::vector<ExistingRoute>, kNumMacros> existingRoutes;
    std::set<int> claimedMacros;
    std::set<int> usedRouteSlots;
    std::set<juce::String> appliedRoleKeys;
    std::vector<std::set<int>> appliedDestinationSets;
    std::vector<std::pair<juce::String, float>> pendingWrites;
    std::vector<MacroLabelWrite> pendingLabels;
};
} // namespace

PerformancePlanDecision decidePerformancePlan (const PerformancePlanInputs& inputs)
{
    return Decider (inputs).run();
}
} // namespace orlune::intent
