#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// The two sounds the voice engine's cost is measured on (make voice-cost), whose sound the
// fast and the scalar reference render paths must agree on and whose fingerprints are kept as
// the engine's sound reference: "default" is the default sound with 16 voices; "heavy" adds
// two 8-voice unison wavetables and a resonant LP12 on slot A alone.
namespace orlune::test
{
struct MeasuredPatch
{
    std::string_view name;
    std::vector<std::pair<const char*, float>> values;
};

inline const std::array<MeasuredPatch, 2>& measuredPatches()
{
    static const std::array<MeasuredPatch, 2> patches{{
        {"default", {{"VOICES", 16.0f}}},
        {"heavy",
         {{"VOICES", 16.0f},
          {"OSC1_WT_POSITION", 0.33f},
          {"OSC2_WT_POSITION", 0.33f},
          {"OSC1_UNISON_VOICES", 8.0f},
          {"OSC2_UNISON_VOICES", 8.0f},
          {"FILTER1_TYPE", 1.0f},
          {"FILTER1_CUTOFF", 261.63f},
          {"FILTER1_RESONANCE", 0.5f},
          {"FILTER_ROUTING", 0.0f},
          {"FILTER_BALANCE", 0.0f}}},
    }};
    return patches;
}

// Writes a parameter through the value tree, as the host or the interface would.
inline void setParameter (juce::AudioProcessorValueTreeState& state, const char* id, float value)
{
    if (auto* parameter = state.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void applyPatch (juce::AudioProcessorValueTreeState& state, const MeasuredPatch& patch)
{
    for (const auto& [id, value] : patch.values)
        setParameter (state, id, value);
}

// How a measured patch is played: at 48 kHz in blocks of 512, the patch and its oversampling
// (0, 1, 2: 1x, 2x, 4x) written through the value tree before prepareToPlay, then 0.5 s of
// silent blocks, then 16 notes (MIDI 40, 42 ... 70, velocity 100) at the first sample of the
// next block, started while a SeededSystemRandom (kMeasuredNoteSeed) lives.
constexpr double kMeasuredRate = 48000.0;
constexpr int kMeasuredBlock = 512;
constexpr int kMeasuredWarmUpBlocks = 47;
constexpr int kMeasuredNotes = 16;
constexpr juce::int64 kMeasuredNoteSeed = 2718;

inline void prepareMeasuredPatch (MirewhelpAudioProcessor& processor, const MeasuredPatch& patch, int oversampling)
{
    applyPatch (processor.getValueTreeState(), patch);
    setParameter (processor.getValueTreeState(), "OVERSAMPLING", (float)oversampling);
    processor.prepareToPlay (kMeasuredRate, kMeasuredBlock);

    juce::AudioBuffer<float> buffer (2, kMeasuredBlock);
    juce::MidiBuffer none;
    for (int i = 0; i < kMeasuredWarmUpBlocks; ++i)
    {
        buffer.clear();
        processor.processBlock (buffer, none);
    }
}

inline int measuredNote (int index)
{
    return 40 + 2 * index;
}

// The 16 notes' starts at sample 0. A voice draws its note's seed (unison and drift phases)
// from the system random when the note starts: played under one seed, every run plays the
// same sound.
inline void addMeasuredNoteOns (juce::MidiBuffer& midi)
{
    for (int n = 0; n < kMeasuredNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, measuredNote (n), (juce::uint8)100), 0);
}

inline void addMeasuredNoteOffs (juce::MidiBuffer& midi)
{
    for (int n = 0; n < kMeasuredNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOff (1, measuredNote (n)), 0);
}
} // namespace orlune::test
