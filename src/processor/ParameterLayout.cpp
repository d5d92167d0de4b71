#include "processor/PluginProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout MirewhelpAudioProcessor::createLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> params;
    params.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "MASTER_LEVEL", 0 }, "Master Level", -60.0f, 6.0f, 0.0f));
    return { params.begin(), params.end() };
}
