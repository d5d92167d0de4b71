#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The five parameters of one of the 32 route slots and the writes every route author makes
// on them: choices by index, properties of the sound state's root set or removed. Message
// thread (the writes notify the host).
namespace orlune::state
{
struct RouteSlotParameters
{
    juce::AudioParameterChoice* source = nullptr;           // "MOD<n>_SRC"
    juce::AudioParameterChoice* destination = nullptr;      // "MOD<n>_DST"
    juce::AudioParameterChoice* grainDestination = nullptr; // "MOD<n>_GRAIN_DST"
    juce::AudioParameterChoice* eqDestination = nullptr;    // "MOD<n>_OEQ_DST"
    juce::RangedAudioParameter* depth = nullptr;            // "MOD<n>_DEPTH"

    // All five exist.
    bool complete() const noexcept;
    // Source, destination, grain and EQ destination are all at index 0, whatever the depth.
    bool isFree() const noexcept;
};

// The parameters of slot index 0..31 ("MOD" + (slot + 1) + suffix), null where the tree has
// none of that id or kind.
RouteSlotParameters findRouteSlotParameters (juce::AudioProcessorValueTreeState& parameters, int slot);

// The lowest slot whose five parameters exist and which is free, or -1.
int findLowestFreeRouteSlot (juce::AudioProcessorValueTreeState& parameters);

// The choice's index; 0 for a missing choice.
int choiceIndex (const juce::AudioParameterChoice* choice) noexcept;

// Sets the choice to index clamp(index, 0, count - 1) as index / (count - 1), notifying the
// host; a choice of fewer than two entries gets 0. A missing choice is skipped.
void setChoiceIndex (juce::AudioParameterChoice* choice, int index);

// Sets the property to the text, or removes it when the text is empty. No undo record.
void setOrRemoveProperty (juce::ValueTree& tree, const juce::Identifier& property, const juce::String& text);
} // namespace orlune::state

// MirewhelpAudioProcessor's modulation routes (src/processor/state/ModulationRouteState.cpp). A
// route slot is free while its source, destination, grain and EQ destinations are all 0.
// Message thread only.
//
// addModulationRoute: Writes a route into the first free slot (depth 0) and returns its index
//   0..31, or -1 when no slot is free. A lane destination with a lane 0..7 stores that lane
//   and, for an empty parameter ID or display, the rack's own; anything else stores lane -1.
//   One undo step, or part of the bracket it runs in.
// clearModulationRoute: Empties slot 0..31 (depth back to its default, route properties
//   removed); any other index does nothing. One undo step, or part of the bracket it runs in.
// resolveRuntimeModDestination: The rack's lane destination `destination` on `lane`, preferring
//   the entry with `paramId`; false for a lane outside 0..7 or a destination no module there
//   offers.
// getRuntimeZuzorudivDestinationCatalog: The lane destinations the running rack offers, in
//   chain order.
