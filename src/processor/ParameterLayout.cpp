/*
 * Assembles the plugin's parameter layout by passing one builder through each family of parameters
 * in turn.
 */
#include "processor/PluginProcessor.h"

#include "processor/layout/ParameterFamilies.h"

juce::AudioProcessorValueTreeState::ParameterLayout MirewhelpAudioProcessor::createLayout()
{
    using namespace orlune::layout;

    LayoutBuilder builder;
    addOscillatorParameters (builder);
    addSourceMixerAndEnvelopeParameters (builder);
    addFilterParameters (builder);
    addLfoParameters (builder);
    addArpeggiatorParameters (builder);
    addModulationSlotParameters (builder);

    // Debug builds assert here when a family gains or loses a parameter and kNumParameters doesn't
    // follow.
    jassert (builder.size() == kNumParameters);
    return builder.takeLayout();
}
