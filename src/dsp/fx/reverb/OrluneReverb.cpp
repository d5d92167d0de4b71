/*
 * Runs one of four reverb engines on a block and blends the result with the dry input.
 * updateParams stores the lane's settings and may switch the engine, applyModulation stores
 * offsets, and process combines the two once per block. Within process a dry copy passes a
 * pre-delay into wetBuffer, the engines work there in place, and an output stage applies ducking,
 * width and mix. The Legacy algorithm has its own pre-delay lines, smoothers and output stage,
 * while the other three share one set. prepare must run first, because it sizes the buffers and
 * delay lines that process relies on.
 */
#include "dsp/fx/reverb/OrluneReverb.h"

#include "core/OrluneParameterTravel.h"
#include "core/ProcessorParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/fx/reverb/EventHorizonEngine.h"
#include "dsp/fx/reverb/LegacyEngine.h"
#include "dsp/fx/reverb/PrismEngine.h"
#include "dsp/fx/reverb/SingularityEngine.h"
#include "dsp/voice/ModTargets.h"

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<float>;

const Range kUnitRange { 0.0f, 1.0f };
const Range kPreDelayRange { 0.0f, 250.0f }; // ms

constexpr double kPreDelayLineSeconds = 0.5;

float travel (float base, float offset, const Range& range = kUnitRange) noexcept
{
    return OrluneParameterTravel::applySignedNormalisedTravel (base, offset, range);
}

// A lane value limited to 0..upper; values below 0 and NaN become 0.
float limitLaneValue (float value, float upper) noexcept
{
    return value > 0.0f ? std::min (value, upper) : 0.0f;
}

float clamp01 (float x) noexcept { return std::clamp (x, 0.0f, 1.0f); }

void resetSmoother (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& smoother, double sampleRate,
                    double seconds, float value)
{
    smoother.reset (sampleRate, seconds);
    // Sets the current value as well as the target, so nothing glides in after prepare.
    smoother.setCurrentAndTargetValue (value);
}
} // namespace

OrluneReverb::OrluneReverb()
{
    engines[legacy] = std::make_unique<Zuzorudiv::LegacyEngine>();
    engines[eventHorizon] = std::make_unique<Zuzorudiv::EventHorizonEngine>();
    engines[prism] = std::make_unique<Zuzorudiv::PrismEngine>();
    engines[singularity] = std::make_unique<Zuzorudiv::SingularityEngine>();

    legacyMixSmoother.setCurrentAndTargetValue (0.3f);
    legacySizeSmoother.setCurrentAndTargetValue (0.5f);
    legacyToneSmoother.setCurrentAndTargetValue (0.5f);
    legacyWidthSmoother.setCurrentAndTargetValue (1.0f);
    mixSmoother.setCurrentAndTargetValue (0.5f);
    widthSmoother.setCurrentAndTargetValue (1.0f);

    // Leaves activeEngine set from construction on; process and handleBypassRisingEdge use it
    // without a null check.
    selectAlgorithm();
}

OrluneReverb::~OrluneReverb() = default;

void OrluneReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The floor of 1 keeps the ducking coefficients, which divide by the sample rate, defined.
    sampleRate = std::max (spec.sampleRate, 1.0);
    numChannels = (int) spec.numChannels;
    maxBlockSize = (int) spec.maximumBlockSize;

    resetSmoother (preDelaySmoother, sampleRate, 0.01, 0.0f);
    resetSmoother (mixSmoother, sampleRate, 0.02, 0.5f);
    resetSmoother (widthSmoother, sampleRate, 0.02, 1.0f);
    resetSmoother (legacySizeSmoother, sampleRate, 0.02, 0.5f);
    resetSmoother (legacyToneSmoother, sampleRate, 0.02, 0.5f);
    resetSmoother (legacyPreDelaySmoother, sampleRate, 0.01, 0.0f);
    resetSmoother (legacyMixSmoother, sampleRate, 0.02, 0.3f);
    resetSmoother (legacyWidthSmoother, sampleRate, 0.02, 1.0f);

    // Half a second is twice the longest pre-delay setting of 250 ms; at 48000 Hz it is 24000
    // samples.
    const auto preDelayCapacity = (int) (kPreDelayLineSeconds * sampleRate);
    preDelayLines.resize ((size_t) numChannels);
    legacyPreDelayLines.resize ((size_t) numChannels);
    for (auto* lines : { &preDelayLines, &legacyPreDelayLines })
        for (auto& line : *lines)
            line.setMaximumDelayInSamples (preDelayCapacity);

    // These sizes are the limits process checks each block against, so it never has to allocate.
    for (auto* buffer : { &dryBuffer, &wetBuffer, &fadeBuffer })
    {
        buffer->setSize (numChannels, maxBlockSize);
        buffer->clear();
    }

    for (auto& engine : engines)
        engine->prepare (spec);

    dryCapture.fill (0.0f);
    wetCapture.fill (0.0f);
    captureFill = 0;

    bypassCleared = false;
    // A crossfade still under way is dropped; activeEngine itself stays selected.
    fadingEngine = nullptr;
    fadeSamplesRemaining = fadeSamplesTotal = 0;
    duckEnvelope = 0.0f;
    duckAttackSeconds = 0.005f;
    duckReleaseSeconds = 0.1f;
}

