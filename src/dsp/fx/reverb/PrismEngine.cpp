/*
 * Renders a wet-only shimmer reverb in place, one sample at a time. Both inputs are diffused, and
 * six modulated delay lines are read and mixed by a lossless reflection. Two of the mixed signals
 * are partly replaced by pitch-shifted copies before all six return to their lines, so the output
 * taken from the line reads gains shifted layers with each pass. Parameter updates only set
 * targets; the sample loop advances the ramps and refreshes the decay filters at intervals.
 * prepare must come before process, because it sizes the lines and the shifters' recordings.
 */
#include "dsp/fx/reverb/PrismEngine.h"

#include "dsp/fx/FXInputGuard.h"

namespace Zuzorudiv
{
using namespace ReverbNetwork;

namespace
{
// Per line: base delay, initial LFO phase, LFO rate and line all-pass frequency. Lines
// 0-2 take the left input, 3-5 the right.
constexpr std::array<float, PrismEngine::kNumLines> kBaseDelaySeconds { 0.080000006f, 0.110000007f, 0.14f,
                                                                        0.17f,        0.210000008f, 0.25f };
constexpr std::array<float, PrismEngine::kNumLines> kInitialLfoPhases { 0.17f, 1.21f, 2.08f, 3.33f, 4.47f, 5.61f };
constexpr std::array<float, PrismEngine::kNumLines> kLfoRates { 0.06f, 0.09f, 0.12f, 0.15f, 0.18f, 0.21f };

constexpr std::array<float, 2> kDiffuserLeftHz { 650.0f, 1300.0f };
constexpr std::array<float, 2> kDiffuserRightHz { 720.0f, 1450.0f };
constexpr float kDiffuserQ = 0.65f;
// A fraction of the line's base delay: a 100 ms line swings by 1 ms either way.
constexpr float kModulationDepth = 0.01f;
constexpr float kInputGain = 0.22f;

// Twice the longest base delay swung by the modulation depth.
constexpr double kLongestLineSeconds = 2.0 * 0.25 * (1.0 + kModulationDepth);

constexpr float kShifterShortestSeconds = 0.01f;
constexpr float kShifterLongestSeconds = 0.08f;
constexpr double kShifterGlideSeconds = 0.05;
} // namespace

//==============================================================================
PrismEngine::ShimmerPitchShifter::ShimmerPitchShifter (float ratio, float startPhase) noexcept
    : phase (startPhase), initialPhase (startPhase), targetRatio (ratio)
{
    ratioSmoother.setCurrentAndTargetValue (1.0f);
    ratioSmoother.setTargetValue (ratio);
}

void PrismEngine::ShimmerPitchShifter::prepare (double rate)
{
    sampleRate = rate > 1.0 ? rate : 44100.0;
    minDelay = kShifterShortestSeconds * (float) sampleRate;
    maxDelay = kShifterLongestSeconds * (float) sampleRate;
    // The two extra samples keep the longest read inside the recording: at 48 kHz the delay
    // reaches 3840 samples in a buffer of 3842.
    bufferSize = std::max ((int) std::ceil (kShifterLongestSeconds * sampleRate), 62) + 2;
    buffer.assign ((size_t) bufferSize, 0.0f);
    writePos = 0;
    phase = initialPhase;
    // The ramp length must be set first, since reset also jumps to the current target; unison and
    // then the ratio start the glide, 2400 samples at 48 kHz.
    ratioSmoother.reset ((int) std::floor (kShifterGlideSeconds * sampleRate));
    ratioSmoother.setCurrentAndTargetValue (1.0f);
    ratioSmoother.setTargetValue (targetRatio);
}

// The ratio's glide is not restarted here, only in prepare.
void PrismEngine::ShimmerPitchShifter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePos = 0;
    phase = initialPhase;
}

