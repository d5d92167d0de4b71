#pragma once

#include "dsp/voice/filters/BaseFilter.h"

namespace ORLUNEFilters
{
// Filter type 0, "LP24 Ladder": the library's 24 dB transistor-ladder low-pass. Drive and
// Character act only through the dual filter's pre-drive stage; the ladder keeps its own
// default drive and smooths cutoff and resonance itself.
class LadderFilterModel final : public BaseFilter
{
public:
    LadderFilterModel();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

private:
    juce::dsp::LadderFilter<float> ladder;
    double sampleRate = 44100.0;
    size_t numChannels = 0;
    float lastCutoff = 20000.0f;
    float lastResonance = 0.0f;
};
} // namespace ORLUNEFilters
