/*
 * Predicts where a route would move its parameter and whether that counts, reading values from the
 * state and never writing to it. One table ties each destination to its parameter, endpoint
 * formula and condition; evaluateRoute finds the row, computes base and endpoint, then applies the
 * filter plan, the row's condition and the movement test in turn. Effects rows branch off to
 * evaluateFx. Oscillator conditions also take in the other routes of the bundle, because these
 * move along with the same macro. Depth caps and impact floors are separate questions that
 * acceptance does not answer.
 */
#include "intent/compiler/PerformanceRouteEvaluation.h"

#include "core/OrluneParameterTravel.h"
#include "intent/FilterCorePlan.h"
#include "intent/compiler/ParamTreeLookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace orlune::intent::velmiraperf
{
namespace
{
// The smallest change that counts as movement. The impact floors also add it as a tolerance, so a
// value that rounding left just short still passes.
constexpr float kMoveEpsilon = 0.000001f;

// How a destination's endpoint follows from its base and the route depth.
enum class Endpoint
{
    fineTune,    // b + 100 d (cents)
    cutoff,      // perceptual position on 20..20000 Hz
    travel,      // signed normalised travel over 0..1
    unit,        // clamp (b + d, 0, 1)
    bipolarUnit, // clamp (b + d, -1, 1)
    distDrive,   // b + 24 d
    feedback,    // clamp (b + 0.5 d, 0, 0.99)
    lfoRate      // clamp (b + 20 d, 0.001, 100)
};

// What else must hold for the route to reach the sound (besides moving).
enum class Condition
{
    none,
    osc1Contributes,
    osc2Contributes,
    bothOscillatorsContribute,
    filterA,
    filterB,
    filterBalance,
    unison1,
    unison2,
    wavetable1,
    wavetable2,
    warp1,
    warp2,
    fx,
    lfoRate
};

struct Destination
{
    const char* name;
    int id;
    const char* paramId;
    Endpoint endpoint;
    Condition condition;
};

// The array size has to follow the number of rows: with a row too few, the rest would still
// compile as an entry with a null name and id 0. Names must match exactly, including case.
constexpr std::array<Destination, 32> kDestinations{{
    {"Osc1Fine", 5, "OSC1_FINE", Endpoint::fineTune, Condition::osc1Contributes},
    {"Osc2Fine", 6, "OSC2_FINE", Endpoint::fineTune, Condition::osc2Contributes},
    {"Cutoff1", 8, "FILTER1_CUTOFF", Endpoint::cutoff, Condition::filterA},
    {"Resonance1", 9, "FILTER1_RESONANCE", Endpoint::travel, Condition::filterA},
    {"Filter1Drive", 10, "FILTER1_DRIVE", Endpoint::unit, Condition::filterA},
    {"Cutoff2", 11, "FILTER2_CUTOFF", Endpoint::cutoff, Condition::filterB},
    {"Resonance2", 12, "FILTER2_RESONANCE", Endpoint::travel, Condition::filterB},
    {"Filter2Drive", 13, "FILTER2_DRIVE", Endpoint::unit, Condition::filterB},
    {"FilterBalance", 14, "FILTER_BALANCE", Endpoint::unit, Condition::filterBalance},
    {"OscMix", 15, "MIX", Endpoint::travel, Condition::bothOscillatorsContribute},
    {"SubLevel", 19, "SUB_LEVEL", Endpoint::unit, Condition::none},
    {"NoiseLevel", 20, "NOISE_LEVEL", Endpoint::unit, Condition::none},
    {"Osc1Level", 21, "OSC1_LEVEL", Endpoint::unit, Condition::none},
    {"Osc2Level", 22, "OSC2_LEVEL", Endpoint::unit, Condition::none},
    {"Unison1Detune", 23, "OSC1_UNISON_DETUNE", Endpoint::unit, Condition::unison1},
    {"Unison1Spread", 24, "OSC1_UNISON_SPREAD", Endpoint::unit, Condition::unison1},
    {"Unison2Detune", 25, "OSC2_UNISON_DETUNE", Endpoint::unit, Condition::unison2},
    {"Unison2Spread", 26, "OSC2_UNISON_SPREAD", Endpoint::unit, Condition::unison2},
    {"WT1Position", 33, "OSC1_WT_POSITION", Endpoint::unit, Condition::wavetable1},
    {"WT2Position", 34, "OSC2_WT_POSITION", Endpoint::unit, Condition::wavetable2},
    {"Warp1Amount", 37, "OSC1_WARP_AMOUNT", Endpoint::bipolarUnit, Condition::warp1},
    {"Warp2Amount", 38, "OSC2_WARP_AMOUNT", Endpoint::bipolarUnit, Condition::warp2},
    {"DistDrive", 41, "DIST_DRIVE", Endpoint::distDrive, Condition::fx},
    {"DistMix", 42, "DIST_MIX", Endpoint::unit, Condition::fx},
    {"DelayFeedback", 49, "DELAY_FEEDBACK", Endpoint::feedback, Condition::fx},
    {"DelayMix", 50, "DELAY_MIX", Endpoint::unit, Condition::fx},
    {"LFO1_Rate", 57, "LFO1_RATE", Endpoint::lfoRate, Condition::lfoRate},
    {"LFO2_Rate", 58, "LFO2_RATE", Endpoint::lfoRate, Condition::lfoRate},
    {"LFO3_Rate", 59, "LFO3_RATE", Endpoint::lfoRate, Condition::lfoRate},
    {"LFO4_Rate", 60, "LFO4_RATE", Endpoint::lfoRate, Condition::lfoRate},
    {"ReverbMix", 66, "REVERB_MIX", Endpoint::unit, Condition::fx},
    {"ReverbWidth", 131, "REVERB_WIDTH", Endpoint::unit, Condition::fx},
}};

// The ids have gaps, 15 being followed by 19 and 66 by 131, so they cannot serve as an index and
// the table is searched.
const Destination* findDestination (int id)
{
    for (const auto& row : kDestinations)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Depth moves a position on a curve with exponent 0.45 rather than the frequency itself. A
// positive depth covers that share of the way left to the top, a negative one that share of the
// way down, so 1 gives 20000 Hz and -1 gives 20 Hz. From 20 Hz, a depth of 0.3 leads to position
// 0.3, and 0.3 to the power 1/0.45 is about 0.069, or roughly 1396 Hz.
float cutoffEndpoint (float base, float depth)
{
    constexpr float exponent = 0.45f;
    float p = base < 20.0f ? 0.0f : (std::min (base, 20000.0f) - 20.0f) / 19980.0f;
    p = std::clamp (std::pow (std::clamp (p, 0.0f, 1.0f), exponent), 0.0f, 1.0f);
    const auto t = std::clamp (depth, -1.0f, 1.0f);
    const auto q = std::clamp (t >= 0.0f ? p + t * (1.0f - p) : p + t * p, 0.0f, 1.0f);
    const auto position = q > 0.0f ? std::pow (q, 1.0f / exponent) : 0.0f;
    return std::clamp (position * 19980.0f + 20.0f, 20.0f, 20000.0f);
}

int roundedOr (const IndexedState& state, const char* id, int absent)
{
    const auto value = state.read (id);
    return value ? static_cast<int> (std::nearbyint (*value)) : absent;
}

// The value must lie strictly above the threshold, and an absent one fails: exactly one unison
// voice does not make detune or spread effective.
bool presentAbove (const IndexedState& state, const char* id, float threshold)
{
    const auto value = state.read (id);
    return value && *value > threshold;
}

struct OscillatorContribution
{
    bool osc1 = false;
    bool osc2 = false;
};

// An oscillator contributes if its share of the mix times its level is non-zero either at rest or
// with the bundle's routes fully applied. With mix 0.5 and oscillator 2 at level 0, an Osc2Level
// route of 0.3 gives 0.5 * 0.3 = 0.15, so oscillator 2 counts. A missing mix reads as 0.5, a
// missing level as silent.
OscillatorContribution oscillatorContribution (const IndexedState& candidate, const RouteBundle& bundle)
{
    const auto mix = candidate.read ("MIX").value_or (0.5f);
    const auto mixEnd = bundleEndpoint (candidate, bundle, 15, mix);
    const auto level1 = candidate.read ("OSC1_LEVEL").value_or (0.0f);
    const auto level2 = candidate.read ("OSC2_LEVEL").value_or (0.0f);
    const auto level1End = bundleEndpoint (candidate, bundle, 21, level1);
    const auto level2End = bundleEndpoint (candidate, bundle, 22, level2);
    return {std::max ((1.0f - mixEnd) * level1End, (1.0f - mix) * level1) > kMoveEpsilon,
            std::max (mixEnd * level2End, mix * level2) > kMoveEpsilon};
}

// A missing engine parameter reads as 0 and therefore fails the test.
bool engineIsWavetable (const IndexedState& candidate, const char* engineId)
{
    const auto engine = roundedOr (candidate, engineId, 0);
    return engine != 0 && engine != 2;
}

// Engine 2 passes here although engineIsWavetable turns it down, so the two tests are not
// interchangeable. Both parameters have to be present.
bool warpIsOn (const IndexedState& candidate, const char* engineId, const char* modeId)
{
    const auto engine = candidate.read (engineId);
    const auto mode = candidate.read (modeId);
    return engine && static_cast<int> (std::nearbyint (*engine)) != 0 && mode && *mode >= 0.5f;
}

// The per-destination condition: an empty text when it holds, else the refusal.
juce::String conditionRefusal (const Destination& row, const IndexedState& candidate, const RouteBundle& bundle)
{
    switch (row.condition)
    {
        case Condition::osc1Contributes:
            return oscillatorContribution (candidate, bundle).osc1 ? "" : "destination_ineffective";
        case Condition::osc2Contributes:
            return oscillatorContribution (candidate, bundle).osc2 ? "" : "destination_ineffective";
        case Condition::bothOscillatorsContribute:
        {
            const auto both = oscillatorContribution (candidate, bundle);
            return both.osc1 && both.osc2 ? "" : "destination_ineffective";
        }
        case Condition::unison1:
            return presentAbove (candidate, "OSC1_UNISON_VOICES", 1.0f) ? "" : "destination_ineffective";
        case Condition::unison2:
            return presentAbove (candidate, "OSC2_UNISON_VOICES", 1.0f) ? "" : "destination_ineffective";
        case Condition::wavetable1:
            return engineIsWavetable (candidate, "OSC1_ENGINE_TYPE") ? "" : "destination_ineffective";
        case Condition::wavetable2:
            return engineIsWavetable (candidate, "OSC2_ENGINE_TYPE") ? "" : "destination_ineffective";
        case Condition::warp1:
            return warpIsOn (candidate, "OSC1_ENGINE_TYPE", "OSC1_WARP_MODE") ? "" : "destination_ineffective";
        case Condition::warp2:
            return warpIsOn (candidate, "OSC2_ENGINE_TYPE", "OSC2_WARP_MODE") ? "" : "destination_ineffective";
        case Condition::lfoRate:
        {
            // Ids 57 to 60 become LFO 1 to 4.
            const auto lfo = row.id - 56;
            const auto sync = candidate.read ("LFO" + juce::String (lfo) + "_SYNC");
            if (sync && *sync >= 0.5f)
                return "lfo_rate_sync_not_supported";
            // Changing the rate matters only if some slot uses this LFO as its source with a real
            // depth and destination.
            return lfoIsUsed (candidate, lfo) ? "" : "destination_ineffective";
        }
        // These rows pass without a further test: filter destinations are judged by
        // filterPlanRefusal, and evaluateRoute sends effects rows elsewhere before it gets here.
        case Condition::none:
        case Condition::filterA:
        case Condition::filterB:
        case Condition::filterBalance:
        case Condition::fx:
            break;
    }
    return {};
}

// The dual-filter plan's say on a filter destination: an empty text when the route may go on.
juce::String filterPlanRefusal (int id, const VelmiraFilterCorePlan& plan, float base, float endpoint)
{
    if (id >= 8 && id <= 10 && ! (plan.enabled && plan.filterA.active))
        return "destination_ineffective";
    if (id >= 11 && id <= 13)
    {
        if (! (plan.enabled && plan.filterB.active))
            return "destination_ineffective";
        // Only the cutoff is barred by the link as such; the drive of filter 2 stays available,
        // and its resonance is barred only in the linked band-window case below.
        if (id == 11 && plan.link)
            return "linked_cutoff2_route_forbidden";
        if (id == 12 && isLinkedBandWindowTopology (plan))
            return "linked_bandwindow_resonance2_route_forbidden";
    }
    if (id == 14)
    {
        if (! (plan.enabled && plan.filterA.active && plan.filterB.active))
            return "destination_ineffective";
        // The base is tested as well as the endpoint, so a balance that starts outside the range
        // is refused even if the route would bring it inside.
        if (! filterBalanceEnvelopeAllows (plan, base) || ! filterBalanceEnvelopeAllows (plan, endpoint))
            return "filter_balance_endpoint_out_of_policy";
    }
    return {};
}

// Works on a copy of the evaluation, so any base and endpoint filled in so far travel with the
// refusal.
RouteEvaluation refused (RouteEvaluation evaluation, const juce::String& reason)
{
    evaluation.accepted = false;
    evaluation.reason = reason;
    return evaluation;
}
} // namespace

struct IndexedState::Index
{
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hashCode64(); }
    };

    explicit Index (const juce::ValueTree& tree)
        : reader (tree)
    {
    }

    ParamTreeIndex reader;
    // Keeps absent results too, so a missing parameter is searched for only once.
    std::unordered_map<juce::String, std::optional<float>, Hash> reads;
};