void OrluneReverb::updateParams (const ProcessorParams& params)
{
    // applyModulation picks its offsets with this lane, so updateParams has to run first for a
    // module that has just been given one.
    lane = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.reverb;
    const auto l = (size_t) lane;

    baseSize = limitLaneValue (rows.size[l], 1.0f);
    baseTone = limitLaneValue (rows.tone[l], 1.0f);
    baseWidth = limitLaneValue (rows.width[l], 1.0f);
    baseMix = limitLaneValue (rows.mix[l], 1.0f);
    baseLowDecay = limitLaneValue (rows.lowDecay[l], 1.0f);
    baseCharacter = limitLaneValue (rows.character[l], 1.0f);
    basePreDelayMs = limitLaneValue (rows.preDelay[l], 250.0f);

    // Only the Legacy path reads these three. Mix and width are missing here because their
    // smoothers follow the modulated value, which is not known until process.
    legacySizeSmoother.setTargetValue (baseSize);
    legacyToneSmoother.setTargetValue (baseTone);
    legacyPreDelaySmoother.setTargetValue (basePreDelayMs);

    engineParams.ducking = limitLaneValue (rows.ducking[l], 1.0f);
    engineParams.freeze = rows.freeze[l];
    engineParams.bypass = rows.bypass[l];

    // The clamp makes the stored number a valid index into engines, so later code can compare and
    // switch on it directly.
    algorithm = std::clamp ((int) rows.algorithm[l], 0, numAlgorithms - 1);
    selectAlgorithm();
}

void OrluneReverb::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (lane);
    // Each offset is the sum of one value common to all lanes and one for this lane.
    modSize = targets.reverbSize + targets.mxReverbSize[l];
    modMix = targets.reverbMix + targets.mxReverbMix[l];
    modTone = targets.reverbTone + targets.mxReverbTone[l];
    modPreDelay = targets.reverbPreDelay + targets.mxReverbPreDelay[l];
    modWidth = targets.reverbWidth + targets.mxReverbWidth[l];
    modLowDecay = targets.reverbLowDecay + targets.mxReverbLowDecay[l];
    modCharacter = targets.reverbCharacter + targets.mxReverbCharacter[l];
}

void OrluneReverb::selectAlgorithm() noexcept
{
    auto* target = engines[(size_t) std::clamp (algorithm, 0, numAlgorithms - 1)].get();
    auto* legacyEngine = engines[legacy].get();

    // updateParams calls this each time, so without the early return an unchanged algorithm would
    // restart the fade and empty the engine again and again.
    if (target == activeEngine)
        return;

    // With an engine already playing, the switch becomes a crossfade; otherwise the target simply
    // takes over below.
    if (activeEngine != nullptr && sampleRate > 0.0)
    {
        // A network engine always starts from silence; the Legacy engine keeps whatever
        // tail it still has. An engine still fading out is dropped from the fade.
        if (target != legacyEngine)
        {
            // There is room for one outgoing engine. Going from A to B and on to C during the fade
            // empties A, and B becomes the one fading out.
            if (fadingEngine != nullptr)
                fadingEngine->reset();
            target->reset();
        }
        fadingEngine = activeEngine;
        activeEngine = target;
        // At least one sample, so runEngines enters its fade branch and releases the old engine
        // there.
        fadeSamplesTotal = fadeSamplesRemaining = std::max (1, (int) std::lround (crossfadeSeconds * sampleRate));
        return;
    }

    if (target != legacyEngine)
        target->reset();
    activeEngine = target;
    fadingEngine = nullptr;
    fadeSamplesRemaining = fadeSamplesTotal = 0;
}

