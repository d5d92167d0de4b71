/*
 * Turns a block into a driven, shaped and tone-filtered signal and blends it with its dry copy.
 * updateParams and applyModulation only store lane values and offsets; process combines them once
 * per block, so changes land at block boundaries. Its order matters: the dry copy is taken before
 * the drive gain, since all later steps overwrite the block in place. Hold counters, held values
 * and the tone filter carry state from one block to the next.
 */
#include "dsp/fx/Distortion.h"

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
// In decibels; 36 dB is a gain of about 63.
const juce::NormalisableRange<float> kDriveRange { 0.0f, 36.0f };
constexpr float kToneShelfHz = 1000.0f;

// Applies a per-sample curve to every channel; the curve is a template argument so the
// inner loop has no indirect call.
template <typename Curve>
void shapeBlock (juce::dsp::AudioBlock<float>& block, Curve curve) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            samples[i] = curve (samples[i]);
    }
}
} // namespace

// The tone filter starts as a pass-through and stays so until updateTone writes a first shelf.
Distortion::Distortion()
    : toneFilter (BiquadDesign::makeIdentity())
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
}

Distortion::~Distortion() = default;

float Distortion::shapeTape (float x) noexcept { return std::tanh (x); }

// Small signals pass at half gain and large ones approach +-1 without reaching it: 2 gives 0.5.
float Distortion::shapeTube (float x) noexcept
{
    const auto half = x * 0.5f;
    return half / (1.0f + std::abs (half));
}

float Distortion::shapeDiode (float x) noexcept { return juce::jlimit (-0.8f, 0.8f, x); }

float Distortion::shapeHardClip (float x) noexcept { return juce::jlimit (-1.0f, 1.0f, x); }

// Approximates sin(4 pi x), so loud input folds back instead of clipping: 0.125 gives about 1,
// 0.25 gives 0, and the pattern repeats every 0.5.
float Distortion::shapeWavefold (float x) noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    constexpr auto twoPi = juce::MathConstants<float>::twoPi;
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    auto v = 2.0f * twoPi * x;
    // Wraps the phase into -pi up to pi.
    v -= twoPi * std::floor (v / twoPi + 0.5f);

    // Mirrors the phase into +-pi/2, where the polynomial is accurate. At pi it would give about
    // -0.075 instead of 0.
    if (v > halfPi)
        v = pi - v;
    else if (v < -halfPi)
        v = -pi - v;

    // Seventh-order sine polynomial.
    const auto v2 = v * v;
    return v * (1.0f - v2 / 6.0f + v2 * v2 / 120.0f - v2 * v2 * v2 / 5040.0f);
}

void Distortion::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // The hold arrays have kMaxChannels entries, so this cap also bounds their index.
    preparedChannels = juce::jmin (spec.numChannels, (juce::uint32) kMaxChannels);

    auto channelSpec = spec;
    channelSpec.numChannels = preparedChannels;
    toneFilter.prepare (channelSpec);
    toneFilter.reset();
    mixer.prepare (channelSpec);
    // NaN equals nothing, so the next updateTone always designs the shelf for the new rate.
    lastToneDb = std::numeric_limits<float>::quiet_NaN();
}

void Distortion::updateParams (const ProcessorParams& params)
{
    lane = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.dist;
    const auto l = (size_t) lane;

    baseDrive = rows.drive[l];
    baseMix = rows.mix[l];
    baseTone = rows.tone[l];
    // An index out of range becomes the nearest algorithm.
    algorithm = juce::jlimit (0, (int) numAlgorithms - 1, (int) rows.algo[l]);
    bitDepth = rows.bitdepth[l];
    rateReduceAmount = rows.ratereduce[l];
    downsampleAmount = rows.downsample[l];
}

void Distortion::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (lane);
    modDrive = targets.distDrive + targets.mxDistDrive[l];
    modMix = targets.distMix + targets.mxDistMix[l];
    modTone = targets.distTone + targets.mxDistTone[l];
}

void Distortion::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const juce::ScopedNoDenormals noDenormals;
    FXInputGuard::sanitize (context.getOutputBlock());

    // Channels beyond the prepared ones pass through unchanged. Before prepare the count is 0 and
    // the check below returns.
    auto block = context.getOutputBlock().getSubsetChannelBlock (
        0, juce::jmin ((size_t) preparedChannels, context.getOutputBlock().getNumChannels()));

    if (block.getNumChannels() == 0 || block.getNumSamples() == 0)
        return;

    using OrluneParameterTravel::applySignedNormalisedTravel;

    const auto mix = juce::jlimit (0.0f, 1.0f, applySignedNormalisedTravel (baseMix, modMix, kUnitRange));
    mixer.setWetMixProportion (mix);
    mixer.pushDrySamples (block);

    const auto drive = applySignedNormalisedTravel (baseDrive, modDrive, kDriveRange);
    block.multiplyBy (BiquadDesign::gainFromDecibels (drive));

    switch (algorithm)
    {
        case tape:       shapeBlock (block, shapeTape); break;
        case tube:       shapeBlock (block, shapeTube); break;
        case diode:      shapeBlock (block, shapeDiode); break;
        case hardClip:   shapeBlock (block, shapeHardClip); break;
        // Amount 0 gives a period of 1, a fresh value each sample; 0.5 gives 51. Four bits give 15
        // levels per unit of amplitude.
        case bitCrush:   holdAndQuantise (block, downsampleAmount * 100.0f + 1.0f, std::exp2 (bitDepth) - 1.0f); break;
        case rateReduce: holdAndQuantise (block, rateReduceAmount * 100.0f + 1.0f, 0.0f); break;
        case wavefold:   shapeBlock (block, shapeWavefold); break;
        default: break;
    }

    const auto tone = applySignedNormalisedTravel (baseTone, modTone, kUnitRange);
    // Tone 0.5 maps to 0 dB, a flat shelf.
    updateTone ((tone - 0.5f) * 6.0f);

    const juce::dsp::ProcessContextReplacing<float> wetContext (block);
    toneFilter.process (wetContext);

    mixer.mixWetSamples (block);
}

// Sample-and-hold with the given period; levels above 0 also quantise the held value to
// the nearest of those levels (halves away from zero). Both hold algorithms share the
// per-channel counters, so switching between them continues the running hold.
void Distortion::holdAndQuantise (juce::dsp::AudioBlock<float>& block, float period, float levels) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        // Worked on as local copies and stored back after the loop, so a hold can span blocks.
        auto counter = holdCounters[ch];
        auto held = heldValues[ch];

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // The counter restarts at 0 rather than keeping the excess, so a period of 1.5 holds
            // for 2 samples.
            if (counter >= period)
            {
                counter = 0.0f;
                held = samples[i];
            }

            if (levels > 0.0f)
            {
                const auto scaled = held * levels;
                // The offset takes the sign of the value, which keeps rounding symmetric around
                // zero. With 15 levels, 0.5 scales to 7.5 and comes out as 8/15. An offset just
                // under one half keeps values slightly below a half from rounding up.
                samples[i] = std::trunc (scaled + std::copysign (0.49999997f, scaled)) / levels;
            }
            else
            {
                samples[i] = held;
            }

            counter += 1.0f;
        }

        holdCounters[ch] = counter;
        heldValues[ch] = held;
    }
}

void Distortion::updateTone (float toneDb) noexcept
{
    if (toneDb == lastToneDb)
        return;

    // Writes into the coefficients the per-channel filters share, so one design serves both
    // channels and their histories go on.
    BiquadDesign::writeHighShelf (*toneFilter.state, sampleRate, kToneShelfHz, toneDb);
    lastToneDb = toneDb;
}