IndexedState::IndexedState (const juce::ValueTree& tree)
    : stateTree (tree)
{
}

// Defined here because Index is complete only in this file, and destroying the pointer to it needs
// the full type.
IndexedState::~IndexedState() = default;

std::optional<float> IndexedState::read (const juce::String& id) const
{
    // The index is built at the first read, so an unused state costs nothing. Reading fills the
    // cache without a lock although the method is const, so one instance belongs to one thread,
    // and a change to the tree after an id was read does not show.
    if (index == nullptr)
        index = std::make_unique<Index> (stateTree);
    if (const auto found = index->reads.find (id); found != index->reads.end())
        return found->second;
    const auto value = index->reader.read (id);
    index->reads.emplace (id, value);
    return value;
}

// Outer spaces are ignored but case is not: " Cutoff1 " gives 8, "cutoff1" gives nothing.
std::optional<int> destinationForName (const juce::String& name)
{
    const auto trimmed = name.trim();
    for (const auto& row : kDestinations)
        if (trimmed == row.name)
            return row.id;
    return std::nullopt;
}

juce::String paramIdForDestination (int destination)
{
    const auto* row = findDestination (destination);
    return row != nullptr ? juce::String (row->paramId) : juce::String();
}

// An unknown destination returns the base, which reads as no movement. Fine tune and distortion
// drive are not clamped here, so their results can leave the parameter's range.
float endpointFromBase (int destination, float base, float depth)
{
    const auto* row = findDestination (destination);
    if (row == nullptr)
        return base;

    switch (row->endpoint)
    {
        case Endpoint::fineTune:
            return base + 100.0f * depth;
        case Endpoint::cutoff:
            return cutoffEndpoint (base, depth);
        case Endpoint::travel:
            return std::clamp (OrluneParameterTravel::applySignedNormalisedTravel (base, depth, {0.0f, 1.0f}), 0.0f,
                               1.0f);
        case Endpoint::unit:
            return std::clamp (base + depth, 0.0f, 1.0f);
        case Endpoint::bipolarUnit:
            return std::clamp (base + depth, -1.0f, 1.0f);
        case Endpoint::distDrive:
            return base + 24.0f * depth;
        case Endpoint::feedback:
            return std::clamp (base + 0.5f * depth, 0.0f, 0.99f);
        case Endpoint::lfoRate:
            return std::clamp (base + 20.0f * depth, 0.001f, 100.0f);
    }
    return base;
}