// Runs on the first bypassed block of a network algorithm. It ends any crossfade and empties both
// engines involved, including a Legacy engine that was fading out, so that playback after the
// bypass starts without an old tail.
void OrluneReverb::handleBypassRisingEdge() noexcept
{
    activeEngine->reset();
    if (fadingEngine != nullptr && fadingEngine != activeEngine)
        fadingEngine->reset();
    fadingEngine = nullptr;
    fadeSamplesRemaining = fadeSamplesTotal = 0;

    for (auto& line : preDelayLines)
        line.clear();

    duckEnvelope = 0.0f;
    wetBuffer.clear();
    fadeBuffer.clear();
}

void OrluneReverb::setBlockParameters (int numSamples) noexcept
{
    // Advances the glides by the whole block, so the Legacy engine gets one value per block: the
    // one reached at the block's end. They move under the other algorithms too, which keeps them
    // current for a switch.
    legacySizeSmoother.skip (numSamples);
    legacyToneSmoother.skip (numSamples);
    legacyPreDelaySmoother.skip (numSamples);

    auto& p = engineParams;
    if (algorithm == legacy)
    {
        p.size = travel (legacySizeSmoother.getCurrentValue(), modSize);
        p.tone = travel (legacyToneSmoother.getCurrentValue(), modTone);
        p.preDelayMs = travel (legacyPreDelaySmoother.getCurrentValue(), modPreDelay, kPreDelayRange);
    }
    else
    {
        // The network engines get the unsmoothed settings; EventHorizonEngine, for one, draws its
        // controls anew for each sample.
        p.size = travel (baseSize, modSize);
        p.tone = travel (baseTone, modTone);
        p.preDelayMs = travel (basePreDelayMs, modPreDelay, kPreDelayRange);
    }

    p.mix = travel (baseMix, modMix);
    p.width = travel (baseWidth, modWidth);
    p.lowDecay = travel (baseLowDecay, modLowDecay);
    p.character = travel (baseCharacter, modCharacter);

    if (algorithm != legacy)
    {
        // The Legacy output stage's glides keep tracking for a later switch back.
        legacyMixSmoother.setTargetValue (p.mix);
        legacyWidthSmoother.setTargetValue (p.width);
        legacyMixSmoother.skip (numSamples);
        legacyWidthSmoother.skip (numSamples);

        // These are advanced sample by sample in runEnginePreDelay and runEngineOutputStage, so
        // they hold their last value while Legacy plays and glide on from there afterwards.
        preDelaySmoother.setTargetValue (p.preDelayMs);
        mixSmoother.setTargetValue (p.mix);
        widthSmoother.setTargetValue (p.width);
    }
}

// Builds the decay curve published with each snapshot; the sound does not depend on it. It reads
// engineParams, so it has to follow setBlockParameters.
void OrluneReverb::updateDecayProfile() noexcept
{
    // Decay time multipliers of the low and the high band.
    const auto lowDecay = engineParams.lowDecay;
    const auto tone = engineParams.tone;
    float low = 1.0f, high = 1.0f;
    switch (algorithm)
    {
        case eventHorizon:
            // The same two formulas EventHorizonEngine uses for its band decay times, so the curve
            // follows what is heard.
            low = std::exp2 (1.5f * (lowDecay - 0.5f));
            high = std::exp2 (1.8f * (tone - 0.65f));
            break;
        case prism:
            low = std::exp2 (1.2f * (lowDecay - 0.5f));
            high = std::exp2 (1.7f * (tone - 0.6f));
            break;
        case singularity:
            low = std::exp2 (1.5f * (lowDecay - 0.5f));
            high = std::exp2 (1.7f * (tone - 0.65f));
            break;
        default:
            // Linear: low runs from 0.75 to 1.25 and high from 0.65 to 1.25.
            low = 0.75f + 0.5f * lowDecay;
            high = 0.65f + 0.6f * tone;
            break;
    }

    // Places a multiplier on a 0..1 scale, a quarter per doubling: 0.25 becomes 0, 1 becomes 0.5,
    // 2 becomes 0.75 and 4 becomes 1. The floor keeps the logarithm away from zero.
    const auto position = [] (float multiplier) { return clamp01 (0.5f + 0.25f * std::log2 (std::max (0.125f, multiplier))); };
    const auto xLow = position (low);
    const auto xHigh = position (high);
    // The outer points carry the full low and high positions, their inner neighbours a small share
    // of the deviation. With Event Horizon at low decay 1, xLow is 0.5 + 0.25 x 0.75 = 0.6875 and
    // the second point 0.5 + 0.175 x 0.1875, about 0.533.
    stagingProfile = { { { 0.05f, xLow },
                         { 0.15f, 0.5f + 0.175f * (xLow - 0.5f) },
                         { 0.4f, 0.5f },
                         { 0.75f, 0.5f + 0.225f * (xHigh - 0.5f) },
                         { 0.95f, xHigh } } };
}

void OrluneReverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const juce::ScopedNoDenormals noDenormals;
    // Comes before the dry copy, so that the pre-delay lines and engines, which feed on that copy,
    // take in the cleaned samples.
    FXInputGuard::sanitize (context.getOutputBlock());

    auto& block = context.getOutputBlock();
    const auto n = (int) block.getNumSamples();
    const auto c = (int) block.getNumChannels();
    // An empty block, or one larger than prepare allowed for, leaves with its input unprocessed,
    // since the work buffers would be too small.
    if (n < 1 || c < 1 || n > maxBlockSize || c > numChannels)
        return;

    setBlockParameters (n);
    updateDecayProfile();

    activeEngine->updateParameters (engineParams);
    // The outgoing engine follows the same settings, so both sides of a crossfade respond to a
    // moving control.
    if (fadingEngine != nullptr && fadeSamplesRemaining > 0)
        fadingEngine->updateParameters (engineParams);

    // The input has to be kept: the engines overwrite wetBuffer, and the output stages still need
    // the dry signal for mixing and as the ducking detector.
    for (int ch = 0; ch < c; ++ch)
        dryBuffer.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    const auto* dry = dryBuffer.getReadPointer (0);

    if (engineParams.bypass)
    {
        // The block already holds the input. Network engines are emptied once per bypass
        // period; the Legacy engine keeps its tail.
        if (algorithm != legacy && ! bypassCleared)
            handleBypassRisingEdge();
        // Stays false while Legacy is bypassed, so changing to a network algorithm during the
        // bypass still triggers the clearing.
        bypassCleared = algorithm != legacy;
        // Wet equals dry here, so the snapshots show equal levels during bypass.
        captureTelemetry (dry, dry, n);
        return;
    }
    bypassCleared = false;

    if (algorithm == legacy)
    {
        runLegacyPreDelay (c, n);
        runEngines (c, n);
        runLegacyOutputStage (c, n);
    }
    else
    {
        runEnginePreDelay (c, n);
        runEngines (c, n);
        runEngineOutputStage (c, n);
    }

    for (int ch = 0; ch < c; ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer ((size_t) ch), wetBuffer.getReadPointer (ch), n);

    captureTelemetry (dry, wetBuffer.getReadPointer (0), n);
}

void OrluneReverb::runLegacyPreDelay (int c, int n) noexcept
{
    // Constant for the block; below one sample the input passes and the line is not fed.
    const auto maximum = (float) legacyPreDelayLines.front().getMaximumDelayInSamples();
    // Milliseconds to samples: 20 ms at 48000 Hz is 0.001 x 48000 x 20 = 960.
    const auto d = std::clamp (0.001f * (float) sampleRate * engineParams.preDelayMs, 0.0f, maximum);

    for (int ch = 0; ch < c; ++ch)
    {
        const auto* in = dryBuffer.getReadPointer (ch);
        auto* out = wetBuffer.getWritePointer (ch);
        if (d < 1.0f)
        {
            juce::FloatVectorOperations::copy (out, in, n);
            continue;
        }

        auto& line = legacyPreDelayLines[(size_t) ch];
        for (int i = 0; i < n; ++i)
        {
            // Reading precedes pushing, so the line can only return earlier samples; a delay under
            // one sample is therefore handled by the copy above.
            out[i] = line.read (d);
            line.push (in[i]);
        }
    }
}

