#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace ORLUNEFilters
{
// Runs a per-sample filter kernel over every prepared channel of a block. While a parameter
// glides, `nextCoefficients` is asked once per sample (advancing the glides) and the result is
// shared by all channels; otherwise it is asked once for the whole block. The channels are
// interleaved per sample so their recursions overlap in the processor's pipeline.
template <typename State, typename NextCoefficients, typename Tick>
void renderWithGlide (juce::dsp::AudioBlock<float>& block, std::vector<State>& states, bool gliding,
                      NextCoefficients&& nextCoefficients, Tick&& tick)
{
    const auto numChannels = juce::jmin (block.getNumChannels(), states.size());
    auto c = nextCoefficients();

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        if (gliding && i > 0)
            c = nextCoefficients();
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* samples = block.getChannelPointer (ch);
            samples[i] = tick (states[ch], samples[i], c);
        }
    }
}
} // namespace ORLUNEFilters
