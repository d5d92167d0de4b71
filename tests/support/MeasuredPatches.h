#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// The two sounds the voice engine's cost is measured on (make voice-cost) and whose sound the
// fast and the scalar reference render paths must agree on: "default" is the default sound
// with 16 voices; "heavy" adds two 8-voice unison wavetables and a resonant LP12 on slot A
// alone.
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
} // namespace orlune::test