// Both resonances and the delay feedback are held to 0.28 however many routes there are. Other
// destinations get 0.35 in a macro with a single route and 0.30 once there are two or more.
float routeDepthLimit (int destination, size_t routesInMacro)
{
    if (destination == 9 || destination == 12 || destination == 49)
        return 0.28f;
    return routesInMacro < 2 ? 0.35f : 0.30f;
}

bool meetsImpactFloor (int destination, float base, float endpoint)
{
    const auto change = std::abs (endpoint - base);
    switch (destination)
    {
        case 8:
        case 11:
            // Measured in semitones, so the floor is a ratio and not a number of hertz: from 1000
            // Hz the endpoint has to reach about 1189 Hz or fall to about 841 Hz. Limiting both
            // values to at least 20 keeps the logarithm defined.
            return 12.0f * std::abs (std::log2 (std::max (endpoint, 20.0f) / std::max (base, 20.0f))) + kMoveEpsilon
                   >= 3.0f;
        case 5:
        case 6:
            return change + kMoveEpsilon >= 10.0f;
        case 57:
        case 58:
        case 59:
        case 60:
            // Rates need an absolute and a relative change: from 10, a step of 1 passes the first
            // test but is only 10 percent, so 1.5 is needed. The 0.001 avoids a division by zero.
            return change + kMoveEpsilon >= 0.5f
                   && change / std::max (0.001f, std::abs (base)) + kMoveEpsilon >= 0.15f;
        case 37:
        case 38:
            return change + kMoveEpsilon >= 0.12f;
        case 14:
        case 42:
        case 50:
        case 66:
            return change + kMoveEpsilon >= 0.1f;
        case 41:
            return change + kMoveEpsilon >= 2.4f;
        default:
            return change + kMoveEpsilon >= 0.08f;
    }
}

