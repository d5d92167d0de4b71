// The route slots' state on the sound state's root: adding and clearing routes, the lane
// destinations the running rack offers, and the migration of restored routes onto the rack.
#include "processor/modulation/ModulationRouteCalls.h"

#include "core/OrluneModRouting.h"
#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/params/RouteSlotParameter.h"
#include "processor/state/RouteSlotParameters.h"
#include "processor/state/undo/ScopedNonParameterUndoTransaction.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <algorithm>

namespace
{
using Routing = ORLUNE::DSP::OrluneEQModRouting;

// Takes the host's 0..1 scale, not the parameter's own range, and tells host and listeners of the
// change. A slot parameter that doesn't exist (null) is passed over.
void setNormalised (juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

// Lane -1 stands for "no lane" throughout and fails this test, as does any number from kNumLanes
// up.
bool isLane (int lane) noexcept
{
    return lane >= 0 && lane < Routing::kNumLanes;
}
} // namespace

// The list is built anew on each call from the engine as it is now, so a caller with several
// lookups to make should hold on to one copy.
std::vector<ModulationRouteCalls::RuntimeModDestinationDescriptor>
ModulationRouteCalls::getRuntimeZuzorudivDestinationCatalog() const
{
    return orlune::state::buildRuntimeZuzorudivDestinationCatalog (processorOf (*this).zuzorudivEngine.get());
}

// Searches the catalogue twice: first for destination, lane and parameter ID together, then for
// destination and lane alone. If the lane offers IDs "a" and "b" for a destination, asking for "b"
// gives "b", while asking for an unknown "c" gives "a", the first in the list. `out` is written
// only on success.
bool ModulationRouteCalls::resolveRuntimeModDestination (int destination, int lane, const juce::String& paramId,
                                                         RuntimeModDestinationDescriptor& out) const
{
    if (!isLane (lane))
        return false;

    const auto catalog = getRuntimeZuzorudivDestinationCatalog();
    const auto matches = [&] (const RuntimeModDestinationDescriptor& entry, bool withParamId)
    { return entry.destination == destination && entry.lane == lane && (!withParamId || entry.paramId == paramId); };

    for (const bool withParamId : {true, false})
    {
        // An empty ID names no entry, so the exact sweep is left out and the first entry for the
        // lane is taken.
        if (withParamId && paramId.isEmpty())
            continue;
        for (const auto& entry : catalog)
        {
            if (matches (entry, withParamId))
            {
                out = entry;
                return true;
            }
        }
    }
    return false;
}

int ModulationRouteCalls::addModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                                              const juce::String& displayName)
{
    auto& processor = processorOf (*this);
    // Stays open until the function returns, so the parameter and property writes of the call
    // below fall into one step.
    const ScopedNonParameterUndoTransaction step (processor, "Add Modulation Route");
    return writeModulationRoute (source, destination, lane, paramId, displayName);
}

// addModulationRoute's writes, with no undo bracket of their own.
int ModulationRouteCalls::writeModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                                                const juce::String& displayName)
{
    auto& processor = processorOf (*this);
    auto& apvts = processor.apvts;
    const auto& listenerRecords = processor.listenerRecords;
    // Both halves must hold: lane 3 with a destination that is no lane destination is stored as
    // lane -1, and its ID and display are kept just as the caller gave them.
    const bool laneRoute = isLane (lane) && OrluneModRouting::isZuzorudivDestination (destination);
    const int routeLane = laneRoute ? lane : -1;

    auto routeParamId = paramId;
    auto routeDisplay = displayName;
    // The rack is asked only when a text is missing, and fills only the missing one; a text the
    // caller gave is never replaced.
    if (laneRoute && (paramId.isEmpty() || displayName.isEmpty()))
    {
        RuntimeModDestinationDescriptor descriptor;
        if (resolveRuntimeModDestination (destination, lane, paramId, descriptor))
        {
            if (routeParamId.isEmpty())
                routeParamId = descriptor.paramId;
            if (routeDisplay.isEmpty())
                routeDisplay = descriptor.displayName;
        }
    }

    // The search comes before the first write, so a full bank returns -1 with the state unchanged.
    const int slot = orlune::state::findLowestFreeRouteSlot (apvts);
    if (slot < 0)
        return -1;

    const auto route = orlune::state::findRouteSlotParameters (apvts, slot);
    // A ValueTree copy refers to the same data, so these writes reach the live state. The null
    // undo manager keeps them out of JUCE's own undo history; the caller's bracket covers them.
    auto state = apvts.state;
    setNormalised (route.depth, 0.5f); // depth 0
    state.setProperty (listenerRecords.routeLaneProperties[(size_t)slot], routeLane, nullptr);
    orlune::state::setOrRemoveProperty (state, OrluneModRouting::makeRouteParamIdPropertyId (slot), routeParamId);
    orlune::state::setOrRemoveProperty (state, OrluneModRouting::makeRouteDisplayPropertyId (slot), routeDisplay);
    // Source and destination come last, so whatever reacts to them finds the route's lane, ID and
    // display already in place.
    orlune::state::setChoiceIndex (route.source, source);
    orlune::state::setChoiceIndex (route.destination, destination);
    processor.sendChangeMessage();
    return slot;
}

