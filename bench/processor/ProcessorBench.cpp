#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/VoiceRig.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;

void set (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// One block that starts 16 notes, held from then on.
void startSixteenNotes (MirewhelpAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * v, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);
}

// Seconds of audio rendered per second of processor time.
void reportRealtimeFactor (benchmark::State& state, int blockSize)
{
    state.counters["realtime_factor"] =
        benchmark::Counter ((double)state.iterations() * blockSize / kRate, benchmark::Counter::kIsRate);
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
    startSixteenNotes (processor, buffer);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtimeFactor (state, blockSize);
}
BENCHMARK (BM_ProcessorBlock)
    ->Args ({64, 0})
    ->Args ({512, 0})
    ->Args ({64, 1})
    ->Args ({512, 1})
    ->Args ({512, 2})
    ->ArgNames ({"block", "wavetable"})
    ->Unit (benchmark::kMicrosecond);

// The audio block with 16 voices playing all four envelopes as shapes (virtual-analogue
// slots, 48 kHz): argument 0 is the block size, argument 1 whether the shapes are republished
// at 60 Hz of audio time meanwhile, as the envelope page does while a shape is drawn. Only
// the block is timed; the republishing itself runs on the message thread.
void BM_ProcessorBlockWithShapeRepublish (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int)state.range (0);
    const bool republish = state.range (1) != 0;

    MirewhelpAudioProcessor processor;
    set (processor, "OSC1_ENGINE_TYPE", 0.0f);
    set (processor, "OSC2_ENGINE_TYPE", 0.0f);
    for (const auto* id : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        set (processor, id, 1.0f);
    processor.prepareToPlay (kRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    startSixteenNotes (processor, buffer);

    const juce::String shapes[] = {
        R"({"points":[{"t":0,"l":0,"c":0},{"t":0.01,"l":1,"c":0},{"t":0.3,"l":0.6,"c":0},{"t":0.6,"l":0,"c":0}],"segments":[1,2,7]})",
        R"({"points":[{"t":0,"l":0,"c":0},{"t":0.1,"l":1,"c":0},{"t":0.2,"l":0.5,"c":0},{"t":0.3,"l":0.8,"c":0}],"segments":[16,16,16]})"};
    const int samplesPerRepublish = (int)(kRate / 60.0);
    int sinceRepublish = 0, round = 0;

    for (auto _ : state)
    {
        if (republish && (sinceRepublish += blockSize) >= samplesPerRepublish)
        {
            state.PauseTiming();
            sinceRepublish -= samplesPerRepublish;
            ++round;
            for (int index = 0; index < orlune::envelopes::kNumMsegEnvelopes; ++index)
                processor.updateMsegDataFromString (index, shapes[(round + index) % 2]);
            state.ResumeTiming();
        }
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealtimeFactor (state, blockSize);
}
BENCHMARK (BM_ProcessorBlockWithShapeRepublish)
    ->Args ({64, 0})
    ->Args ({64, 1})
    ->Args ({512, 0})
    ->Args ({512, 1})
    ->ArgNames ({"block", "republish"})
    ->Unit (benchmark::kMicrosecond);

// The audio thread's share of the spectrum analyzers per block of 512 samples: argument 0 picks
// the filter analyzer's copy of the voices' output or the 512 sample pairs a dynamic EQ on an
// active lane pushes. The analyzer threads run meanwhile; a block that found the ring full is
// followed by a pause (not timed) in which they catch up, so the timed blocks are stored ones.
// Reports the time per block.
void BM_AnalyzerFeedPerBlock (benchmark::State& state)
{
    constexpr int block = 512;
    juce::AudioBuffer<float> buffer (2, block);
    for (int i = 0; i < block; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, (float)std::sin (0.05 * i));
    const float* in = buffer.getReadPointer (0);

    ORLUNE::Visualization::AdvancedFilterAnalyzer filterAnalyzer;
    filterAnalyzer.setSampleRate (kRate);
    filterAnalyzer.activateForView();
    ORLUNE::DSP::OrluneEQAnalyzerService eqAnalyzer;
    eqAnalyzer.setRequestedSampleRate (kRate);
    eqAnalyzer.bindIdentity (0, 1, 2);
    eqAnalyzer.setAnalyzerEnabled (0, 1, 2, true);
    eqAnalyzer.setVisibleCount (0, 1, 2, 1);

    const bool eq = state.range (0) != 0;
    auto dropped = [&] { return eq ? eqAnalyzer.getDroppedSamples (0) : filterAnalyzer.getDroppedFrames(); };
    uint64_t droppedBefore = dropped();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (eq)
        {
            for (int i = 0; i < block; ++i)
                eqAnalyzer.pushPairedSample (0, 1, 2, in[i], in[i], in[i] * 0.5f, in[i] * 0.5f);
        }
        else
        {
            filterAnalyzer.pushBlock (buffer, block);
        }
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        if (dropped() != droppedBefore)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            droppedBefore = dropped();
        }
    }
}
BENCHMARK (BM_AnalyzerFeedPerBlock)
    ->Arg (0)
    ->Arg (1)
    ->ArgName ("eq")
    ->UseManualTime()
    ->Iterations (20000)
    ->Unit (benchmark::kMicrosecond);
} // namespace