// Builds new caches on each call. Code that evaluates many routes on the same state should keep
// its own IndexedState objects and use the other overload.
RouteEvaluation evaluateRoute (const RouteInput& route, const RouteBundle& bundle, const juce::ValueTree& candidate,
                               const juce::ValueTree& seed, const juce::String& seedMode,
                               const VelmiraFilterCorePlan& plan)
{
    const IndexedState candidateValues (candidate);
    const IndexedState seedValues (seed);
    return evaluateRoute (route, bundle, candidateValues, seedValues, seedMode, plan);
}

RouteEvaluation evaluateRoute (const RouteInput& route, const RouteBundle& bundle, const IndexedState& candidate,
                               const IndexedState& seed, const juce::String& seedMode,
                               const VelmiraFilterCorePlan& plan)
{
    RouteEvaluation evaluation;
    if (! destinationForName (route.name).has_value() || route.destination == 0)
        return refused (evaluation, "destination_not_allowlisted");

    const auto* row = findDestination (route.destination);
    if (row == nullptr)
        return refused (evaluation, "destination_not_allowlisted");
    // Leaves before a base is read, so the filter, condition and movement tests below do not apply
    // to effects rows.
    if (row->condition == Condition::fx)
        return evaluateFx (route, bundle, candidate, seed, seedMode);

    const auto base = candidate.read (row->paramId).value_or (0.0f);
    evaluation.baseValue = base;
    evaluation.endpointValue = endpointFromBase (row->id, base, route.depth);

    // The first refusal decides the reason, so a route that fails both here and below reports the
    // filter plan's reason.
    if (auto reason = filterPlanRefusal (row->id, plan, base, evaluation.endpointValue); reason.isNotEmpty())
        return refused (evaluation, reason);
    if (auto reason = conditionRefusal (*row, candidate, bundle); reason.isNotEmpty())
        return refused (evaluation, reason);
    // Catches routes already at their limit: a 0..1 destination at 1.0 with depth 0.3 is clamped
    // back to 1.0 and does not move.
    if (std::abs (evaluation.endpointValue - base) <= kMoveEpsilon)
        return refused (evaluation, "destination_ineffective");

    evaluation.accepted = true;
    return evaluation;
}

