#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>

namespace ORLUNEFilters
{
// A second-order section normalised to a0 = 1: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// The designs follow the usual bilinear forms with n = 1 / tan(pi f / fs). Audio code designs
// in float, display code in double.
template <typename T>
struct BiquadCoefficients
{
    T b0 = T (1), b1 = T (0), b2 = T (0), a1 = T (0), a2 = T (0);

    static BiquadCoefficients lowPass (T sampleRate, T frequency, T q) noexcept
    {
        const auto p = prototype (sampleRate, frequency, q);
        return { p.c1, T (2) * p.c1, p.c1, p.a1, p.a2 };
    }

    static BiquadCoefficients highPass (T sampleRate, T frequency, T q) noexcept
    {
        const T m = std::tan (juce::MathConstants<T>::pi * frequency / sampleRate);
        const T c = T (1) / (T (1) + m / q + m * m);
        return { c, T (-2) * c, c, T (2) * c * (m * m - T (1)), c * (T (1) - m / q + m * m) };
    }

    // Unity gain at the centre frequency.
    static BiquadCoefficients bandPass (T sampleRate, T frequency, T q) noexcept
    {
        const auto p = prototype (sampleRate, frequency, q);
        const T b = p.c1 * p.n / q;
        return { b, T (0), -b, p.a1, p.a2 };
    }

    static BiquadCoefficients notch (T sampleRate, T frequency, T q) noexcept
    {
        const auto p = prototype (sampleRate, frequency, q);
        const T b = p.c1 * (T (1) + p.n * p.n);
        return { b, p.a1, b, p.a1, p.a2 };
    }

    static BiquadCoefficients allPass (T sampleRate, T frequency, T q) noexcept
    {
        const auto p = prototype (sampleRate, frequency, q);
        return { p.a2, p.a1, T (1), p.a1, p.a2 };
    }

    // Peaking bell with linear gain factor `gain` at the centre (A in the cookbook form).
    static BiquadCoefficients peak (T sampleRate, T frequency, T q, T gain) noexcept
    {
        const T omega = juce::MathConstants<T>::twoPi * frequency / sampleRate;
        const T alpha = std::sin (omega) / (T (2) * q);
        const T cosOmega = std::cos (omega);
        const T a0 = T (1) + alpha / gain;
        return { (T (1) + alpha * gain) / a0, T (-2) * cosOmega / a0, (T (1) - alpha * gain) / a0,
                 T (-2) * cosOmega / a0, (T (1) - alpha / gain) / a0 };
    }

    double magnitudeAt (double frequency, double sampleRate) const noexcept
    {
        const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
        const auto z2 = z1 * z1;
        const auto numerator = double (b0) + double (b1) * z1 + double (b2) * z2;
        const auto denominator = 1.0 + double (a1) * z1 + double (a2) * z2;
        return std::abs (numerator / denominator);
    }

private:
    struct Prototype
    {
        T n, c1, a1, a2;
    };

    static Prototype prototype (T sampleRate, T frequency, T q) noexcept
    {
        const T n = T (1) / std::tan (juce::MathConstants<T>::pi * frequency / sampleRate);
        const T c1 = T (1) / (T (1) + n / q + n * n);
        return { n, c1, T (2) * c1 * (T (1) - n * n), c1 * (T (1) - n / q + n * n) };
    }
};

// Transposed direct form II memory of one section.
struct BiquadState
{
    float s1 = 0.0f, s2 = 0.0f;

    float process (const BiquadCoefficients<float>& c, float x) noexcept
    {
        const float y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};
} // namespace ORLUNEFilters
