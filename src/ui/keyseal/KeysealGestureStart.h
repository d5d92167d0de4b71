#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class KeysealGestureAdapter;

// How a control's press on its parameters starts while Key Seal WRITE may capture it: every
// lock-aware control asks here, once per press (or wheel step, menu choice, click), and
// follows the route it gets (the calling protocol of KeysealGestureAdapter).
namespace KeysealGestureStart
{
enum Route : int
{
    Plain = 0,   // Key Seal takes no part: the control writes its parameters in a SoundEdit
    Locking = 1, // a lock gesture of the control runs: its values go to the adapter's updates
    Refused = 2, // Key Seal took the press and refused it (said why beside the control): the
                 // press changes nothing
};

// Begins the gesture named `gestureName` of `control` over the parameters on the adapter;
// Plain for a null adapter or no parameter ids.
Route begin (KeysealGestureAdapter* adapter, juce::Component& control, const juce::StringArray& parameterIds,
             const juce::String& gestureName);
// The same on the adapter of the processor's Key Seal service; Plain without a service.
Route begin (MirewhelpAudioProcessor& processor, juce::Component& control, const juce::StringArray& parameterIds,
             const juce::String& gestureName);

// The adapter of the processor's Key Seal service, or null (a null processor has none).
KeysealGestureAdapter* adapterOf (MirewhelpAudioProcessor* processor);
} // namespace KeysealGestureStart
