#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// One route slot's row on the matrix page, named by the slot's source, destination and depth
// parameter IDs ("MOD<n>_SRC", "MOD<n>_DST", "MOD<n>_DEPTH"). Its 16 ms timer runs from
// construction until destruction. For now the page's placeholder of a row; its card, tracer
// and gestures come with the route rows. Message thread only.
class SynapseComponent : public juce::Component, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 16;

    SynapseComponent (juce::AudioProcessorValueTreeState&, const juce::String& sourceParamId,
                      const juce::String& destinationParamId, const juce::String& depthParamId);
    ~SynapseComponent() override;

    void timerCallback() override {}

    juce::AudioProcessorValueTreeState& parameters;
    const juce::String sourceParamId, destinationParamId, depthParamId;
};
