#pragma once

#include "dsp/fx/FractionalDelayLine.h"
#include "dsp/fx/reverb/ReverbEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

// Building blocks of the feedback-network reverbs (Event Horizon, Prism, Singularity).
// Everything here is allocation-free except the delay lines' sizing.
namespace Zuzorudiv::ReverbNetwork
{
inline constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// The network engines update their decay and filter coefficients once per this many samples.
inline constexpr int kControlInterval = 16;
inline constexpr float kMaximumLoopGain = 0.995f;

inline float clamp01 (float x) noexcept { return std::clamp (x, 0.0f, 1.0f); }

// sin (phase) for an LFO phase in [0, 2 pi), to within a few parts in 10^7: an odd
// polynomial on the quarter wave. The LFOs run per sample in every line.
inline float lfoSine (float phase) noexcept
{
    constexpr float pi = juce::MathConstants<float>::pi;
    auto x = pi - phase; // sin (phase) = sin (pi - phase), now in (-pi, pi]
    if (x > 0.5f * pi)
        x = pi - x;
    else if (x < -0.5f * pi)
        x = -pi - x;
    const auto x2 = x * x;
    return x * (1.0f + x2 * (-1.6666667e-1f + x2 * (8.3333333e-3f + x2 * (-1.9841270e-4f + x2 * (2.7557319e-6f + x2 * -2.5052108e-8f)))));
}

// Second-order all-pass in direct form I, placed inside each feedback line.
struct AllpassBiquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    void design (double sampleRate, float frequency, float q) noexcept
    {
        const auto w = kTwoPi * frequency / (float) sampleRate;
        const auto alpha = std::sin (w) / (2.0f * q);
        b0 = a2 = (1.0f - alpha) / (1.0f + alpha);
        b1 = a1 = -2.0f * std::cos (w) / (1.0f + alpha);
        b2 = 1.0f;
    }

    float process (float x) noexcept
    {
        const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void clear() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
};

// Second-order all-pass of the input diffusers (transposed direct form II), designed as
// K = 1 / tan (pi f / sr), c = 1 / (1 + K/Q + K^2), b0 = a2 = c (1 - K/Q + K^2),
// b1 = a1 = 2c (1 - K^2), b2 = 1.
struct DiffuserAllpass
{
    float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    void design (double sampleRate, float frequency, float q) noexcept
    {
        const auto k = 1.0f / std::tan (juce::MathConstants<float>::pi * frequency / (float) sampleRate);
        const auto kSquared = k * k;
        const auto c = 1.0f / (1.0f + k / q + kSquared);
        b0 = a2 = c * (1.0f - k / q + kSquared);
        b1 = a1 = 2.0f * c * (1.0f - kSquared);
    }

    float process (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = x - a2 * y; // b2 = 1
        return y;
    }

    void clear() noexcept { s1 = s2 = 0.0f; }
};

// A chain of input diffusers run in order.
template <size_t N>
struct DiffuserChain
{
    std::array<DiffuserAllpass, N> stages;

    void design (double sampleRate, const std::array<float, N>& frequencies, float q) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            stages[i].design (sampleRate, frequencies[i], q);
    }

    float process (float x) noexcept
    {
        for (auto& stage : stages)
            x = stage.process (x);
        return x;
    }

    void clear() noexcept
    {
        for (auto& stage : stages)
            stage.clear();
    }
};

// A band's decay time limited to [shortest, longest]; a time not above 1 ms (or NaN)
// becomes 1 ms.
inline float limitDecaySeconds (float seconds, float shortest, float longest) noexcept
{
    seconds = std::max (std::min (seconds, longest), shortest);
    return seconds > 0.001f ? seconds : 0.001f;
}

// The gain per pass of a loop `loopSeconds` long that decays by 60 dB in decaySeconds,
// at most kMaximumLoopGain (also for a loop of no length).
inline float decayGain (float loopSeconds, float decaySeconds) noexcept
{
    constexpr float minusThreeLn10 = -6.9077553f; // 10^(-3 x) = exp (-3 ln 10 x)
    return std::min (std::exp (minusThreeLn10 * loopSeconds / decaySeconds), kMaximumLoopGain);
}

// The 60 dB decay times of the three bands of a network.
struct DecayTimes
{
    float low, mid, high;
};

// Band times from the space's decay time: the mid band as it is (at least 1 ms), the low
// and high bands scaled and limited to [0.25 s, longestLow] and [0.2 s, longestHigh].
inline DecayTimes bandDecayTimes (float seconds, float lowMultiplier, float highMultiplier, float longestLow,
                                  float longestHigh) noexcept
{
    return { limitDecaySeconds (seconds * lowMultiplier, 0.25f, longestLow), std::max (seconds, 0.001f),
             limitDecaySeconds (seconds * highMultiplier, 0.2f, longestHigh) };
}

// Three-band decay filter of one feedback path: one-pole splits at fL and fH, each band
// with its own gain per pass.
struct BandDamping
{
    float lowCoef = 0.0f, highCoef = 0.0f;
    float lowGain = 0.9f, midGain = 0.9f, highGain = 0.9f;
    float lowState = 0.0f, highState = 0.0f;