void OrluneReverb::runEnginePreDelay (int c, int n) noexcept
{
    const auto maximum = (float) preDelayLines.front().getMaximumDelayInSamples();
    const auto samplesPerMs = 0.001f * (float) sampleRate;

    for (int i = 0; i < n; ++i)
    {
        // Taken once per frame, outside the channel loop. One step per channel would give the
        // channels different delays and shorten the glide.
        const auto d = std::clamp (preDelaySmoother.getNextValue() * samplesPerMs, 0.0f, maximum);
        for (int ch = 0; ch < c; ++ch)
        {
            auto& line = preDelayLines[(size_t) ch];
            const auto x = dryBuffer.getSample (ch, i);
            // Below one sample the input passes unchanged, and the line is still fed.
            const auto y = d >= 1.0f ? line.read (d) : x;
            // Feeding the line even at zero delay means real history is there as soon as the
            // pre-delay is raised.
            line.push (x);
            wetBuffer.setSample (ch, i, y);
        }
    }
}

void OrluneReverb::runEngines (int c, int n) noexcept
{
    Block wet (wetBuffer.getArrayOfWritePointers(), (size_t) c, (size_t) n);

    if (fadingEngine == nullptr || fadeSamplesRemaining < 1)
    {
        activeEngine->process (juce::dsp::ProcessContextReplacing<float> (wet));
        return;
    }

    Block fade (fadeBuffer.getArrayOfWritePointers(), (size_t) c, (size_t) n);
    // Both engines need the same pre-delayed input, so the copy must be made before the active
    // engine overwrites wet.
    fade.copyFrom (wet);
    fadingEngine->process (juce::dsp::ProcessContextReplacing<float> (fade));
    activeEngine->process (juce::dsp::ProcessContextReplacing<float> (wet));

    const auto total = (float) std::max (1, fadeSamplesTotal);
    for (int i = 0; i < n; ++i)
    {
        // A linear fade: with a total of 4 samples the old engine gets 1, 0.75, 0.5, 0.25 and then
        // 0. The counter carries over between blocks, so a fade may span several, or end in
        // mid-block.
        const auto g = fadeSamplesRemaining >= 1 ? (float) fadeSamplesRemaining / total : 0.0f;
        for (int ch = 0; ch < c; ++ch)
        {
            auto* w = wetBuffer.getWritePointer (ch);
            w[i] = fadeBuffer.getSample (ch, i) * g + w[i] * (1.0f - g);
        }
        if (fadeSamplesRemaining > 0)
            --fadeSamplesRemaining;
    }

    if (fadeSamplesRemaining == 0)
    {
        // Empties the old engine, Legacy included, so returning to Legacy after a finished fade
        // starts without its former tail.
        fadingEngine->reset();
        fadingEngine = nullptr;
    }
}

// A peak follower that moves quickly up and slowly down, then turns its level into a wet gain.
// With ducking 1 an envelope of 0.25 gives 0.5, and 0.5 or more silences the wet signal. Each call
// advances the envelope, so call it once per frame, not per channel.
float OrluneReverb::nextDuckingGain (float detector, float coefficientUp, float coefficientDown) noexcept
{
    const auto a = detector > duckEnvelope ? coefficientUp : coefficientDown;
    duckEnvelope = duckEnvelope * a + (1.0f - a) * detector;
    return 1.0f - clamp01 (engineParams.ducking) * clamp01 (2.0f * duckEnvelope);
}

void OrluneReverb::runLegacyOutputStage (int c, int n) noexcept
{
    legacyMixSmoother.setTargetValue (clamp01 (engineParams.mix));
    legacyWidthSmoother.setTargetValue (clamp01 (engineParams.width));

    const auto ducking = engineParams.ducking > 0.0f;
    // One-pole coefficients for the two times: at 48000 Hz, 5 ms gives exp(-1/240), about 0.9958,
    // and 100 ms gives exp(-1/4800), about 0.9998. The smaller one reacts faster.
    const auto up = std::exp (-1.0f / (duckAttackSeconds * (float) sampleRate));
    const auto down = std::exp (-1.0f / ((float) sampleRate * duckReleaseSeconds));
    const auto* dry0 = dryBuffer.getReadPointer (0);

    for (int i = 0; i < n; ++i)
    {
        if (ducking)
        {
            // The first channel alone drives the ducking here. With ducking at 0 the envelope is
            // not advanced and keeps its last level.
            const auto gain = nextDuckingGain (std::abs (dry0[i]), up, down);
            for (int ch = 0; ch < c; ++ch)
                wetBuffer.getWritePointer (ch)[i] *= gain;
        }

        if (c >= 2)
        {
            const auto w = legacyWidthSmoother.getNextValue();
            auto* l = wetBuffer.getWritePointer (0);
            auto* r = wetBuffer.getWritePointer (1);
            // Scales the difference between the channels: width 0 makes both equal to mid, width 1
            // leaves them unchanged. Both samples are read before either is written.
            const auto mid = (l[i] + r[i]) * 0.5f;
            const auto side = w * (l[i] - r[i]) * 0.5f;
            l[i] = mid + side;
            r[i] = mid - side;
        }

        const auto m = legacyMixSmoother.getNextValue();
        for (int ch = 0; ch < c; ++ch)
        {
            auto* w = wetBuffer.getWritePointer (ch);
            w[i] = dryBuffer.getSample (ch, i) * (1.0f - m) + w[i] * m;
        }
    }
}

