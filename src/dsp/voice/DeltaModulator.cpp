/*
 * Produces one modulator sample per call, from either a phase-driven oscillator or a held random
 * value. Both branches leave their result in lastOutput, which the oscillator reads on its next
 * sample to bend its phase, so output memory carries over when the wave changes. The feedback
 * argument therefore means phase bend in one branch and hold length in the other.
 */
#include "dsp/voice/DeltaModulator.h"

#include "dsp/voice/FastMath.h"
#include "dsp/voice/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Rational approximation of tanh, close enough for the feedback bend.
float tanhApprox (float x) noexcept
{
    const float x2 = x * x;
    return x * (((x2 + 378.0f) * x2 + 17325.0f) * x2 + 135135.0f) /
           (((28.0f * x2 + 3150.0f) * x2 + 62370.0f) * x2 + 135135.0f);
}
} // namespace

DeltaModulator::DeltaModulator() = default;

void DeltaModulator::setRate (double newRate) noexcept
{
    // The comparison is also false for NaN, which therefore falls back to 44100.
    rate = newRate > 1.0 ? newRate : 44100.0;
    resetState();
}

void DeltaModulator::setWave (int newWave) noexcept
{
    const int w = std::clamp (newWave, 0, (int)PinkNoise);
    // Selecting the current wave again leaves a running triangle undisturbed.
    if (w != wave && (w == Triangle || wave == Triangle))
        integrator = 0.0f;
    wave = w;
}

void DeltaModulator::resetState() noexcept
{
    phase = 0.0f;
    lastOutput = 0.0f;
    prevOutput = 0.0f;
    integrator = 0.0f;
    heldValue = 0.0f;
    // Zero makes the next noise sample draw at once. The pink filter's memories and mean are kept.
    holdCountdown = 0;
}

float DeltaModulator::process (float slotAFrequency, float ratio, float feedback) noexcept
{
    const float d = wave == WhiteNoise || wave == PinkNoise ? noiseSample (feedback)
                                                            : oscillatorSample (slotAFrequency, ratio, feedback);
    lastOutput = d;
    return d;
}

float DeltaModulator::oscillatorSample (float slotAFrequency, float ratio, float feedback) noexcept
{
    // Averaging cancels a sample-to-sample alternation in the feedback: 1 and -1 give 0. It must
    // be taken before prevOutput is overwritten.
    const float h = (lastOutput + prevOutput) * 0.5f;
    prevOutput = lastOutput;

    const auto r = (float)rate;
    // Cycles per sample, held below half the rate: ratio 2 at 440 Hz and 48000 Hz gives about
    // 0.0183. Negative products become 0.
    const float dt = std::clamp (std::clamp (ratio * slotAFrequency, 0.0f, 0.499f * r) / r, 0.0f, 0.499f);
    // Only the read position is bent, while the stored phase advances evenly. With feedback 1 and
    // h = 1 the shift is about 1.52 cycles, so phase 0.25 reads at about 0.77.
    const float t = FastMath::fractionalPart (phase + 2.0f * feedback * tanhApprox (h));
    const float u = FastMath::fractionalPart (t + 0.5f);
    const float q = t < 0.5f ? 1.0f : -1.0f;

    float out = 0.0f;
    switch (wave)
    {
    case Sine:
        out = std::sin (2.0f * std::numbers::pi_v<float> * t);
        break;
    case Triangle:
    {
        const float v = q + Oscillator::polyBlep (t, dt) - Oscillator::polyBlep (u, dt);
        // Integrates the square with a small leak that lets any offset die away. Half a cycle at 1
        // adds roughly 0.5, which the factor 4 turns into the swing from -1 to 1. The clamp
        // catches the start from 0, where the climb would overshoot.
        integrator = v * dt + (1.0f - dt) * integrator;
        out = std::clamp (4.0f * integrator, -1.0f, 1.0f);
        break;
    }
    case Saw:
        out = 2.0f * t - 1.0f - Oscillator::polyBlep (t, dt);
        break;
    case Square:
        out = q + Oscillator::polyBlep (t, dt) - Oscillator::polyBlep (u, dt);
        break;
    default:
        break;
    }

    phase = FastMath::fractionalPart (phase + dt);
    return out;
}

float DeltaModulator::noiseSample (float feedback) noexcept
{
    // A countdown of 1 or less draws anew, so a value lasts holdSamples + 1 samples. At 48000 Hz,
    // feedback 0.5 gives 2400 * 0.25 = 600, hence 601 samples, and feedback 0 draws every sample.
    if (holdCountdown-- >= 2)
        return heldValue;

    const float r = 2.0f * std::min (random.nextFloat(), 0.9999999f) - 1.0f;
    float value = r;
    if (wave == PinkNoise)
    {
        // Low-pass filters of different speeds add up to a roughly pink spectrum. They advance
        // once per draw, not once per sample.
        auto& b = pinkState;
        b[0] = 0.99886f * b[0] + 0.0555179f * r;
        b[1] = 0.99332f * b[1] + 0.075075902f * r;
        b[2] = 0.969f * b[2] + 0.153852f * r;
        b[3] = 0.8665f * b[3] + 0.3104856f * r;
        b[4] = 0.55f * b[4] + 0.53295219f * r;
        b[5] = 0.7616f * b[5] - 0.016898f * r;
        const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + 0.5362f * r;
        // Subtracting the slow running mean removes drift.
        value = (pink - pinkMean) * 0.11f;
        pinkMean = 0.9997f * pinkMean + 0.00029999018f * pink;
    }

    heldValue = value;
    const double holdSamples = std::trunc (std::trunc (0.05 * rate) * (double)(feedback * feedback));
    holdCountdown = (int32_t)holdSamples + 1;
    return value;
}
