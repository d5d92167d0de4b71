#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The dynamic-EQ owners as the sound state records them. Each EQ instance in the FX rack has
// one "Slot" in "ZuzorudivChain" and one "ModuleState" in "ZuzorudivModuleStates", both of type
// "OrluneEQ", on the same "namespaceLane" and carrying the same "oeqInstanceId"; a route bound
// to it carries that id in "MOD<n>_OEQ_INSTANCE_ID" and the owner's lane in "MOD<n>_LANE".
// Stateless; message thread (they read and write the sound state). No undo records.
namespace Orlune::OrluneEQOwnershipState
{
// Where an owner was found.
struct OwnerLocation
{
    juce::ValueTree slot;        // the chain "Slot"
    juce::ValueTree moduleState; // the "ModuleState"
    int chainIndex = -1;         // index of the slot among the chain's children
    int moduleStateIndex = -1;   // index of the module state among its parent's children
    int lane = -1;               // the owner's lane 0..7
};

// True when exactly one EQ slot and exactly one EQ module state carry the id and both sit on
// the same lane 0..7; then fills `location`. Otherwise resets `location` and returns false.
bool resolveUniqueOwner (const juce::ValueTree& state, const juce::String& instanceId, OwnerLocation& location);

// Binds route slot index `slot` (0..31, not checked) to the owner: writes its instance id and
// the owner's lane. False, with nothing written, when the owner is not unique.
bool bindRoute (juce::ValueTree state, int slot, const juce::String& instanceId);

// Whether a chain slot occupies `lane`, other than the EQ slot carrying `exceptInstanceId`
// (with an empty id, any slot on the lane counts).
bool laneInUseByAnotherOwner (const juce::ValueTree& state, int lane, const juce::String& exceptInstanceId);

// The first child of that type, or a new one with "version" 1 appended to `parent`. An
// invalid parent gives an invalid tree.
juce::ValueTree ensureChild (juce::ValueTree parent, const juce::Identifier& type);

// Removes the owner's slot and module state, and from every route bound to it the instance
// id, plus the route's parameter id and display when they describe an EQ field. The number
// of such routes goes to `clearedRoutes` when given. False, changing nothing, when the owner
// is not unique.
bool deleteLogicalOwner (juce::ValueTree state, const juce::String& instanceId, int* clearedRoutes);

// Whether a route's description names a dynamic-EQ field: its parameter id contains "_oeq_"
// or its display begins with "ORLUNE EQ" (both ignoring case).
bool isOrluneEQDescription (const juce::String& paramId, const juce::String& display);
} // namespace Orlune::OrluneEQOwnershipState
