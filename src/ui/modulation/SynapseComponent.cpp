#include "ui/modulation/SynapseComponent.h"

SynapseComponent::SynapseComponent (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& sourceId,
                                    const juce::String& destinationId, const juce::String& depthId)
    : parameters (parameterTree)
    , sourceParamId (sourceId)
    , destinationParamId (destinationId)
    , depthParamId (depthId)
{
    startTimer (timerIntervalMs);
}

SynapseComponent::~SynapseComponent()
{
    stopTimer();
}