    // One-pole coefficients 1 - exp (-2 pi f / sr) of the two splits.
    struct Coefficients
    {
        float low, high;
    };

    static Coefficients coefficientsFor (float lowHz, float highHz, double sampleRate) noexcept
    {
        const auto sr = (float) std::max (sampleRate, 1.0);
        return { 1.0f - std::exp (-kTwoPi * lowHz / sr), 1.0f - std::exp (-kTwoPi * highHz / sr) };
    }

    void setSplits (const Coefficients& coefficients) noexcept
    {
        lowCoef = coefficients.low;
        highCoef = coefficients.high;
    }

    float process (float v) noexcept
    {
        lowState += lowCoef * (v - lowState);
        highState += highCoef * (v - highState);
        return lowGain * lowState + midGain * (highState - lowState) + highGain * (v - highState);
    }

    // Gains for loops of the given lengths per band (seconds) to decay in the bands' times.
    void setDecay (const DecayTimes& times, float lowLoopSeconds, float midLoopSeconds, float highLoopSeconds) noexcept
    {
        lowGain = decayGain (lowLoopSeconds, times.low);
        midGain = decayGain (midLoopSeconds, times.mid);
        highGain = decayGain (highLoopSeconds, times.high);
    }

    void clear() noexcept { lowState = highState = 0.0f; }
};

// The split frequencies of a decay filter, kept inside the rate: fH at most 0.49 sr,
// fL between 20 Hz and 0.45 sr, and fH at least 20 Hz above fL.
struct SplitFrequencies
{
    float lowHz, highHz;
};

inline SplitFrequencies limitSplits (float lowHz, float highHz, double sampleRate) noexcept
{
    const auto sr = (float) sampleRate;
    highHz = std::min (highHz, 0.49f * sr);
    lowHz = std::max (std::min (lowHz, 0.45f * sr), 20.0f);
    if (highHz < lowHz + 20.0f)
        highHz = lowHz + 20.0f;
    return { lowHz, highHz };
}

// Rational approximation of tanh, the networks' soft saturator.
inline float saturate (float v) noexcept
{
    const auto v2 = v * v;
    const auto v4 = v2 * v2;
    const auto v6 = v4 * v2;
    return v * (135135.0f + 17325.0f * v2 + 378.0f * v4 + v6) / (135135.0f + 62370.0f * v2 + 3150.0f * v4 + 28.0f * v6);
}

// One slowly modulated feedback line (only one channel of memory is used).
struct ModulatedLine
{
    FractionalDelayLine line;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySmoother; // base delay, samples
    float targetDelay = 1.0f;
    float modulatedDelay = 1.0f; // the delay actually read, samples
    float lfoPhase = 0.0f;       // radians, 0..2 pi
    float lfoRate = 0.0f;        // Hz

    // Message thread: memory for delays up to `capacity` samples; the base delay glides
    // over 30 ms and starts at 1 sample.
    void prepare (double sampleRate, int capacity, float phase, float rate)
    {
        line.setMaximumDelayInSamples (capacity);
        delaySmoother.reset (sampleRate, 0.03);
        delaySmoother.setCurrentAndTargetValue (1.0f);
        lfoPhase = phase;
        lfoRate = rate;
    }

    // Reads the line for this sample: unless frozen the base delay glides, the LFO moves
    // and the delay swings by depth x the base delay.
    float read (bool frozen, float depth, float phaseIncrementPerHz) noexcept
    {
        if (! frozen)
        {
            const auto d = delaySmoother.getNextValue();
            lfoPhase += phaseIncrementPerHz * lfoRate;
            if (lfoPhase >= kTwoPi)
                lfoPhase -= kTwoPi;
            modulatedDelay = std::max (d + d * lfoSine (lfoPhase) * depth, 1.0f);
        }
        return line.read (modulatedDelay);
    }

    // Empties the memory; the read delay restarts at the smoothed base.
    void clear() noexcept
    {
        line.clear();
        modulatedDelay = std::max (delaySmoother.getCurrentValue(), 1.0f);
    }
};

// Sets every line's base delay target: scale x its base delay in seconds.
template <size_t N>
void setLineDelayTargets (std::array<ModulatedLine, N>& lines, const std::array<float, N>& baseSeconds, float scale,
                          double sampleRate) noexcept
{
    for (size_t k = 0; k < N; ++k)
    {
        lines[k].targetDelay = scale * baseSeconds[k] * (float) sampleRate;
        lines[k].delaySmoother.setTargetValue (lines[k].targetDelay);
    }
}

// Starts every line's base delay at its target, with no glide: the end of a prepare.
template <size_t N>
void settleLineDelays (std::array<ModulatedLine, N>& lines) noexcept
{
    for (auto& line : lines)
        line.delaySmoother.setCurrentAndTargetValue (line.targetDelay);
}

