// The FX share of the performance route evaluation: which rack a previewed candidate plays
// through, and whether a Distortion, Delay or Reverb route moves an audible module there.

#include "intent/compiler/PerformanceRouteEvaluation.h"

#include "core/ZuzorudivParams.h"
#include "processor/state/FxRackStateTrees.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent::velmiraperf
{
namespace
{
namespace rack = orlune::state::rack;

constexpr float kMoveEpsilon = 0.000001f;
// Splits the candidate's global values into on and off: candidateAsksForModule needs a mix above
// it, isForcedOff needs values at or below it.
constexpr float kFxOnEpsilon = 0.00001f;

// An FX destination: its module type, the parameter it moves, the type's mix parameter and,
// for a destination that is not a mix, the destination id of that mix.
struct FxDestination
{
    int id;
    const char* type;
    const char* paramId;
    const char* mixParamId;
    int partnerMix; // 0 for the mixes themselves
};

// Where partnerMix is not 0 it must be the id of the row whose paramId equals this row's
// mixParamId, as 49 points to 50 for DELAY_MIX. isAudible relies on that pairing to find the mix
// route in the bundle.
constexpr FxDestination kFxDestinations[] = {
    {41, "Distortion", "DIST_DRIVE", "DIST_MIX", 42},
    {42, "Distortion", "DIST_MIX", "DIST_MIX", 0},
    {49, "Delay", "DELAY_FEEDBACK", "DELAY_MIX", 50},
    {50, "Delay", "DELAY_MIX", "DELAY_MIX", 0},
    {66, "Reverb", "REVERB_MIX", "REVERB_MIX", 0},
    {131, "Reverb", "REVERB_WIDTH", "REVERB_MIX", 66},
};

const FxDestination* findFxDestination (int id)
{
    for (const auto& row : kFxDestinations)
        if (row.id == id)
            return &row;
    return nullptr;
}

// A value the state lacks fails this test and readAtMost alike, so neither is the negation of the
// other.
bool readAtLeast (const IndexedState& state, const char* id, float threshold)
{
    const auto value = state.read (id);
    return value && *value >= threshold;
}

bool readAtMost (const IndexedState& state, const char* id, float threshold)
{
    const auto value = state.read (id);
    return value && *value <= threshold;
}

// A mix destination only needs a processing module, since the callers check its movement
// separately. Other destinations also need some wet signal to be heard.
bool isAudible (const FxDestination& fx, const RouteBundle& bundle, float mixBase, bool processing, bool blocked)
{
    if (! processing || blocked)
        return false;
    if (fx.partnerMix == 0)
        return true;

    auto mix = mixBase;
    const auto partner = std::find_if (bundle.begin(), bundle.end(),
                                       [&fx] (const RouteInput& r) { return r.destination == fx.partnerMix; });
    if (partner != bundle.end())
        mix = std::clamp (mixBase + partner->depth, 0.0f, 1.0f);
    // Either end of the mix route's travel is enough: a base of 0 with depth 0.3 is audible at
    // 0.3, and a base of 0.4 with depth -0.5 clamps to 0 but is still audible at its base.
    return std::max (mix, mixBase) > kMoveEpsilon;
}

// Judges the route on the candidate's own rack, using just the first instance of the module type.
// Acceptance needs both a changed endpoint and an audible module.
RouteEvaluation evaluateOwnRack (const FxDestination& fx, const RouteInput& route, const RouteBundle& bundle,
                                 const IndexedState& candidate)
{
    RouteEvaluation evaluation;
    const auto instances = fxInstancesFromState (candidate.tree());
    const auto found = std::find_if (instances.begin(), instances.end(),
                                     [&fx] (const FxInstance& i) { return i.type == fx.type; });
    if (found == instances.end())
    {
        evaluation.reason = "fx_target_unresolved";
        return evaluation;
    }

    auto instance = *found;
    const auto isReverb = instance.type == "Reverb";
    if (isReverb)
    {
        // The lane's own bypass wins over the global REVERB_BYPASS; when neither can be read the
        // reverb counts as running. This must come before processing is worked out, because
        // fxInstancesFromState does not read these parameters.
        const auto laneId =
            Orlune::ZuzorudivParams::resolveLaneParamId (instance.lane, instance.type, "REVERB_BYPASS");
        const auto laneBypass = laneId.isNotEmpty() ? candidate.read (laneId) : std::nullopt;
        instance.reverbBypassed =
            laneBypass ? *laneBypass >= 0.5f : readAtLeast (candidate, "REVERB_BYPASS", 0.5f);
    }

    const auto base = laneBaseRaw (candidate, instance, fx.paramId);
    const auto mixBase = laneBaseRaw (candidate, instance, fx.mixParamId);
    const auto processing = ! instance.bypassed && ! (isReverb && instance.reverbBypassed);

    evaluation.fxTargetEvaluated = true;
    evaluation.baseValue = base;
    evaluation.endpointValue = endpointFromBase (fx.id, base, route.depth);
    evaluation.endpointChanges = std::abs (evaluation.endpointValue - base) > kMoveEpsilon;
    evaluation.fxAudible = isAudible (fx, bundle, mixBase, processing, instance.reverbBypassed);
    evaluation.accepted = evaluation.endpointChanges && evaluation.fxAudible;
    if (! evaluation.accepted)
        evaluation.reason = processing ? "destination_ineffective" : "fx_target_not_processing";
    return evaluation;
}

// Judges the route on the seed's rack with the candidate's values projected onto it. Instances of
// the type are tried in order until one both moves and is audible.
RouteEvaluation evaluateProjectedRack (const FxDestination& fx, const RouteInput& route, const RouteBundle& bundle,
                                       const IndexedState& candidate, const IndexedState& seed)
{
    RouteEvaluation evaluation;
    auto instances = fxInstancesFromState (seed.tree());
    const auto hasType = std::any_of (instances.begin(), instances.end(),
                                      [&fx] (const FxInstance& i) { return i.type == fx.type; });
    // A module the seed's rack lacks but the candidate turns on is added as materialised, so
    // selectiveProjectedBase takes its values from the global parameters and needs no lane state.
    if (! hasType && candidateAsksForModule (candidate, fx.type))
        instances.push_back ({fx.type, {}, legacyLane (fx.type), false, false, true});

    if (instances.empty())
    {
        evaluation.reason = "fx_target_unresolved";
        return evaluation;
    }

    bool anyOfType = false;
    bool anyProcessing = false;
    for (int j = 0; j < static_cast<int> (instances.size()); ++j)
    {
        auto& instance = instances[static_cast<size_t> (j)];
        if (instance.type != fx.type)
            continue;

        anyOfType = true;
        evaluation.fxTargetEvaluated = true;
        const auto isReverb = instance.type == "Reverb";
        instance.reverbBypassed =
            isReverb && selectiveProjectedBase (seed, candidate, instances, j, "REVERB_BYPASS") >= 0.5f;
        const auto processing = ! instance.bypassed && ! (isReverb && instance.reverbBypassed);
        const auto base = selectiveProjectedBase (seed, candidate, instances, j, fx.paramId);
        const auto endpoint = endpointFromBase (fx.id, base, route.depth);
        const auto mixBase = selectiveProjectedBase (seed, candidate, instances, j, fx.mixParamId);
        const auto changes = std::abs (endpoint - base) > kMoveEpsilon;
        const auto audible = isAudible (fx, bundle, mixBase, processing, instance.reverbBypassed);

        anyProcessing = anyProcessing || processing;
        // These flags gather over the instances visited, so both can be true through different
        // instances without the route being accepted.
        evaluation.endpointChanges = evaluation.endpointChanges || changes;
        evaluation.fxAudible = evaluation.fxAudible || audible;
        // The reported values come from the latest processing instance. On acceptance that is the
        // accepted one, because isAudible is false for a module that is not processing.
        if (processing)
        {
            evaluation.baseValue = base;
            evaluation.endpointValue = endpoint;
        }
        if (changes && audible)
        {
            evaluation.accepted = true;
            return evaluation;
        }
    }

    evaluation.reason = ! anyOfType      ? "fx_target_unresolved"
                        : anyProcessing ? "destination_ineffective"
                                        : "fx_target_not_processing";
    return evaluation;
}
} // namespace

// A missing mix counts as not asking, while a missing REVERB_BYPASS counts as not bypassed.
bool candidateAsksForModule (const IndexedState& candidate, const juce::String& type)
{
    const auto above = [&candidate] (const char* id)
    {
        const auto value = candidate.read (id);
        return value && *value > kFxOnEpsilon;
    };
    if (type == "Distortion")
        return above ("DIST_MIX");
    if (type == "Delay")
        return above ("DELAY_MIX");
    if (type == "Reverb")
    {
        const auto bypass = candidate.read ("REVERB_BYPASS");
        return above ("REVERB_MIX") && (! bypass || *bypass < 0.5f);
    }
    return false;
}

int legacyLane (const juce::String& type)
{
    for (const auto& [name, lane] : orlune::state::kClassicZuzorudivLayout)
        if (type == name)
            return lane;
    return -1;
}

// A value that cannot be read does not count as off. With the candidate's DELAY_MIX and
// DELAY_FEEDBACK both at 0, selectiveProjectedBase gives the listed ids the candidate's value on
// all Delay instances.
bool isForcedOff (const FxInstance& instance, const IndexedState& candidate, const juce::String& globalId)
{
    if (instance.type == "Delay")
        return readAtMost (candidate, "DELAY_MIX", kFxOnEpsilon) && readAtMost (candidate, "DELAY_FEEDBACK", kFxOnEpsilon)
               && juce::StringArray{"DELAY_MIX", "DELAY_FEEDBACK", "DELAY_SPREAD", "DELAY_TONE", "DELAY_CHARACTER"}
                      .contains (globalId);
    if (instance.type == "Reverb")
        return readAtMost (candidate, "REVERB_MIX", kFxOnEpsilon) && readAtLeast (candidate, "REVERB_BYPASS", 0.5f)
               && juce::StringArray{"REVERB_MIX", "REVERB_BYPASS", "REVERB_FREEZE", "REVERB_SIZE", "REVERB_WIDTH"}
                      .contains (globalId);
    return false;
}

// Finds the instance that the stored zero-based ordinal picks among those of its type: for Delay,
// Reverb, Delay and an activeOrdinal_Delay of 1 the result is index 2. A missing or too large
// ordinal falls back to the first of the type, and a type not in the list gives -1.
int playedInstanceIndex (const juce::ValueTree& rackState, const std::vector<FxInstance>& instances,
                         const juce::String& type)
{
    const auto moduleStates = rackState.getChildWithName (orlune::state::zuzorudivModuleStatesType);
    const auto ordinal = static_cast<int> (moduleStates.getProperty ("activeOrdinal_" + type, -1));

    int first = -1;
    int count = 0;
    for (int i = 0; i < static_cast<int> (instances.size()); ++i)
    {
        if (instances[static_cast<size_t> (i)].type != type)
            continue;
        if (first < 0)
            first = i;
        if (count++ == ordinal)
            return i;
    }
    return first;
}

RouteEvaluation evaluateFx (const RouteInput& route, const RouteBundle& bundle, const IndexedState& candidate,
                            const IndexedState& seed, const juce::String& seedMode)
{
    const auto* fx = findFxDestination (route.destination);
    if (fx == nullptr)
    {
        RouteEvaluation evaluation;
        evaluation.reason = "destination_not_allowlisted";
        return evaluation;
    }

    if (seedMode.equalsIgnoreCase ("VariationOfCurrent"))
        return evaluateProjectedRack (*fx, route, bundle, candidate, seed);

    // Without this check a bare tree would pass for the classic layout, which fxInstancesFromState
    // assumes when there is no chain.
    if (! candidate.tree().isValid() || candidate.tree().getNumChildren() == 0)
    {
        RouteEvaluation evaluation;
        evaluation.reason = "fx_preview_context_unavailable";
        return evaluation;
    }
    return evaluateOwnRack (*fx, route, bundle, candidate);
}

// A chain that exists but holds no usable slot gives an empty list, not the classic layout. Chain
// order is kept, because playedInstanceIndex counts along it.
std::vector<FxInstance> fxInstancesFromState (const juce::ValueTree& state)
{
    std::vector<FxInstance> instances;
    const auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    if (! chain.isValid())
    {
        for (const auto& [type, lane] : orlune::state::kClassicZuzorudivLayout)
            instances.push_back ({type, {}, lane, false, false, false});
        return instances;
    }

    for (const auto& slot : chain)
    {
        if (! slot.hasType (rack::slotType))
            continue;
        const auto lane = static_cast<int> (slot.getProperty (rack::laneProperty, -1));
        if (lane < 0 || lane >= Orlune::ZuzorudivParams::kNumLanes)
            continue;
        instances.push_back ({slot.getProperty (rack::typeProperty).toString(),
                              slot.getProperty (rack::idProperty).toString(), lane,
                              static_cast<int> (slot.getProperty (rack::bypassProperty, 0)) != 0, false, false});
    }
    return instances;
}

// Tries the lane's parameter first, then the module state stored for this instance, then the
// global parameter, and ends at 0.
float laneBaseRaw (const IndexedState& state, const FxInstance& instance, const juce::String& globalId)
{
    const auto laneId = Orlune::ZuzorudivParams::resolveLaneParamId (instance.lane, instance.type, globalId);
    if (laneId.isNotEmpty())
        if (const auto value = state.read (laneId))
            return *value;

    const juce::Identifier property (globalId);
    for (const auto& moduleState : state.tree().getChildWithName (orlune::state::zuzorudivModuleStatesType))
    {
        if (! moduleState.hasType (rack::moduleStateType)
            || moduleState.getProperty (rack::typeProperty).toString() != instance.type)
            continue;
        // An instance without an id, as in the classic layout, matches module states by type
        // alone, and the first that holds the property wins.
        if (instance.id.isNotEmpty() && moduleState.getProperty (rack::idProperty).toString() != instance.id)
            continue;
        if (const auto* value = moduleState.getPropertyPointer (property))
            return static_cast<float> (static_cast<double> (*value));
    }

    return state.read (globalId).value_or (0.0f);
}

// Normally only a real change of the global value reaches the rack, and then just the played
// instance. With a seed global of 0.3, a lane value of 0.6 and a candidate global of 0.5, the
// played instance gets 0.5 while others keep their lane values; a candidate still at 0.3 leaves
// the 0.6 in place.
float selectiveProjectedBase (const IndexedState& seed, const IndexedState& candidate,
                              const std::vector<FxInstance>& instances, int index, const juce::String& globalId)
{
    const auto& instance = instances[static_cast<size_t> (index)];
    const auto seedGlobal = seed.read (globalId);
    const auto candidateGlobal = candidate.read (globalId);
    auto laneValue = instance.materialised ? seedGlobal.value_or (0.0f) : laneBaseRaw (seed, instance, globalId);

    const auto forced = isForcedOff (instance, candidate, globalId);
    // The lane value stands in for a missing seed global and the seed's value for a missing
    // candidate global, so a parameter the candidate leaves out never counts as changed.
    const auto seedValue = seedGlobal.value_or (laneValue);
    const auto candidateValue = candidateGlobal.value_or (seedValue);

    // The tolerance is 0.0001 up to magnitude 10 and grows with the larger value beyond that, so
    // 0.5 against 0.50005 is no change.
    const auto differs = std::abs (seedValue - candidateValue)
                         > std::max (std::max (std::abs (candidateValue), std::abs (seedValue)) * 0.00001f, 0.0001f);
    if (differs && playedInstanceIndex (seed.tree(), instances, instance.type) == index)
        laneValue = candidateValue;

    // Forced-off and materialised modules take the candidate value whether or not the instance is
    // the played one.
    return forced || instance.materialised ? candidateValue : laneValue;
}
} // namespace orlune::intent::velmiraperf
