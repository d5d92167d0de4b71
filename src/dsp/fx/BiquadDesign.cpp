/*
 * Computes biquad coefficients in closed form from sample rate, frequency and gain, and hands the
 * six raw values to a JUCE coefficient set, which divides them by a0. Both shelves draw on the
 * same precomputed terms, while the peak works out its own from its Q.
 */
#include "dsp/fx/BiquadDesign.h"

#include <array>
#include <cmath>

namespace BiquadDesign
{
namespace
{
constexpr float kShelfQ = 0.707f;

struct ShelfTerms
{
    float a, c, beta;
};

// Terms the shelf formulas share: A = sqrt(max(gain, 1e-15)), c = cos w and
// beta = sqrt(A) sin w / 0.707.
ShelfTerms shelfTerms (double sampleRate, float frequency, float gainDb) noexcept
{
    // A is the square root of the linear gain because the finished filters reach A squared: +6 dB
    // is a gain of about 2, so A is about 1.41. The floor keeps A above 0 when the gain is 0.
    const auto a = std::sqrt (juce::jmax (gainFromDecibels (gainDb), 1.0e-15f));
    const auto omega = juce::MathConstants<float>::twoPi * frequency / (float) sampleRate;
    return { a, std::cos (omega), std::sqrt (a) * std::sin (omega) / kShelfQ };
}

// Assigning six values reuses the set's reserved storage.
void write (juce::dsp::IIR::Coefficients<float>& target, float b0, float b1, float b2, float a0, float a1, float a2) noexcept
{
    target = std::array<float, 6> { b0, b1, b2, a0, a1, a2 };
}
} // namespace

float gainFromDecibels (float decibels) noexcept
{
    return juce::Decibels::decibelsToGain (decibels, -100.0f);
}

juce::dsp::IIR::Coefficients<float>::Ptr makeIdentity()
{
    // Six values make the set second order, the size the write functions fill later.
    return new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

void writeLowShelf (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float gainDb) noexcept
{
    const auto [a, c, beta] = shelfTerms (sampleRate, frequency, gainDb);
    // The gain is A squared at DC and 1 at half the sample rate. At 0 dB A is 1, the b and a terms
    // match, and the signal passes unchanged.
    write (target,
           a * ((a + 1) - (a - 1) * c + beta),
           2 * a * ((a - 1) - (a + 1) * c),
           a * ((a + 1) - (a - 1) * c - beta),
           (a + 1) + (a - 1) * c + beta,
           -2 * ((a - 1) + (a + 1) * c),
           (a + 1) + (a - 1) * c - beta);
}

void writeHighShelf (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float gainDb) noexcept
{
    const auto [a, c, beta] = shelfTerms (sampleRate, frequency, gainDb);
    // The low shelf with the signs of its cosine terms swapped, which moves the boost or cut to
    // the top of the spectrum.
    write (target,
           a * ((a + 1) + (a - 1) * c + beta),
           -2 * a * ((a - 1) + (a + 1) * c),
           a * ((a + 1) + (a - 1) * c - beta),
           (a + 1) - (a - 1) * c + beta,
           2 * ((a - 1) - (a + 1) * c),
           (a + 1) - (a - 1) * c - beta);
}

void writePeak (juce::dsp::IIR::Coefficients<float>& target, double sampleRate, float frequency, float q, float gainDb) noexcept
{
    const auto a = std::sqrt (juce::jmax (gainFromDecibels (gainDb), 1.0e-15f));
    const auto omega = juce::MathConstants<float>::twoPi * frequency / (float) sampleRate;
    // A larger q gives a smaller alpha and a narrower band; q must not be 0.
    const auto alpha = std::sin (omega) / (2 * q);
    const auto cosOmega = std::cos (omega);
    // Numerator and denominator differ only in alpha * a against alpha / a, so the gain is A
    // squared at the centre and 1 at DC.
    write (target, 1 + alpha * a, -2 * cosOmega, 1 - alpha * a, 1 + alpha / a, -2 * cosOmega, 1 - alpha / a);
}
} // namespace BiquadDesign
