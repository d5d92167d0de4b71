#pragma once

#include <juce_dsp/juce_dsp.h>

#include <bit>
#include <cstdint>

// The rack's guard against poisoned audio: every non-finite sample (NaN, +inf, -inf) of a
// block is read as 0 before a delay line, filter state or dry buffer can keep it. The rack
// runs it once on its input and each module at its entry, so one bad sample is heard as one
// silent sample and never lives on in a module's state.
//
// Audio thread; allocates nothing. Branch-free (a test of the exponent bits), so the
// compiler vectorises it and a block costs a fraction of a sample's processing.
namespace FXInputGuard
{
inline void zeroNonFinite (float* samples, size_t count) noexcept
{
    for (size_t i = 0; i < count; ++i)
    {
        const auto bits = std::bit_cast<uint32_t> (samples[i]);
        const auto finite = (bits & 0x7f800000u) != 0x7f800000u;
        samples[i] = std::bit_cast<float> (bits & (0u - (uint32_t) finite));
    }
}

inline void zeroNonFinite (const juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        zeroNonFinite (block.getChannelPointer (ch), block.getNumSamples());
}
} // namespace FXInputGuard
