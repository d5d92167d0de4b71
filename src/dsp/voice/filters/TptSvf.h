#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace ORLUNEFilters
{
// Coefficients of the trapezoidal (zero-delay feedback) state-variable filter for a cutoff
// and Q. Callers keep the cutoff below Nyquist.
struct TptSvfCoefficients
{
    float g = 0.0f, k = 1.0f, a1 = 1.0f;

    static TptSvfCoefficients make (float cutoff, float sampleRate, float q) noexcept
    {
        return fromGainAndDamping (std::tan (juce::MathConstants<float>::pi * cutoff / sampleRate), 1.0f / q);
    }

    // The coefficients a fraction t (0..1) of the way from one set to another: g and k move
    // linearly and a1 follows them, so every step is a valid filter. t = 1 gives `to` exactly.
    static TptSvfCoefficients between (const TptSvfCoefficients& from, const TptSvfCoefficients& to, float t) noexcept
    {
        if (t >= 1.0f)
            return to;
        return fromGainAndDamping (from.g + (to.g - from.g) * t, from.k + (to.k - from.k) * t);
    }

    bool operator== (const TptSvfCoefficients& other) const noexcept { return g == other.g && k == other.k; }

private:
    static TptSvfCoefficients fromGainAndDamping (float g, float k) noexcept
    {
        TptSvfCoefficients c;
        c.g = g;
        c.k = k;
        c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
        return c;
    }
};

// The three simultaneous outputs; the band output peaks at Q (not at unity).
struct TptSvfOutputs
{
    float low, band, high;
};

// The two integrator states of one channel.
struct TptSvfState
{
    float s1 = 0.0f, s2 = 0.0f;

    TptSvfOutputs process (const TptSvfCoefficients& c, float x) noexcept
    {
        const float band = c.a1 * (c.g * (x - s2) + s1);
        const float low = s2 + c.g * band;
        const float high = x - low - c.k * band;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
        return { low, band, high };
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};
} // namespace ORLUNEFilters
