#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A plain oscilloscope trace of channel 0 of a buffer on a dark panel, inset 4 px: +1 at the
// top of the inset area, -1 at its bottom. Passive: the owner fills `buffer` and repaints.
// Message thread.
class WaveformComponent : public juce::Component
{
public:
    WaveformComponent();

    void paint (juce::Graphics&) override;
    void resized() override {}

    juce::AudioBuffer<float> buffer; // 1 channel x 2048 samples, cleared
    juce::Colour backgroundColour = juce::Colours::black.brighter (0.1f);
    juce::Colour borderColour = juce::Colours::darkgrey;
    juce::Colour waveColour = juce::Colours::cornflowerblue;
};
