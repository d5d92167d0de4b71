#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <array>
#include <vector>

namespace ORLUNEFilters
{
// Filter type 6, "Formant": three parallel band-passes at 800, 1150 and 2900 Hz scaled
// together by the cutoff (one octave down at 20 Hz, one up at 20 kHz). Characters 1 to 3 add
// an input gain from the drive and an output shaper; new values apply at once in setParams.
class FormantFilterModel final : public BaseFilter
{
public:
    static constexpr int numBands = 3;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

    // Centre frequencies of the bands for a cutoff, limited to [20 Hz, 0.48 * sampleRate].
    static std::array<float, numBands> centreFrequencies (float cutoff, double sampleRate) noexcept;

private:
    template <int Shaper>
    void processChannel (float* samples, size_t numSamples, std::array<TptSvfState, numBands>& states,
                         float inputGain, float outputLevel) const noexcept;
    void updateCoefficients() noexcept;

    std::array<TptSvfCoefficients, numBands> bandCoefficients {};
    std::vector<std::array<TptSvfState, numBands>> channelStates;
    double sampleRate = 44100.0;
    float cutoff = 20000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    int mode = 0;
};
} // namespace ORLUNEFilters
