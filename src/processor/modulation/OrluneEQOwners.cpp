// The dynamic-EQ owners: their records in the sound state and in the route bank, the binding
// of routes to them, the bank's rebuild from the state, the analyzer identities, and the
// descriptions of routes into EQ lane fields.

#include "processor/modulation/OrluneEQOwners.h"

#include "core/OrluneEQOwnershipState.h"
#include "core/OrluneEQSchema.h"
#include "core/OrluneModRouting.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/params/ParameterFollowRecords.h"
#include "processor/params/RouteSlotParameter.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

namespace orlune::modulation
{
namespace
{
using Routing = ORLUNE::DSP::OrluneEQModRouting;
namespace Ownership = Orlune::OrluneEQOwnershipState;
namespace Schema = Orlune::OrluneEQSchema;

using namespace orlune::state::rack;
// Keeps three views of a dynamic EQ in step: its slot and module state in the sound state, its
// owner in the route bank, and its identity in the analyzer. Creating, deleting or moving an owner
// edits the state and the bank inside one bank write, so the audio thread falls back to its last
// good copies meanwhile. A rebuild goes one way, from state to bank, and then binds the analyzer
// to the new tokens. Binding a single route holds only that route's cell busy. Route descriptions
// are derived last, since they depend on the finished owners and lanes.
const juce::String dynamicEqType{"OrluneEQ"};

// The limit counts slots of every type in the chain, not just EQs.
constexpr int kMaxChainSlots = 8;
// Bounds the search for an unused id, so a source that keeps returning empty or used ids ends in a
// refusal instead of an endless loop.
constexpr int kMaxIdAttempts = 64;
// The kFields row of each EQ destination field within its band: freq, Q, gain, dynamic
// threshold, dynamic amount.
constexpr int kFieldOffsets[] = {1, 2, 3, 7, 8};
// Row stride of Schema::kFields: field f of band b, both from 0, sits at row b * 9 +
// kFieldOffsets[f].
constexpr int kFieldsPerBand = 9;

bool isLane (int lane) noexcept
{
    return lane >= 0 && lane < Routing::kNumLanes;
}

// Looks at direct children only. A child without the property reads as an empty string, so an
// empty id would match it; the caller rules out empty ids first.
bool usesInstanceId (const juce::ValueTree& parent, const juce::String& id)
{
    for (const auto& child : parent)
        if (child.getProperty (instanceIdProperty).toString() == id)
            return true;
    return false;
}

// Other child types are skipped, so the result can be smaller than the chain's child count.
int countSlots (const juce::ValueTree& chain)
{
    int count = 0;
    for (const auto& child : chain)
        count += child.hasType (slotType) ? 1 : 0;
    return count;
}

// Whether the chain's first EQ slot of this lane and id is bypassed.
bool isOwnerBypassedInChain (const juce::ValueTree& state, int lane, const juce::String& id)
{
    // A missing chain yields an invalid tree with no children, so the loop is skipped and the
    // owner counts as not bypassed. The lane default of -1 keeps a slot without a lane from
    // matching lane 0.
    for (const auto& slot : state.getChildWithName (orlune::state::zuzorudivChainType))
        if (slot.hasType (slotType) && slot.getProperty (typeProperty).toString() == dynamicEqType &&
            (int)slot.getProperty (laneProperty, -1) == lane && slot.getProperty (instanceIdProperty).toString() == id)
            return (int)slot.getProperty (bypassProperty, 0) != 0;
    return false;
}
} // namespace

// The analyzer and the rack arrive as references to their owning pointers, so either may be empty
// now and filled later; that is why their uses test for null. The objects behind the references
// must outlive this one. onChange must hold a callable, because it is called without a test.
OrluneEQOwners::OrluneEQOwners (juce::AudioProcessorValueTreeState& apvtsToUse, Routing& routing,
                                std::unique_ptr<ORLUNE::DSP::OrluneEQAnalyzerService>& analyzer,
                                const ParameterFollowRecords& records, std::unique_ptr<ZuzorudivEngine>& rack,
                                std::function<void()> onChange)
    : apvts (apvtsToUse), eqModRouting (routing), eqAnalyzer (analyzer), listenerRecords (records),
      zuzorudivEngine (rack), announceChange (std::move (onChange))
{
}

void OrluneEQOwners::setInstanceIdSource (std::function<juce::String()> source)
{
    // An empty function is a valid value here: creation tests for it and then uses random ids.
    instanceIdSource = std::move (source);
}

juce::String OrluneEQOwners::createOrluneEQLogicalOwner (int chainIndex, int lane)
{
    // Opened before the checks so that they and the edits fall in one bank write. The early
    // returns below need no cleanup, as the destructor finishes the transaction.
    Routing::BankWriteTransaction transaction (eqModRouting);
    // A ValueTree is a shared handle, so edits through this copy change the live state. The null
    // undo managers below keep them out of any undo history.
    auto state = apvts.state;
    if (!state.isValid() || !isLane (lane) || Ownership::laneInUseByAnotherOwner (state, lane, {}))
        return {};

    auto chain = Ownership::ensureChild (state, orlune::state::zuzorudivChainType);
    auto moduleStates = Ownership::ensureChild (state, orlune::state::zuzorudivModuleStatesType);
    if (countSlots (chain) >= kMaxChainSlots)
        return {};

    juce::String id;
    // The id must be new to both the chain and the module states, because either place alone may
    // still hold it. Ids that were used and then deleted pass this test; the bank, which remembers
    // them, refuses them at registration.
    for (int attempt = 0; attempt < kMaxIdAttempts && id.isEmpty(); ++attempt)
    {
        const auto candidate = instanceIdSource ? instanceIdSource() : juce::Uuid().toString();
        if (candidate.isNotEmpty() && !usesInstanceId (chain, candidate) && !usesInstanceId (moduleStates, candidate))
            id = candidate;
    }
    if (id.isEmpty())
        return {};

    juce::ValueTree slot (slotType);
    slot.setProperty (typeProperty, dynamicEqType, nullptr);
    slot.setProperty (idProperty, juce::String(), nullptr);
    slot.setProperty (bypassProperty, 0, nullptr);
    slot.setProperty (laneProperty, lane, nullptr);
    slot.setProperty (instanceIdProperty, id, nullptr);
    // The position is clamped to the existing children: with 3 of them, index 9 appends at 3 and
    // index -1 inserts at 0.
    chain.addChild (slot, juce::jlimit (0, chain.getNumChildren(), chainIndex), nullptr);

    juce::ValueTree moduleState (moduleStateType);
    moduleState.setProperty (typeProperty, dynamicEqType, nullptr);
    moduleState.setProperty (idProperty, juce::String(), nullptr);
    moduleState.setProperty (laneProperty, lane, nullptr);
    moduleState.setProperty (instanceIdProperty, id, nullptr);
    moduleStates.appendChild (moduleState, nullptr);

    // The bank is asked last, once the state holds both records, and its token is needed for the
    // analyzer identity below.
    const auto token = eqModRouting.registerOwner (lane, id.toStdString());
    if (token == 0)
    {
        // Takes the new slot and module state out again, so that a refused registration leaves no
        // owner in the state that the bank does not know.
        Ownership::deleteLogicalOwner (state, id, nullptr);
        return {};
    }

    if (const auto generation = eqModRouting.getCurrentGeneration(); generation != 0 && eqAnalyzer != nullptr)
        eqAnalyzer->bindIdentity (lane, token, generation);
    // Finished by hand rather than at the end of the scope, so the audio thread can read cells
    // again before the description pass and the change message run.
    transaction.finish();
    refreshOrluneEQRouteDescriptionsInState();
    announceChange();
    return id;
}

bool OrluneEQOwners::deleteOrluneEQLogicalOwner (const juce::String& instanceId)
{
    auto state = apvts.state;
    Ownership::OwnerLocation location;
    // An id that is unknown or ambiguous stops here, before the bank is made busy or anything is
    // changed.
    if (!Ownership::resolveUniqueOwner (state, instanceId, location))
        return false;

    // Collected before any edit, because the owner's removal further down also clears routes and
    // the link from slot to instance might then be gone.
    std::vector<size_t> boundSlots;
    for (size_t slot = 0; slot < listenerRecords.routeInstanceProperties.size(); ++slot)
        if (state.hasProperty (listenerRecords.routeInstanceProperties[slot]) &&
            state.getProperty (listenerRecords.routeInstanceProperties[slot]).toString() == instanceId)
            boundSlots.push_back (slot);

    Routing::BankWriteTransaction transaction (eqModRouting);
    // The analyzer lets go of the lane while the location found above still describes the owner.
    if (isLane (location.lane) && eqAnalyzer != nullptr)
        eqAnalyzer->resetLane (location.lane);
    // Goes through the parameter rather than the bank alone, so that the parameter, which later
    // refreshes and rebuilds read, also says 0.
    for (const auto slot : boundSlots)
        orlune::state::setDiscreteParameterByNativeValue (apvts, listenerRecords.routeSlotIds[slot][eqDestinationParameter], 0.0f);
    // The bank drops the owner before the state does, and both happen inside the same transaction,
    // so no block can pick up a route bound to a half-removed owner.
    eqModRouting.releaseOwner (instanceId.toStdString());

    int clearedRoutes = 0;
    const bool deleted = Ownership::deleteLogicalOwner (state, instanceId, &clearedRoutes);
    transaction.finish();
    if (deleted)
    {
        refreshOrluneEQRouteDescriptionsInState();
        announceChange();
    }
    return deleted;
}

void OrluneEQOwners::moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition)
{
    auto state = apvts.state;
    Ownership::OwnerLocation location;
    // This first location keeps the old lane for later: it decides which routes move and which
    // analyzer lane is reset, after the state already names the new lane.
    if (!isLane (lane) || !Ownership::resolveUniqueOwner (state, instanceId, location))
        return;

    // The route bank stays busy for the audio thread's push until the move is complete.
    Routing::BankWriteTransaction transaction (eqModRouting);
    // Resolved again now that the bank is busy; its slot and module state are the handles edited
    // below.
    Ownership::OwnerLocation current;
    if (!Ownership::resolveUniqueOwner (juce::ValueTree (state), instanceId, current)
        || Ownership::laneInUseByAnotherOwner (state, lane, instanceId))
        return;
    auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    if (!chain.isValid())
        return;

    current.slot.setProperty (laneProperty, lane, nullptr);
    current.moduleState.setProperty (laneProperty, lane, nullptr);
    // Caps the position at the last child: with 4 children, position 6 becomes 3. A negative
    // position, or one the slot already has, leaves the order alone.
    const int position = juce::jmin (chainPosition, chain.getNumChildren() - 1);
    if (const int index = chain.indexOf (current.slot); index >= 0 && position >= 0 && index != position)
        chain.moveChild (index, position, nullptr);

    std::vector<int> movedRoutes;
    // On an unchanged lane the routes already point to the right place, so only the chain position
    // and the analyzer binding are brought up to date.
    if (location.lane != lane)
        for (size_t slot = 0; slot < listenerRecords.routeInstanceProperties.size(); ++slot)
            if (state.hasProperty (listenerRecords.routeInstanceProperties[slot])
                && state.getProperty (listenerRecords.routeInstanceProperties[slot]).toString() == instanceId)
            {
                state.setProperty (listenerRecords.routeLaneProperties[slot], lane, nullptr);
                movedRoutes.push_back ((int)slot);
            }

    if (eqModRouting.moveOwnerToLane (instanceId.toStdString(), lane) < 0)
        return;
    // The routes' cells took the new lane while their owner was still on the old one.
    for (const auto slot : movedRoutes)
        refreshOrluneEQRouteBindingFromState (slot);

    // Skipped when the lane is unchanged, since resetting it would clear the very lane that is
    // bound again below.
    if (isLane (location.lane) && location.lane != lane && eqAnalyzer != nullptr)
        eqAnalyzer->resetLane (location.lane);
    const auto* owner = eqModRouting.findOwnerByPersistentIdMutable (instanceId.toStdString());
    const auto generation = eqModRouting.getCurrentGeneration();
    // The owner is looked up afresh for its token, which the move keeps; a zero token or
    // generation means there is no identity to bind.
    if (owner != nullptr && owner->ownerToken != 0 && generation != 0 && eqAnalyzer != nullptr)
    {
        eqAnalyzer->bindIdentity (lane, owner->ownerToken, generation);
        if (zuzorudivEngine != nullptr)
            for (int p = 0; p < zuzorudivEngine->getMirrorCount(); ++p)
                if (const auto& entry = zuzorudivEngine->getMirrorEntry (p); entry.type == dynamicEqType && entry.lane == lane)
                    if (auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (entry.module))
                        eq->setTelemetryBinding (eqAnalyzer.get(), lane, owner->ownerToken, generation);
    }
    transaction.finish();
    announceChange();
}

