// The route slots' state on the sound state's root: adding and clearing routes, the lane
// destinations the running rack offers, and the migration of restored routes onto the rack.

#include "processor/PluginProcessor.h"

#include "core/OrluneModRouting.h"
#include "processor/state/StateSyncParameterWrites.h"

#include <algorithm>

namespace
{
using Routing = ORLUNE::DSP::OrluneEQModRouting;

// The route-slot parameter suffixes, in the order of the processor's routeSlotIds.
enum RouteParameter : size_t
{
    sourceParameter = 0,
    destinationParameter = 1,
    grainDestinationParameter = 2,
    eqDestinationParameter = 3,
    depthParameter = 4,
};

int choiceIndex (const juce::AudioParameterChoice* choice)
{
    return choice != nullptr ? choice->getIndex() : 0;
}

// A missing parameter is skipped, so clearing a slot still resets the others.
void setNormalised (juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

// Sets a choice to index clamp(index, 0, count - 1), notifying the host.
void setChoiceIndex (juce::AudioParameterChoice* choice, int index)
{
    if (choice == nullptr)
        return;
    // With five choices `last` is 4: index 3 becomes 0.75, and index 9 is clamped to 4 and becomes
    // 1.0. With one choice or none, the test on `last` avoids dividing by zero.
    const int last = choice->choices.size() - 1;
    choice->setValueNotifyingHost (last > 0 ? (float)juce::jlimit (0, last, index) / (float)last : 0.0f);
}

// Empty text removes the property, so a reused slot doesn't keep the previous route's text.
void setOrRemove (juce::ValueTree& state, const juce::Identifier& key, const juce::String& text)
{
    if (text.isNotEmpty())
        state.setProperty (key, text, nullptr);
    else
        state.removeProperty (key, nullptr);
}

bool isLane (int lane) noexcept
{
    return lane >= 0 && lane < Routing::kNumLanes;
}
} // namespace

// Built anew from the running engine on each call, so a result describes the rack at that moment;
// callers that loop over slots can fetch it once.
std::vector<MirewhelpAudioProcessor::RuntimeModDestinationDescriptor>
MirewhelpAudioProcessor::getRuntimeZuzorudivDestinationCatalog() const
{
    return orlune::state::buildRuntimeZuzorudivDestinationCatalog (zuzorudivEngine.get());
}

// Returns false and leaves `out` untouched when the lane is out of range or the rack has no entry
// for this destination on it.
bool MirewhelpAudioProcessor::resolveRuntimeModDestination (int destination, int lane, const juce::String& paramId,
                                                            RuntimeModDestinationDescriptor& out) const
{
    if (!isLane (lane))
        return false;

    const auto catalog = getRuntimeZuzorudivDestinationCatalog();
    const auto matches = [&] (const RuntimeModDestinationDescriptor& entry, bool withParamId)
    { return entry.destination == destination && entry.lane == lane && (!withParamId || entry.paramId == paramId); };

    // The first pass wants the exact parameter ID; the second takes the first entry with the same
    // destination and lane. An ID the rack no longer offers therefore still resolves, and `out`
    // then carries that entry's own ID, not the one asked for.
    for (const bool withParamId : {true, false})
    {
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

// Takes the first free slot and returns its index, or -1 when none is free.
int MirewhelpAudioProcessor::addModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                                                 const juce::String& displayName)
{
    // A valid lane alone is not enough: for a destination outside the rack's lanes, the stored
    // lane becomes -1 whatever the caller passed.
    const bool laneRoute = isLane (lane) && OrluneModRouting::isZuzorudivDestination (destination);
    const int routeLane = laneRoute ? lane : -1;

    auto routeParamId = paramId;
    auto routeDisplay = displayName;
    // The catalogue only fills in what the caller left empty; a given ID or name is kept, and if
    // nothing resolves the blanks stay.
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

    for (size_t slot = 0; slot < routeSlotIds.size(); ++slot)
    {
        const auto& ids = routeSlotIds[slot];
        auto* sourceChoice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ids[sourceParameter]));
        auto* destinationChoice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ids[destinationParameter]));
        const auto* grainChoice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ids[grainDestinationParameter]));
        const auto* eqChoice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ids[eqDestinationParameter]));
        auto* depth = apvts.getParameter (ids[depthParameter]);
        if (sourceChoice == nullptr || destinationChoice == nullptr || grainChoice == nullptr || eqChoice == nullptr ||
            depth == nullptr)
            continue;
        // A slot is free only when its source and all three destination choices are at index 0.
        // One whose only destination is a grain or EQ one is therefore taken.
        if (choiceIndex (sourceChoice) != 0 || choiceIndex (destinationChoice) != 0 || choiceIndex (grainChoice) != 0 ||
            choiceIndex (eqChoice) != 0)
            continue;

        // A ValueTree copy refers to the same node, so these writes land in the live state.
        auto state = apvts.state;
        setNormalised (depth, 0.5f); // depth 0
        // Lane, ID and name are stored before the source and destination choices change, because
        // those changes notify listeners at once. A listener that then reads the slot finds the
        // new route's details and not the old ones.
        state.setProperty (routeLaneProperties[slot], routeLane, nullptr);
        setOrRemove (state, OrluneModRouting::makeRouteParamIdPropertyId ((int)slot), routeParamId);
        setOrRemove (state, OrluneModRouting::makeRouteDisplayPropertyId ((int)slot), routeDisplay);
        setChoiceIndex (sourceChoice, source);
        setChoiceIndex (destinationChoice, destination);
        sendChangeMessage();
        return (int)slot;
    }
    return -1;
}

