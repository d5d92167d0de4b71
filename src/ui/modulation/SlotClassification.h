#pragma once

#include <juce_core/juce_core.h>

namespace ORLUNE::UI
{
// What a route slot holds for the interface.
enum class SlotKind : int
{
    None = 0,
    Plain = 1,              // a plain destination
    OrluneEQLane = 2,       // a dynamic-EQ field of an owner bound exactly on the slot's lane
    Grain = 3,              // a grain-engine target
    OrluneEQUnresolved = 4, // asks for an EQ field whose owner cannot be resolved
};

// One route slot, classified (OrluneEQLivingMatrixRouting::classify).
struct SlotClassification
{
    int sourceId = 0;
    int destinationId = 0;
    int grainDestination = 0;
    int eqSelector = 0;
    int lane = -1;           // the slot's "MOD<n>_LANE", -1 when absent
    juce::String instanceId; // the slot's "MOD<n>_OEQ_INSTANCE_ID"
    SlotKind kind = SlotKind::None;
    bool exactOwner = false;     // the EQ route is bound to exactly one owner on the slot's lane
    bool eqRequested = false;    // an EQ selector, or (without one) a valid leftover instance id
    bool empty = true;           // all four selectors 0 and no instance id
    bool active = false;         // a source and a plain, EQ-lane or grain target
    bool needsAttention = false; // neither active nor empty: something that is not a working route
};
} // namespace ORLUNE::UI
