/*
 * Renders a stereo reverb tail sample by sample from eight recirculating delay lines. For each
 * sample, process reads all the lines, mixes the reads through the Hadamard matrix and two
 * rotation stages, and feeds the mix back together with the diffused input; the output is built
 * from the same reads. updateControlState turns size, tone, low decay and character into delays,
 * damping, rotations and all-passes, and process calls it whenever the input stage reports an
 * update as due. prepare has to run before process, because it sizes the lines for the sample
 * rate.
 */
#include "dsp/fx/reverb/EventHorizonEngine.h"

#include "dsp/fx/FXInputGuard.h"

namespace Zuzorudiv
{
using namespace ReverbNetwork;

namespace
{
// Per line: base delay, initial LFO phase and LFO rate at character 0. Lines 0-3 take
// the left input, 4-7 the right.
constexpr std::array<float, EventHorizonEngine::kNumLines> kBaseDelaySeconds {
    0.040000003f, 0.055000003f, 0.07f, 0.09f, 0.110000007f, 0.130000010f, 0.160000011f, 0.190000013f
};
// Radians, spread over one turn, so the eight delays do not all lengthen and shorten together.
constexpr std::array<float, EventHorizonEngine::kNumLines> kInitialLfoPhases {
    0.11f, 0.7153982f, 1.6207963f, 2.2261944f, 3.2315927f, 3.8969910f, 4.8623891f, 5.3277874f
};
// Detuning of each line all-pass by the character.
constexpr std::array<float, EventHorizonEngine::kNumLines> kAllpassSpread {
    -0.2f, -0.13f, -0.07f, -0.02f, 0.03f, 0.08f, 0.14f, 0.2f
};

constexpr std::array<float, 4> kDiffuserLeftHz { 480.0f, 620.0f, 830.0f, 1130.0f };
constexpr std::array<float, 4> kDiffuserRightHz { 530.0f, 710.0f, 970.0f, 1270.0f };
constexpr float kDiffuserQ = 0.7f;

// The longest delay a line reaches: twice the longest base delay swung by the deepest
// modulation (2.5 %).
constexpr double kLongestLineSeconds = 2.0 * 0.190000013 * 1.025;

float lfoRateFor (int line, float character) noexcept
{
    return (0.05f + 0.02f * (float) line) * (1.0f + 1.25f * character);
}

// Rotates the pair (a, b) by the angle whose cosine and sine are given.
inline void rotate (float& a, float& b, float cosine, float sine) noexcept
{
    const auto ra = a * cosine - b * sine;
    b = a * sine + b * cosine;
    a = ra;
}
} // namespace

EventHorizonEngine::EventHorizonEngine()
{
    for (size_t k = 0; k < lines.size(); ++k)
    {
        lines[k].lfoPhase = kInitialLfoPhases[k];
        lines[k].lfoRate = lfoRateFor ((int) k, 0.0f);
    }
}

void EventHorizonEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);

    // At 48000 Hz the longest delay is just over 18696 samples, so the capacity becomes 18697 + 2
    // = 18699.
    const auto capacity = (int) std::ceil (kLongestLineSeconds * sampleRate) + 2;
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k].prepare (sampleRate, capacity, kInitialLfoPhases[k], lfoRateFor ((int) k, 0.0f));

    input.prepare (sampleRate, kDiffuserLeftHz, kDiffuserRightHz, kDiffuserQ);

    setDelayTargets (0.5f);
    settleLineDelays (lines);

    // No clamped character equals -1, so the next updateControlState call redesigns the all-passes
    // for the new sample rate even if the character has not changed.
    designedCharacter = -1.0f;
    updateControlState (0.5f, 0.5f, 0.5f, 0.0f);
    reset();
}

void EventHorizonEngine::reset()
{
    clearLines (lines, lineAllpass, lineDamping);
    input.clear();
}

void EventHorizonEngine::updateParameters (const ReverbEngineParameters& parameters)
{
    input.controls.update (parameters);
}

void EventHorizonEngine::setDelayTargets (float size) noexcept
{
    setLineDelayTargets (lines, kBaseDelaySeconds, 0.5f + 1.5f * clamp01 (size), sampleRate);
}

