#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnManager.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
// A processor whose MIDI-learn manager ticks only when asked, with FILTER1_CUTOFF,
// FILTER2_CUTOFF and OSC1_LEVEL bound to controller 1 on channel 1.
struct ThreeBoundToController1
{
    ThreeBoundToController1()
    {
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
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    MirewhelpAudioProcessor::MidiLearnManager& manager = *processor.getMidiLearnManager();
};

// The audio block's MIDI-learn step over one 512-sample block carrying argument 0 controller
// messages, with three parameters bound to the block's first controller and a learn armed
// (the arm is claimed by the first message of the first block; later blocks only record).
void BM_MidiLearnAudioStep (benchmark::State& state)
{
    ThreeBoundToController1 bound;
    auto& manager = bound.manager;
    bound.processor.armMidiLearnForParameter ("OSC2_LEVEL");

    const int events = (int)state.range (0);
    juce::MidiBuffer midi;
    for (int i = 0; i < events; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 2, 1 + i % 3, i % 128), i * 512 / std::max (events, 1));

    for (auto _ : state)
        manager.processMidi (midi);
    state.counters["events"] = events;
}
BENCHMARK (BM_MidiLearnAudioStep)->Arg (0)->Arg (16)->Arg (128)->ArgName ("cc_events")->Unit (benchmark::kMicrosecond);

// The audio block's MIDI-learn step for a controller sweep: 128 messages of one controller in
// one block, the controller bound to three parameters (argument 1) or to none, with three
// parameters bound to another controller (argument 0, what a keyboard's wheel costs when
// nothing follows it). No learn is armed.
void BM_MidiLearnProcessMidi (benchmark::State& state)
{
    ThreeBoundToController1 bound;
    auto& manager = bound.manager;

    const int controller = state.range (0) != 0 ? 1 : 11;
    juce::MidiBuffer midi;
    for (int i = 0; i < 128; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, i), i * 4);

    for (auto _ : state)
        manager.processMidi (midi);
}
BENCHMARK (BM_MidiLearnProcessMidi)->Arg (0)->Arg (1)->ArgName ("bound")->Unit (benchmark::kMicrosecond);

// The manager's 8 ms message-thread tick with three parameters bound to one controller: at
// rest (argument 0: no controller moves and no gesture is open, what every page pays while
// the editor is open) and with the controller moving (argument 1: one new value before every
// tick, so the three gestures stay open and the values are applied).
void BM_MidiLearnTick (benchmark::State& state)
{
    ThreeBoundToController1 bound;
    auto& manager = bound.manager;
    uint32_t now = 1000;
    manager.setClockForTesting ([&now] { return now; });

    const bool moving = state.range (0) != 0;
    std::array<juce::MidiBuffer, 2> midi;
    midi[0].addEvent (juce::MidiMessage::controllerEvent (1, 1, 20), 0);
    midi[1].addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
    size_t next = 0;
    manager.timerCallback();

    for (auto _ : state)
    {
        if (moving)
        {
            manager.processMidi (midi[next]);
            next ^= 1;
        }
        now += 8;
        manager.timerCallback();
    }
}
BENCHMARK (BM_MidiLearnTick)->Arg (0)->Arg (1)->ArgName ("moving")->Unit (benchmark::kMicrosecond);
} // namespace