float PrismEngine::ShimmerPitchShifter::process (float x) noexcept
{
    if (buffer.empty() || bufferSize < 2)
        return x;

    buffer[(size_t) writePos] = x;
    if (++writePos == bufferSize)
        writePos = 0;

    // The input is recorded before this test, so the heads find recent history once the ratio
    // leaves unison.
    const auto difference = 1.0f - ratioSmoother.getNextValue();
    if (std::abs (difference) < 1.0e-6f)
        return x;

    const auto window = std::max (maxDelay - minDelay, 1.0f);
    phase += std::abs (difference) / window;
    if (phase >= 1.0f)
        phase -= 1.0f;
    auto secondPhase = phase + 0.5f;
    if (secondPhase >= 1.0f)
        secondPhase -= 1.0f;

    // Pitch up reads from the long end of the window towards the short one.
    const auto pitchUp = difference < 0.0f;
    // Pitching up shortens the delay by |1 - ratio| each sample, so a head advances by ratio
    // samples. For the octave at 48 kHz the 3360-sample window is swept in 3360 samples, or 70 ms.
    const auto base = pitchUp ? maxDelay : minDelay;
    const auto size = (float) bufferSize;

    const auto head = [&] (float headPhase)
    {
        const auto delay = base + window * (pitchUp ? -headPhase : headPhase);
        auto position = (float) writePos - delay;
        while (position < 0.0f)
            position += size;
        // Adding size to a tiny negative position can round to size itself, which would index past
        // the end.
        while (position >= size)
            position -= size;

        const auto index = (int) position;
        const auto fraction = position - (float) index;
        const auto next = index + 1 == bufferSize ? 0 : index + 1;
        const auto a = buffer[(size_t) index];
        return a + fraction * (buffer[(size_t) next] - a);
    };

    // Each head jumps across the window when its phase wraps, and its weight is zero there: w is 0
    // at phase 0 and 1 at phase 0.5, where the second head wraps.
    const auto w = 0.5f * (1.0f - std::cos (kTwoPi * phase));
    return head (phase) * w + head (secondPhase) * (1.0f - w);
}

//==============================================================================
PrismEngine::ShimmerAmounts PrismEngine::shimmerAmounts (float character, float freeze) noexcept
{
    const auto c = clamp01 (character);
    // The octave enters only above character 0.3, while the fifth peaks at 0.45 and is gone from
    // 0.9. At 0.45 the amounts are 0.36 and about 0.05; at 1 they are 0 and 0.4.
    const auto u = clamp01 ((c - 0.3f) / 0.7f);
    const auto open = 1.0f - freeze;
    return { 0.36f * std::sin (juce::MathConstants<float>::pi * std::min (1.0f, c / 0.9f)) * open,
             0.4f * u * u * (3.0f - 2.0f * u) * open };
}

PrismEngine::PrismEngine()
{
    for (size_t k = 0; k < lines.size(); ++k)
    {
        lines[k].lfoPhase = kInitialLfoPhases[k];
        lines[k].lfoRate = kLfoRates[k];
    }
}

void PrismEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    shifterFifth.prepare (spec.sampleRate);
    shifterOctave.prepare (spec.sampleRate);

    sampleRate = std::max (spec.sampleRate, 1.0);

    const auto capacity = (int) std::ceil (kLongestLineSeconds * sampleRate) + 2;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        lines[k].prepare (sampleRate, capacity, kInitialLfoPhases[k], kLfoRates[k]);

        auto frequency = std::min (1200.0f + 150.0f * (float) k, 0.49f * (float) sampleRate);
        if (frequency < 20.0f)
            frequency = 20.0f;
        lineAllpass[k].design (sampleRate, frequency, 0.5f);
    }

    input.prepare (sampleRate, kDiffuserLeftHz, kDiffuserRightHz, kDiffuserQ);

    // Targets come first, then the settling, then reset, whose line clearing takes the read delay
    // from the settled smoother.
    setDelayTargets (0.5f);
    settleLineDelays (lines);

    updateControlState (0.5f, 0.5f, 0.5f);
    reset();
}

// LFO phases, control ramps and delay targets carry on through a reset.
void PrismEngine::reset()
{
    clearLines (lines, lineAllpass, lineDamping);
    input.clear();
    shifterFifth.reset();
    shifterOctave.reset();
}