void MirewhelpAudioProcessor::clearModulationRoute (int slot)
{
    if (slot < 0 || slot >= Routing::kNumRoutes)
        return;

    const auto s = (size_t)slot;
    const auto& ids = routeSlotIds[s];
    auto state = apvts.state;
    setNormalised (apvts.getParameter (ids[grainDestinationParameter]), 0.0f);
    setNormalised (apvts.getParameter (ids[eqDestinationParameter]), 0.0f);
    // The EQ destination and the instance property are cleared before the binding is refreshed, so
    // a refresh that reads them finds the slot already without its EQ target.
    state.removeProperty (routeInstanceProperties[s], nullptr);
    refreshOrluneEQRouteBindingFromState (slot);
    for (const auto parameter : {sourceParameter, destinationParameter, depthParameter})
        setNormalised (apvts.getParameter (ids[parameter]), 0.0f);
    state.removeProperty (routeLaneProperties[s], nullptr);
    state.removeProperty (OrluneModRouting::makeRouteParamIdPropertyId (slot), nullptr);
    state.removeProperty (OrluneModRouting::makeRouteDisplayPropertyId (slot), nullptr);
    sendChangeMessage();
}

// Works through the slots in order and returns false as soon as `isSuperseded` reports true,
// leaving the later slots as they are. Slots finished before that keep their changes.
bool MirewhelpAudioProcessor::migrateModulationRoutesFromState (const std::function<bool()>& isSuperseded)
{
    // The restored rack is already running, so the catalogue shows the restored chain.
    const auto catalog = getRuntimeZuzorudivDestinationCatalog();
    auto state = apvts.state;

    for (size_t slot = 0; slot < routeSlotIds.size(); ++slot)
    {
        const auto* destinationChoice =
            dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (routeSlotIds[slot][destinationParameter]));
        if (destinationChoice == nullptr)
            continue;

        int destination = destinationChoice->getIndex();
        // A missing lane property reads as -1, which marks a route without a lane.
        int lane = state.getProperty (routeLaneProperties[slot], -1);
        const auto paramIdKey = OrluneModRouting::makeRouteParamIdPropertyId ((int)slot);
        const auto displayKey = OrluneModRouting::makeRouteDisplayPropertyId ((int)slot);

        // A route into an old fixed effect moves to the first module of that type.
        const auto laneDestination = OrluneModRouting::toZuzorudivDestination (destination);
        // Only a route without a lane moves, and only when the mapping gives a different
        // destination; an unchanged result means there is nothing to move to.
        if (!OrluneModRouting::isZuzorudivDestination (destination) && laneDestination != destination && lane < 0)
        {
            const auto entry = std::find_if (catalog.begin(), catalog.end(),
                                             [&] (const auto& e) { return e.destination == laneDestination; });
            // With no such module in the rack, the route keeps its old destination, and the lane
            // step below passes it over too.
            if (entry != catalog.end())
            {
                destination = entry->destination;
                lane = entry->lane;
                orlune::state::setDiscreteParameterByNativeValue (apvts, routeSlotIds[slot][destinationParameter],
                                                                  (float)destination);
                // Asked between the parameter write and the property writes, so a superseded
                // migration doesn't put its lane, ID and name into the newer state.
                if (isSuperseded())
                    return false;
                state.setProperty (routeLaneProperties[slot], lane, nullptr);
                state.setProperty (paramIdKey, entry->paramId, nullptr);
                state.setProperty (displayKey, entry->displayName, nullptr);
            }
        }

        // A lane route takes the rack's description of its destination.
        if (OrluneModRouting::isZuzorudivDestination (destination) && lane >= 0)
        {
            RuntimeModDestinationDescriptor descriptor;
            // This also covers a route moved just above, whose new ID is already stored. If a
            // stored ID is gone but the lane still offers the destination, the fallback entry's ID
            // and name replace the stored ones. If nothing resolves, the properties stay as
            // restored.
            if (resolveRuntimeModDestination (destination, lane, state.getProperty (paramIdKey).toString(), descriptor))
            {
                state.setProperty (routeLaneProperties[slot], lane, nullptr);
                state.setProperty (paramIdKey, descriptor.paramId, nullptr);
                state.setProperty (displayKey, descriptor.displayName, nullptr);
            }
            if (isSuperseded())
                return false;
        }
    }
    return true;
}
