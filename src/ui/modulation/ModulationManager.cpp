/*
 * Keeps the route maps in step with the parameters and the state tree. Parameter and property
 * callbacks only trigger the asynchronous update, which refills all three maps from scratch and
 * then sends the change message. No callback passes on what changed, because a rebuild reads every
 * slot again. The ID tables are filled once and serve both to add and to remove the parameter
 * listeners.
 */
#include "ui/modulation/ModulationManager.h"

#include "core/OrluneModRouting.h"
#include "processor/state/RouteSlotParameters.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

namespace
{
// Shared by all managers and not synchronised, which is why it is touched on the message thread
// only.
int rebuildCounter = 0;
} // namespace

ModulationManager::ModulationManager (juce::AudioProcessorValueTreeState& parameterTree)
    : parameters (parameterTree)
{
    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        // Slots count from 0 but their IDs from 1: slot 0 owns "MOD1_SRC", slot 31 "MOD32_SRC".
        const auto prefix = "MOD" + juce::String (slot + 1);
        sourceParamIds[(size_t)slot] = prefix + "_SRC";
        destinationParamIds[(size_t)slot] = prefix + "_DST";
        depthParamIds[(size_t)slot] = prefix + "_DEPTH";
        grainDestinationParamIds[(size_t)slot] = prefix + "_GRAIN_DST";
        eqDestinationParamIds[(size_t)slot] = prefix + "_OEQ_DST";
    }

    parameters.state.addListener (this);
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (auto* table : routeIdTables())
            parameters.addParameterListener ((*table)[(size_t)slot], this);

    // Called directly, without a change message: nobody can be listening to this object yet.
    rebuildMap();
}

ModulationManager::~ModulationManager()
{
    cancelPendingUpdate();
    parameters.state.removeListener (this);
    // Removal goes by ID, so the tables must still hold the strings that were registered.
    for (int slot = 0; slot < numRouteSlots; ++slot)
        for (auto* table : routeIdTables())
            parameters.removeParameterListener ((*table)[(size_t)slot], this);
}

std::array<std::array<juce::String, ModulationManager::numRouteSlots>*, 5> ModulationManager::routeIdTables() noexcept
{
    // Pointers, so walking the tables copies no strings.
    return {&sourceParamIds, &destinationParamIds, &depthParamIds, &grainDestinationParamIds, &eqDestinationParamIds};
}

void ModulationManager::parameterChanged (const juce::String&, float)
{
    triggerAsyncUpdate();
}

void ModulationManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The listener on the root also hears its child trees, hence the comparison with the root
    // itself.
    if (tree == parameters.state && isRouteMetadataProperty (property))
        triggerAsyncUpdate();
}

void ModulationManager::handleAsyncUpdate()
{
    // The maps are refilled before the message is sent, so a listener that reads them in response
    // finds the new routes.
    rebuildMap();
    sendChangeMessage();
}

bool ModulationManager::isRouteMetadataProperty (const juce::Identifier& property) const
{
    // Only the ending is tested, not the slot number; an unrelated root property with such an
    // ending costs one needless rebuild.
    const auto& name = property.toString();
    return name.endsWith ("_LANE") || name.endsWith ("_PARAM_ID") || name.endsWith ("_DISPLAY") ||
           name.endsWith ("_OEQ_INSTANCE_ID");
}

void ModulationManager::rebuildMap()
{
    JUCE_ASSERT_MESSAGE_THREAD
    ++rebuildCounter;
    // Clearing also drops the keys, so a destination that lost its last route is absent afterwards
    // rather than present with an empty vector.
    routesByDestination.clear();
    grainRoutesBySelector.clear();
    eqRoutesByKey.clear();

    using ORLUNE::UI::SlotKind;
    using orlune::state::choiceIndex;
    const auto& state = parameters.state;
    for (int slot = 0; slot < numRouteSlots; ++slot)
    {
        const auto route = orlune::state::findRouteSlotParameters (parameters, slot);
        if (!route.complete())
            continue;

        const int source = choiceIndex (route.source);
        const int destination = choiceIndex (route.destination);
        const int grain = choiceIndex (route.grainDestination);
        const int eq = choiceIndex (route.eqDestination);
        // A slot without the property gets -1, the value for no lane.
        const int lane = state.getProperty (OrluneModRouting::makeRouteLanePropertyId (slot), -1);
        const auto paramId = state.getProperty (OrluneModRouting::makeRouteParamIdPropertyId (slot)).toString();
        const auto display = state.getProperty (OrluneModRouting::makeRouteDisplayPropertyId (slot)).toString();
        const auto instanceId =
            state.getProperty (OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slot)).toString();
        // The kind decides which map takes the slot, so a slot lands in one map at most.
        const auto kind =
            ORLUNE::UI::OrluneEQLivingMatrixRouting::classify (state, source, destination, grain, eq, lane, instanceId)
                .kind;
        const auto& depthId = depthParamIds[(size_t)slot];

        if (source > 0 && kind == SlotKind::Grain)
        {
            grainRoutesBySelector[grain].push_back ({slot, source, 0, grain, 0, -1, depthId, paramId, display, {}});
        }
        else if (source > 0 && kind == SlotKind::OrluneEQLane)
        {
            eqRoutesByKey[makeOrluneEQDestinationKey (eq, instanceId)].push_back (
                {slot, source, 0, 0, eq, lane, depthId, paramId, display, instanceId});
        }
        else if (kind == SlotKind::Plain && source != 0 && destination != 0)
        {
            // A lane left on the slot is ignored for other destinations, so their routes share one
            // key. With lane -1 the key is the destination itself; lane 2 and destination 7 give 3
            // * 65536 + 7 = 196615.
            const int routeLane = OrluneModRouting::isZuzorudivDestination (destination) ? lane : -1;
            routesByDestination[(routeLane + 1) * 65536 + (destination & 0xFFFF)].push_back (
                {slot, source, destination, 0, 0, routeLane, depthId, paramId, display, {}});
        }
    }
}

void ModulationManager::rebuildNowForUi()
{
    // Otherwise the edit's own pending update would rebuild and notify a second time.
    cancelPendingUpdate();
    rebuildMap();
    sendChangeMessage();
}

std::string ModulationManager::makeOrluneEQDestinationKey (int eqSelector, const juce::String& instanceId)
{
    // Instance "abc" and selector 4 give "abc#4". The selector is digits only, so the last "#"
    // marks the split and two different pairs never share a key, even if an id contains "#".
    return instanceId.toStdString() + "#" + std::to_string (eqSelector);
}

int ModulationManager::rebuildsRun() noexcept
{
    // Constructing a manager already adds one, so the cost of an edit is the difference between
    // two readings.
    return rebuildCounter;
}