void PrismEngine::updateParameters (const ReverbEngineParameters& parameters)
{
    input.controls.update (parameters);
}

void PrismEngine::setDelayTargets (float size) noexcept
{
    setLineDelayTargets (lines, kBaseDelaySeconds, 0.6f + 1.4f * clamp01 (size), sampleRate);
}

void PrismEngine::updateControlState (float size, float tone, float lowDecay) noexcept
{
    setDelayTargets (size);

    // Runs from 0.75 s at size 0 to 18 s at size 1, with about 3.7 s at 0.5.
    decaySeconds = 0.75f * std::pow (24.0f, clamp01 (size));
    // Low decay is neutral at 0.5 and tone at 0.6. With controls in 0..1 the longest band time is
    // about 28.8 s, below the 30 s limits.
    const auto times = bandDecayTimes (decaySeconds, std::exp2 (1.2f * (lowDecay - 0.5f)),
                                       std::exp2 (1.7f * (tone - 0.6f)), 30.0f, 30.0f);
    const auto splits = limitSplits (110.0f + 130.0f * lowDecay, 3000.0f + 11000.0f * tone, sampleRate);
    // Gains follow the delay being read now, not its target, so they track a size glide.
    updateLineDamping (lineDamping, lines, splits, times, sampleRate);
}

void PrismEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (input.controls.bypassed)
        return;
    const auto [left, right, numSamples] = FXInputGuard::stereoChannels (context.getOutputBlock());
    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    const auto phasePerHz = kTwoPi / (float) sampleRate;
    std::array<float, kNumLines> y {}, f {};

    for (int n = 0; n < numSamples; ++n)
    {
        // Advances even while frozen, because the freeze amount itself is ramping. The frozen flag
        // stops the input and delay motion at once; fz fades the damping, saturation and shimmer
        // over 40 ms.
        const auto v = input.controls.next();
        const auto fz = v.freeze;
        const auto frozen = input.controls.frozen;

        if (input.controlDue())
            updateControlState (v.size, v.tone, v.lowDecay);

        const auto xL = left[n];
        const auto xR = right != nullptr ? right[n] : xL;
        const auto diffusedL = input.left.process (xL);
        const auto diffusedR = input.right.process (xR);

        for (size_t k = 0; k < lines.size(); ++k)
            y[k] = lines[k].read (frozen, kModulationDepth, phasePerHz);

        // Householder reflection about (+1, -1, +1, -1, +1, -1).
        const auto s = (y[0] - y[1] + y[2] - y[3] + y[4] - y[5]) / 3.0f;
        for (size_t k = 0; k < lines.size(); ++k)
            f[k] = (k % 2 == 0) ? y[k] - s : y[k] + s;

        // Shimmer: both shifters always run, their amounts fade with the freeze.
        if (v.character != shimmerCharacter || fz != shimmerFreeze)
        {
            // Caching the amounts spares a sine per sample while neither control moves.
            shimmerCharacter = v.character;
            shimmerFreeze = fz;
            shimmer = shimmerAmounts (v.character, fz);
        }
        const auto amounts = shimmer;
        f[0] = f[0] * (1.0f - amounts.fifth) + shifterFifth.process (f[0]) * amounts.fifth;
        f[3] = f[3] * (1.0f - amounts.octave) + shifterOctave.process (f[3]) * amounts.octave;

        // Pushes only after all six lines have been read, so no line hears this sample's feedback
        // early.
        feedLines (lines, lineAllpass, lineDamping, f, fz, frozen, kInputGain, 3, diffusedL, diffusedR);

        constexpr float oneOverRootThree = 0.57735026f;
        // Even lines feed the left output and odd lines the right, so each side carries lines from
        // both inputs.
        left[n] = (y[0] - y[2] + y[4]) * oneOverRootThree;
        if (right != nullptr)
            right[n] = (y[1] - y[3] + y[5]) * oneOverRootThree;
    }
}
} // namespace Zuzorudiv