bool OrluneEQOwners::bindOrluneEQRouteOwner (int slot, const juce::String& instanceId)
{
    Ownership::OwnerLocation location;
    if (slot < 0 || slot >= Routing::kNumRoutes || !Ownership::resolveUniqueOwner (apvts.state, instanceId, location))
        return false;

    // The cell counts as busy from the state write to the binding, so the push never takes
    // the route halfway.
    eqModRouting.beginCellWrite (slot);
    // The guard lowers the busy count on every way out, including the failed state write just
    // below; without it the reader would stay on its fallback for this slot. The binding's own
    // cell write nests inside this one.
    const juce::ScopeGuard endCellWrite{[this, slot] { eqModRouting.finishCellWrite (slot); }};
    if (!Ownership::bindRoute (apvts.state, slot, instanceId))
        return false;

    // Re-binding stores the EQ destination along with the owner, so the parameter's present value
    // must be passed in or the cell would lose it.
    const auto* eqDestination = apvts.getRawParameterValue (listenerRecords.routeSlotIds[(size_t)slot][eqDestinationParameter]);
    const bool bound = eqModRouting.refreshRouteBinding (
        slot, instanceId.toStdString(), eqDestination != nullptr ? Routing::roundRouteValue (eqDestination->load()) : 0,
        location.lane);
    // Also runs when the route did not become live, because the state has taken the new binding by
    // then and the description may be stale.
    refreshOrluneEQRouteDescriptionsInState();
    announceChange();
    return bound;
}

