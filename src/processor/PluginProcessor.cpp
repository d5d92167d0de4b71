#include "processor/PluginProcessor.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/FxLaneParameterPush.h"

MirewhelpAudioProcessor::MirewhelpAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS_V2", createLayout()),
      fxLaneParameterPush (std::make_unique<FxLaneParameterPush> (apvts, processorParams)),
      zuzorudivEngine (std::make_unique<ZuzorudivEngine>())
{
    for (const auto& id : getAllParameterIDs())
        apvts.addParameterListener (id, this);

    apvts.state.addListener (this);

    for (auto* parameter : getParameters())
        parameter->addListener (this);

    // The built-in wavetables take slots 1 to 34, then the factory packs follow.
    registerBuiltInWavetables();
    refreshRealtimeWavetableSlotsFromCatalog();

    updateParamsFromAPVTS();

    scanUserLibraries();
    refreshRealtimeWavetableSlotsFromCatalog();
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

void MirewhelpAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    zuzorudivEngine->prepareToPlay ({ sampleRate,
                                      (juce::uint32) juce::jmax (1, samplesPerBlock),
                                      (juce::uint32) getTotalNumOutputChannels() });
    zuzorudivEngine->setAudioCallbackRunning (true);
}

void MirewhelpAudioProcessor::releaseResources()
{
    zuzorudivEngine->setAudioCallbackRunning (false);
}

bool MirewhelpAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void MirewhelpAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Parameter push.
    updateParamsFromAPVTS();

    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    // Synth render: no voice engine yet, the synth is silent.

    // Global modulation, first pass: the global matrix is not evaluated yet, so the FX
    // modules see no modulation. Then the first FX command drain and the FX modulation.
    zuzorudivEngine->drainCommands();
    zuzorudivEngine->applyModulationToChain (globalTargets, processorParams);

    // FX rack: parameters on each module's lane, the second drain and the audio pass.
    zuzorudivEngine->updateChainParameters (processorParams);
    zuzorudivEngine->processChain (buffer, processorParams, globalTargets);
}

void MirewhelpAudioProcessor::updateParamsFromAPVTS() noexcept
{
    fxLaneParameterPush->push();
}

juce::String MirewhelpAudioProcessor::insertModuleAt (int index, const juce::String& type)
{
    return zuzorudivEngine != nullptr ? zuzorudivEngine->insertModuleAt (index, type) : juce::String();
}

void MirewhelpAudioProcessor::removeModule (const juce::String& id)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->removeModule (id);
}

void MirewhelpAudioProcessor::moveModule (int from, int to)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->moveModule (from, to);
}

void MirewhelpAudioProcessor::setModuleBypass (const juce::String& id, bool bypass)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->setModuleBypass (id, bypass);
}

void MirewhelpAudioProcessor::openModuleEditor (const juce::String& id)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->openModuleEditor (id);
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
