/*
 * Turns input into a reverb tail by circulating it through two delay lines that feed each other.
 * prepare must run first, since it sizes the memories and computes a first set of coefficients.
 * process then reads the smoothed controls for each sample, moves the delays and, when a control
 * step is due, has updateControlState refresh the diffusion gain, reflection and damping that the
 * loop uses. The damping gains depend on the current delays, so both are updated together.
 */
#include "dsp/fx/reverb/SingularityEngine.h"

#include "dsp/fx/FXInputGuard.h"

namespace Zuzorudiv
{
using namespace ReverbNetwork;

namespace
{
constexpr std::array<float, SingularityEngine::kNumDiffusers> kDiffuserMsA { 7.3f, 13.1f, 23.7f, 37.9f };
constexpr std::array<float, SingularityEngine::kNumDiffusers> kDiffuserMsB { 8.9f, 15.7f, 27.1f, 41.3f };
// Frequencies at which the loop delay, diffusers included, sets the band gains.
constexpr std::array<float, 3> kGroupDelayHz { 125.0f, 1000.0f, 8000.0f };

constexpr std::array<float, 6> kInputDiffuserLeftHz { 347.0f, 613.0f, 997.0f, 1553.0f, 2111.0f, 2803.0f };
// Each value is the left one times 1.05 (347 becomes 364.35). With equal tables a mono input would
// give equal diffused channels, and line B, fed by their difference, would get no input of its
// own.
constexpr std::array<float, 6> kInputDiffuserRightHz { 364.35f, 643.65f, 1046.85f, 1630.65f, 2216.55f, 2943.15f };
constexpr float kInputDiffuserQ = 0.65f;

// Line B's longest base delay (1 s) plus the deepest modulation (18 ms).
constexpr double kLongestLineSeconds = 1.0 + 0.018;
// 1.36 is 1 + 0.6^2, the power of yA - 0.6 yB for uncorrelated lines of equal power.
constexpr float kOutputScale = 0.8574929f; // 1 / sqrt 1.36
} // namespace

void SingularityEngine::preparePath (Path& path, double sampleRate, int capacity,
                                     const std::array<float, kNumDiffusers>& milliseconds,
                                     std::array<int, kNumDiffusers>& lengths)
{
    path.line.setMaximumDelayInSamples (capacity);
    // Size changes glide over 50 ms, 2400 samples at 48 kHz, so the read point slides instead of
    // jumping.
    path.delaySmoother.reset (sampleRate, 0.05);
    path.delaySmoother.setCurrentAndTargetValue (path.delaySmoother.getTargetValue());

    for (size_t k = 0; k < lengths.size(); ++k)
    {
        // 7.3 ms at 48 kHz is 350.4, stored as 350. The cosines below use this rounded length, so
        // the computed group delay matches the real memory.
        lengths[k] = std::max ((int) std::lround (milliseconds[k] * 0.001 * sampleRate), 1);
        path.diffusers[k].memory.assign ((size_t) lengths[k], 0.0f);
        path.diffusers[k].position = 0;
        for (size_t f = 0; f < kGroupDelayHz.size(); ++f)
            path.diffusionCos[k][f] = (float) std::cos (juce::MathConstants<double>::twoPi * kGroupDelayHz[f] * lengths[k] / sampleRate);
    }
}

void SingularityEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);

    // At 44.1 kHz this is 44894 + 2 samples. Both lines get the same capacity because process
    // takes the limit for both from line A.
    const auto capacity = (int) std::ceil (kLongestLineSeconds * sampleRate) + 2;
    preparePath (pathA, sampleRate, capacity, kDiffuserMsA, diffusionSamplesA);
    preparePath (pathB, sampleRate, capacity, kDiffuserMsB, diffusionSamplesB);

    input.prepare (sampleRate, kInputDiffuserLeftHz, kInputDiffuserRightHz, kInputDiffuserQ);

    setDelayTargets (0.5f);
    pathA.delaySmoother.setCurrentAndTargetValue (delayTargetA);
    pathB.delaySmoother.setCurrentAndTargetValue (delayTargetB);

    // Gives process valid coefficients before its first control step, which does not come while
    // frozen.
    updateControlState (0.5f, 0.5f, 0.5f, 0.0f, delayTargetA, delayTargetB);
    reset();
}

