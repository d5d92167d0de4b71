/*
 * Runs a state-variable filter per channel, then a drive gain, a shaper and an output gain.
 * process redesigns the coefficients when cutoff or Q has changed and decides whether this block
 * ramps. The choice then passes down through processChannels and processWithShaper, which turn the
 * output mode and Character into template arguments, so the sample loop in processChannel has no
 * such branches. Parameters are plain members read at block start, so setParams must not run at
 * the same time as process.
 */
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
    // Coefficients depend on the sample rate too, but process compares cutoff and Q alone. An
    // impossible Q of -1 forces a redesign after a rate change.
    designedCutoff = designedQ = -1.0f;
    rampsFromCoefficients = false;
}

// Keeps the coefficients, which still fit the sample rate, but drops the ramp: with the filter
// memory cleared there is no earlier sound to join on to.
void SvfFilterModel::reset()
{
    std::fill (channelStates.begin(), channelStates.end(), TptSvfState {});
    rampsFromCoefficients = false;
}

void SvfFilterModel::setParams (float newCutoff, float newResonance, float newDrive, int mode, float)
{
    cutoff = newCutoff;
    resonance = newResonance;
    drive = newDrive;
    character = mode;
}

template <int Output, int Shaper, bool Ramps>
void SvfFilterModel::processChannel (float* samples, size_t numSamples, TptSvfState& state,
                                     const BlockCoefficients& c) noexcept
{
    // Needs at least one sample; process returns early on an empty block.
    const float step = 1.0f / (float) numSamples;
    TptSvfCoefficients now = c.to;
    for (size_t i = 0; i < numSamples; ++i)
    {
        // The first sample is already one step along, since the previous block ended on c.from.
        // Four samples use t = 0.25, 0.5, 0.75 and 1. The last is given as exactly 1 because the
        // product could round to just below it, and the next block starts from c.to.
        if constexpr (Ramps)
            now = TptSvfCoefficients::between (c.from, c.to, i + 1 == numSamples ? 1.0f : (float) (i + 1) * step);

        const auto out = state.process (now, samples[i]);
        // Stays 0 for an Output that matches no branch, so that case writes silence.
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

        y *= c.driveGain;
        if constexpr (Shaper == 0)
            y = OutputShapers::tanh (y);
        else if constexpr (Shaper == 1)
            y = OutputShapers::softCubic (y);
        else if constexpr (Shaper == 2)
            y = OutputShapers::hardClip (y);
        else if constexpr (Shaper == 3)
            y = OutputShapers::asymmetricTanh (y);

        samples[i] = y * c.outputGain;
    }
}

template <int Output, bool Ramps>
void SvfFilterModel::processWithShaper (float* samples, size_t numSamples, TptSvfState& state,
                                        const BlockCoefficients& c) const noexcept
{
    switch (character)
    {
        case 0: processChannel<Output, 0, Ramps> (samples, numSamples, state, c); break;
        case 1: processChannel<Output, 1, Ramps> (samples, numSamples, state, c); break;
        case 2: processChannel<Output, 2, Ramps> (samples, numSamples, state, c); break;
        case 3: processChannel<Output, 3, Ramps> (samples, numSamples, state, c); break;
        // Shaper -1 matches no branch in processChannel, so the output gets the two gains and no
        // shaping.
        default: processChannel<Output, -1, Ramps> (samples, numSamples, state, c); break;
    }
}

template <bool Ramps>
void SvfFilterModel::processChannels (juce::dsp::AudioBlock<float>& block, const BlockCoefficients& c) noexcept
{
    // Channels beyond the prepared count have no state and pass through unchanged.
    const auto numChannels = juce::jmin (block.getNumChannels(), channelStates.size());
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        auto& state = channelStates[ch];
        // Chosen once per channel rather than per sample. Six outputs, five shapers and two ramp
        // settings make 60 versions of the loop.
        switch (outputMode)
        {
            case lowPass: processWithShaper<lowPass, Ramps> (samples, numSamples, state, c); break;
            case highPass: processWithShaper<highPass, Ramps> (samples, numSamples, state, c); break;
            case bandPass: processWithShaper<bandPass, Ramps> (samples, numSamples, state, c); break;
            case notch: processWithShaper<notch, Ramps> (samples, numSamples, state, c); break;
            case peak: processWithShaper<peak, Ramps> (samples, numSamples, state, c); break;
            default: processWithShaper<-1, Ramps> (samples, numSamples, state, c); break;
        }
    }
}

void SvfFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    // An empty block must not reach the code below: it would take over new coefficients without
    // playing the ramp, and the next block would jump.
    if (block.getNumSamples() == 0)
        return;

    BlockCoefficients c;
    // Saved before the redesign overwrites it; this is the ramp's starting point.
    c.from = coefficients;
    const float fc = FilterDesign::clampFrequency (cutoff, sampleRate);
    const float q = 0.5f + 24.5f * resonance;
    if (! (fc == designedCutoff && q == designedQ))
    {
        coefficients = TptSvfCoefficients::make (fc, static_cast<float> (sampleRate), q);
        designedCutoff = fc;
        designedQ = q;
    }
    c.to = coefficients;
    // With unchanged coefficients the block uses the cheaper loop that does not work them out per
    // sample.
    c.ramps = rampsFromCoefficients && ! (c.from == c.to);
    rampsFromCoefficients = true;
    // Both gains hold for the whole block. Drive 1 gives 10 before the shaper and about 0.67 after
    // it.
    c.driveGain = 1.0f + 9.0f * drive;
    c.outputGain = 1.0f / (1.0f + 0.5f * drive);

    if (c.ramps)
        processChannels<true> (block, c);
    else
        processChannels<false> (block, c);
}

// At resonance 1 the curve is drawn with a Q of 18, while process uses 25. The cutoff is clamped
// for the fs passed in, which may differ from the prepared rate.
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