// Empties every line with the all-pass and the decay filter it passes on its way back.
template <size_t N>
void clearLines (std::array<ModulatedLine, N>& lines, std::array<AllpassBiquad, N>& allpasses,
                 std::array<BandDamping, N>& damping) noexcept
{
    for (size_t k = 0; k < N; ++k)
    {
        lines[k].clear();
        allpasses[k].clear();
        damping[k].clear();
    }
}

// Gives each line's decay filter the splits and the gains of its current loop length.
template <size_t N>
void updateLineDamping (std::array<BandDamping, N>& damping, const std::array<ModulatedLine, N>& lines,
                        SplitFrequencies splits, const DecayTimes& times, double sampleRate) noexcept
{
    const auto coefficients = BandDamping::coefficientsFor (splits.lowHz, splits.highHz, sampleRate);
    for (size_t k = 0; k < N; ++k)
    {
        damping[k].setSplits (coefficients);
        const auto loopSeconds = std::max (lines[k].modulatedDelay, 1.0f) / (float) sampleRate;
        damping[k].setDecay (times, loopSeconds, loopSeconds, loopSeconds);
    }
}

// The four tone controls and the freeze amount every network engine smooths, with the
// freeze and bypass flags.
struct ToneControls
{
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> size, tone, lowDecay, character, freeze;
    bool frozen = false;
    bool bypassed = false;

    // Ramps of 20, 20, 25, 40 and 40 ms; values 0.5, 0.5, 0.5, 0 and 0.
    void prepare (double sampleRate) noexcept
    {
        const auto set = [sampleRate] (auto& smoother, double seconds, float value)
        {
            smoother.reset (sampleRate, seconds);
            smoother.setCurrentAndTargetValue (value);
        };
        set (size, 0.02, 0.5f);
        set (tone, 0.02, 0.5f);
        set (lowDecay, 0.025, 0.5f);
        set (character, 0.04, 0.0f);
        set (freeze, 0.04, 0.0f);
    }

    void update (const ReverbEngineParameters& p) noexcept
    {
        size.setTargetValue (clamp01 (p.size));
        tone.setTargetValue (clamp01 (p.tone));
        lowDecay.setTargetValue (clamp01 (p.lowDecay));
        character.setTargetValue (clamp01 (p.character));
        bypassed = p.bypass;
        if (p.freeze != frozen)
        {
            frozen = p.freeze;
            freeze.setTargetValue (frozen ? 1.0f : 0.0f);
        }
    }

    // One sample's values.
    struct Values
    {
        float size, tone, lowDecay, character, freeze;
    };

    Values next() noexcept
    {
        return { size.getNextValue(), tone.getNextValue(), lowDecay.getNextValue(), character.getNextValue(), freeze.getNextValue() };
    }
};

// The input side of a network engine: the smoothed tone controls, the left and right input
// diffusers and the count towards the next control update.
template <size_t Stages>
struct NetworkInput
{
    ToneControls controls;
    DiffuserChain<Stages> left, right;
    int controlCounter = 0;

    void prepare (double sampleRate, const std::array<float, Stages>& leftHz, const std::array<float, Stages>& rightHz,
                  float q) noexcept
    {
        controls.prepare (sampleRate);
        left.design (sampleRate, leftHz, q);
        right.design (sampleRate, rightHz, q);
    }

    void clear() noexcept
    {
        left.clear();
        right.clear();
        controlCounter = 0;
    }

    // True on every kControlInterval-th sample while not frozen; a frozen network keeps
    // its count where it stopped.
    bool controlDue() noexcept
    {
        if (controls.frozen || ++controlCounter < kControlInterval)
            return false;
        controlCounter = 0;
        return true;
    }
};

// The loop-side blend of a network line while freezing: the damped (and saturated)
// signal fades out as the freeze amount rises, leaving the loop lossless.
inline float freezeBlend (float processed, float raw, float amount) noexcept
{
    return processed + (raw - processed) * amount;
}

// Sends every line's mixed signal back into it through its all-pass, its decay filter and
// the saturator (both faded out by the freeze amount), adding inputScale x the diffused
// input, muted while frozen and faded by the freeze amount: the left input into the lines
// below firstRightLine, the right into the others.
template <size_t N>
inline void feedLines (std::array<ModulatedLine, N>& lines, std::array<AllpassBiquad, N>& allpass,
                       std::array<BandDamping, N>& damping, const std::array<float, N>& mixed, float freeze,
                       bool frozen, float inputScale, size_t firstRightLine, float diffusedL, float diffusedR) noexcept
{
    const auto inputGain = frozen ? 0.0f : 1.0f - freeze;
    const auto lossless = clamp01 (freeze);
    for (size_t k = 0; k < N; ++k)
    {
        auto s = allpass[k].process (mixed[k]);
        s = freezeBlend (damping[k].process (s), s, lossless);
        s = freezeBlend (saturate (s), s, freeze);
        lines[k].line.push (s + inputScale * inputGain * (k < firstRightLine ? diffusedL : diffusedR));
    }
}
} // namespace Zuzorudiv::ReverbNetwork
