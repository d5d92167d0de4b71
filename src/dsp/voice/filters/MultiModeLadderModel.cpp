/*
 * Filters every channel through a four-stage low-pass ladder whose cutoff, resonance, slope and
 * drive glide to new settings. setParams stores the values and moves the smoother targets; process
 * turns the smoothed values into Coefficients through coefficientsFor and passes them, with tick,
 * to renderWithGlide. prepare has to run before process, because it sizes the channel states and
 * sets the ramp length. The display curve uses the stored targets, so it does not follow a glide.
 */
#include "dsp/voice/filters/MultiModeLadderModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/filters/GlideRendering.h"

#include <cmath>

namespace ORLUNEFilters
{
void MultiModeLadderModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelStates.resize (spec.numChannels);

    // Rounded down to whole steps: 240 at 48 kHz, 220 at 44.1 kHz.
    const auto rampSteps = static_cast<int> (std::floor (sampleRate * 0.005));
    for (auto* smoother : { &cutoffSmoother, &resonanceSmoother, &slopeSmoother, &driveSmoother })
        smoother->reset (rampSteps);

    // The member keeps the unclamped cutoff, so it can be clamped afresh when the sample rate
    // changes.
    cutoffSmoother.setCurrentAndTargetValue (FilterDesign::clampFrequency (cutoff, sampleRate));
    reset();
}

// Clears the signal memory but leaves the smoothers alone, so a glide in progress carries on.
void MultiModeLadderModel::reset()
{
    std::fill (channelStates.begin(), channelStates.end(), ChannelState {});
}

void MultiModeLadderModel::setParams (float newCutoff, float newResonance, float newDrive, int mode, float)
{
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    slope = static_cast<float> (mode) / 3.0f;

    cutoffSmoother.setTargetValue (FilterDesign::clampFrequency (cutoff, sampleRate));
    resonanceSmoother.setTargetValue (resonance);
    slopeSmoother.setTargetValue (slope);
    driveSmoother.setTargetValue (drive);
}

MultiModeLadderModel::Coefficients MultiModeLadderModel::coefficientsFor (float cutoffHz, float resonanceValue,
                                                                          float slopeValue,
                                                                          float driveValue) const noexcept
{
    constexpr float third = 0.33333334f;
    constexpr float twoThirds = 0.6666667f;

    const float g = std::tan (juce::MathConstants<float>::pi * cutoffHz / static_cast<float> (sampleRate));
    Coefficients c;
    c.a = g / (1.0f + g);
    c.k = 4.0f * resonanceValue;
    // Input level falls as feedback rises: resonance 1 gives k = 4 and an input gain of 0.6.
    c.inputGain = 1.0f - 0.4f * resonanceValue;
    c.driveGain = 1.0f + 4.0f * driveValue;

    // Neighbouring segments meet at the same stage, so a slope glide has no jump. Slope 0.5 gives
    // lowerTap 1 and tapMix 0.5, an equal blend of s[1] and s[2]; lowerTap stops at 2 because tick
    // also reads the stage above it.
    if (slopeValue <= third)
    {
        c.lowerTap = 0;
        c.tapMix = slopeValue / third;
    }
    else if (slopeValue <= twoThirds)
    {
        c.lowerTap = 1;
        c.tapMix = (slopeValue - third) / third;
    }
    else
    {
        c.lowerTap = 2;
        c.tapMix = (slopeValue - twoThirds) / third;
    }
    return c;
}

float MultiModeLadderModel::tick (ChannelState& state, float x, const Coefficients& c) noexcept
{
    auto& s = state.stage;
    // The feedback is the last stage's output from the previous sample. Since tanh limits u to +-1
    // and a lies between 0 and 1, the stages stay bounded even at full resonance.
    const float u = std::tanh (c.driveGain * (c.inputGain * x - c.k * state.feedback));
    s[0] += c.a * (u - s[0]);
    s[1] += c.a * (s[0] - s[1]);
    s[2] += c.a * (s[1] - s[2]);
    s[3] += c.a * (s[2] - s[3]);
    state.feedback = s[3];

    const auto tap = static_cast<size_t> (c.lowerTap);
    return c.tapMix * s[tap + 1] + (1.0f - c.tapMix) * s[tap];
}

void MultiModeLadderModel::process (juce::dsp::AudioBlock<float>& block)
{
    juce::ScopedNoDenormals noDenormals;

    const bool gliding = cutoffSmoother.isSmoothing() || resonanceSmoother.isSmoothing()
                         || slopeSmoother.isSmoothing() || driveSmoother.isSmoothing();
    renderWithGlide (
        block, channelStates, gliding,
        [this]
        {
            // Each call advances all four ramps by one step, so calling it once per channel would
            // shorten the glide.
            const float fc = cutoffSmoother.getNextValue();
            const float r = resonanceSmoother.getNextValue();
            const float e = slopeSmoother.getNextValue();
            const float d = driveSmoother.getNextValue();
            return coefficientsFor (fc, r, e, d);
        },
        tick);
}

double MultiModeLadderModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    const double q = 0.707 + 14.293 * resonance;
    const auto section = BiquadCoefficients<double>::lowPass (fs, FilterDesign::clampFrequency (cutoff, fs), q);
    // The section falls at 12 dB per octave, so the exponent scales the slope: 0.5 at slope 0
    // gives 6 dB, 2 at slope 1 gives 24 dB.
    return std::pow (section.magnitudeAt (frequency, fs), 1.5 * slope + 0.5);
}
} // namespace ORLUNEFilters
