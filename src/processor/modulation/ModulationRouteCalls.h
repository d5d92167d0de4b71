#pragma once

#include "processor/state/RuntimeModDestinationCatalog.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class MirewhelpAudioProcessor;

// The processor's calls of the modulation routes: the 32 route slots on the sound state's root
// (their parameters in state/RouteSlotParameters.h) and the lane destinations the running rack
// offers. A route slot is free while its source, destination, grain and EQ destinations are all
// 0. MirewhelpAudioProcessor inherits it (ModulationRouteCalls.cpp). Message thread only.
class ModulationRouteCalls
{
public:
    using RuntimeModDestinationDescriptor = orlune::state::RuntimeModDestinationDescriptor;

    // Writes a route into the first free slot (depth 0) and returns its index 0..31, or -1 when no
    // slot is free. A lane destination with a lane 0..7 stores that lane and, for an empty
    // parameter ID or display, the rack's own; anything else stores lane -1. One undo step, or part
    // of the bracket it runs in.
    int addModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                            const juce::String& displayName);
    // Empties slot 0..31 (depth back to its default, route properties removed); any other index
    // does nothing. One undo step, or part of the bracket it runs in.
    void clearModulationRoute (int slot);
    // The rack's lane destination `destination` on `lane`, preferring the entry with `paramId`;
    // false for a lane outside 0..7 or a destination no module there offers.
    bool resolveRuntimeModDestination (int destination, int lane, const juce::String& paramId,
                                       RuntimeModDestinationDescriptor& out) const;
    // The lane destinations the running rack offers, in chain order.
    std::vector<RuntimeModDestinationDescriptor> getRuntimeZuzorudivDestinationCatalog() const;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    ModulationRouteCalls() = default;
    ~ModulationRouteCalls() = default;
    ModulationRouteCalls (const ModulationRouteCalls&) = delete;
    ModulationRouteCalls& operator= (const ModulationRouteCalls&) = delete;

protected:
    // Restore step, and addModulationRoute's writes without an undo bracket.
    bool migrateModulationRoutesFromState (const std::function<bool()>& isSuperseded);
    int writeModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                              const juce::String& displayName);
};
