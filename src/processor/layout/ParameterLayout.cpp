/*
 * Builds the whole parameter layout by passing one builder through the thirteen families in their
 * fixed order.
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
    addLegacyFxParameters (builder);
    addFxLaneParameters (builder);
    addGlobalParameters (builder);
    addSampleAndGrainParameters (builder);
    addModulationGrainDestinationParameters (builder);
    addOrluneEQLaneParameters (builder);
    addModulationEQDestinationParameters (builder);

    // Counted before takeLayout empties the list. A new parameter needs kNumParameters raised as
    // well; jassert normally checks this in debug builds only.
    jassert (builder.size() == kNumParameters);
    return builder.takeLayout();
}
