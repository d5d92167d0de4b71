#pragma once

#include "ui/sample/SampleOverviewStrip.h"
#include "ui/sample/SamplePeakCache.h"
#include "ui/sample/SampleWaveformEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// One oscillator's bay of the sample editor popup (slot 1 or 2). For now it owns the slot's
// peak cache (its worker started at once), waveform editor and overview strip, remembers
// whether it is the popup's selected bay and counts the calls the popup makes on it. Message
// thread.
class SampleEditorBay : public juce::Component
{
public:
    SampleEditorBay (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                     int slotNumber)
        : slot (slotNumber), waveformEditor (processor, parameters, slotNumber, &peakCache), overviewStrip (&peakCache)
    {
        peakCache.startThread();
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
    SamplePeakCache peakCache;
    SampleWaveformEditor waveformEditor;
    SampleOverviewStrip overviewStrip;
    int refreshes = 0;
    int fits = 0;
    int cancelledGestures = 0;
};
