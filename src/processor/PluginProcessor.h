#pragma once

#include "core/ProcessorParams.h"
#include "dsp/fx/ModularFXEngine.h"
#include "dsp/voice/ModTargets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class FxLaneParameterPush;
class ZuzorudivEngine;

// The one processor object the standalone wrapper hosts. It owns the parameter tree
// and, as the engine grows, every engine object and background service. It is the
// ModularFXEngine the rack editor edits, forwarding each edit to its FX rack.
class MirewhelpAudioProcessor : public juce::AudioProcessor,
                                public ModularFXEngine,
                                private juce::AudioProcessorValueTreeState::Listener,
                                private juce::ValueTree::Listener,
                                private juce::AudioProcessorParameter::Listener
{
public:
    // Number of entries of the realtime wavetable slot table.
    static constexpr int kMaxWavetableSlots = 4096;

    MirewhelpAudioProcessor();
    ~MirewhelpAudioProcessor() override;

    // Builds the complete automatable parameter set in index order. Uses no state of
    // the processor; any thread may call it.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // The IDs of the parameters whose changes reach parameterChanged: 1986 of the layout's
    // parameters, built afresh on each call. Uses no state of the processor; any thread.
    static std::vector<juce::String> getAllParameterIDs();

    // Called for every change of a parameter of getAllParameterIDs(), on the thread that
    // changed it (any thread, the audio thread included). The engine hooks in here.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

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

    // The parameter tree. Code that reads parameters per block resolves each one once, at
    // construction, with getRawParameterValue and keeps the pointer: it stays valid for the
    // processor's lifetime, and the audio thread never looks a parameter up by its ID.
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }

    // The FX rack edits of the rack editor, forwarded to the rack. Message thread only.
    juce::String insertModuleAt (int index, const juce::String& type) override;
    void removeModule (const juce::String& id) override;
    void moveModule (int from, int to) override;
    void setModuleBypass (const juce::String& id, bool bypass) override;
    void openModuleEditor (const juce::String& id) override;

    // The FX rack, owned for the processor's whole life. Message thread only.
    ZuzorudivEngine* getZuzorudivEngine() noexcept { return zuzorudivEngine.get(); }

private:
    // Value and gesture notifications of every parameter object; nothing acts on them yet.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // Refills ProcessorParams from the parameter tree. So far it holds the FX lane rows.
    void updateParamsFromAPVTS() noexcept;

    juce::AudioProcessorValueTreeState apvts;
    ProcessorParams processorParams;
    std::unique_ptr<FxLaneParameterPush> fxLaneParameterPush;
    ModTargets globalTargets; // the block's global modulation, read by the rack passes
    std::unique_ptr<ZuzorudivEngine> zuzorudivEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirewhelpAudioProcessor)
};
