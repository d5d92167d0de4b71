#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnManager.h"

#include <benchmark/benchmark.h>

namespace
{
// The audio block's MIDI-learn step over one 512-sample block carrying argument 0 controller
// messages, with three parameters bound to the block's first controller and a learn armed
// (the arm is claimed by the first message of the first block; later blocks only record).
void BM_MidiLearnAudioStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto& manager = *processor.getMidiLearnManager();
    manager.stopTimer();

    juce::ValueTree map ("MidiLearnMap");
    for (const auto* id : {"FILTER1_CUTOFF", "FILTER2_CUTOFF", "OSC1_LEVEL"})
    {
        juce::ValueTree binding ("Binding");
        binding.setProperty ("parameterId", id, nullptr);
        binding.setProperty ("channel", 1, nullptr);
        binding.setProperty ("cc", 1, nullptr);
        map.appendChild (binding, nullptr);
    }
    manager.applySessionMapNoCallbacks (map);
    processor.armMidiLearnForParameter ("OSC2_LEVEL");

    const int events = (int)state.range (0);
    juce::MidiBuffer midi;
    for (int i = 0; i < events; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 2, 1 + i % 3, i % 128), i * 512 / std::max (events, 1));

    for (auto _ : state)
        manager.processMidi (midi);
    state.counters["events"] = events;
}
BENCHMARK (BM_MidiLearnAudioStep)->Arg (0)->Arg (16)->Arg (128)->ArgName ("cc_events")->Unit (benchmark::kMicrosecond);
} // namespace
