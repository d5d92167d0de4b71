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
