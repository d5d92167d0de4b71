#pragma once

#include <juce_dsp/juce_dsp.h>

namespace ORLUNEFilters
{
// The interface every filter model of the dual filter implements. A model is driven by
// one thread at a time (the voice's audio thread or a response worker); the display query
// only reads the parameters of the last setParams and never touches filter memory.
class BaseFilter
{
public:
    virtual ~BaseFilter() = default;

    // Sizes the per-channel state for the given rate, block size and channel count. The
    // only call that may allocate.
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // Clears all filter memory; parameters stay as they are.
    virtual void reset() = 0;

    // Filters the block in place. Channels beyond the prepared count are left untouched.
    virtual void process (juce::dsp::AudioBlock<float>& block) = 0;

    // cutoff in Hz, resonance and drive 0..1, mode = the slot's Character 0..3, extra = the
    // note frequency in Hz. Each model gives the values its own meaning.
    virtual void setParams (float cutoff, float resonance, float drive, int mode, float extra) = 0;

    // Linear magnitude of the model's response at a frequency for the last parameters,
    // from closed-form approximations. Never runs audio and never changes the model.
    virtual double getMagnitudeForFrequency (double frequency, double sampleRate) const = 0;
};
} // namespace ORLUNEFilters