bool isMacroDepthAudible (const RouteBundle& bundle, int destination, const juce::String& name, float depth,
                          const IndexedState& candidate, const IndexedState& seed, const juce::String& seedMode,
                          const VelmiraFilterCorePlan& plan)
{
    // The trial depth goes into a copy of the bundle as well, so conditions that look at the
    // bundle see the same depth as the route under test. The caller's bundle stays as it was.
    auto trialBundle = bundle;
    for (auto& input : trialBundle)
        if (input.destination == destination)
            input.depth = depth;

    const auto evaluation =
        evaluateRoute ({name, destination, depth}, trialBundle, candidate, seed, seedMode, plan);
    return evaluation.accepted && meetsImpactFloor (destination, evaluation.baseValue, evaluation.endpointValue);
}

// The fallback serves twice: it is the result when no route targets the destination, and the base
// when the parameter is absent. A present parameter takes precedence over it as the base.
float bundleEndpoint (const IndexedState& state, const RouteBundle& bundle, int destination, float fallback)
{
    const auto route = std::find_if (bundle.begin(), bundle.end(),
                                     [destination] (const RouteInput& r) { return r.destination == destination; });
    if (route == bundle.end())
        return fallback;

    const auto id = paramIdForDestination (destination);
    const auto value = id.isNotEmpty() ? state.read (id) : std::nullopt;
    return endpointFromBase (destination, value.value_or (fallback), route->depth);
}

