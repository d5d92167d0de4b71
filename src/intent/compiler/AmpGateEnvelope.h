#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What plays a sound's amplitude: the DAHDSR (ATTACK ... RELEASE) or an MSEG. A sound whose
// amplitude follows its MSEG plays no change of those four. Pure; any thread.
namespace orlune::intent
{
// The state's amplitude follows its MSEG as an envelope, and that MSEG is the gate every
// envelope holds before anyone draws one (it rises at once and holds at full until the note
// ends); a missing shape is that gate too. The DAHDSR at its own values plays the same gate.
bool ampFollowsStartupGate (const juce::ValueTree& state);
} // namespace orlune::intent
