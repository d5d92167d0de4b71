/*
 * Combines stored lane settings with modulation once per block and runs the block through the
 * phaser in place. updateParams picks the lane and keeps its settings, applyModulation keeps the
 * offsets for that lane, and process joins the two, so it picks up whatever both left last.
 * prepare must come first, because it fixes how many channels are processed.
 */
#include "dsp/fx/Phaser.h"

#include "core/OrluneParameterTravel.h"
#include "core/ProcessorParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"

namespace
{
const juce::NormalisableRange<float> kRateRange { 0.01f, 20.0f };
const juce::NormalisableRange<float> kUnitRange { 0.0f, 1.0f };
const juce::NormalisableRange<float> kFeedbackRange { 0.0f, 0.95f };
// The skew gives low frequencies more of the travel: its halfway point lies near 2002 Hz instead
// of 10010 Hz.
const juce::NormalisableRange<float> kCentreRange { 20.0f, 20000.0f, 1.0f, 0.3f };
} // namespace

Phaser::Phaser() = default;
Phaser::~Phaser() = default;

void Phaser::prepare (const juce::dsp::ProcessSpec& spec)
{
    preparedChannels = spec.numChannels;
    phaser.prepare (spec);
    snapshots.resize ((int) spec.numChannels);
}

void Phaser::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.phaser;
    const auto l = (size_t) laneIndex;

    rateBase = rows.rate[l];
    depthBase = rows.depth[l];
    feedbackBase = rows.feedback[l];
    centreFrequencyBase = rows.centreFreq[l];
    mixBase = rows.mix[l];
}

void Phaser::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    rateMod = targets.phaserRate + targets.mxPhaserRate[l];
    depthMod = targets.phaserDepth + targets.mxPhaserDepth[l];
    feedbackMod = targets.mxPhaserFeedback[l];
    centreFrequencyMod = targets.mxPhaserCentre[l];
    mixMod = targets.phaserMix + targets.mxPhaserMix[l];
}

void Phaser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    FXInputGuard::sanitize (context.getOutputBlock());

    // The phaser was prepared for this many channels at most, so further ones pass through
    // unphased, though already sanitised.
    auto block = context.getOutputBlock().getSubsetChannelBlock (
        0, juce::jmin ((size_t) preparedChannels, context.getOutputBlock().getNumChannels()));

    if (block.getNumSamples() == 0 || block.getNumChannels() == 0)
        return;

    using OrluneParameterTravel::applySignedNormalisedTravel;

    const auto rate = applySignedNormalisedTravel (rateBase, rateMod, kRateRange);
    const auto depth = applySignedNormalisedTravel (depthBase, depthMod, kUnitRange);
    const auto feedback = applySignedNormalisedTravel (feedbackBase, feedbackMod, kFeedbackRange);
    const auto centre = applySignedNormalisedTravel (centreFrequencyBase, centreFrequencyMod, kCentreRange);
    const auto mix = applySignedNormalisedTravel (mixBase, mixMod, kUnitRange);

    phaser.setRate (rate);
    phaser.setDepth (depth);
    phaser.setFeedback (feedback);
    phaser.setCentreFrequency (centre);
    phaser.setMix (mix);

    juce::dsp::ProcessContextReplacing<float> phaserContext (block);
    // A new context starts as not bypassed, so the caller's flag has to be carried over.
    phaserContext.isBypassed = context.isBypassed;
    phaser.process (phaserContext);

    // Runs after the phaser, so the record holds its output with the settings, modulation
    // included, that made it.
    snapshots.record (block, rate, depth, feedback, mix);
}