// Slots without a depth are passed over before source and destination are read.
bool lfoIsUsed (const IndexedState& state, int lfo)
{
    for (int slot = 1; slot <= 32; ++slot)
    {
        const auto prefix = "MOD" + juce::String (slot) + "_";
        const auto depth = state.read (prefix + "DEPTH");
        if (! depth || std::abs (*depth) <= kMoveEpsilon)
            continue;
        const auto source = state.read (prefix + "SRC");
        const auto target = state.read (prefix + "DST");
        if (source && static_cast<int> (std::nearbyint (*source)) == lfo && target
            && static_cast<int> (std::nearbyint (*target)) != 0)
            return true;
    }
    return false;
}

// The limits are 0.12 to 0.82, or 0.12 to 0.60 with a highpass_cleanup filter, each widened by a
// millionth for rounding. A balance makes sense only between two active filters, so any other plan
// allows none.
bool filterBalanceEnvelopeAllows (const VelmiraFilterCorePlan& plan, float value)
{
    if (! (plan.enabled && plan.filterA.active && plan.filterB.active))
        return false;
    const auto upper = plan.filterB.role == "highpass_cleanup" ? 0.600001f : 0.820001f;
    return value >= 0.119999f && value <= upper; // NaN fails both comparisons
}

std::optional<float> readNative (const juce::ValueTree& state, const juce::String& id)
{
    return readNativeParamValue (state, id);
}

juce::ValueTree findParamChild (const juce::ValueTree& state, const juce::String& id)
{
    // The qualified name is needed: an unqualified call would find this function first and recurse
    // without end.
    return orlune::intent::findParamChild (state, id);
}
} // namespace orlune::intent::velmiraperf