void ModulationRouteCalls::clearModulationRoute (int slot)
{
    auto& processor = processorOf (*this);
    auto& apvts = processor.apvts;
    const auto& listenerRecords = processor.listenerRecords;
    // Tested before the bracket opens, so a wrong index starts no undo step.
    if (slot < 0 || slot >= Routing::kNumRoutes)
        return;

    const ScopedNonParameterUndoTransaction step (processor, "Clear Modulation Route");
    const auto s = (size_t)slot;
    const auto& ids = listenerRecords.routeSlotIds[s];
    auto state = apvts.state;
    setNormalised (apvts.getParameter (ids[grainDestinationParameter]), 0.0f);
    setNormalised (apvts.getParameter (ids[eqDestinationParameter]), 0.0f);
    // The instance property has to go before the refresh, which works from the state and would
    // otherwise still find the slot's old EQ instance there.
    state.removeProperty (listenerRecords.routeInstanceProperties[s], nullptr);
    processor.refreshOrluneEQRouteBindingFromState (slot);
    for (const auto parameter : {sourceParameter, destinationParameter, depthParameter})
        setNormalised (apvts.getParameter (ids[parameter]), 0.0f);
    // A missing lane property reads as -1 in migrateModulationRoutesFromState, so removing it is
    // the same as storing "no lane".
    state.removeProperty (listenerRecords.routeLaneProperties[s], nullptr);
    state.removeProperty (OrluneModRouting::makeRouteParamIdPropertyId (slot), nullptr);
    state.removeProperty (OrluneModRouting::makeRouteDisplayPropertyId (slot), nullptr);
    processor.sendChangeMessage();
}

// Routes into the old fixed FX move to the restored rack's lanes, and lane routes take the
// rack's descriptions; stops early (false) when `isSuperseded` says so. Restore stage.
bool ModulationRouteCalls::migrateModulationRoutesFromState (const std::function<bool()>& isSuperseded)
{
    auto& processor = processorOf (*this);
    auto& apvts = processor.apvts;
    const auto& listenerRecords = processor.listenerRecords;
    // The restored rack is already running, so the catalogue shows the restored chain.
    const auto catalog = getRuntimeZuzorudivDestinationCatalog();
    auto state = apvts.state;

    for (size_t slot = 0; slot < listenerRecords.routeSlotIds.size(); ++slot)
    {
        const auto* destinationChoice =
            dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (listenerRecords.routeSlotIds[slot][destinationParameter]));
        if (destinationChoice == nullptr)
            continue;

        // From here on `destination` and `lane` are working copies: a move below updates them, so
        // the second step sees the moved route.
        int destination = destinationChoice->getIndex();
        int lane = state.getProperty (listenerRecords.routeLaneProperties[slot], -1);
        const auto paramIdKey = OrluneModRouting::makeRouteParamIdPropertyId ((int)slot);
        const auto displayKey = OrluneModRouting::makeRouteDisplayPropertyId ((int)slot);

        // A route into an old fixed effect moves to the first module of that type.
        const auto laneDestination = OrluneModRouting::toZuzorudivDestination (destination);
        // Three conditions pick the routes to move: not yet a lane destination, has a lane
        // counterpart (the mapping returns a different number), and no lane stored.
        if (!OrluneModRouting::isZuzorudivDestination (destination) && laneDestination != destination && lane < 0)
        {
            const auto entry = std::find_if (catalog.begin(), catalog.end(),
                                             [&] (const auto& e) { return e.destination == laneDestination; });
            // With no such module in the rack, the route keeps its old destination and properties.
            if (entry != catalog.end())
            {
                destination = entry->destination;
                lane = entry->lane;
                orlune::state::setDiscreteParameterByNativeValue (apvts, listenerRecords.routeSlotIds[slot][destinationParameter],
                                                                  (float)destination);
                // Asked between the parameter write and the property writes, so an outdated
                // restore doesn't put its lane and texts over newer ones. Slots already done are
                // not rolled back.
                if (isSuperseded())
                    return false;
                state.setProperty (listenerRecords.routeLaneProperties[slot], lane, nullptr);
                state.setProperty (paramIdKey, entry->paramId, nullptr);
                state.setProperty (displayKey, entry->displayName, nullptr);
            }
        }

        // A lane route takes the rack's description of its destination.
        if (OrluneModRouting::isZuzorudivDestination (destination) && lane >= 0)
        {
            RuntimeModDestinationDescriptor descriptor;
            // A stored ID the rack no longer offers on this lane gives way to the lane's first
            // entry for the destination; if there is none, the stored texts stay.
            if (resolveRuntimeModDestination (destination, lane, state.getProperty (paramIdKey).toString(), descriptor))
            {
                state.setProperty (listenerRecords.routeLaneProperties[slot], lane, nullptr);
                state.setProperty (paramIdKey, descriptor.paramId, nullptr);
                state.setProperty (displayKey, descriptor.displayName, nullptr);
            }
            if (isSuperseded())
                return false;
        }
    }
    return true;
}
