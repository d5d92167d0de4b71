/*
 * Saturates the input, runs it through a state-variable filter and mixes the low, notch and band
 * outputs by a morph position. setParams writes atomic targets; at the start of each block process
 * compares them with the last values used and moves the smoothers. The smoothed values then pass
 * through coefficientsFor to tick, by way of renderWithGlide. The smoothers, last values and
 * channel states are not atomic, so prepare, reset and process must not overlap.
 */
#include "dsp/voice/filters/SemFilterModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/filters/GlideRendering.h"

#include <cmath>

namespace ORLUNEFilters
{
namespace
{
constexpr float kNotchMix = 0.7071f;

// Feeds a smoother a new target when it moved by more than 1e-6 from the last one handed over.
void followTarget (const std::atomic<float>& target, float& last, juce::SmoothedValue<float>& smoother,
                   float (*toSmoothed) (float)) noexcept
{
    // The comparison is made in the parameter's own units, before toSmoothed. Because last changes
    // only when a target is passed on, a run of steps below the threshold adds up and gets through
    // in the end.
    const float value = target.load (std::memory_order_relaxed);
    if (std::abs (value - last) > 1.0e-6f)
    {
        last = value;
        smoother.setTargetValue (toSmoothed (value));
    }
}

float identity (float value) noexcept
{
    return value;
}
} // namespace

void SemFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelStates.resize (spec.numChannels);

    const auto rampSteps = static_cast<int> (std::floor (sampleRate * 0.005));
    for (auto* smoother : { &cutoffSmoother, &resonanceSmoother, &driveSmoother, &morphSmoother })
        smoother->reset (rampSteps);

    // Comes last because resize keeps the existing channel states, which still hold old signal.
    reset();
}

void SemFilterModel::reset()
{
    std::fill (channelStates.begin(), channelStates.end(), TptSvfState {});

    // Takes over the current targets and snaps the smoothers to them, so the next block starts
    // settled. Setting the last values as well stops followTarget from seeing a change that has
    // already been applied.
    lastCutoff = cutoffTarget.load (std::memory_order_relaxed);
    lastResonance = resonanceTarget.load (std::memory_order_relaxed);
    lastDrive = driveTarget.load (std::memory_order_relaxed);
    lastMorph = morphTarget.load (std::memory_order_relaxed);

    cutoffSmoother.setCurrentAndTargetValue (lastCutoff);
    // This smoother runs in Q, not in resonance: 0 maps to 0.5 and 1 to 25. lastResonance stays in
    // resonance units to match the atomic.
    resonanceSmoother.setCurrentAndTargetValue (qFor (lastResonance));
    driveSmoother.setCurrentAndTargetValue (lastDrive);
    morphSmoother.setCurrentAndTargetValue (lastMorph);
}

// The four relaxed stores are independent, so a block may see some new values and some old ones;
// it picks up the rest at the next block.
void SemFilterModel::setParams (float cutoff, float resonance, float drive, int mode, float)
{
    cutoffTarget.store (cutoff, std::memory_order_relaxed);
    resonanceTarget.store (resonance, std::memory_order_relaxed);
    driveTarget.store (drive, std::memory_order_relaxed);
    morphTarget.store (static_cast<float> (mode) / 3.0f, std::memory_order_relaxed);
}

SemFilterModel::Coefficients SemFilterModel::coefficientsFor (float cutoff, float q, float drive,
                                                              float morph) const noexcept
{
    Coefficients c;
    // The cutoff smoother holds unclamped values, so the clamp belongs here. The floor on q guards
    // the 1 / q inside make.
    c.svf = TptSvfCoefficients::make (FilterDesign::clampFrequency (cutoff, sampleRate),
                                      static_cast<float> (sampleRate), juce::jmax (q, 0.0001f));
    c.inputGain = 1.0f + 4.0f * drive;

    const float outputGain = 1.0f / (1.0f + 0.5f * drive);
    const auto pi = juce::MathConstants<float>::pi;
    // Equal-power fades, low to notch below 0.5 and notch to band above. Both halves give a notch
    // weight of 0.7071 at 0.5, before the output gain, so they join without a step. Mode 1 gives
    // morph 1/3 and theta of 60 degrees: low 0.5, notch about 0.61.
    if (morph < 0.5f)
    {
        const float theta = morph * pi;
        // The output gain is folded into the weights, which saves tick a multiplication. At drive
        // 1 it is 1 / 1.5, against an input gain of 5.
        c.lowWeight = std::cos (theta) * outputGain;
        c.notchWeight = kNotchMix * std::sin (theta) * outputGain;
        c.bandWeight = 0.0f;
    }
    else
    {
        const float theta = (morph - 0.5f) * pi;
        c.lowWeight = 0.0f;
        c.notchWeight = kNotchMix * std::cos (theta) * outputGain;
        c.bandWeight = std::sin (theta) * outputGain;
    }
    return c;
}

float SemFilterModel::tick (TptSvfState& state, float x, const Coefficients& c) noexcept
{
    // Saturation comes before the filter, so the filter input stays within +-1 whatever the drive,
    // and the filter itself stays linear.
    const auto out = state.process (c.svf, std::tanh (c.inputGain * x));
    return c.lowWeight * out.low + c.notchWeight * (out.high + out.low) + c.bandWeight * out.band;
}

void SemFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    juce::ScopedNoDenormals noDenormals;

    // Has to run before isSmoothing is read, or a new target would not count as a glide in this
    // block.
    followTarget (cutoffTarget, lastCutoff, cutoffSmoother, identity);
    followTarget (resonanceTarget, lastResonance, resonanceSmoother, qFor);
    followTarget (driveTarget, lastDrive, driveSmoother, identity);
    followTarget (morphTarget, lastMorph, morphSmoother, identity);

    const bool gliding = cutoffSmoother.isSmoothing() || resonanceSmoother.isSmoothing()
                         || driveSmoother.isSmoothing() || morphSmoother.isSmoothing();
    renderWithGlide (
        block, channelStates, gliding,
        [this]
        {
            const float fc = cutoffSmoother.getNextValue();
            const float q = resonanceSmoother.getNextValue();
            const float d = driveSmoother.getNextValue();
            const float m = morphSmoother.getNextValue();
            return coefficientsFor (fc, q, d, m);
        },
        tick);
}

// Reads the atomic targets and not the smoothers, so the curve shows where the glide is heading
// and takes nothing from the audio state. Drive is left out.
double SemFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    using Biquad = BiquadCoefficients<double>;

    const double q = qFor (resonanceTarget.load (std::memory_order_relaxed));
    const double fc = FilterDesign::clampFrequency (cutoffTarget.load (std::memory_order_relaxed), fs);
    const double m = morphTarget.load (std::memory_order_relaxed);
    const double low = Biquad::lowPass (fs, fc, q).magnitudeAt (frequency, fs);
    const double high = Biquad::highPass (fs, fc, q).magnitudeAt (frequency, fs);
    const double band = Biquad::bandPass (fs, fc, q).magnitudeAt (frequency, fs);
    constexpr double notchMix = 0.70710678118;
    const auto pi = juce::MathConstants<double>::pi;

    // Repeats the weighting of coefficientsFor without the output gain; a change to the morph law
    // has to be made in both places.
    if (m < 0.5)
    {
        const double theta = m * pi;
        return low * std::cos (theta) + (low + high) * notchMix * std::sin (theta);
    }
    const double theta = (m - 0.5) * pi;
    return (low + high) * notchMix * std::cos (theta) + band * std::sin (theta);
}
} // namespace ORLUNEFilters
