#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orlune::layout
{
// An audio processor that does nothing but exist: a home for a parameter tree where the real
// processor is not wanted (the build's parameter catalog writer, tests).
class InertAudioProcessor : public juce::AudioProcessor
{
public:
    explicit InertAudioProcessor (juce::String nameToUse) : name (std::move (nameToUse)) {}

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    const juce::String name;
};
} // namespace orlune::layout