void OrluneEQOwners::clearOrluneEQRouteOwner (int slot)
{
    if (slot < 0 || slot >= Routing::kNumRoutes)
        return;
    // Only the owner id goes; the lane and the EQ destination stay. The refresh then reads the
    // missing property as an empty id, which names no owner, and the cell becomes unbound.
    apvts.state.removeProperty (listenerRecords.routeInstanceProperties[(size_t)slot], nullptr);
    refreshOrluneEQRouteBindingFromState (slot);
    refreshOrluneEQRouteDescriptionsInState();
}

void OrluneEQOwners::refreshOrluneEQRouteBindingFromState (int slot)
{
    if (slot < 0 || slot >= Routing::kNumRoutes)
        return;
    const auto s = (size_t)slot;
    // The three inputs come from two places: the EQ destination from its parameter, the owner id
    // and lane from state properties. A missing parameter counts as 0 and a missing lane as -1, so
    // neither can bind by accident.
    const auto* eqDestination = apvts.getRawParameterValue (listenerRecords.routeSlotIds[s][eqDestinationParameter]);
    eqModRouting.refreshRouteBinding (slot, apvts.state.getProperty (listenerRecords.routeInstanceProperties[s]).toString().toStdString(),
                                      eqDestination != nullptr ? Routing::roundRouteValue (eqDestination->load()) : 0,
                                      apvts.state.getProperty (listenerRecords.routeLaneProperties[s], -1));
}

