#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/VoiceRig.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kRate = 48000.0;

void set (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The processor's audio block with 16 held voices at 48 kHz: argument 0 is the block size,
// argument 1 the sound (0: both slots virtual analogue; 1: both slots wavetable with 8 unison
// voices on a 64-frame saw, 4x oversampling; 2: the same wavetable sound without oversampling).
// Reports the real-time factor: seconds of audio
// rendered per second of processor time.
void BM_ProcessorBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int)state.range (0);
    const bool wavetable = state.range (1) != 0;

    MirewhelpAudioProcessor processor;
    if (wavetable)
    {
        set (processor, "OSC1_UNISON_VOICES", 8.0f);
        set (processor, "OSC2_UNISON_VOICES", 8.0f);
        set (processor, "OSC1_UNISON_DETUNE", 0.3f);
        set (processor, "OSC2_UNISON_DETUNE", 0.3f);
        set (processor, "OVERSAMPLING", state.range (1) == 1 ? 2.0f : 0.0f);
        const auto table = orlune::test::sawWavetable();
        for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
            if (auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (i)))
            {
                voice->setWavetableForOsc (1, table);
                voice->setWavetableForOsc (2, table);
            }
    }
    else
    {
        set (processor, "OSC1_ENGINE_TYPE", 0.0f);
        set (processor, "OSC2_ENGINE_TYPE", 0.0f);
    }
    processor.prepareToPlay (kRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * v, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["realtime_factor"] =
        benchmark::Counter ((double)state.iterations() * blockSize / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessorBlock)
    ->Args ({64, 0})
    ->Args ({512, 0})
    ->Args ({64, 1})
    ->Args ({512, 1})
    ->Args ({512, 2})
    ->ArgNames ({"block", "wavetable"})
    ->Unit (benchmark::kMicrosecond);
} // namespace
