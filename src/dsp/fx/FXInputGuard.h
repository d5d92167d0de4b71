#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cstddef>

// The rack's guard against poisoned audio: every non-finite sample (NaN, +inf, -inf) of a
// block is read as 0, and every finite one is held within +-kLargestSample, before a delay
// line, filter state or dry buffer can keep it. The rack runs it once on its input and each
// module at its entry, so one bad sample is heard as one silent (or clipped) sample and never
// lives on in a module's state. Far beyond any real signal, yet small enough that a reverb's
// or a spectral module's sums of squares and feedback stay finite: 64 samples of 1e8, or a
// single 3e38, used to leave the reverbs, Parallax, the Prism and the dynamics playing NaN for
// good.
//
// Audio thread; allocates nothing. Branch-free (a test of the exponent bits, then a min and a
// max), so a block runs as vector instructions, about three per sample.
namespace FXInputGuard
{
inline constexpr float kLargestSample = 1.0e4f;

// Cleans `count` samples in place.
void sanitize (float* samples, size_t count) noexcept;

inline void sanitize (const juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        sanitize (block.getChannelPointer (ch), block.getNumSamples());
}

// The first two channels of a guarded block and its length, for a module that plays one or
// two channels: `right` is null for a mono block; an empty block (no samples or no channels)
// has every member 0.
struct StereoChannels
{
    float* left = nullptr;
    float* right = nullptr;
    int numSamples = 0;
};

// Names the channels of a block as it stands, for a module whose caller has cleaned it.
inline StereoChannels stereoChannels (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (block.getNumSamples() == 0 || block.getNumChannels() == 0)
        return {};
    return { block.getChannelPointer (0), block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr,
             (int) block.getNumSamples() };
}

// Cleans the block, then names its channels.
inline StereoChannels guardStereo (const juce::dsp::AudioBlock<float>& block) noexcept
{
    sanitize (block);
    return stereoChannels (block);
}
} // namespace FXInputGuard
