#pragma once

#include "core/ZuzorudivClassicLayout.h"
#include "core/ZuzorudivStateIds.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// The FX rack's trees in the sound state: "ZuzorudivChain" (one "Slot" per module in chain
// order) and "ZuzorudivModuleStates" (one "ModuleState" of lane values per module). Any
// thread; they touch no live state.
namespace orlune::state
{
// A "ZuzorudivChain" with "version" 1 and no slots: an empty rack.
juce::ValueTree makeEmptyZuzorudivChainState();

// The owner identity ("oeqInstanceId") the state's chain gives the dynamic EQ on `lane`: that
// of its first "OrluneEQ" slot on the lane; empty when there is none.
juce::String dynamicEqInstanceIdOnLane (const juce::ValueTree& state, int lane);

// The global FX parameter IDs of a module type name ("Distortion" … "Dynamics", compared
// exactly), in the order the single-instance editor panels list them; empty for any other
// name, "OrluneEQ" included.
std::vector<juce::String> getZuzorudivParamIdsForType (const juce::String& type);
} // namespace orlune::state
