#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/TptSvf.h"

#include <atomic>
#include <vector>

namespace ORLUNEFilters
{
// Filter type 11, "SEM": a state-variable filter behind a tanh input stage whose Character
// places the output on a low-pass, notch, band-pass morph. All four values glide over 5 ms.
// setParams only stores atomic targets, so it may come from another thread than process.
class SemFilterModel final : public BaseFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    // Per-sample constants derived from the four smoothed values.
    struct Coefficients
    {
        TptSvfCoefficients svf;
        float inputGain, lowWeight, notchWeight, bandWeight;
    };

    Coefficients coefficientsFor (float cutoff, float q, float drive, float morph) const noexcept;
    static float tick (TptSvfState& state, float x, const Coefficients& c) noexcept;
    static float qFor (float resonance) noexcept { return 24.5f * resonance + 0.5f; }

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    double sampleRate = 44100.0;
    std::atomic<float> cutoffTarget { 1000.0f }, resonanceTarget { 0.1f }, driveTarget { 0.0f }, morphTarget { 0.0f };
    float lastCutoff = 1000.0f, lastResonance = 0.1f, lastDrive = 0.0f, lastMorph = 0.0f;
    std::vector<TptSvfState> channelStates;
    Smoother cutoffSmoother, resonanceSmoother, driveSmoother, morphSmoother;
};
} // namespace ORLUNEFilters
