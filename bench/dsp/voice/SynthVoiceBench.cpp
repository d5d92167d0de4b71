#include "dsp/voice/VoiceRig.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Held notes on the 16-voice synthesiser at 48 kHz in blocks of 512: argument 0 is the voice
// count, argument 1 the engines (0: both slots virtual analogue, the default sound otherwise;
// 1: both slots wavetable with 8 unison voices each on a 64-frame saw). Reports the real-time
// factor: seconds of audio rendered per second of processor time.
void BM_SynthVoices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int voices = (int)state.range (0);
    const bool wavetable = state.range (1) == 1;

    orlune::test::VoiceRig rig (kRate, kBlock);
    rig.set ("OSC1_ENGINE_TYPE", wavetable ? 1.0f : 0.0f);
    rig.set ("OSC2_ENGINE_TYPE", wavetable ? 1.0f : 0.0f);
    rig.set ("AMP_MODE_SWITCH", 0.0f);
    if (wavetable)
    {
        rig.set ("OSC1_UNISON_VOICES", 8.0f);
        rig.set ("OSC2_UNISON_VOICES", 8.0f);
        rig.set ("OSC1_UNISON_DETUNE", 0.3f);
        rig.set ("OSC2_UNISON_DETUNE", 0.3f);
        const auto table = orlune::test::sawWavetable();
        for (auto* voice : rig.voices)
        {
            voice->setWavetableForOsc (1, table);
            voice->setWavetableForOsc (2, table);
        }
    }

    juce::MidiBuffer notes;
    for (int v = 0; v < voices; ++v)
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * v, (juce::uint8)100), 0);
    rig.renderBlock (notes, kBlock);
    if (rig.activeVoiceCount() != voices)
        state.SkipWithError ("not every voice is playing");

    const juce::MidiBuffer none;
    for (auto _ : state)
    {
        rig.renderBlock (none, kBlock);
        benchmark::DoNotOptimize (rig.buffer.getReadPointer (0));
    }
    state.counters["realtime_factor"] =
        benchmark::Counter ((double)state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_SynthVoices)
    ->Args ({1, 0})
    ->Args ({16, 0})
    ->Args ({1, 1})
    ->Args ({16, 1})
    ->ArgNames ({"voices", "wavetable"})
    ->Unit (benchmark::kMicrosecond);
} // namespace
