#pragma once

#include "dsp/voice/filters/BaseFilter.h"

#include <array>
#include <vector>

namespace ORLUNEFilters
{
// Filter type 12, "Varislope LPF": four one-pole stages behind a saturating feedback input.
// Character 0..3 picks the tap (6, 12, 18 or 24 dB per octave) and every parameter glides
// over 5 ms, so a Character change cross-fades between neighbouring stage outputs.
class MultiModeLadderModel final : public BaseFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    struct ChannelState
    {
        std::array<float, 4> stage {};
        float feedback = 0.0f;
    };

    // Per-sample constants derived from the four smoothed values.
    struct Coefficients
    {
        float a, k, inputGain, driveGain, tapMix;
        int lowerTap;
    };

    Coefficients coefficientsFor (float cutoffHz, float resonanceValue, float slopeValue, float driveValue) const noexcept;
    static float tick (ChannelState& state, float x, const Coefficients& c) noexcept;

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::vector<ChannelState> channelStates;
    double sampleRate = 44100.0;
    Smoother cutoffSmoother, resonanceSmoother, slopeSmoother, driveSmoother;
    float cutoff = 1000.0f, resonance = 0.0f, slope = 1.0f, drive = 0.0f;
};
} // namespace ORLUNEFilters
