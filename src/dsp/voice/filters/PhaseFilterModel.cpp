/*
 * Sends the signal through a chain of all-pass stages with feedback, and blends two such chains
 * while the stage count changes. setParams picks the chain, designs its coefficients and starts
 * the fade; process runs the active chain, adds the fading one while crossfading is set, and
 * applies the drive last. Coefficients are designed in setParams from the stored sample rate, so
 * prepare has to come before it.
 */
#include "dsp/voice/filters/PhaseFilterModel.h"

#include <cmath>

namespace ORLUNEFilters
{
float PhaseFilterModel::Chain::process (size_t channel, float input, float feedbackAmount) noexcept
{
    // feedback[channel] holds the chain's previous output, so the loop has one sample of delay.
    // Its gain has to stay below 1 for the loop to die away.
    float u = input + feedbackAmount * feedback[channel];
    for (int s = 0; s < numStages; ++s)
        u = stages[static_cast<size_t> (s)][channel].process (coefficients, u);
    feedback[channel] = u;
    return u;
}

void PhaseFilterModel::Chain::clear() noexcept
{
    for (auto& stage : stages)
        for (auto& state : stage)
            state.reset();
    feedback = {};
}

void PhaseFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    crossfade.reset (static_cast<int> (std::floor (sampleRate * 0.03)));
    reset();
}

// Ends a fade at once in favour of the active chain. Stage counts and coefficients survive; the
// filter memory does not.
void PhaseFilterModel::reset()
{
    for (auto& chain : chains)
        chain.clear();
    crossfading = false;
    crossfade.setCurrentAndTargetValue (0.0f);
}

void PhaseFilterModel::setParams (float newCutoff, float resonance, float newDrive, int mode, float)
{
    // Modes 0 to 3 give 2, 4, 6 and 8 stages; any other mode gives 4.
    const int stageCount = (mode >= 0 && mode <= 3) ? 2 * mode + 2 : 4;

    if (stageCount != chains[activeChain].numStages)
    {
        // The active chain starts fading; the storage of the chain faded before is reused,
        // so at most two chains ever play.
        const auto previous = activeChain;
        activeChain = 1 - activeChain;
        auto& fresh = chains[activeChain];
        fresh.clear();
        fresh.numStages = stageCount;
        // Has to follow clear(), which zeroes the feedback. The new loop then starts from the old
        // chain's last output instead of silence.
        fresh.feedback = chains[previous].feedback;

        crossfading = true;
        crossfade.setCurrentAndTargetValue (0.0f);
        crossfade.setTargetValue (1.0f);
    }

    // Longer chains get a lower feedback limit: 0.98 for 2 or 4 stages, 0.96 for 6 and 0.94 for 8.
    const float ceiling = stageCount < 6 ? 0.98f : (stageCount < 8 ? 0.96f : 0.94f);
    const auto fs = static_cast<float> (sampleRate);
    cutoff = juce::jlimit (20.0f, fs / 2.1f, newCutoff);
    feedback = juce::jlimit (0.0f, ceiling, resonance * ceiling);
    drive = newDrive;
    // Written after the possible swap, so the fading chain keeps the coefficients it had.
    chains[activeChain].coefficients =
        BiquadCoefficients<float>::allPass (fs, cutoff, juce::MathConstants<float>::sqrt2 * 0.5f);
}

void PhaseFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    const auto channels = juce::jmin (block.getNumChannels(), numChannels, size_t (2));
    const bool saturate = drive > 0.01f;
    const float driveGain = 1.0f + 4.0f * drive * drive;
    auto& active = chains[activeChain];
    auto& fading = chains[1 - activeChain];
    float weight = 1.0f;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* samples = block.getChannelPointer (ch);
            const float x = samples[i];
            float y = active.process (ch, x, feedback);

            if (crossfading)
            {
                const float old = fading.process (ch, x, feedback);
                // The fade advances on channel 0 alone, so both channels share one weight per
                // sample. When it ends there, channel 1 skips the blend for that same sample,
                // which equals a weight of 1.
                if (ch == 0)
                {
                    weight = crossfade.getNextValue();
                    if (! crossfade.isSmoothing())
                    {
                        crossfading = false;
                        weight = 1.0f;
                    }
                }
                y = y * weight + old * (1.0f - weight);
            }

            // The drive sits after the feedback loop, so it does not alter the resonance. Drive
            // 0.5 gives a gain of 2, drive 1 a gain of 5.
            samples[i] = saturate ? std::tanh (y * driveGain) : y;
        }
    }
}

double PhaseFilterModel::getMagnitudeForFrequency (double frequency, double) const
{
    if (frequency <= 0.0)
        return 1.0;

    const double phi = -2.0 * chains[activeChain].numStages * std::atan ((cutoff - frequency) / (cutoff + frequency));
    // Squared size of 1 - feedback * e^(i phi). At the cutoff phi is 0, so a feedback of 0.5 gives
    // d = 0.25 and a magnitude of 2.
    const double d = feedback * feedback - 2.0 * feedback * std::cos (phi) + 1.0;
    return d < 1.0e-9 ? 1.0 : 1.0 / std::sqrt (d);
}
} // namespace ORLUNEFilters
