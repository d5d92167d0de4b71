#pragma once

#include <juce_core/juce_core.h>

namespace OrluneMidiLearn
{
// How a parameter takes a learned controller: not at all, continuously (value / 127), or
// snapped to its legal steps.
enum Capability : int
{
    notLearnable = 0,
    continuous = 1,
    stepped = 2,
};

// The reviewed learnable parameters: a fixed list of engine IDs plus the FX lane IDs
// "zuzorudiv_<lane 0..7>_<suffix>" of a fixed list of suffixes. Anything else is not
// learnable. Pure; any thread (it allocates nothing).
int capabilityForParameterId (const juce::String& parameterId) noexcept;
} // namespace OrluneMidiLearn
