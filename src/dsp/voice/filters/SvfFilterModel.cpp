#include "dsp/voice/filters/SvfFilterModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/filters/OutputShapers.h"

namespace ORLUNEFilters
{
SvfFilterModel::SvfFilterModel (int mode) : outputMode (mode) {}

void SvfFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelStates.assign (spec.numChannels, TptSvfState {});
}

void SvfFilterModel::reset()
{
    std::fill (channelStates.begin(), channelStates.end(), TptSvfState {});
}

void SvfFilterModel::setParams (float newCutoff, float newResonance, float newDrive, int mode, float)
{
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    character = mode;
}

template <int Output, int Shaper>
void SvfFilterModel::processChannel (float* samples, size_t numSamples, TptSvfState& state,
                                     const TptSvfCoefficients& c, float driveGain, float outputGain) const noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto out = state.process (c, samples[i]);
        float y = 0.0f;
        if constexpr (Output == lowPass)
            y = out.low;
        else if constexpr (Output == highPass)
            y = out.high;
        else if constexpr (Output == bandPass)
            y = out.band;
        else if constexpr (Output == notch)
            y = out.high + out.low;
        else if constexpr (Output == peak)
            y = out.low - out.high;

        y *= driveGain;
        if constexpr (Shaper == 0)
            y = std::tanh (y);
        else if constexpr (Shaper == 1)
            y = OutputShapers::softCubic (y);
        else if constexpr (Shaper == 2)
            y = OutputShapers::hardClip (y);
        else if constexpr (Shaper == 3)
            y = OutputShapers::asymmetricTanh (y);

        samples[i] = y * outputGain;
    }
}

template <int Output>
void SvfFilterModel::processWithShaper (float* samples, size_t numSamples, TptSvfState& state,
                                        const TptSvfCoefficients& c, float driveGain, float outputGain) const noexcept
{
    switch (character)
    {
        case 0: processChannel<Output, 0> (samples, numSamples, state, c, driveGain, outputGain); break;
        case 1: processChannel<Output, 1> (samples, numSamples, state, c, driveGain, outputGain); break;
        case 2: processChannel<Output, 2> (samples, numSamples, state, c, driveGain, outputGain); break;
        case 3: processChannel<Output, 3> (samples, numSamples, state, c, driveGain, outputGain); break;
        default: processChannel<Output, -1> (samples, numSamples, state, c, driveGain, outputGain); break;
    }
}

void SvfFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    const float fc = FilterDesign::clampFrequency (cutoff, sampleRate);
    const auto c = TptSvfCoefficients::make (fc, static_cast<float> (sampleRate), 0.5f + 24.5f * resonance);
    const float driveGain = 1.0f + 9.0f * drive;
    const float outputGain = 1.0f / (1.0f + 0.5f * drive);

    const auto numChannels = juce::jmin (block.getNumChannels(), channelStates.size());
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        auto& state = channelStates[ch];
        switch (outputMode)
        {
            case lowPass: processWithShaper<lowPass> (samples, numSamples, state, c, driveGain, outputGain); break;
            case highPass: processWithShaper<highPass> (samples, numSamples, state, c, driveGain, outputGain); break;
            case bandPass: processWithShaper<bandPass> (samples, numSamples, state, c, driveGain, outputGain); break;
            case notch: processWithShaper<notch> (samples, numSamples, state, c, driveGain, outputGain); break;
            case peak: processWithShaper<peak> (samples, numSamples, state, c, driveGain, outputGain); break;
            default: processWithShaper<-1> (samples, numSamples, state, c, driveGain, outputGain); break;
        }
    }
}

double SvfFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    using Biquad = BiquadCoefficients<double>;

    // The display uses a gentler Q law than the audio path and ignores drive and Character.
    const double q = 0.5 + 17.5 * resonance;
    const double fc = FilterDesign::clampFrequency (cutoff, fs);

    switch (outputMode)
    {
        case lowPass: return Biquad::lowPass (fs, fc, q).magnitudeAt (frequency, fs);
        case highPass: return Biquad::highPass (fs, fc, q).magnitudeAt (frequency, fs);
        case bandPass: return Biquad::bandPass (fs, fc, q).magnitudeAt (frequency, fs);
        case notch: return Biquad::notch (fs, fc, q).magnitudeAt (frequency, fs);
        case peak: return Biquad::peak (fs, juce::jmax (fc, 2.0), q, 1.4125376).magnitudeAt (frequency, fs);
        default: return 1.0;
    }
}
} // namespace ORLUNEFilters