void OrluneEQOwners::rebuildOrluneEQModRoutingFromState()
{
    std::array<Routing::PersistentOwnerSpec, Routing::kNumLanes> owners;
    for (int lane = 0; lane < Routing::kNumLanes; ++lane)
    {
        // A lane without a module state, or with one that has no id, keeps its default spec with
        // present false, and the rebuild gives it no owner.
        const auto moduleState = Schema::findMatchingModuleState (apvts.state, lane);
        const auto id = moduleState.getProperty (instanceIdProperty).toString();
        if (moduleState.isValid() && id.isNotEmpty())
            owners[(size_t)lane] = {true, id.toStdString(), lane};
    }

    // Reads the parameter's current native value; an unknown parameter id gives 0 instead of a
    // null access.
    const auto valueOf = [this] (const juce::String& id)
    {
        const auto* raw = apvts.getRawParameterValue (id);
        return raw != nullptr ? raw->load() : 0.0f;
    };
    std::array<Routing::PersistentRouteState, Routing::kNumRoutes> routes;
    for (size_t slot = 0; slot < routes.size(); ++slot)
    {
        const auto& ids = listenerRecords.routeSlotIds[slot];
        auto& route = routes[slot];
        // The first four ids are choices and are rounded to whole numbers, halves to even, so 2.5
        // gives 2 and 3.5 gives 4. The depth, at index 4, stays fractional. This index order must
        // match the order of the route slot's parameter ids.
        route.source = Routing::roundRouteValue (valueOf (ids[0]));
        route.destination = Routing::roundRouteValue (valueOf (ids[1]));
        route.grainDestination = Routing::roundRouteValue (valueOf (ids[2]));
        route.eqDestination = Routing::roundRouteValue (valueOf (ids[3]));
        route.depth = valueOf (ids[4]);
        route.lane = apvts.state.getProperty (listenerRecords.routeLaneProperties[slot], -1);
        route.persistentId = apvts.state.getProperty (listenerRecords.routeInstanceProperties[slot]).toString().toStdString();
    }

    // Every lane is reset first because the rebuild hands out new tokens under a new generation,
    // which makes the identities bound so far out of date.
    if (eqAnalyzer != nullptr)
        for (int lane = 0; lane < Routing::kNumLanes; ++lane)
            eqAnalyzer->resetLane (lane);
    eqModRouting.rebuild (routes, owners);
    // Needs the finished bank, since it reads the new tokens from it; the descriptions after it
    // need the new owners too.
    bindOrluneEQTelemetryAfterRebuild();
    refreshOrluneEQRouteDescriptionsInState();
}

