#pragma once

#include "dsp/fx/FXModule.h"

#include <limits>

// The rack's three-band equaliser (type "EQ"): a 150 Hz low shelf, a peaking band of
// adjustable frequency and Q, and a 4 kHz high shelf, in series on every channel.
// Reads the lane rows ProcessorParams::fxLanes.eq (gains and mid frequency normalised
// 0..1, mid Q in 0.1..18) and the modulation "EQLow", "EQMidF", "EQMidG", "EQHigh" plus
// the lane's "Mx EQ" offsets. Coefficients are redesigned at block rate when a value
// moves, into storage reserved at construction.
class EQ : public FXModule
{
public:
    EQ();
    ~EQ() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Recomputes the three bands from the settings and their modulation; unless forced,
    // only when a value moved beyond float tolerance.
    void updateFilterCoefficients (bool force);

private:
    using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    double sampleRate = 44100.0;
    juce::uint32 preparedChannels = 0;
    Duplicator lowShelf, peak, highShelf;

    float baseLowGain = 0.5f, baseMidFreq = 0.5f, baseMidGain = 0.5f, baseHighGain = 0.5f;
    float baseMidQ = 1.0f;
    float modLowGain = 0.0f, modMidFreq = 0.0f, modMidGain = 0.0f, modMidQ = 0.0f, modHighGain = 0.0f;
    float lastLowDb = kNaN, lastMidDb = kNaN, lastHighDb = kNaN, lastMidHz = kNaN, lastMidQ = kNaN;
    int32_t lane = 0;
};
