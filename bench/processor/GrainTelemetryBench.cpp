/*
 * Measures what grain telemetry costs on both sides: the audio block that produces it and the read
 * that merges the voices' frames. The block benchmark loads a sound, registers or declines
 * interest in telemetry, starts the notes in an untimed block and then times blocks of held notes.
 * The read benchmark renders no audio; a second thread publishes made-up frames straight into the
 * voices' engines while the timed thread combines them.
 */
#include "dsp/voice/SynthVoice.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/panels/GrainTelemetry.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr double kGrainBenchRate = 48000.0;
constexpr int kGrainBenchBlock = 512;

// Both oscillators playing the grain field over a two-second stereo sample.
void setUpGrainFieldSound (MirewhelpAudioProcessor& processor)
{
    auto& tree = processor.getValueTreeState();
    // Takes plain parameter values; setValueNotifyingHost expects 0 to 1, so each value is first
    // mapped through the parameter's own range.
    const auto set = [&] (const char* id, float value)
    { tree.getParameter (id)->setValueNotifyingHost (tree.getParameter (id)->convertTo0to1 (value)); };
    // 2 * 48000 = 96000 frames. The phase step is 0.013 radians on the left and 0.026 on the
    // right, about 99 Hz and 199 Hz, so the channels differ.
    auto asset = orlune::test::makeSampleAsset (2, 2 * (int)kGrainBenchRate, kGrainBenchRate, [] (int c, int i)
                                                { return (float)std::sin (0.013 * i * (c + 1)) * 0.5f; });
    asset->contentHash = asset->assetId = "bench";
    for (int osc : {1, 2})
    {
        const juce::String prefix = "OSC" + juce::String (osc) + "_";
        set ((prefix + "ENGINE_TYPE").toRawUTF8(), 2.0f);
        set ((prefix + "GRAINFIELD_ENABLE").toRawUTF8(), 1.0f);
        set ((prefix + "GRAIN_DENSITY").toRawUTF8(), 40.0f);
        processor.setSampleAssetForOsc (osc, asset, nullptr);
    }
}

// The processor's 512-sample block with 16 held voices, both oscillators in the grain field;
// argument 1 switches the grain telemetry capture on for both. Reports the real-time factor:
// seconds of audio rendered per second of processor time.
void BM_GrainFieldBlockCapture (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    setUpGrainFieldSound (processor);
    const bool capture = state.range (0) != 0;
    // Only the address of key matters: it stands for this caller, and the same address is passed
    // again at the end to withdraw the interest.
    int key = 0;
    for (int osc : {1, 2})
        ORLUNE::UI::GrainTelemetry::setInterested (processor, osc, &key, capture);
    processor.prepareToPlay (kGrainBenchRate, kGrainBenchBlock);

    juce::AudioBuffer<float> buffer (2, kGrainBenchBlock);
    juce::MidiBuffer midi;
    // Keys 36, 39, up to 81: sixteen different notes, so none retriggers another.
    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * v, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);
    for (auto _ : state)
    {
        // Without this the note-ons from the opening block would be sent again in the first timed
        // block.
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    // kIsRate divides by elapsed processor time: 1000 blocks are 10.67 s of audio, so 2 s of work
    // gives about 5.3.
    state.counters["realtime_factor"] = benchmark::Counter (
        (double)state.iterations() * kGrainBenchBlock / kGrainBenchRate, benchmark::Counter::kIsRate);
    for (int osc : {1, 2})
        ORLUNE::UI::GrainTelemetry::setInterested (processor, osc, &key, false);
}
BENCHMARK (BM_GrainFieldBlockCapture)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// One combined read of 16 voices' frames (32 grains each) while a writer thread keeps
// publishing into every voice. Repeated so the median shows.
void BM_ReadCombinedAgainstLiveWriter (benchmark::State& state)
{
    MirewhelpAudioProcessor processor;
    auto& synth = processor.getSynth();
    std::vector<ORLUNE::Granular::GranularEngine*> engines;
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        // These pointers refer to engines inside the processor's voices, so the writer must be
        // joined before the processor goes away.
        engines.push_back (&dynamic_cast<SynthVoice*> (synth.getVoice (i))->getGranularEngine (0));
        engines.back()->setTelemetryEnabled (true);
    }

    std::atomic<bool> stop{false};
    std::thread writer (
        [&]
        {
            ORLUNE::Granular::GrainTelemetryFrame frame;
            frame.grainCount = frame.activeCount = ORLUNE::Granular::GrainTelemetryFrame::kMaxGrains;
            while (! stop.load (std::memory_order_relaxed))
                for (auto* engine : engines)
                {
                    // One counter runs across all engines, so with 16 voices each engine sees its
                    // own counter advance by 2048 between frames.
                    frame.sampleCounter += 128;
                    engine->publishFrame (frame);
                }
        });

    ORLUNE::Granular::GrainTelemetryFrame out;
    for (auto _ : state)
        benchmark::DoNotOptimize (ORLUNE::UI::GrainTelemetry::readCombined (processor, 1, out));
    // Destroying a thread that is still joinable ends the program, so the join must come before
    // the function returns.
    stop.store (true);
    writer.join();
}
BENCHMARK (BM_ReadCombinedAgainstLiveWriter)->Repetitions (9)->ReportAggregatesOnly (true)->Unit (benchmark::kMicrosecond);
} // namespace
