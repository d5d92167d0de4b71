#include "dsp/voice/filters/LadderFilterModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"

namespace ORLUNEFilters
{
LadderFilterModel::LadderFilterModel()
{
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
}

void LadderFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    ladder.prepare (spec);
    ladder.setCutoffFrequencyHz (FilterDesign::clampFrequency (lastCutoff, sampleRate));
}

void LadderFilterModel::reset()
{
    ladder.reset();
}

void LadderFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    auto prepared = block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), numChannels));
    ladder.process (juce::dsp::ProcessContextReplacing<float> (prepared));
}

void LadderFilterModel::setParams (float cutoff, float resonance, float, int, float)
{
    ladder.setCutoffFrequencyHz (FilterDesign::clampFrequency (cutoff, sampleRate));
    ladder.setResonance (resonance);
    lastCutoff = cutoff;
    lastResonance = resonance;
}

double LadderFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    // Two identical sections stand for the four poles.
    const double q = 0.707 + 24.293 * lastResonance;
    const auto section = BiquadCoefficients<double>::lowPass (fs, FilterDesign::clampFrequency (lastCutoff, fs), q);
    const double m = section.magnitudeAt (frequency, fs);
    return m * m;
}
} // namespace ORLUNEFilters
