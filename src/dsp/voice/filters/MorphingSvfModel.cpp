/*
 * Runs each channel through its own state-variable filter and blends the three outputs into one
 * sample, with optional tanh drive after the blend. setParams only moves targets; process walks
 * the cutoff and morph smoothers towards them, so prepare has to come first to size the channel
 * states and set the glide length. The response query reads the same targets without touching
 * audio state.
 */
#include "dsp/voice/filters/MorphingSvfModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"

#include <array>
#include <cmath>

namespace ORLUNEFilters
{
namespace
{
constexpr float kQ = 0.707f;
// The cutoff glide advances once per piece of this many samples.
constexpr size_t kPieceLength = 16;
} // namespace

void MorphingSvfModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelStates.assign (spec.numChannels, TptSvfState {});

    // Glide length in whole samples: 44100 Hz gives 176.4, floored to 176.
    const auto rampSteps = static_cast<int> (std::floor (sampleRate * 0.004));
    cutoffSmoother.reset (rampSteps);
    morphSmoother.reset (rampSteps);
}

void MorphingSvfModel::reset()
{
    // Clears the filter memory only; glides in progress carry on.
    std::fill (channelStates.begin(), channelStates.end(), TptSvfState {});
}

void MorphingSvfModel::setParams (float cutoff, float resonance, float newDrive, int, float)
{
    cutoffSmoother.setTargetValue (cutoff);
    morphSmoother.setTargetValue (resonance);
    drive = newDrive;
}

TptSvfCoefficients MorphingSvfModel::coefficientsFor (float cutoff) const noexcept
{
    return TptSvfCoefficients::make (FilterDesign::clampFrequency (cutoff, sampleRate),
                                     static_cast<float> (sampleRate), kQ);
}

void MorphingSvfModel::process (juce::dsp::AudioBlock<float>& block)
{
    // Channels beyond those prepared pass through unfiltered.
    const auto numChannels = juce::jmin (block.getNumChannels(), channelStates.size());
    const auto numSamples = block.getNumSamples();
    const bool saturate = drive > 0.01f;
    // Drive 0.5 gives a gain of 3 into tanh, which then bounds the output to -1..1.
    const float driveGain = 1.0f + 4.0f * drive;

    auto c = coefficientsFor (cutoffSmoother.getTargetValue());
    const auto steadyWeights = FilterDesign::morphWeights (morphSmoother.getTargetValue());
    std::array<FilterDesign::MorphWeights<float>, kPieceLength> weights;

    for (size_t start = 0; start < numSamples; start += kPieceLength)
    {
        const auto length = juce::jmin (kPieceLength, numSamples - start);

        if (cutoffSmoother.isSmoothing())
        {
            c = coefficientsFor (cutoffSmoother.getNextValue());
            // getNextValue has moved one sample, so this skips the rest: 40 samples split into 16,
            // 16 and 8, and the last piece skips 7.
            cutoffSmoother.skip (static_cast<int> (length) - 1);
        }

        // Worked out before the channel loop so the morph advances once per sample, not once per
        // channel, and every channel gets the same weights.
        for (size_t j = 0; j < length; ++j)
            weights[j] = morphSmoother.isSmoothing() ? FilterDesign::morphWeights (morphSmoother.getNextValue())
                                                     : steadyWeights;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* samples = block.getChannelPointer (ch) + start;
            auto& state = channelStates[ch];
            for (size_t j = 0; j < length; ++j)
            {
                const auto out = state.process (c, samples[j]);
                const float y = weights[j].low * out.low + weights[j].band * out.band + weights[j].high * out.high;
                samples[j] = saturate ? std::tanh (y * driveGain) : y;
            }
        }
    }
}

double MorphingSvfModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    using Biquad = BiquadCoefficients<double>;

    // Clamped against the caller's rate, not the prepared one. Using targets means the curve shows
    // where a glide will end, and drive is left out.
    const double fc = FilterDesign::clampFrequency (cutoffSmoother.getTargetValue(), fs);
    const auto w = FilterDesign::morphWeights (static_cast<double> (morphSmoother.getTargetValue()));
    return w.low * Biquad::lowPass (fs, fc, kQ).magnitudeAt (frequency, fs)
           + w.band * Biquad::bandPass (fs, fc, kQ).magnitudeAt (frequency, fs)
           + w.high * Biquad::highPass (fs, fc, kQ).magnitudeAt (frequency, fs);
}
} // namespace ORLUNEFilters
