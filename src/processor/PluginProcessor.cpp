#include "processor/PluginProcessor.h"

MirewhelpAudioProcessor::MirewhelpAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS_V2", createLayout())
{
    for (const auto& id : getAllParameterIDs())
        apvts.addParameterListener (id, this);

    apvts.state.addListener (this);

    for (auto* parameter : getParameters())
        parameter->addListener (this);
}

MirewhelpAudioProcessor::~MirewhelpAudioProcessor()
{
    apvts.state.removeListener (this);

    for (const auto& id : getAllParameterIDs())
        apvts.removeParameterListener (id, this);

    for (auto* parameter : getParameters())
        parameter->removeListener (this);
}

void MirewhelpAudioProcessor::parameterChanged (const juce::String&, float) {}

void MirewhelpAudioProcessor::parameterValueChanged (int, float) {}

void MirewhelpAudioProcessor::parameterGestureChanged (int, bool) {}

void MirewhelpAudioProcessor::prepareToPlay (double, int) {}

void MirewhelpAudioProcessor::releaseResources() {}

bool MirewhelpAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void MirewhelpAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // No voice engine yet: the processor is silent.
    buffer.clear();
}

juce::AudioProcessorEditor* MirewhelpAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void MirewhelpAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MirewhelpAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    apvts.replaceState (juce::ValueTree::fromXml (*xml));
}