// Re-binds the analyzer lane and module telemetry of every owner after a rebuild.
void OrluneEQOwners::bindOrluneEQTelemetryAfterRebuild()
{
    const auto generation = eqModRouting.getCurrentGeneration();
    if (generation == 0 || eqAnalyzer == nullptr)
        return;

    for (int lane = 0; lane < Routing::kNumLanes; ++lane)
    {
        const auto id = Schema::findMatchingModuleState (apvts.state, lane).getProperty (instanceIdProperty).toString();
        const auto* owner = eqModRouting.findOwnerByPersistentIdMutable (id.toStdString());
        // Lanes whose id gained no owner are passed over, for example when two module states name
        // the same id. The lane test also keeps an owner from being bound to a lane other than its
        // own.
        if (owner == nullptr || owner->lane != lane || owner->ownerToken == 0)
            continue;

        const auto token = owner->ownerToken;
        eqAnalyzer->bindIdentity (lane, token, generation);
        if (zuzorudivEngine == nullptr)
            continue;
        for (int p = 0; p < zuzorudivEngine->getMirrorCount(); ++p)
        {
            const auto& entry = zuzorudivEngine->getMirrorEntry (p);
            if (entry.type != dynamicEqType || entry.lane != lane)
                continue;
            if (auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (entry.module))
            {
                eq->setTelemetryBinding (eqAnalyzer.get(), lane, token, generation);
                // The display starts off with nothing visible until a panel switches it on through
                // the setters below. The bypass flag is different: it is read from the chain, so a
                // rack slot that was saved bypassed is reported as such at once.
                eqAnalyzer->setAnalyzerEnabled (lane, token, generation, false);
                eqAnalyzer->setVisibleCount (lane, token, generation, 0);
                eqAnalyzer->setRackBypassed (lane, token, generation, isOwnerBypassedInChain (apvts.state, lane, id));
            }
            // Only the first mirror entry on this lane is considered, even if its module turns out
            // not to be a dynamic EQ.
            break;
        }
    }
}

bool OrluneEQOwners::resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane,
                                                           uint64_t& ownerToken, uint64_t& generation)
{
    // Cleared first, so an empty id leaves no older identity in the caller's variables.
    lane = -1;
    ownerToken = 0;
    generation = 0;
    if (instanceId.isEmpty())
        return false;

    const auto* owner = eqModRouting.findOwnerByPersistentIdMutable (instanceId.toStdString());
    lane = owner != nullptr ? owner->lane : -1;
    ownerToken = owner != nullptr ? owner->ownerToken : 0;
    generation = eqModRouting.getCurrentGeneration();
    // All three parts are needed together: generation 0 means the bank has not started one, token
    // 0 means no owner, and the lane must lie in 0..7.
    return generation != 0 && ownerToken != 0 && isLane (lane);
}

bool OrluneEQOwners::attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId)
{
    int lane = -1;
    uint64_t token = 0, generation = 0;
    // The order matters: the identity is resolved first, the pointer is tested next, and only then
    // may the analyzer accept or refuse the binding.
    if (resolveOrluneEQTelemetryIdentity (instanceId, lane, token, generation) && eqAnalyzer != nullptr &&
        eqAnalyzer->bindIdentity (lane, token, generation))
    {
        eq.setTelemetryBinding (eqAnalyzer.get(), lane, token, generation);
        return true;
    }
    // Any failure clears the module's binding, so it cannot go on reporting under an identity it
    // had before.
    eq.clearTelemetryBinding();
    return false;
}

