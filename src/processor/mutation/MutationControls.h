#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ORLUNE
{
// An SMF control (raw 0.5..2.0) as the mutation engine takes it: clamp((v - 0.5) / 1.5, 0, 1);
// NaN reads as 0. Any thread.
float mapSmfControl (float raw) noexcept;

// The offline mutation's three controls of an oscillator (1, else 2): OSCn_MUTATE_SMF_DENSITY,
// _DECAY and _GAIN mapped by mapSmfControl, a missing parameter reading as 1.0. Any thread.
std::array<float, 3> loadOfflineMutationControlsForOsc (const juce::AudioProcessorValueTreeState& parameters,
                                                        int osc);
} // namespace ORLUNE
