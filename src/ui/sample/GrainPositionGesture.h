#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
} // namespace juce

// The position drag of a grain field, as both of its owners (the sample bay and the
// oscillator panel) write it to the oscillator's POSITION parameter: while Key Seal WRITE
// captures, a lock gesture of the selected note named "Key Seal Grain Position" (or nothing
// when Key Seal refuses it); otherwise one host gesture. A missing parameter skips the plain
// writes. The owner keeps the route begin returns and hands it back. Message thread only.
namespace GrainPositionGesture
{
enum Route : int
{
    Plain = 0,   // a host gesture on the parameter (or none)
    Locking = 1, // a Key Seal lock gesture of `control`
    Refused = 2, // Key Seal took the press and refused it: the drag changes nothing
};

Route begin (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
             const juce::String& parameterId, juce::Component& control);
void move (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
           const juce::String& parameterId, int route, float position);
// Ends the host gesture, or commits the lock gesture when `control` still owns it.
void end (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
          const juce::String& parameterId, int route, const juce::Component* control);
} // namespace GrainPositionGesture
