#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The names the FX rack's trees use in the sound state: "ZuzorudivChain" holds one "Slot" per
// module in chain order, "ZuzorudivModuleStates" one "ModuleState" of lane values per module.
// A module's node names its "type", its "namespaceLane" and, for a dynamic EQ, its
// "oeqInstanceId"; a chain slot also carries "id" and "bypass", a tree its "version".
namespace orlune::state
{
inline const juce::Identifier zuzorudivChainType{"ZuzorudivChain"};
inline const juce::Identifier zuzorudivModuleStatesType{"ZuzorudivModuleStates"};

namespace rack
{
inline const juce::Identifier slotType{"Slot"};
inline const juce::Identifier moduleStateType{"ModuleState"};
inline const juce::Identifier typeProperty{"type"};
inline const juce::Identifier idProperty{"id"};
inline const juce::Identifier bypassProperty{"bypass"};
inline const juce::Identifier laneProperty{"namespaceLane"};
inline const juce::Identifier instanceIdProperty{"oeqInstanceId"};
inline const juce::Identifier versionProperty{"version"};
} // namespace rack
} // namespace orlune::state
