#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <vector>

namespace ORLUNEFilters
{
// Filter types 1 to 5 ("LP12", "HP12", "BP12", "Notch", "Peak"): a trapezoidal state-variable
// filter whose output goes through a drive gain and a Character-selected shaper. The shaper
// acts on the output only, so the filter itself stays linear. The coefficients are worked out
// again only when the cutoff or the resonance moved; they then ramp from the previous ones
// over the block, sample by sample, and land on the new ones at its last sample. The first
// block after prepare or reset starts at the new coefficients.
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
    // The coefficients of one block: from `from` towards `to` when they ramp.
    struct BlockCoefficients
    {
        TptSvfCoefficients from, to;
        bool ramps = false;
        float driveGain = 1.0f, outputGain = 1.0f;
    };

    template <int Output, int Shaper, bool Ramps>
    static void processChannel (float* samples, size_t numSamples, TptSvfState& state,
                                const BlockCoefficients& c) noexcept;

    template <int Output, bool Ramps>
    void processWithShaper (float* samples, size_t numSamples, TptSvfState& state,
                            const BlockCoefficients& c) const noexcept;

    template <bool Ramps>
    void processChannels (juce::dsp::AudioBlock<float>& block, const BlockCoefficients& c) noexcept;

    const int outputMode;
    double sampleRate = 44100.0;
    float cutoff = 20000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    int character = 0;
    std::vector<TptSvfState> channelStates;

    // The coefficients in use, and the cutoff (after clamping) and Q they were made for.
    TptSvfCoefficients coefficients;
    float designedCutoff = -1.0f, designedQ = -1.0f;
    bool rampsFromCoefficients = false; // false until the first block after prepare or reset
};
} // namespace ORLUNEFilters
