#pragma once

#include "intent/compiler/PerformanceRouteEvaluation.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// Which classic effects a candidate switches on, and where a module for one joins a rack that
// lacks it: the rule the live preview inserts by and a new sound's own rack is completed by.
// Pure reads of value trees; any thread.
namespace orlune::intent
{
// Whether the candidate's global FX values switch a classic module on: "Distortion"
// (DIST_MIX), "Delay" (DELAY_MIX), "Reverb" (REVERB_MIX with REVERB_BYPASS absent or under
// 0.5), "Chorus" (CHORUS_MIX) or "Phaser" (PHASER_MIX), each mix above 0.00001. False for any
// other type.
bool candidateSwitchesOnModule (const velmiraperf::IndexedState& candidate, const juce::String& type);

// The types candidateSwitchesOnModule knows, in the order the live preview inserts them.
const juce::StringArray& switchableModuleTypes();

// The lane a module of `type` takes when it joins `rack`: its lane in the classic layout when
// no module uses that lane, else the first lane no module uses, as the rack engine chooses;
// -1 when every lane is in use (the rack is full).
int laneForJoiningModule (const std::vector<velmiraperf::FxInstance>& rack, const juce::String& type);

// The types the state switches on that its own rack holds no module of and has no lane left
// for once the others it lacks have joined in insertion order: what a full rack cannot take
// (a state without a chain plays the classic layout, which holds them all).
juce::StringArray modulesWithoutRoom (const juce::ValueTree& state);

// The types in words: "Reverb", "Delay and Reverb", "Distortion, Delay and Reverb".
juce::String moduleNames (const juce::StringArray& types);

// What a user is told when the rack had no room, short enough for the panel's status line:
// "The FX rack is full: no room for the Reverb."; empty for no types.
juce::String rackFullMessage (const juce::StringArray& types);
} // namespace orlune::intent
