#pragma once

#include <juce_core/juce_core.h>

// One active modulation route as the interface sees it: a slot whose source is set and whose
// target is a plain destination, a grain selector or a bound dynamic-EQ field. The depth
// itself stays in the slot's depth parameter and is read when needed.
struct ModulationInfo
{
    int slotIndex = 0;        // 0-based route slot
    int sourceId = 0;         // source id (1 or more)
    int destinationId = 0;    // plain destination; 0 for grain and EQ routes
    int grainDestination = 0; // grain selector 1..18; 0 otherwise
    int eqSelector = 0;       // EQ selector 1..30; 0 otherwise
    // The slot's lane for a route into an FX-rack destination or an EQ field; -1 otherwise.
    int lane = -1;
    juce::String depthParamId; // "MOD<n>_DEPTH"
    juce::String paramId;      // the slot's "MOD<n>_PARAM_ID"
    juce::String displayName;  // the slot's "MOD<n>_DISPLAY"
    juce::String eqInstanceId; // EQ routes: the slot's "MOD<n>_OEQ_INSTANCE_ID"; empty otherwise

    bool operator== (const ModulationInfo&) const = default;
};
