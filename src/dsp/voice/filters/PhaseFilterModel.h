#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/Biquad.h"

#include <array>

namespace ORLUNEFilters
{
// Filter type 10, "Phase Filter": 2, 4, 6 or 8 second-order all-pass stages (Character 0..3)
// with feedback around the chain. Only the chain reaches the output; its notches and peaks
// come from the feedback. A change of stage count cross-fades over 30 ms from the old chain
// (frozen coefficients, own feedback) to a cleared new one; the two chains live in fixed
// storage, so nothing is allocated after construction. Channels 0 and 1 only.
class PhaseFilterModel final : public BaseFilter
{
public:
    static constexpr int maxStages = 8;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

    // True while the previous chain is still fading out.
    bool isCrossfading() const noexcept { return crossfading; }

private:
    struct Chain
    {
        std::array<std::array<BiquadState, 2>, maxStages> stages {};
        BiquadCoefficients<float> coefficients {};
        int numStages = 4;
        std::array<float, 2> feedback {};

        float process (size_t channel, float input, float feedbackAmount) noexcept;
        void clear() noexcept;
    };

    std::array<Chain, 2> chains {};
    size_t activeChain = 0;
    bool crossfading = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> crossfade;
    double sampleRate = 44100.0;
    size_t numChannels = 0;
    float cutoff = 1000.0f;
    float feedback = 0.0f;
    float drive = 0.0f;
};
} // namespace ORLUNEFilters
