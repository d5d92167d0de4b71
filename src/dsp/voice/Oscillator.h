#pragma once

#include "dsp/voice/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// One band-limited analytic oscillator: Saw and Square with polyBLEP edge correction, Triangle
// with polyBLAMP corner correction, and Sine. Used per unison voice and as the sub oscillator.
//
// Audio thread only.
class Oscillator
{
public:
    enum Waveform : int32_t
    {
        Saw = 0,
        Square,
        Sine,
        Triangle,
    };

    bool wrapped = false;   // the phase passed 1 during the last process call
    float phase = 0.0f;     // cycles, 0..1
    int32_t waveform = Saw; // any value outside 0..3 renders silence

    // Renders one sample into out and advances the phase. frequency in Hz (may be negative),
    // pulseWidth 0..1 (Square only), phaseOffset in cycles, added for this sample only.
    void process (float frequency, float pulseWidth, float phaseOffset, float& out, double sampleRate) noexcept
    {
        wrapped = false;
        const float dt = frequency / (float)sampleRate;
        const float t = FastMath::fractionalPart (phaseOffset + phase);
        const float l = std::abs (dt);

        switch (waveform)
        {
        case Saw:
            out = 2.0f * t - 1.0f - polyBlep (t, l);
            break;
        case Square:
        {
            const float t2 = std::fmod (t - pulseWidth + 1.0f, 1.0f);
            out = (pulseWidth > t ? 1.0f : -1.0f) + polyBlep (t, l) - polyBlep (t2, l);
            break;
        }
        case Sine:
            out = std::sin (2.0f * std::numbers::pi_v<float> * t);
            break;
        case Triangle:
        {
            const float w = std::min (l, 0.5f);
            const float t2 = t < 0.5f ? t + 0.5f : t - 0.5f;
            out = 1.0f - 4.0f * std::abs (t - 0.5f) + 8.0f * w * polyBlamp (t, w) - 8.0f * w * polyBlamp (t2, w);
            break;
        }
        default:
            out = 0.0f;
            break;
        }

        wrapped = FastMath::advancePhase (phase, dt);
    }

    // Band-limiting correction of a unit step at phase 0 for a phase increment l (polyBLEP).
    static float polyBlep (float x, float l) noexcept
    {
        if (x < l)
        {
            const float u = x / l;
            return 2.0f * u - u * u - 1.0f;
        }
        if (x > 1.0f - l)
        {
            const float u = (x - 1.0f) / l;
            return u * u + 2.0f * u + 1.0f;
        }
        return 0.0f;
    }

private:
    static float polyBlamp (float x, float l) noexcept
    {
        if (x < l)
        {
            const float u = x / l - 1.0f;
            return -(1.0f / 3.0f) * u * u * u;
        }
        if (x > 1.0f - l)
        {
            const float u = (x - 1.0f) / l + 1.0f;
            return (1.0f / 3.0f) * u * u * u;
        }
        return 0.0f;
    }
};
