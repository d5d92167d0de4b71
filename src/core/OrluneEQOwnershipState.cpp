/*
 * Finds the pair of nodes, chain slot and module state, that together make up one EQ instance in
 * the sound state, and edits the state on the strength of that pair. resolveUniqueOwner is the
 * gate: binding a route and deleting an owner both call it first and write nothing if it fails.
 * Routes refer to an owner by instance id through properties on the state's root, so deletion has
 * to clear those as well as the two nodes.
 */
#include "core/OrluneEQOwnershipState.h"

#include "core/OrluneModRouting.h"
#include "core/ZuzorudivStateIds.h"

namespace Orlune::OrluneEQOwnershipState
{
namespace
{
using orlune::state::zuzorudivChainType;
using orlune::state::zuzorudivModuleStatesType;
using namespace orlune::state::rack;

// Route slot indices run 0..31, stored under the names MOD1 to MOD32.
constexpr int kNumRouteSlots = 32;

bool isOrluneEQ (const juce::ValueTree& node)
{
    return node.getProperty (typeProperty).toString().equalsIgnoreCase ("OrluneEQ");
}

// The one child of `childType` and EQ type carrying the id: its index and lane in `index` and
// `lane`. Returns how many there were.
int findEqChildren (const juce::ValueTree& parent, const juce::Identifier& childType, const juce::String& instanceId,
                    juce::ValueTree& match, int& index, int& lane)
{
    // With several matches the outputs describe the last one, and with none they stay as they
    // were, so they mean something just when the count is 1.
    int count = 0;
    for (int i = 0; i < parent.getNumChildren(); ++i)
    {
        const auto child = parent.getChild (i);
        if (!child.hasType (childType) || !isOrluneEQ (child) ||
            child.getProperty (instanceIdProperty).toString() != instanceId)
            continue;
        ++count;
        match = child;
        index = i;
        // A child without a lane reads as -1, which the caller's 0..7 check turns down.
        lane = child.getProperty (laneProperty, -1);
    }
    return count;
}
} // namespace

// The empty id is refused up front because a node without an id also reads as empty text and would
// match it.
bool resolveUniqueOwner (const juce::ValueTree& state, const juce::String& instanceId, OwnerLocation& location)
{
    location = {};
    if (!state.isValid() || instanceId.isEmpty())
        return false;

    const auto chain = state.getChildWithName (zuzorudivChainType);
    const auto moduleStates = state.getChildWithName (zuzorudivModuleStatesType);
    if (!chain.isValid() || !moduleStates.isValid())
        return false;

    // Results gather in a local, so a lookup that fails halfway, say with the slot found but no
    // module state, leaves the caller's location in its reset form.
    OwnerLocation found;
    int slotLane = -1;
    int moduleStateLane = -1;
    if (findEqChildren (chain, slotType, instanceId, found.slot, found.chainIndex, slotLane) != 1 ||
        findEqChildren (moduleStates, moduleStateType, instanceId, found.moduleState, found.moduleStateIndex,
                        moduleStateLane) != 1 ||
        slotLane < 0 || slotLane > 7 || slotLane != moduleStateLane)
        return false;

    found.lane = slotLane;
    location = found;
    return true;
}

// The tree is passed by value, but a ValueTree is a handle to shared data, so the writes reach the
// caller's state. Slot 4 writes MOD5_OEQ_INSTANCE_ID and MOD5_LANE.
bool bindRoute (juce::ValueTree state, int slot, const juce::String& instanceId)
{
    OwnerLocation location;
    if (!state.isValid() || !resolveUniqueOwner (state, instanceId, location))
        return false;

    state.setProperty (OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slot), instanceId, nullptr);
    state.setProperty (OrluneModRouting::makeRouteLanePropertyId (slot), location.lane, nullptr);
    return true;
}

bool laneInUseByAnotherOwner (const juce::ValueTree& state, int lane, const juce::String& exceptInstanceId)
{
    const auto chain = state.getChildWithName (zuzorudivChainType);
    if (!chain.isValid())
        return false;

    for (const auto& slot : chain)
    {
        if (!slot.hasType (slotType) || (int)slot.getProperty (laneProperty, -1) != lane)
            continue;
        // A slot is exempt just when it is an EQ and carries the given id; another module type
        // with the same id still counts as occupying the lane.
        if (exceptInstanceId.isEmpty() || !isOrluneEQ (slot) ||
            slot.getProperty (instanceIdProperty).toString() != exceptInstanceId)
            return true;
    }
    return false;
}

juce::ValueTree ensureChild (juce::ValueTree parent, const juce::Identifier& type)
{
    if (!parent.isValid())
        return {};
    auto child = parent.getChildWithName (type);
    if (!child.isValid())
    {
        child = juce::ValueTree (type);
        // The version is set before the child is attached, so listeners on the parent first see it
        // complete.
        child.setProperty (versionProperty, 1, nullptr);
        parent.appendChild (child, nullptr);
    }
    return child;
}

bool isOrluneEQDescription (const juce::String& paramId, const juce::String& display)
{
    return paramId.containsIgnoreCase ("_oeq_") || display.startsWithIgnoreCase ("ORLUNE EQ");
}

bool deleteLogicalOwner (juce::ValueTree state, const juce::String& instanceId, int* clearedRoutes)
{
    OwnerLocation location;
    // Resolving comes before the first change; on failure clearedRoutes is left untouched too.
    if (!resolveUniqueOwner (state, instanceId, location))
        return false;

    int cleared = 0;
    for (int slot = 0; slot < kNumRouteSlots; ++slot)
    {
        const juce::Identifier idKey (OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slot));
        if (!state.hasProperty (idKey) || state.getProperty (idKey).toString() != instanceId)
            continue;

        state.removeProperty (idKey, nullptr);
        const juce::Identifier paramKey (OrluneModRouting::makeRouteParamIdPropertyId (slot));
        const juce::Identifier displayKey (OrluneModRouting::makeRouteDisplayPropertyId (slot));
        // A bound route may describe something other than an EQ field; then it loses the instance
        // id but keeps its parameter id and display.
        if (isOrluneEQDescription (state.getProperty (paramKey).toString(), state.getProperty (displayKey).toString()))
        {
            state.removeProperty (paramKey, nullptr);
            state.removeProperty (displayKey, nullptr);
        }
        ++cleared;
    }

    // The indices from resolveUniqueOwner still hold, since the loop above changed properties and
    // no children. The two nodes sit under different parents, so removing the first does not shift
    // the index of the second.
    location.slot.getParent().removeChild (location.chainIndex, nullptr);
    location.moduleState.getParent().removeChild (location.moduleStateIndex, nullptr);
    if (clearedRoutes != nullptr)
        *clearedRoutes = cleared;
    return true;
}
} // namespace Orlune::OrluneEQOwnershipState
