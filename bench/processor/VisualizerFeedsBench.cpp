#include "dsp/generators/WavetableSet.h"
#include "processor/PluginProcessor.h"
#include "processor/feeds/VisualizerWaveform.h"

#include <benchmark/benchmark.h>

namespace
{
void set (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::shared_ptr<const WavetableSet> rampTable (int frames)
{
    auto table = std::make_shared<WavetableSet>();
    for (int f = 0; f < frames; ++f)
        table->frames.emplace_back ((size_t)WavetableSet::kFrameSize, (float)f / (float)frames);
    return table;
}

// The feeds' step at the end of one audio block (48 kHz, blocks of 512) with every feed at
// work: 16 held notes, a delay in the rack, oscillator 1 showing a 64-frame Dedav table and
// oscillator 2 its catalog table, neither position moving (the waveforms stay as drawn). The
// time per iteration is the cost per block.
void BM_VisualizerFeeds (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    processor.insertModuleAt (0, "Delay");
    set (processor, "OSC1_WT_POSITION", 0.37f);
    set (processor, "osc1_forge_mode", 1.0f);
    processor.updateForgeWavetable (rampTable (64), 1);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int v = 0; v < 16; ++v)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * v, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);

    for (auto _ : state)
        processor.runVisualizerFeeds (120.0);
}
BENCHMARK (BM_VisualizerFeeds)->Unit (benchmark::kNanosecond);

// One display waveform drawn again (256 points between two of 64 frames), as each block does
// for an oscillator whose table position moved: add it per moving oscillator to the above.
void BM_VisualizerWaveformDraw (benchmark::State& state)
{
    const auto table = rampTable (64);
    juce::AudioBuffer<float> buffer (1, 256);
    float position = 0.0f;
    for (auto _ : state)
    {
        position = position >= 1.0f ? 0.0f : position + 0.001f;
        drawVisualizerWaveform (table.get(), position, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}
BENCHMARK (BM_VisualizerWaveformDraw)->Unit (benchmark::kNanosecond);
} // namespace
