#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// One oscillator's bay of the sample editor popup (slot 1 or 2). For now it only counts the
// cancellations of a marker drag. Message thread.
class SampleEditorBay : public juce::Component
{
public:
    SampleEditorBay (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, int slotNumber)
        : slot (slotNumber)
    {
    }

    // Ends a marker drag in progress.
    void cancelActiveGesture() { ++cancelledGestures; }

    const int slot;
    int cancelledGestures = 0;
};
