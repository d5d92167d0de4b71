#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The one processor object the standalone wrapper hosts. It owns the parameter tree
// and, as the engine grows, every engine object and background service.
class MirewhelpAudioProcessor : public juce::AudioProcessor
{
public:
    // Number of entries of the realtime wavetable slot table.
    static constexpr int kMaxWavetableSlots = 4096;

    MirewhelpAudioProcessor();
    ~MirewhelpAudioProcessor() override;

    // Builds the complete automatable parameter set in index order. Uses no state of
    // the processor; any thread may call it.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "ORLUNE"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }

private:
    juce::AudioProcessorValueTreeState apvts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirewhelpAudioProcessor)
};
