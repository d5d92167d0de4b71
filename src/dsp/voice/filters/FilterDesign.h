#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Small design rules the filter models share.
namespace ORLUNEFilters::FilterDesign
{
// Every frequency a model designs a filter for stays in [20 Hz, 0.48 * sampleRate], so no
// model is asked for a pole at or above Nyquist when the voice runs below 40 kHz.
inline float clampFrequency (float hz, double sampleRate) noexcept
{
    return juce::jlimit (20.0f, static_cast<float> (0.48 * sampleRate), hz);
}

// Maps the 20 Hz..20 kHz cutoff onto a 0.5..2 scale of formant frequencies (1 at 6680 Hz).
inline float formantScale (float cutoff) noexcept
{
    return (cutoff - 20.0f) * 1.5f / 19980.0f + 0.5f;
}

// Equal-power weights of a low / band / high morph: 0 low-pass, 0.5 band-pass, 1 high-pass.
template <typename T>
struct MorphWeights
{
    T low, band, high;
};

template <typename T>
MorphWeights<T> morphWeights (T position) noexcept
{
    const T pi = juce::MathConstants<T>::pi;
    if (position < T (0.5))
    {
        const T theta = position * pi;
        return { std::cos (theta), std::sin (theta), T (0) };
    }
    const T theta = (position - T (0.5)) * pi;
    return { T (0), std::cos (theta), std::sin (theta) };
}
} // namespace ORLUNEFilters::FilterDesign
