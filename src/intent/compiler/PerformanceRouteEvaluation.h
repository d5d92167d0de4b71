#pragma once

#include "intent/VelmiraCandidatePlan.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>
#include <vector>

// Whether a macro route of a candidate would be allowed and heard: the 32 performance
// destinations with their parameters and endpoint rules, and the judgement of one route
// against the candidate state, the seed it came from, the other routes of its macro and the
// candidate's dual-filter plan. FX destinations are judged on the rack the listener will
// hear: the seed's rack with the candidate's values projected into it for a variation of the
// current sound, else the candidate's own. Pure reads of value trees; message thread.
namespace orlune::intent::velmiraperf
{
// One route to judge: the planned destination name, its destination id and a signed depth.
struct RouteInput
{
    juce::String name;
    int destination = 0;
    float depth = 0.0f;
};

using RouteBundle = std::vector<RouteInput>;

// One FX module of a rack as the evaluation sees it.
struct FxInstance
{
    juce::String type;
    juce::String id;             // empty for the legacy rack and for assumed modules
    int lane = -1;               // 0..7
    bool bypassed = false;
    bool reverbBypassed = false; // set while a Reverb is examined
    bool materialised = false;   // a module the live preview would insert; exists only here
};

struct RouteEvaluation
{
    bool fxTargetEvaluated = false; // an FX module of the route's type was examined
    bool endpointChanges = false;   // FX routes: the endpoint moves away from the base
    bool fxAudible = false;         // FX routes: the module processes and its mix is open
    bool accepted = false;
    juce::String reason; // empty when accepted, else a lower snake_case refusal
    float baseValue = 0.0f;     // the destination with the macro at 0, in its own units
    float endpointValue = 0.0f; // ... and with the macro at full
};

// A state tree with its parameter reads indexed: the first read walks the tree once, later
// reads are lookups. The tree must not change while the index is used.
class IndexedState
{
public:
    explicit IndexedState (const juce::ValueTree& tree);
    ~IndexedState();
    IndexedState (const IndexedState&) = delete;
    IndexedState& operator= (const IndexedState&) = delete;

    const juce::ValueTree& tree() const noexcept { return stateTree; }
    std::optional<float> read (const juce::String& id) const;

private:
    struct Index;
    juce::ValueTree stateTree;
    mutable std::unique_ptr<Index> index;
};

// The destination id of one of the 32 performance destination names (trimmed, exact case);
// nothing for any other name.
std::optional<int> destinationForName (const juce::String& name);

// The parameter a destination id moves; empty for an id outside the 32.
juce::String paramIdForDestination (int destination);

// The destination's value with a route of `depth` on top of `base`, in its own units.
float endpointFromBase (int destination, float base, float depth);

// The largest absolute depth of a macro route to `destination`: 0.28 for the two resonances and
// the delay feedback, else 0.35 in a macro of fewer than two routes and 0.30 in a larger one.
float routeDepthLimit (int destination, size_t routesInMacro);

// True when moving `destination` from `base` to `endpoint` is a change a listener notices:
// three semitones for a cutoff (below 20 Hz counts as 20 Hz), ten cents of fine tuning, a
// tenth of a mix or of the filter balance, 2.4 of distortion drive, 0.12 of warp, half a
// hertz and 15 % for an LFO rate, 0.08 for anything else.
bool meetsImpactFloor (int destination, float base, float endpoint);

RouteEvaluation evaluateRoute (const RouteInput& route, const RouteBundle& bundle, const juce::ValueTree& candidate,
                               const juce::ValueTree& seed, const juce::String& seedMode,
                               const VelmiraFilterCorePlan& plan);
RouteEvaluation evaluateRoute (const RouteInput& route, const RouteBundle& bundle, const IndexedState& candidate,
                               const IndexedState& seed, const juce::String& seedMode,
                               const VelmiraFilterCorePlan& plan);

// The FX share of evaluateRoute, for the Distortion, Delay and Reverb destinations.
RouteEvaluation evaluateFx (const RouteInput& route, const RouteBundle& bundle, const IndexedState& candidate,
                            const IndexedState& seed, const juce::String& seedMode);

// True when the route of `destination` in `bundle`, tried at `depth` (every route of the
// bundle to that destination takes the depth), is accepted and meets the impact floor.
bool isMacroDepthAudible (const RouteBundle& bundle, int destination, const juce::String& name, float depth,
                          const IndexedState& candidate, const IndexedState& seed, const juce::String& seedMode,
                          const VelmiraFilterCorePlan& plan);

// The rack of a state in chain order: the "ZuzorudivChain" slots on lanes 0..7, or the six
// classic modules of a state without a chain.
std::vector<FxInstance> fxInstancesFromState (const juce::ValueTree& state);

// The instance of `type` in `instances` (the rack of `rackState`) that plays its type's
// parameters: the one the rack's editor shows ("activeOrdinal_<type>" of the state's module
// states), else the first of the type; -1 when the rack has none.
int playedInstanceIndex (const juce::ValueTree& rackState, const std::vector<FxInstance>& instances,
                         const juce::String& type);

// Whether the candidate switches a Distortion, Delay or Reverb on, so that a live preview
// over a rack without one inserts it.
bool candidateAsksForModule (const IndexedState& candidate, const juce::String& type);

// The lane of a classic module type in the fixed layout of older sounds; -1 for other types.
int legacyLane (const juce::String& type);

// Values a live preview takes from the candidate into every module of the type, whatever
// each held: those of a delay or reverb the candidate switches off entirely.
bool isForcedOff (const FxInstance& instance, const IndexedState& candidate, const juce::String& globalId);

// The value the module carries for a global FX parameter: its lane parameter, else its
// entry in "ZuzorudivModuleStates", else the global parameter, else 0.
float laneBaseRaw (const IndexedState& state, const FxInstance& instance, const juce::String& globalId);

// The value module `index` of the seed's rack carries once the candidate is previewed live.
float selectiveProjectedBase (const IndexedState& seed, const IndexedState& candidate,
                              const std::vector<FxInstance>& instances, int index, const juce::String& globalId);

// The endpoint of the bundle's first route to `destination` over the state's value of that
// destination (or `fallback` when absent); `fallback` when no route goes there.
float bundleEndpoint (const IndexedState& state, const RouteBundle& bundle, int destination, float fallback);

// True when some route slot 1..32 with a non-zero depth and destination has LFO `lfo` as source.
bool lfoIsUsed (const IndexedState& state, int lfo);

// True when `value` lies in the balance range the plan's two stages allow: 0.12..0.60 under a
// high-pass clean-up stage, 0.12..0.82 otherwise; false unless both stages are active.
bool filterBalanceEnvelopeAllows (const VelmiraFilterCorePlan& plan, float value);

// A parameter of a state tree that is not the live parameter tree (see ParamTreeLookup.h).
std::optional<float> readNative (const juce::ValueTree& state, const juce::String& id);
juce::ValueTree findParamChild (const juce::ValueTree& state, const juce::String& id);
} // namespace orlune::intent::velmiraperf
