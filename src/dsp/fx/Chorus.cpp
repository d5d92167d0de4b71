/*
 * Mixes each sample with a delayed copy whose delay time an LFO sweeps, feeding part of that copy
 * back into the line. updateParams selects the lane and its base values, and applyModulation reads
 * the offsets of that same lane, so it belongs after updateParams. process joins base and offset
 * once per block, which holds the settings steady within it, while the LFOs and delay line carry
 * their state from block to block. prepare has to run first, as it sizes the delay line.
 */
#include "dsp/fx/Chorus.h"

#include "core/OrluneParameterTravel.h"
#include "core/ProcessorParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"

#include <cmath>

namespace
{
const juce::NormalisableRange<float> kRateRange { 0.01f, 20.0f };
const juce::NormalisableRange<float> kUnitRange { 0.0f, 1.0f };
// Ends below 1 so that the recirculating signal fades: at 0.95 each pass keeps 95% of its level.
const juce::NormalisableRange<float> kFeedbackRange { 0.0f, 0.95f };
const juce::NormalisableRange<float> kCentreDelayRange { 1.0f, 100.0f };
// Leaves headroom over the longest sweep, 100 ms of centre delay plus 10 ms of swing.
constexpr double kMaximumDelaySeconds = 0.12;
constexpr float kDepthSwingMs = 10.0f;
constexpr size_t kLfoTablePoints = 128;

float sine (float x) { return std::sin (x); }
float cosine (float x) { return std::sin (x + juce::MathConstants<float>::halfPi); }
} // namespace

Chorus::Chorus()
{
    // Without a table size the oscillator calls the function directly; the cosine one reads a
    // 128-point table.
    lfoL.initialise (sine);
    lfoR.initialise (cosine, kLfoTablePoints);
}

Chorus::~Chorus() = default;

void Chorus::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preparedChannels = spec.numChannels;

    delayLine.setMaximumDelayInSamples ((int) (sampleRate * kMaximumDelaySeconds));
    delayLine.prepare (spec);

    lfoL.prepare (spec);
    lfoR.prepare (spec);
    lfoR.initialise (cosine, kLfoTablePoints);

    snapshots.resize ((int) spec.numChannels);
    snapshots.restart();
    // Zero countdowns make the first sample after prepare fetch a fresh LFO value.
    lfoCountdown = {};
    lfoHeld = {};
}

void Chorus::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.chorus;
    const auto l = (size_t) laneIndex;

    rateBase = rows.rate[l];
    depthBase = rows.depth[l];
    feedbackBase = rows.feedback[l];
    centreDelayBase = rows.centreDelay[l];
    mixBase = rows.mix[l];
}

void Chorus::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    rateMod = targets.chorusRate + targets.mxChorusRate[l];
    depthMod = targets.chorusDepth + targets.mxChorusDepth[l];
    // Feedback and centre delay have only a lane offset; rate, depth and mix add a shared one too.
    feedbackMod = targets.mxChorusFeedback[l];
    centreDelayMod = targets.mxChorusDelay[l];
    mixMod = targets.chorusMix + targets.mxChorusMix[l];
}

float Chorus::nextLfoValue (int lfoIndex) noexcept
{
    auto& countdown = lfoCountdown[(size_t) lfoIndex];
    if (countdown > 0)
    {
        --countdown;
        return lfoHeld[(size_t) lfoIndex];
    }

    auto& lfo = lfoIndex == 0 ? lfoL : lfoR;
    // The oscillator adds its input to its output, so 0 yields the bare LFO value.
    const auto value = lfo.processSample (0.0f);
    lfoHeld[(size_t) lfoIndex] = value;
    // The fresh value serves this call and the next 63.
    countdown = kLfoStep - 1;
    return value;
}

void Chorus::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    FXInputGuard::sanitize (context.getOutputBlock());

    // The delay line has state only for the channels it was prepared with.
    auto block = context.getOutputBlock().getSubsetChannelBlock (
        0, juce::jmin ((size_t) preparedChannels, context.getOutputBlock().getNumChannels()));

    const auto numSamples = block.getNumSamples();
    if (numSamples == 0 || block.getNumChannels() == 0)
        return;

    using OrluneParameterTravel::applySignedNormalisedTravel;

    const auto rate = applySignedNormalisedTravel (rateBase, rateMod, kRateRange);
    const auto depth = applySignedNormalisedTravel (depthBase, depthMod, kUnitRange);
    const auto feedback = applySignedNormalisedTravel (feedbackBase, feedbackMod, kFeedbackRange);
    const auto centreDelay = applySignedNormalisedTravel (centreDelayBase, centreDelayMod, kCentreDelayRange);
    const auto mix = applySignedNormalisedTravel (mixBase, mixMod, kUnitRange);

    // The oscillator advances once per 64 samples, so its frequency is raised 64 times: a 0.5 Hz
    // sweep is set as 32 Hz. The flag applies it at once, without smoothing.
    lfoL.setFrequency ((float) kLfoStep * rate, true);
    lfoR.setFrequency ((float) kLfoStep * rate, true);

    const auto samplesPerMs = (float) sampleRate / 1000.0f;
    const auto maximumDelay = (float) delayLine.getMaximumDelayInSamples();

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto lfoIndex = ch == 0 ? 0 : 1;
        auto* samples = block.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            const auto value = nextLfoValue (lfoIndex);
            // At 48000 Hz, a 7 ms centre and depth 0.35 sweep between 3.5 and 10.5 ms, or 168 to
            // 504 samples. A 1 ms centre at full depth would go negative, hence the lower limit.
            const auto delay = juce::jlimit (1.0f, maximumDelay, samplesPerMs * (centreDelay + value * depth * kDepthSwingMs));
            // Read before the push, because the value written depends on y.
            const auto y = delayLine.popSample ((int) ch, delay);
            delayLine.pushSample ((int) ch, x + feedback * y);
            samples[i] = y * mix + x * (1.0f - mix);
        }
    }

    // Comes after the loop, so the panel gets the processed signal and the modulated settings.
    snapshots.record (block, rate, depth, feedback, mix);
}
