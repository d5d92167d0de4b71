/*
 * Reads one oscillator's three SMF parameters as they stand now and scales each raw value to the
 * 0..1 range that mutateForOsc passes to the mutation engine.
 */
#include "processor/mutation/MutationControls.h"

#include <cmath>

namespace ORLUNE
{
float mapSmfControl (float raw) noexcept
{
    const float v = (raw - 0.5f) / 1.5f;
    // jlimit would let NaN through, its comparisons being false, so NaN is tested first; raw 1.0
    // gives 0.5 / 1.5 = 0.333.
    return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v);
}

std::array<float, 3> loadOfflineMutationControlsForOsc (const juce::AudioProcessorValueTreeState& parameters, int osc)
{
    const juce::String prefix = osc == 1 ? "OSC1_MUTATE_SMF_" : "OSC2_MUTATE_SMF_";
    std::array<float, 3> controls{};
    const char* suffixes[] = {"DENSITY", "DECAY", "GAIN"};
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto* raw = parameters.getRawParameterValue (prefix + suffixes[i]);
        controls[i] = mapSmfControl (raw != nullptr ? raw->load() : 1.0f);
    }
    return controls;
}
} // namespace ORLUNE
