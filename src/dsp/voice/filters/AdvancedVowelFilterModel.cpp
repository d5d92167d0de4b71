/*
 * Shapes the mono sum with five parallel resonant bands and spreads them over two outputs with
 * fixed pan gains. setParams only stores values; process turns them into a band Q and vowel
 * position once per block, refreshes the band coefficients if those moved enough, then runs the
 * samples. In two modes the panned sums also pass through a second filter and return to the input
 * one sample later. prepare has to come first, since the channel count starts at zero and process
 * then does nothing.
 */
#include "dsp/voice/filters/AdvancedVowelFilterModel.h"

#include "dsp/voice/filters/FilterDesign.h"

#include <cmath>

namespace ORLUNEFilters
{
namespace
{
// Equal-power gains of the formant pans -0.8, 0.6, 0, -0.4, 0.9.
constexpr std::array<float, 5> kLeftGains { 0.98768836f, 0.30901697f, 0.70710677f, 0.89100653f, 0.07845908f };
// For each formant the squares of both gains add up to 1. Pan -0.8 corresponds to an angle of 9
// degrees, whose cosine is the left gain 0.988 and whose sine is the right gain 0.156.
constexpr std::array<float, 5> kRightGains { 0.15643446f, 0.95105654f, 0.70710677f, 0.45399055f, 0.99691731f };

float outputDrive (float drive, float q) noexcept
{
    // Narrower bands add drive: nothing at Q 2, 0.5 at Q 20. Drive 0.3 with Q 11 gives 0.55.
    return drive + (q - 2.0f) * 0.5f / 18.0f;
}
} // namespace

AdvancedVowelFilterModel::Shape AdvancedVowelFilterModel::shapeFor (int mode, float r) noexcept
{
    // For a resonance of 0 to 1, Q runs from 2 to 20 in modes 0 and 1 and from 2 to 12 in mode 2;
    // the remaining modes ignore the resonance here. Only mode 1 moves the vowel position.
    switch (mode)
    {
        case 0: return { 18.0f * r + 2.0f, 0.0f };
        case 1: return { 18.0f * r + 2.0f, juce::jlimit (0.0f, 1.0f, r) };
        case 2: return { 10.0f * r + 2.0f, 0.0f };
        case 3: return { 15.0f, 0.0f };
        default: return { 10.0f, 0.0f };
    }
}

std::array<float, AdvancedVowelFilterModel::numFormants>
AdvancedVowelFilterModel::formantFrequencies (float position, float cutoff, double fs) noexcept
{
    const float scaled = 4.0f * position;
    // The row stops at 3 so that row + 1 stays inside the table; position 1 gives row 3 with t =
    // 1, exactly the last vowel. Position 0.6 gives row 2 and t = 0.4, so the first formant is 290
    // + 140 * 0.4 = 346 Hz before scaling.
    const int row = juce::jlimit (0, 3, static_cast<int> (scaled));
    const float t = scaled - static_cast<float> (row);
    const float scale = FilterDesign::formantScale (cutoff);

    std::array<float, numFormants> frequencies {};
    for (size_t k = 0; k < frequencies.size(); ++k)
    {
        const float from = formantFreqs[row][k];
        const float to = formantFreqs[row + 1][k];
        frequencies[k] = FilterDesign::clampFrequency ((from + (to - from) * t) * scale, fs);
    }
    return frequencies;
}

void AdvancedVowelFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    reset();
}

void AdvancedVowelFilterModel::reset()
{
    for (auto& state : bandStates)
        state.reset();
    lowpassFeedbackStates = {};
    bandpassFeedbackStates = {};
    feedbackLeft = feedbackRight = 0.0f;
    // Forces new coefficients on the next block. updateBands does not compare sample rates, so
    // after a prepare with another rate the old ones would otherwise stay in use.
    coefficientsValid = false;
}

void AdvancedVowelFilterModel::setParams (float newCutoff, float newResonance, float newDrive, int newMode, float)
{
    // Takes effect at the next process call; the last argument is ignored.
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    mode = newMode;
}

void AdvancedVowelFilterModel::updateBands (const Shape& shape) noexcept
{
    // The comparison is with the values last applied, not last requested, so slow drifts add up: a
    // cutoff rising 0.04 Hz per block is applied on the third block, at 0.12 Hz.
    if (coefficientsValid && std::abs (cutoff - appliedCutoff) < 0.1f && std::abs (shape.q - appliedQ) < 0.0001f
        && std::abs (shape.position - appliedMorph) < 0.0001f)
        return;

    appliedCutoff = cutoff;
    appliedQ = shape.q;
    appliedMorph = shape.position;
    coefficientsValid = true;

    const auto fs = static_cast<float> (sampleRate);
    const auto frequencies = formantFrequencies (shape.position, cutoff, sampleRate);
    for (size_t k = 0; k < frequencies.size(); ++k)
        bandCoefficients[k] = BiquadCoefficients<float>::bandPass (fs, frequencies[k], shape.q);
}

void AdvancedVowelFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    const auto channels = juce::jmin (block.getNumChannels(), numChannels, size_t (2));
    if (channels == 0)
        return;

    const auto shape = shapeFor (mode, resonance);
    updateBands (shape);

    // Character 2 and 3 feed the panned output back through a filter of their own.
    const bool lowpassFeedback = mode == 2;
    const bool bandpassFeedback = mode == 3;
    const float feedbackGain = bandpassFeedback ? 0.6f * drive : drive;
    const auto fs = static_cast<float> (sampleRate);
    // With the resonance from 0 to 1 the low-pass moves from 300 to 8000 Hz and the band-pass from
    // 400 to 4000 Hz, within the frequency limits. Modes 0 and 1 never read the result.
    const auto feedbackFilter =
        lowpassFeedback ? TptSvfCoefficients::make (FilterDesign::clampFrequency (300.0f + 7700.0f * resonance, sampleRate), fs, 0.7f)
                        : TptSvfCoefficients::make (FilterDesign::clampFrequency (400.0f + 3600.0f * resonance, sampleRate), fs, 2.0f);

    const float saturation = outputDrive (drive, shape.q);
    const bool clean = saturation < 0.01f;
    // The gain tends to 2 as saturation approaches 0, which matches the clean path's factor, so
    // switching between the paths makes no large level jump. Saturation 0.5 gives 9.5.
    const float saturationGain = 2.0f * (1.0f + 15.0f * saturation * saturation);

    auto* left = block.getChannelPointer (0);
    auto* right = channels > 1 ? block.getChannelPointer (1) : nullptr;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // Both inputs are read before either output is written, because the block is filtered in
        // place.
        float x = right != nullptr ? (left[i] + right[i]) * 0.5f : left[i];
        // Uses the feedback of the previous sample. Limiting it before the gain bounds what the
        // loop can add to the input, however far the bands ring.
        if (lowpassFeedback || bandpassFeedback)
            x += juce::jlimit (-0.95f, 0.95f, (feedbackLeft + feedbackRight) * 0.5f) * feedbackGain;

        float sumLeft = 0.0f, sumRight = 0.0f;
        for (size_t k = 0; k < bandStates.size(); ++k)
        {
            const float y = bandStates[k].process (bandCoefficients[k], x);
            sumLeft += kLeftGains[k] * y;
            sumRight += kRightGains[k] * y;
        }

        if (lowpassFeedback)
        {
            // The feedback is tapped before the output gain and saturation, so those do not act
            // inside the loop.
            feedbackLeft = lowpassFeedbackStates[0].process (feedbackFilter, sumLeft).low;
            feedbackRight = lowpassFeedbackStates[1].process (feedbackFilter, sumRight).low;
        }
        else if (bandpassFeedback)
        {
            feedbackLeft = bandpassFeedbackStates[0].process (feedbackFilter, sumLeft).band;
            feedbackRight = bandpassFeedbackStates[1].process (feedbackFilter, sumRight).band;
        }

        if (clean)
        {
            left[i] = juce::jlimit (-0.95f, 0.95f, 2.0f * sumLeft);
            if (right != nullptr)
                right[i] = juce::jlimit (-0.95f, 0.95f, 2.0f * sumRight);
        }
        else
        {
            left[i] = std::tanh (sumLeft * saturationGain);
            if (right != nullptr)
                right[i] = std::tanh (sumRight * saturationGain);
        }
    }
}

double AdvancedVowelFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    // Works from the stored parameters and the caller's sample rate, without using the running
    // coefficients.
    const auto shape = shapeFor (mode, resonance);
    double sum = 0.0;
    // Adds the band magnitudes without regard to phase; panning, feedback and drive do not enter
    // the curve.
    for (const float centre : formantFrequencies (shape.position, cutoff, fs))
        sum += BiquadCoefficients<double>::bandPass (fs, centre, shape.q).magnitudeAt (frequency, fs);
    // Lowers the curve as Q rises: the factor is 1.6 at Q 2 and 1.2 at Q 20.
    return sum * ((shape.q - 2.0) * -0.25 / 18.0 + 1.0) * 1.6;
}
} // namespace ORLUNEFilters
