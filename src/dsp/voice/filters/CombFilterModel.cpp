/*
 * Runs a feedback comb on each channel: every sample picks up the delayed loop signal, and that
 * sum is both the output and the source of the next feedback. setParams turns the controls into a
 * comb frequency, gain, polarity and coefficients; process applies them and, as its last step,
 * turns the frequency into a delay length. The loop's states persist between calls until reset.
 */
#include "dsp/voice/filters/CombFilterModel.h"

#include "dsp/voice/filters/FilterDesign.h"

#include <cmath>

namespace ORLUNEFilters
{
namespace
{
constexpr float kDampingQ = 0.70710677f;
} // namespace

void CombFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    delayLine.prepare (spec);
    maximumDelay = static_cast<int> (sampleRate * 0.1);
    delayLine.setMaximumDelayInSamples (maximumDelay);
    dampingCoefficients = TptSvfCoefficients::make (FilterDesign::clampFrequency (dampingCutoff, sampleRate),
                                                    static_cast<float> (sampleRate), kDampingQ);
    reset();
}

void CombFilterModel::reset()
{
    delayLine.reset();
    delayLine.setDelay (0.0f);
    dampingStates = {};
    for (auto& stage : allpassStages)
        stage.lastInput = stage.lastOutput = 0.0f;
}

void CombFilterModel::setParams (float cutoff, float resonance, float drive, int mode, float extra)
{
    // A non-finite note frequency would make the delay index meaningless: hold the floor.
    const float semitones = (cutoff - 20.0f) * 48.0f / 19980.0f - 24.0f;
    // The cutoff maps linearly to semitones: 20 Hz gives -24, 10010 Hz gives 0 and 20 kHz gives
    // +24, so a 440 Hz note tunes to 110, 440 or 1760 Hz.
    const float tuned = std::pow (2.0f, semitones / 12.0f) * extra;
    combFrequency = juce::jlimit (20.0f, static_cast<float> (sampleRate / 2.1), std::isfinite (tuned) ? tuned : 20.0f);
    feedback = resonance;

    // Diffusion grows with the distance from 0.5 on either side: drive 0.25 and 0.75 both give
    // 0.5, the first with inverted polarity.
    diffusion = std::abs (drive - 0.5f) * 2.0f;
    negativePolarity = drive < 0.5f;
    for (auto& stage : allpassStages)
        stage.coefficient = juce::jlimit (0.0f, 0.75f, diffusion);

    // Modes 0 to 3 give 18000, 12200, 6400 and 600 Hz.
    dampingCutoff = 18000.0f - static_cast<float> (mode) * 17400.0f / 3.0f;
    dampingCoefficients = TptSvfCoefficients::make (FilterDesign::clampFrequency (dampingCutoff, sampleRate),
                                                    static_cast<float> (sampleRate), kDampingQ);
}

void CombFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    const auto channels = juce::jmin (block.getNumChannels(), numChannels, allpassStages.size());
    const float loopGain = 0.98f * feedback;
    const float polarity = negativePolarity ? -1.0f : 1.0f;

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        auto& allpass = allpassStages[ch];
        auto& damping = dampingStates[ch];
        const auto channel = static_cast<int> (ch);

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const float x = samples[i];
            const float a = x + delayLine.popSample (channel);
            const float t = std::tanh (loopGain * a);
            // At coefficient 0 this is a one-sample delay, not a bypass.
            const float y = allpass.coefficient * t + allpass.lastInput - allpass.coefficient * allpass.lastOutput;
            allpass.lastInput = t;
            allpass.lastOutput = y;
            const float z = damping.process (dampingCoefficients, y).low;
            delayLine.pushSample (channel, polarity * (x + z));
            samples[i] = a;
        }
    }

    // The new delay time takes effect from the next call.
    const float delay = juce::jlimit (0.0f, static_cast<float> (maximumDelay - 2),
                                      static_cast<float> (sampleRate) / combFrequency);
    // combFrequency stays at or below sampleRate / 2.1, so the delay is never shorter than about
    // two samples.
    delayLine.setDelay (delay);
}

double CombFilterModel::getMagnitudeForFrequency (double frequency, double) const
{
    // The ideal feedback comb; damping, diffusion and saturation are not shown.
    const double g = (negativePolarity ? -0.99 : 0.99) * feedback;
    // With feedback 0.5 and positive polarity g is 0.495: at a multiple of the comb frequency d is
    // 0.255 and the gain 1.98, halfway between multiples 0.67.
    const double d = g * g - 2.0 * g * std::cos (juce::MathConstants<double>::twoPi * frequency / combFrequency) + 1.0;
    return d < 1.0e-9 ? 1.0 : 1.0 / std::sqrt (d);
}
} // namespace ORLUNEFilters
