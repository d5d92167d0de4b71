#pragma once

#include "ui/sample/SampleEditorBay.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The sample editor popup over the synth page, with one bay per oscillator. For now the
// editor's placeholder of the popup; its timer (18 Hz while open) never starts yet. Message
// thread.
class SampleEditorPanel : public juce::Component, public juce::Timer
{
public:
    SampleEditorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);

    void paint (juce::Graphics&) override;
    void timerCallback() override {}

    SampleEditorBay bayA, bayB;
};