void OrluneReverb::runEngineOutputStage (int c, int n) noexcept
{
    const auto up = std::exp (-1.0f / (duckAttackSeconds * (float) sampleRate));
    const auto down = std::exp (-1.0f / ((float) sampleRate * duckReleaseSeconds));
    const auto* dry0 = dryBuffer.getReadPointer (0);
    const auto* dry1 = c > 1 ? dryBuffer.getReadPointer (1) : nullptr;

    for (int i = 0; i < n; ++i)
    {
        // Averages the first two channels, so 0.8 on the left and silence on the right count as
        // 0.4.
        const auto detector = dry1 != nullptr ? (std::abs (dry0[i]) + std::abs (dry1[i])) * 0.5f : std::abs (dry0[i]);
        // Runs even with ducking at 0, where the gain is 1, so the envelope is already up to date
        // when ducking is raised.
        const auto gain = nextDuckingGain (detector, up, down);
        const auto w = widthSmoother.getNextValue();
        const auto m = mixSmoother.getNextValue();

        if (c == 1)
        {
            auto* out = wetBuffer.getWritePointer (0);
            out[i] = dry0[i] * (1.0f - m) + out[i] * gain * m;
            continue;
        }

        auto* l = wetBuffer.getWritePointer (0);
        auto* r = wetBuffer.getWritePointer (1);
        // Local copies, because each output sample needs both wet channels and l[i] is overwritten
        // first.
        const auto wetL = l[i] * gain;
        const auto wetR = r[i] * gain;
        const auto mid = (wetL + wetR) * 0.5f;
        const auto side = w * (wetL - wetR) * 0.5f;
        l[i] = dry0[i] * (1.0f - m) + (mid + side) * m;
        r[i] = dry1[i] * (1.0f - m) + (mid - side) * m;

        // Further channels take no part in the width; they are ducked and mixed only.
        for (int ch = 2; ch < c; ++ch)
        {
            auto* out = wetBuffer.getWritePointer (ch);
            out[i] = dryBuffer.getSample (ch, i) * (1.0f - m) + out[i] * gain * m;
        }
    }
}

void OrluneReverb::captureTelemetry (const float* dry, const float* wet, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        // Takes whatever fits, so a long block can fill several captures and a short one leaves a
        // partial capture that the next block continues.
        const auto count = std::min (kCaptureLength - captureFill, numSamples - done);
        std::copy (dry + done, dry + done + count, dryCapture.begin() + captureFill);
        std::copy (wet + done, wet + done + count, wetCapture.begin() + captureFill);
        captureFill += count;
        done += count;

        if (captureFill == kCaptureLength)
        {
            publishSnapshot();
            // The capture restarts even when publishSnapshot found no free slot, so the copy never
            // runs past the arrays.
            captureFill = 0;
        }
    }
}

void OrluneReverb::publishSnapshot() noexcept
{
    const auto slot = snapshotRing.claim();
    if (slot < 0)
        return; // the panel has three frames waiting: this one is dropped

    auto& snapshot = snapshotRing.slot (slot);
    for (size_t i = 0; i < (size_t) Zuzorudiv::ReverbSnapshot::kNumLevels; ++i)
    {
        // Each level is the mean magnitude of two neighbouring samples: 0.2 and -0.4 give 0.3. The
        // capture must therefore hold at least twice kNumLevels samples.
        snapshot.dryLevel[i] = (std::abs (dryCapture[2 * i]) + std::abs (dryCapture[2 * i + 1])) * 0.5f;
        snapshot.wetLevel[i] = (std::abs (wetCapture[2 * i]) + std::abs (wetCapture[2 * i + 1])) * 0.5f;
    }
    snapshot.sampleRate = sampleRate;
    snapshot.algorithm = algorithm;
    snapshot.decayProfile = stagingProfile;
    // Comes last, so the slot is handed over only once all its fields are written.
    snapshotRing.publish (slot);
}
