#pragma once

#include "ui/sample/SampleWaveformEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// One oscillator's bay of the sample editor popup (slot 1 or 2). For now it holds the
// waveform editor, remembers whether it is the popup's selected bay and counts the calls the
// popup makes on it. Message thread.
class SampleEditorBay : public juce::Component
{
public:
    SampleEditorBay (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, int slotNumber)
        : slot (slotNumber)
    {
    }

    // Marks the bay as the popup's selected one.
    void setActive (bool shouldBeActive) { active = shouldBeActive; }
    // Re-reads the slot's state from the processor.
    void refreshFromProcessor() { ++refreshes; }
    // Shows the whole sample.
    void fitWaveform() { ++fits; }
    // Ends a marker drag in progress.
    void cancelActiveGesture() { ++cancelledGestures; }

    // Called with the bay's slot when the bay is pressed.
    std::function<void (int)> onSlotSelected;

    const int slot;
    bool active = false;
    SampleWaveformEditor waveformEditor;
    int refreshes = 0;
    int fits = 0;
    int cancelledGestures = 0;
};
