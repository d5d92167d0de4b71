#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The editor's cache of the active modulation routes, rebuilt from the 32 route slots. For
// now it only keeps the parameter tree it will watch. Message thread.
class ModulationManager
{
public:
    explicit ModulationManager (juce::AudioProcessorValueTreeState& parameterTree)
        : parameters (parameterTree)
    {
    }

    juce::AudioProcessorValueTreeState& parameters;
};
