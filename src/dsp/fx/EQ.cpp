/*
 * Combines stored settings with modulation offsets into decibel, hertz and Q values, and runs the
 * block through three biquads in series. updateParams and applyModulation only store numbers;
 * process joins them through updateFilterCoefficients before filtering. The values of the last
 * design are cached, so steady settings cost a few comparisons per block. prepare must come first,
 * because it sets the sample rate of the designs and the number of channels that get filtered.
 */
#include "dsp/fx/EQ.h"

#include "core/OrluneParameterTravel.h"
#include "core/ProcessorParams.h"
#include "dsp/fx/BiquadDesign.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"

#include <cmath>

namespace
{
const juce::NormalisableRange<float> kUnitRange { 0.0f, 1.0f };
const juce::NormalisableRange<float> kMidQRange { 0.1f, 18.0f, 0.01f, 0.5f };
constexpr float kLowShelfHz = 150.0f;
constexpr float kHighShelfHz = 4000.0f;
constexpr float kGainSpanDb = 24.0f;

// Float equality within relative float tolerance (or both within the smallest normal
// float); exact when either value is not finite.
bool approximatelyEqual (float a, float b) noexcept
{
    // The last* fields start as NaN, which equals nothing, so the first comparison always reports
    // a change.
    if (! std::isfinite (a) || ! std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
        || difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
}

float gainDb (float normalised) noexcept
{
    // 0.5 is flat and the ends are -12 and +12 dB; 0.75 gives 0.25 * 24 = +6 dB.
    return (normalised - 0.5f) * kGainSpanDb;
}

// Mid-band centre for a normalised frequency setting: 200 Hz x 25^n.
float midFrequencyHz (float normalised) noexcept
{
    // Equal steps of the setting are equal frequency ratios: 0 gives 200 Hz, 0.5 gives 200 * 5 =
    // 1000 Hz and 1 gives 5000 Hz.
    return 200.0f * std::pow (25.0f, normalised);
}
} // namespace

EQ::EQ()
    : lowShelf (BiquadDesign::makeIdentity()),
      peak (BiquadDesign::makeIdentity()),
      highShelf (BiquadDesign::makeIdentity())
{
}

EQ::~EQ() = default;

void EQ::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preparedChannels = spec.numChannels;

    for (auto* band : { &lowShelf, &peak, &highShelf })
    {
        band->prepare (spec);
        band->reset();
    }

    // Forced because the cached values do not include the sample rate: after a rate change they
    // could all match while the coefficients still belong to the old rate.
    updateFilterCoefficients (true);
}

void EQ::updateParams (const ProcessorParams& params)
{
    lane = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.eq;
    const auto l = (size_t) lane;

    baseLowGain = rows.lowGain[l];
    baseMidFreq = rows.midFreq[l];
    baseMidGain = rows.midGain[l];
    baseMidQ = rows.midQ[l];
    baseHighGain = rows.highGain[l];
}

void EQ::applyModulation (const ModTargets& targets)
{
    // With applyModulation called before updateParams in a block, this is the lane stored by the
    // previous updateParams.
    const auto l = (size_t) FXLane::clamp (lane);
    modLowGain = targets.eqLow + targets.mxEqLow[l];
    modMidFreq = targets.eqMidFreq + targets.mxEqMidFreq[l];
    modMidGain = targets.eqMidGain + targets.mxEqMidGain[l];
    // Q takes the lane offset alone; the other four add an offset shared by all lanes.
    modMidQ = targets.mxEqMidQ[l];
    modHighGain = targets.eqHigh + targets.mxEqHigh[l];
}

void EQ::updateFilterCoefficients (bool force)
{
    // Written as a negated comparison so that a NaN rate is refused as well as zero or a negative
    // one.
    if (! (sampleRate > 0.0))
        return;

    using OrluneParameterTravel::applySignedNormalisedTravel;

    const auto lowDb = gainDb (applySignedNormalisedTravel (baseLowGain, modLowGain, kUnitRange));
    const auto midDb = gainDb (applySignedNormalisedTravel (baseMidGain, modMidGain, kUnitRange));
    const auto highDb = gainDb (applySignedNormalisedTravel (baseHighGain, modHighGain, kUnitRange));
    const auto midHz = midFrequencyHz (applySignedNormalisedTravel (baseMidFreq, modMidFreq, kUnitRange));
    const auto midQ = applySignedNormalisedTravel (baseMidQ, modMidQ, kMidQRange);

    if (! force
        && approximatelyEqual (lowDb, lastLowDb) && approximatelyEqual (midDb, lastMidDb)
        && approximatelyEqual (highDb, lastHighDb) && approximatelyEqual (midHz, lastMidHz)
        && approximatelyEqual (midQ, lastMidQ))
        return;

    // Stored only when a redesign follows, so slow drift is measured against the last designed
    // values and cannot creep past the tolerance unnoticed.
    lastLowDb = lowDb;
    lastMidDb = midDb;
    lastHighDb = highDb;
    lastMidHz = midHz;
    lastMidQ = midQ;

    BiquadDesign::writeLowShelf (*lowShelf.state, sampleRate, kLowShelfHz, lowDb);
    BiquadDesign::writePeak (*peak.state, sampleRate, juce::jmax (midHz, 2.0f), midQ, midDb);
    BiquadDesign::writeHighShelf (*highShelf.state, sampleRate, kHighShelfHz, highDb);
}

void EQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    FXInputGuard::sanitize (context.getOutputBlock());
    updateFilterCoefficients (false);

    // Each channel needs its own filter state, which exists only for the prepared channels.
    // Further channels stay guarded but unequalised.
    auto block = context.getOutputBlock().getSubsetChannelBlock (
        0, juce::jmin ((size_t) preparedChannels, context.getOutputBlock().getNumChannels()));

    if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
        return;

    const juce::dsp::ProcessContextReplacing<float> bandContext (block);
    lowShelf.process (bandContext);
    peak.process (bandContext);
    highShelf.process (bandContext);
}
