#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <vector>

namespace ORLUNEFilters
{
// Filter types 1 to 5 ("LP12", "HP12", "BP12", "Notch", "Peak"): a trapezoidal state-variable
// filter whose output goes through a drive gain and a Character-selected shaper. The shaper
// acts on the output only, so the filter itself stays linear. Parameters apply per call.
class SvfFilterModel final : public BaseFilter
{
public:
    enum OutputMode
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        notch = 3,
        peak = 4
    };

    explicit SvfFilterModel (int outputMode);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    template <int Output, int Shaper>
    void processChannel (float* samples, size_t numSamples, TptSvfState& state, const TptSvfCoefficients& c,
                         float driveGain, float outputGain) const noexcept;

    template <int Output>
    void processWithShaper (float* samples, size_t numSamples, TptSvfState& state, const TptSvfCoefficients& c,
                            float driveGain, float outputGain) const noexcept;

    const int outputMode;
    double sampleRate = 44100.0;
    float cutoff = 20000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    int character = 0;
    std::vector<TptSvfState> channelStates;
};
} // namespace ORLUNEFilters
