/*
 * Runs each sample through three band-pass filters side by side, sums them and, depending on the
 * mode, shapes the sum. setParams and prepare both end in updateCoefficients, so the coefficients
 * follow whichever was called last; process then reads them for every channel, while each channel
 * keeps its own filter states. The display curve is worked out separately from the same centres
 * and Q.
 */
#include "dsp/voice/filters/FormantFilterModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/filters/OutputShapers.h"

#include <cmath>

namespace ORLUNEFilters
{
namespace
{
constexpr std::array<float, FormantFilterModel::numBands> kBaseCentres { 800.0f, 1150.0f, 2900.0f };
// About a third, so that three bands at full level sum to roughly 1.
constexpr float kBandSum = 0.33f;

float bandQ (float resonance) noexcept
{
    // Q runs from 5 at resonance 0 to 25 at resonance 1.
    return 20.0f * resonance + 5.0f;
}
} // namespace

std::array<float, FormantFilterModel::numBands> FormantFilterModel::centreFrequencies (float cutoff,
                                                                                       double fs) noexcept
{
    const float scale = FilterDesign::formantScale (cutoff);
    std::array<float, numBands> centres {};
    // Cutoff 20000 gives scale 2 and centres 1600, 2300 and 5800 Hz; at a rate of 8000 Hz the last
    // is held at 3840.
    for (size_t k = 0; k < centres.size(); ++k)
        centres[k] = FilterDesign::clampFrequency (juce::jmin (kBaseCentres[k] * scale, 20000.0f), fs);
    return centres;
}

void FormantFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelStates.assign (spec.numChannels, {});
    updateCoefficients();
}

void FormantFilterModel::reset()
{
    std::fill (channelStates.begin(), channelStates.end(), std::array<TptSvfState, numBands> {});
}

void FormantFilterModel::setParams (float newCutoff, float newResonance, float newDrive, int newMode, float)
{
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    mode = newMode;
    updateCoefficients();
}

void FormantFilterModel::updateCoefficients() noexcept
{
    const auto centres = centreFrequencies (cutoff, sampleRate);
    for (size_t k = 0; k < centres.size(); ++k)
        bandCoefficients[k] = TptSvfCoefficients::make (centres[k], static_cast<float> (sampleRate), bandQ (resonance));
}

// The shaper is a template argument, so the mode is settled once per channel and not tested per
// sample. Shaper 0 leaves out the output level, which is 1 in that mode anyway; -1 applies the
// level with no shaper.
template <int Shaper>
void FormantFilterModel::processChannel (float* samples, size_t numSamples, std::array<TptSvfState, numBands>& states,
                                         float inputGain, float outputLevel) const noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        const float x = samples[i] * inputGain;
        float y = 0.0f;
        for (size_t k = 0; k < states.size(); ++k)
            y += states[k].process (bandCoefficients[k], x).band;
        y *= kBandSum;

        if constexpr (Shaper == 1)
            y = OutputShapers::softCubic (y) * outputLevel;
        else if constexpr (Shaper == 2)
            y = OutputShapers::asymmetricTanh (y) * outputLevel;
        else if constexpr (Shaper == 3)
            y = OutputShapers::hardClip (y) * outputLevel;
        else if constexpr (Shaper != 0)
            y *= outputLevel;

        samples[i] = y;
    }
}

void FormantFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    // Drive 1 gives an input gain of 10 and an output level of about 0.316, so without a shaper
    // the net gain is about 3.16: the output takes back half of the boost in decibels.
    const float inputGain = mode != 0 ? 1.0f + 9.0f * drive : 1.0f;
    const float outputLevel = 1.0f / std::sqrt (inputGain);

    // Channels beyond the prepared count have no state and pass through unchanged.
    const auto numChannels = juce::jmin (block.getNumChannels(), channelStates.size());
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        auto& states = channelStates[ch];
        switch (mode)
        {
            case 0: processChannel<0> (samples, numSamples, states, inputGain, outputLevel); break;
            case 1: processChannel<1> (samples, numSamples, states, inputGain, outputLevel); break;
            case 2: processChannel<2> (samples, numSamples, states, inputGain, outputLevel); break;
            case 3: processChannel<3> (samples, numSamples, states, inputGain, outputLevel); break;
            default: processChannel<-1> (samples, numSamples, states, inputGain, outputLevel); break;
        }
    }
}

// Uses the caller's fs, not the prepared rate, and leaves out drive and mode, so neither moves the
// curve. Adding magnitudes ignores the phase between the bands.
double FormantFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    // Display form: unity-gain band-passes summed by magnitude.
    double sum = 0.0;
    for (const float centre : centreFrequencies (cutoff, fs))
        sum += BiquadCoefficients<double>::bandPass (fs, centre, bandQ (resonance)).magnitudeAt (frequency, fs);
    return sum * kBandSum;
}
} // namespace ORLUNEFilters
