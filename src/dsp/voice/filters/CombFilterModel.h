#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <array>
#include <vector>

namespace ORLUNEFilters
{
// Filter type 7, "Comb": a feedback comb tuned -24..+24 semitones around the note frequency
// (the `extra` argument) by the cutoff. The feedback path saturates, is diffused by a
// first-order all-pass and darkened by a low-pass chosen by Character. Drive below 0.5
// inverts everything written into the delay line (the dry input with the feedback), so the
// peaks sit at odd multiples of half the comb frequency instead of at its multiples.
// A new delay time applies from the call after setParams. Channels 0 and 1 only.
class CombFilterModel final : public BaseFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    struct AllpassStage
    {
        float coefficient = 0.5f;
        float lastInput = 0.0f;
        float lastOutput = 0.0f;
    };

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine;
    TptSvfCoefficients dampingCoefficients {};
    std::array<TptSvfState, 2> dampingStates {};
    std::array<AllpassStage, 2> allpassStages {};
    double sampleRate = 44100.0;
    size_t numChannels = 0;
    int maximumDelay = 0;
    float dampingCutoff = 18000.0f;
    float combFrequency = 1000.0f;
    float feedback = 0.0f;
    float diffusion = 0.0f;
    bool negativePolarity = false;
};
} // namespace ORLUNEFilters
