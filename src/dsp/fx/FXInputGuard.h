#pragma once

#include "core/SampleGuard.h"

#include <juce_dsp/juce_dsp.h>

#include <cstddef>

// The effects rack's guard against poisoned audio (orlune::SampleGuard): every non-finite
// sample of a block is read as 0 and every finite one is held within +-kLargestSample. The
// rack runs it once on its input and each module at its entry, so whatever a module is given,
// its delay lines, filter states and dry buffers hold only finite samples within that bound:
// their sums of squares and feedback stay finite, a bad sample is heard as one silent (or
// clipped) sample, and no module's state can turn to NaN or infinity and keep playing it.
//
// Audio thread; allocates nothing.
namespace FXInputGuard
{
using orlune::SampleGuard::kLargestSample;

// Cleans `count` samples in place.
using orlune::SampleGuard::sanitize;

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