// Silences the audio state only: LFO phases, delay smoothers and coefficients carry on, and the
// diffuser memories keep their length.
void SingularityEngine::reset()
{
    for (auto* path : { &pathA, &pathB })
    {
        path->line.clear();
        for (auto& diffuser : path->diffusers)
        {
            std::fill (diffuser.memory.begin(), diffuser.memory.end(), 0.0f);
            diffuser.position = 0;
        }
        path->damping.clear();
    }
    input.clear();
}

void SingularityEngine::updateParameters (const ReverbEngineParameters& parameters)
{
    input.controls.update (parameters);
}

// Needs sampleRate to be set. Size 0.5 gives 0.05 + 0.1625 = 0.2125 s for A and 0.1 + 0.1125 =
// 0.2125 s for B. Only the targets move here; process advances the smoothers.
void SingularityEngine::setDelayTargets (float size) noexcept
{
    const auto s = clamp01 (size);
    delayTargetA = (0.05f + 0.65f * s * s) * (float) sampleRate;
    delayTargetB = (0.1f + 0.9f * s * s * s) * (float) sampleRate;
    pathA.delaySmoother.setTargetValue (delayTargetA);
    pathB.delaySmoother.setTargetValue (delayTargetB);
}

void SingularityEngine::updateControlState (float size, float tone, float lowDecay, float character,
                                            float delayA, float delayB) noexcept
{
    setDelayTargets (size);

    const auto c = clamp01 (character);
    // Smoothstep up to 0.7: character 0.5 gives 0.35. Staying below 1 keeps the all-passes stable,
    // and at 0 they become plain delays.
    diffusionGain = 0.7f * c * c * (3.0f - 2.0f * c);

    // Character 0 gives pi/2, a plain swap of the lines; character 1 gives 3 pi/4, wobbling by
    // pi/32. The reflection preserves energy at any angle.
    const auto angle = 2.0f * (juce::MathConstants<float>::pi / 4.0f + c * juce::MathConstants<float>::pi / 8.0f
                               + c * (juce::MathConstants<float>::pi / 64.0f) * std::sin (rotationPhase));
    rotationCos = std::cos (angle);
    rotationSin = std::sin (angle);

    // Runs exponentially from 0.8 s to 30 s; size 0.5 gives about 4.9 s.
    decaySeconds = 0.8f * std::pow (37.5f, clamp01 (size));
    const auto times = bandDecayTimes (decaySeconds, std::exp2 (1.5f * (lowDecay - 0.5f)),
                                       std::exp2 (1.7f * (tone - 0.65f)), 45.0f, 40.0f);

    const auto splits = limitSplits (120.0f + 180.0f * lowDecay, 1500.0f + 13500.0f * tone, sampleRate);
    const auto coefficients = BandDamping::coefficientsFor (splits.lowHz, splits.highHz, sampleRate);
    pathA.damping.setSplits (coefficients);
    pathB.damping.setSplits (coefficients);

    // Must follow the diffusionGain assignment above, which the group delay calculation reads.
    updatePathGains (pathA, diffusionSamplesA, delayA, times);
    updatePathGains (pathB, diffusionSamplesB, delayB, times);
}

void SingularityEngine::updatePathGains (Path& path, const std::array<int, kNumDiffusers>& lengths, float delay,
                                         const DecayTimes& times) noexcept
{
    // Loop delay at each frequency: the line plus the group delay of the four all-passes,
    // n (1 - g^2) / (1 + g^2 - 2 g cos (2 pi f n / sr)).
    const auto g = diffusionGain;
    std::array<float, 3> loop {};
    for (size_t f = 0; f < loop.size(); ++f)
    {
        auto total = delay;
        // With g = 0.35 a diffuser delays by between 0.48 n and 2.08 n, depending on frequency.
        for (size_t k = 0; k < lengths.size(); ++k)
            total += (float) lengths[k] * (1.0f - g * g)
                     / std::max (1.0f + g * g - 2.0f * g * path.diffusionCos[k][f], 1.0e-6f);
        loop[f] = total / (float) sampleRate;
    }

    // A longer loop makes fewer passes per second, so it needs less loss per pass for the same
    // decay time.
    path.damping.setDecay (times, loop[0], loop[1], loop[2]);
}

void SingularityEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (input.controls.bypassed)
        return;
    const auto [left, right, numSamples] = FXInputGuard::stereoChannels (context.getOutputBlock());
    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    const auto sr = (float) sampleRate;
    const auto longest = (float) pathA.line.getMaximumDelayInSamples();

    for (int n = 0; n < numSamples; ++n)
    {
        const auto v = input.controls.next();
        const auto fz = v.freeze;
        const auto frozen = input.controls.frozen;

        float delayA = 0.0f, delayB = 0.0f;
        // While frozen, the smoothers, LFO phases and coefficients all stand still.
        if (frozen)
        {
            delayA = std::max (pathA.delaySmoother.getCurrentValue(), 1.0f);
            delayB = std::max (pathB.delaySmoother.getCurrentValue(), 1.0f);
        }
        else
        {
            delayA = std::max (pathA.delaySmoother.getNextValue(), 1.0f);
            delayB = std::max (pathB.delaySmoother.getNextValue(), 1.0f);

            const auto c = clamp01 (v.character);
            // Depth grows from 0.5 ms to 18 ms, or 24 to 864 samples at 48 kHz.
            const auto depth = (0.5f + 17.5f * c * c) * 0.001f * sr;
            const auto w = kTwoPi * (0.035f + 0.115f * c) / sr;
            const auto advance = [] (float& phase, float increment)
            {
                phase += increment;
                if (phase >= kTwoPi)
                    phase -= kTwoPi;
            };
            advance (modPhaseA, w);
            // The unequal rates make the two lines and the reflection drift against each other
            // instead of repeating in step.
            advance (modPhaseB, 0.973f * w);
            advance (rotationPhase, 0.27f * w);
            delayA = std::max (delayA + depth * lfoSine (modPhaseA), 1.0f);
            delayB = std::max (delayB + depth * lfoSine (modPhaseB), 1.0f);

            if (input.controlDue())
                updateControlState (v.size, v.tone, v.lowDecay, v.character, delayA, delayB);
        }
        delayA = std::min (delayA, longest);
        delayB = std::min (delayB, longest);

        const auto xL = left[n];
        const auto xR = right != nullptr ? right[n] : xL;
        const auto diffusedL = input.left.process (xL);
        const auto diffusedR = input.right.process (xR);

        // Both lines are read before either is written, so each feeds the other from the same
        // moment.
        const auto yA = pathA.line.read (delayA);
        const auto yB = pathB.line.read (delayB);

        auto uA = rotationCos * yA + rotationSin * yB;
        auto uB = rotationSin * yA - rotationCos * yB;
        for (size_t k = 0; k < (size_t) kNumDiffusers; ++k)
        {
            uA = pathA.diffusers[k].process (uA, diffusionGain);
            uB = pathB.diffusers[k].process (uB, diffusionGain);
        }

        const auto lossless = clamp01 (fz);
        uA = freezeBlend (pathA.damping.process (uA), uA, lossless);
        uB = freezeBlend (pathB.damping.process (uB), uB, lossless);

        // Input fades out as freeze rises and is exactly zero once frozen, so nothing adds to the
        // held loop.
        const auto inputGain = frozen ? 0.0f : 1.0f - fz;
        pathA.line.push (uA + 0.5f * (diffusedL + diffusedR) * inputGain);
        pathB.line.push (uB + 0.5f * (diffusedL - diffusedR) * inputGain);

        // Diffused input reaches the output directly at a low level, ahead of the first echo, and
        // fades with freeze.
        const auto direct = 0.15f * (1.0f - fz);
        left[n] = kOutputScale * (yA - 0.6f * yB) + direct * diffusedL;
        if (right != nullptr)
            right[n] = kOutputScale * (yB - 0.6f * yA) + direct * diffusedR;
    }
}
} // namespace Zuzorudiv
