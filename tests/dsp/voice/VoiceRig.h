#pragma once

#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/SynthSound.h"
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/VoiceHost.h"
#include "processor/PluginProcessor.h"
#include "processor/params/ProcessorParamsPush.h"

#include "support/InertAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace orlune::test
{
// A processor that only carries the full parameter tree.
class ParameterTreeHolder : public InertAudioProcessor
{
public:
    ParameterTreeHolder()
        : InertAudioProcessor ("rig"), tree (*this, nullptr, "PARAMS_V2", MirewhelpAudioProcessor::createLayout())
    {
    }

    juce::AudioProcessorValueTreeState tree;
};

// The parameter tree at its defaults, the push and the record it fills.
struct ParameterRig
{
    ParameterRig() { push.push (params); }

    // Sets a parameter's raw value (not limited to its range) and pushes.
    void set (const juce::String& id, float value)
    {
        auto* raw = holder.tree.getRawParameterValue (id);
        jassert (raw != nullptr);
        raw->store (value);
        push.push (params);
    }

    ParameterTreeHolder holder;
    ProcessorParamsPush push{holder.tree};
    ProcessorParams params;
};

// A headless 16-voice synthesiser with one sound, driven the way the processor drives it:
// push, hand every voice its per-block inputs, render.
class VoiceRig : public VoiceHost
{
public:
    explicit VoiceRig (double rate = 48000.0, int block = 512, bool withHost = true)
        : sampleRate (rate)
        , blockSize (block)
    {
        for (int i = 0; i < 16; ++i)
        {
            auto* voice = new SynthVoice();
            voice->setVoiceIndex (i);
            if (withHost)
                voice->setHost (this);
            voices.push_back (voice);
            synth.addVoice (voice);
        }
        synth.addSound (new SynthSound());
        synth.setCurrentPlaybackSampleRate (rate);
        for (auto* voice : voices)
            voice->prepare (rate, block, 2);
        buffer.setSize (2, block);
    }

    void set (const juce::String& id, float value) { parameters.set (id, value); }

    // Renders numSamples in blocks of at most the prepared size; events are stamped relative
    // to the first rendered sample. Returns the rendered audio.
    juce::AudioBuffer<float> render (int numSamples, const juce::MidiBuffer& events = {})
    {
        juce::AudioBuffer<float> out (2, numSamples);
        out.clear();
        for (int done = 0; done < numSamples;)
        {
            const int n = std::min (blockSize, numSamples - done);
            juce::MidiBuffer block;
            for (const auto m : events)
                if (m.samplePosition >= done && m.samplePosition < done + n)
                    block.addEvent (m.getMessage(), m.samplePosition - done);
            renderBlock (block, n);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, done, buffer, ch, 0, n);
            done += n;
        }
        return out;
    }

    // One block into `buffer`; allocation-free when the events were added beforehand.
    void renderBlock (const juce::MidiBuffer& events, int n)
    {
        const juce::ScopedNoDenormals noDenormals; // as the processor's audio block runs
        parameters.push.push (parameters.params);
        for (auto* voice : voices)
        {
            voice->setParams (&parameters.params);
            voice->setGlobalModBuffer (globalModBuffer);
            voice->setKeySealRuntime (runtime);
        }
        buffer.clear();
        synth.renderNextBlock (buffer, events, 0, n);
        for (auto* voice : voices)
            voice->setKeySealRuntime (nullptr);
    }

    SynthVoice* activeVoice() const
    {
        for (auto* voice : voices)
            if (voice->isVoiceActive())
                return voice;
        return nullptr;
    }

    int activeVoiceCount() const
    {
        int n = 0;
        for (auto* voice : voices)
            n += voice->isVoiceActive() ? 1 : 0;
        return n;
    }

    static juce::MidiBuffer noteOn (int note, int at = 0, int channel = 1)
    {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8)100), at);
        return m;
    }

    // VoiceHost
    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> getMsegPointSet (int role) const override
    {
        return msegSets[(size_t)role];
    }
    float getPitchWheelPosition() const noexcept override { return pitchWheelPosition; }
    float getModWheelValue() const noexcept override { return modWheelValue; }
    int32_t getFilterSettingsVersion() const noexcept override { return parameters.push.getFilterSettingsVersion(); }
    uint32_t getSoundLoadCount() const noexcept override { return soundLoads; }
    int32_t getCutoffEnvLawVersion() const noexcept override { return 2; }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept override { return hostPosition; }

    const double sampleRate;
    const int blockSize;
    ParameterRig parameters;
    // The plain base-class synthesiser, stealing voices the processor's way, without the heap.
    struct RigSynth final : juce::Synthesiser
    {
        juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int, int note) const override
        {
            return Synth::chooseVoiceToSteal (voices, sound, note);
        }
    };

    RigSynth synth;
    std::vector<SynthVoice*> voices;
    juce::AudioBuffer<float> buffer;
    const juce::AudioBuffer<float>* globalModBuffer = nullptr;
    const ORLUNE::KeySeal::Runtime* runtime = nullptr;
    std::array<std::shared_ptr<const ORLUNE::Envelopes::PointBuffer>, 4> msegSets;
    float pitchWheelPosition = 0.5f;
    float modWheelValue = 0.0f;
    uint32_t soundLoads = 0; // raise it to play as after a sound was loaded
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
};

// A wavetable of identical saw frames with its band-limited levels.
inline std::shared_ptr<const WavetableSet> sawWavetable (int frames = 64)
{
    std::vector<float> samples;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
            samples.push_back (2.0f * (float)i / WavetableSet::kFrameSize - 1.0f);
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (samples, "saw");
    return set;
}

inline float peakOf (const juce::AudioBuffer<float>& b, int start = 0, int length = -1)
{
    if (length < 0)
        length = b.getNumSamples() - start;
    float peak = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        peak = std::max (peak, b.getMagnitude (ch, start, length));
    return peak;
}

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace orlune::test