void EventHorizonEngine::updateControlState (float size, float tone, float lowDecay, float character) noexcept
{
    setDelayTargets (size);

    // Exponential in the size: 0.65 s at 0, about 3.95 s at 0.5 and 24 s at 1.
    decaySeconds = 0.65f * std::pow (36.92307663f, clamp01 (size));
    // The band multipliers are neutral at low decay 0.5 and tone 0.65. Low decay 1 gives 2^0.75,
    // about 1.68 times; tone 0 gives 2^-1.17, about 0.44 times.
    const auto times = bandDecayTimes (decaySeconds, std::exp2 (1.5f * (lowDecay - 0.5f)),
                                       std::exp2 (1.8f * (tone - 0.65f)), 40.0f, 40.0f);
    splits = limitSplits (120.0f + 140.0f * lowDecay, 2000.0f + 10000.0f * tone, sampleRate);
    updateLineDamping (lineDamping, lines, splits, times, sampleRate);

    // The character's rotations, all-passes and LFO rates: only when it moved.
    const auto c = clamp01 (character);
    // An exact comparison is enough: a character at rest repeats the same value, and the
    // trigonometry and eight filter designs below are skipped.
    if (c == designedCharacter)
        return;
    designedCharacter = c;

    // The angles reach 30 and 18 degrees at character 1, the second growing with the square:
    // character 0.5 gives 15 and 4.5 degrees. At 0 both rotations are the identity.
    rotation1Cos = std::cos (c * juce::MathConstants<float>::pi / 6.0f);
    rotation1Sin = std::sin (c * juce::MathConstants<float>::pi / 6.0f);
    rotation2Cos = std::cos (c * c * juce::MathConstants<float>::pi / 10.0f);
    rotation2Sin = std::sin (c * c * juce::MathConstants<float>::pi / 10.0f);

    for (size_t k = 0; k < lines.size(); ++k)
    {
        auto frequency = std::min ((900.0f + 120.0f * (float) k) * (1.0f + c * kAllpassSpread[k]), 0.49f * (float) sampleRate);
        if (frequency < 20.0f)
            frequency = 20.0f;
        lineAllpass[k].design (sampleRate, frequency, 0.5f + 1.5f * c);

        lines[k].lfoRate = lfoRateFor ((int) k, c);
    }
}

// The matrix preserves energy: a 1 on one input leaves 0.3535 in size on all eight outputs, and 8
// x 0.125 = 1. All inputs are read before the first output is written.
void EventHorizonEngine::applyFeedbackMatrix (const float* in, float* out) const noexcept
{
    // The Sylvester-ordered Hadamard matrix (entry r, k is +1 when r AND k has an even bit
    // count) as three butterfly stages, scaled by 1 / sqrt 8.
    const auto a0 = in[0] + in[1], a1 = in[0] - in[1], a2 = in[2] + in[3], a3 = in[2] - in[3];
    const auto a4 = in[4] + in[5], a5 = in[4] - in[5], a6 = in[6] + in[7], a7 = in[6] - in[7];
    const auto b0 = a0 + a2, b1 = a1 + a3, b2 = a0 - a2, b3 = a1 - a3;
    const auto b4 = a4 + a6, b5 = a5 + a7, b6 = a4 - a6, b7 = a5 - a7;
    constexpr float scale = 0.35355338f;
    out[0] = (b0 + b4) * scale;
    out[1] = (b1 + b5) * scale;
    out[2] = (b2 + b6) * scale;
    out[3] = (b3 + b7) * scale;
    out[4] = (b0 - b4) * scale;
    out[5] = (b1 - b5) * scale;
    out[6] = (b2 - b6) * scale;
    out[7] = (b3 - b7) * scale;
}

void EventHorizonEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (input.controls.bypassed)
        return;
    const auto [left, right, numSamples] = FXInputGuard::stereoChannels (context.getOutputBlock());
    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    const auto phasePerHz = kTwoPi / (float) sampleRate;
    std::array<float, kNumLines> y {}, m {};

    for (int n = 0; n < numSamples; ++n)
    {
        const auto v = input.controls.next();
        const auto c = v.character;
        const auto fz = v.freeze;
        const auto frozen = input.controls.frozen;

        if (input.controlDue())
            updateControlState (v.size, v.tone, v.lowDecay, c);

        const auto xL = left[n];
        // A mono block feeds its one channel to both halves of the network.
        const auto xR = right != nullptr ? right[n] : xL;
        const auto diffusedL = input.left.process (xL);
        const auto diffusedR = input.right.process (xR);

        // The swing is 1 % of the delay at character 0 and 2.5 % at 1; a deeper one would exceed
        // the length the lines were sized for.
        const auto depth = 0.01f + 0.015f * c * c;
        for (size_t k = 0; k < lines.size(); ++k)
            y[k] = lines[k].read (frozen, depth, phasePerHz);

        applyFeedbackMatrix (y.data(), m.data());
        for (size_t k = 0; k < lines.size(); k += 2)
            rotate (m[k], m[k + 1], rotation1Cos, rotation1Sin);
        for (size_t k : { 0u, 1u, 4u, 5u })
            rotate (m[k], m[k + 2], rotation2Cos, rotation2Sin);

        feedLines (lines, lineAllpass, lineDamping, m, fz, frozen, 0.25f, 4, diffusedL, diffusedR);

        // Overwrites the input in place, which is why xL and xR were taken first. For unrelated
        // line signals the factor 0.5 keeps the sum of four at the average power of one.
        left[n] = 0.5f * (y[0] - y[1] + y[2] - y[3]);
        if (right != nullptr)
            right[n] = 0.5f * (y[4] - y[5] + y[6] - y[7]);
    }
}
} // namespace Zuzorudiv