// Hands the analyzer and the instance's identity to `call`, when the instance has one and the
// analyzer is there.
template <typename Call> void OrluneEQOwners::callAnalyzerFor (const juce::String& instanceId, Call&& call)
{
    int lane = -1;
    uint64_t token = 0, generation = 0;
    auto* analyzer = eqAnalyzer.get();
    // The identity is looked up on each call, so a caller that keeps only the instance id still
    // reaches the right lane after a move or a rebuild. For a deleted owner nothing is called.
    if (resolveOrluneEQTelemetryIdentity (instanceId, lane, token, generation) && analyzer != nullptr)
        call (*analyzer, lane, token, generation);
}

void OrluneEQOwners::setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on)
{
    // The lambda only adds the switch's value; the full identity goes along, so the analyzer can
    // tell this owner from another one on the same lane.
    callAnalyzerFor (instanceId, [on] (auto& analyzer, int lane, uint64_t token, uint64_t generation)
                     { analyzer.setAnalyzerEnabled (lane, token, generation, on); });
}

void OrluneEQOwners::setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count)
{
    callAnalyzerFor (instanceId, [count] (auto& analyzer, int lane, uint64_t token, uint64_t generation)
                     { analyzer.setVisibleCount (lane, token, generation, count); });
}

void OrluneEQOwners::setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed)
{
    callAnalyzerFor (instanceId, [bypassed] (auto& analyzer, int lane, uint64_t token, uint64_t generation)
                     { analyzer.setRackBypassed (lane, token, generation, bypassed); });
}

void OrluneEQOwners::refreshOrluneEQRouteDescriptionsInState()
{
    refreshOrluneEQRouteDescriptionsIn (apvts.state);
}

// The description pass on `state` (the live state or a copy of it). Message thread.
void OrluneEQOwners::refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state)
{
    // Lane, owner id and descriptions come from the given tree, while the EQ destination and the
    // owners come from the live parameters and bank. A copy is therefore described correctly only
    // while it agrees with them.
    for (size_t s = 0; s < listenerRecords.routeSlotIds.size(); ++s)
    {
        const int slot = (int)s;
        const juce::Identifier paramIdKey (OrluneModRouting::makeRouteParamIdPropertyId (slot));
        const juce::Identifier displayKey (OrluneModRouting::makeRouteDisplayPropertyId (slot));
        // A description that names an EQ field no live route drives is emptied; the
        // properties stay. Descriptions of other lane routes are left alone.
        const auto clearStaleDescription = [&state, &paramIdKey, &displayKey]
        {
            if (Ownership::isOrluneEQDescription (state.getProperty (paramIdKey).toString(),
                                                  state.getProperty (displayKey).toString()))
            {
                state.setProperty (paramIdKey, juce::String(), nullptr);
                state.setProperty (displayKey, juce::String(), nullptr);
            }
        };

        const auto* eqDestination = apvts.getRawParameterValue (listenerRecords.routeSlotIds[s][eqDestinationParameter]);
        const int v = eqDestination != nullptr ? Routing::roundRouteValue (eqDestination->load()) : 0;
        const int lane = state.getProperty (listenerRecords.routeLaneProperties[s], -1);
        const auto& idValue = state.getProperty (listenerRecords.routeInstanceProperties[s]);
        // A property that was never set counts as no owner, and the bank lookup is then skipped.
        const auto id = idValue.isVoid() || idValue.isUndefined() ? juce::String() : idValue.toString();
        const auto* owner = id.isNotEmpty() ? eqModRouting.findOwnerByPersistentIdMutable (id.toStdString()) : nullptr;
        // Destination 0 is Off, and 1..30 are 6 bands of 5 fields. The owner must sit on the very
        // lane the route names; otherwise the route is not live and its EQ description would
        // mislead.
        if (v < 1 || v > 30 || !isLane (lane) || owner == nullptr || owner->lane != lane)
        {
            clearStaleDescription();
            continue;
        }

        // Destination 14 gives 13 / 5 = band 2 and 13 % 5 = field 3, so the row is 2 * 9 + 7 = 25,
        // the dynamic threshold, shown as B3. The highest, 30, gives band 5, field 4 and row 53.
        const int band = (v - 1) / 5;
        const auto& row = Schema::kFields[(size_t)(band * kFieldsPerBand + kFieldOffsets[(v - 1) % 5])];
        // The parameter id carries the lane and so changes when the owner moves; the display text
        // names only the band and field.
        state.setProperty (paramIdKey, Schema::makeLaneParamId (lane, row.field), nullptr);
        state.setProperty (displayKey, "ORLUNE EQ / B" + juce::String (band + 1) + " / " + row.globalName, nullptr);
    }
}
} // namespace orlune::modulation
