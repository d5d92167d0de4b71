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

// The state's amplitude holds while the key is down: the start-up gate, or the DAHDSR with a
// sustain of 0.3 or more. Such a note is heard at a steady level once it has come in, so that
// whatever wanders its level while it is held (a stack of voices beating, a chorus combing it)
// is heard as a swell: the note seems to come in later than its attack.
bool ampHoldsWhileKeyDown (const juce::ValueTree& state);
} // namespace orlune::intent
