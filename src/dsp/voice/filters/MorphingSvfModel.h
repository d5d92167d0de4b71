#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <vector>

namespace ORLUNEFilters
{
// Filter type 8, "Morph": one state-variable filter at Q 0.707 whose low-, band- and high-pass
// outputs are cross-faded with equal power by the resonance argument (0 low-pass, 0.5
// band-pass, 1 high-pass). Cutoff and morph glide over 4 ms; drive above 0.01 saturates.
class MorphingSvfModel final : public BaseFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    TptSvfCoefficients coefficientsFor (float cutoff) const noexcept;

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::vector<TptSvfState> channelStates;
    double sampleRate = 44100.0;
    Smoother cutoffSmoother, morphSmoother;
    float drive = 0.0f;
};
} // namespace ORLUNEFilters
