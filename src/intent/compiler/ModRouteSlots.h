#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::intent
{
class OrlunePatchCompiler;

// The parameter of one modulation route slot: "MOD" + slot + "_" + suffix ("MOD4_DEPTH").
juce::String routeParamId (int slot, const juce::String& suffix);

// A slot is empty when its source and destination are each absent or Off (below 0.5 in
// absolute value); the depth is not looked at. Reads through the compiler's candidate index.
bool isModSlotEmpty (const OrlunePatchCompiler& compiler, const juce::ValueTree& state, int slot);

// The first empty route slot a word's own route may take after the plan's routes and macros:
// MOD1-8, then MOD30-32; 0 when none is empty.
int freeRouteSlotForWords (const OrlunePatchCompiler& compiler, const juce::ValueTree& state);

// Route destinations that move the stereo image: pan, the unison spreads and the reverb's width.
bool routeMovesTheImage (int destination);
} // namespace orlune::intent
