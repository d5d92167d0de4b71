/*
 * Designs the sections that the header's run steps through. designBand picks the numerator and
 * denominator of a shape, normalise divides both by a0, and fromBiquad checks the poles and
 * derives the state-variable form from the quotients. The caller's coefficients are written only
 * after the checks have passed, so a refused design leaves its previous section intact.
 */
#include "dsp/fx/OrluneEQBiquad.h"

#include "dsp/fx/OrluneEQLaneSnapshot.h"

#include <limits>

namespace ORLUNE::DSP::OrluneEQBiquad
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

bool valid (double f, double q, double fs) noexcept
{
    return std::isfinite (f) && f > 0.0 && std::isfinite (q) && q > 0.0 && std::isfinite (fs) && fs > 0.0;
}

// Divides by a0 and stores the result when everything is finite.
bool normalise (double b0, double b1, double b2, double a0, double a1, double a2, Coefficients& out) noexcept
{
    if (! std::isfinite (a0) || std::abs (a0) <= kEpsilon)
        return false;

    return Coefficients::fromBiquad (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0, out);
}
} // namespace

bool Coefficients::fromBiquad (double b0, double b1, double b2, double a1, double a2, Coefficients& out) noexcept
{
    // The bilinear transform of s^2 + k s + 1 with s = (1 - 1/z) / (g (1 + 1/z)) has the
    // denominator (1 + g k + g^2) + 2 (g^2 - 1) / z + (1 - g k + g^2) / z^2, so its values at
    // z = 1 and z = -1 give g and k back, and those of the numerator the output mix.
    const auto atOne = 1.0 + a1 + a2;   // 4 g^2 / (1 + g k + g^2)
    const auto atMinusOne = 1.0 - a1 + a2; // 4 / (1 + g k + g^2)
    // Negated so that a NaN fails as well. The three conditions together put both poles inside the
    // unit circle, and they keep the square root and the divisions below away from zero.
    if (! (atOne > 0.0 && atMinusOne > 0.0 && a2 < 1.0))
        return false;

    Coefficients c;
    c.b0 = b0;
    c.b1 = b1;
    c.b2 = b2;
    c.a1 = a1;
    c.a2 = a2;

    // With a1 = a2 = 0 both sums are 1, so g = 1, k = 2 and d = dg = dgg = 0.25, the defaults of
    // the struct.
    const auto g = std::sqrt (atOne / atMinusOne);
    const auto k = 2.0 * (1.0 - a2) / (atMinusOne * g);
    // At z = -1 only the input path contributes, so m0 is the gain there; at z = 1 input and low
    // path add up, so m2 is the remainder.
    c.m0 = (b0 - b1 + b2) / atMinusOne;
    c.m2 = (b0 + b1 + b2) / atOne - c.m0;
    c.m1 = (2.0 * (b0 - b2) / atMinusOne - c.m0 * g * k) / g;
    c.d = 1.0 / (1.0 + g * (g + k));
    c.dg = g * c.d;
    c.dgg = g * c.dg;

    if (! (c.isFinite() && std::isfinite (c.m0) && std::isfinite (c.m1) && std::isfinite (c.m2) && std::isfinite (c.d)
           && std::isfinite (c.dgg)))
        return false;

    out = c;
    return true;
}

bool designBand (int32_t type, double f, double q, double g, double fs, Coefficients& out) noexcept
{
    // The range check on type is what lets the switch treat its default case as BandPass.
    if (! valid (f, q, fs) || ! std::isfinite (g) || type < 0 || type > (int32_t) OrluneEQLaneSnapshot::BandPass)
        return false;

    const auto gainShape = type == OrluneEQLaneSnapshot::LowShelf || type == OrluneEQLaneSnapshot::HighShelf
                           || type == OrluneEQLaneSnapshot::Peak;
    // At 0 dB numerator and denominator of these shapes are equal, so the section reduces to a
    // plain pass-through.
    if (gainShape && std::abs (g) <= 1.0e-12)
    {
        out = Coefficients {};
        return true;
    }

    const auto w = kTwoPi * f / fs;
    const auto cw = std::cos (w);
    // For f between half the rate and the rate the sine is negative, which moves the poles outside
    // the unit circle, and the design is refused.
    const auto alpha = std::sin (w) / (2.0 * q);
    // A is the square root of the linear gain: 12 dB gives about 1.995, and the peak's centre gain
    // is A * A, about 3.98.
    const auto A = std::pow (10.0, g / 40.0);
    const auto twoRootAAlpha = 2.0 * std::sqrt (A) * alpha;

    switch (type)
    {
        case OrluneEQLaneSnapshot::LowPass:
            return normalise ((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha, out);
        case OrluneEQLaneSnapshot::HighPass:
            return normalise ((1.0 + cw) / 2.0, -(1.0 + cw), (1.0 + cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha, out);
        case OrluneEQLaneSnapshot::LowShelf:
            return normalise (A * ((A + 1.0) - (A - 1.0) * cw + twoRootAAlpha), 2.0 * A * ((A - 1.0) - (A + 1.0) * cw),
                              A * ((A + 1.0) - (A - 1.0) * cw - twoRootAAlpha), (A + 1.0) + (A - 1.0) * cw + twoRootAAlpha,
                              -2.0 * ((A - 1.0) + (A + 1.0) * cw), (A + 1.0) + (A - 1.0) * cw - twoRootAAlpha, out);
        case OrluneEQLaneSnapshot::HighShelf:
            return normalise (A * ((A + 1.0) + (A - 1.0) * cw + twoRootAAlpha), -2.0 * A * ((A - 1.0) + (A + 1.0) * cw),
                              A * ((A + 1.0) + (A - 1.0) * cw - twoRootAAlpha), (A + 1.0) - (A - 1.0) * cw + twoRootAAlpha,
                              2.0 * ((A - 1.0) - (A + 1.0) * cw), (A + 1.0) - (A - 1.0) * cw - twoRootAAlpha, out);
        case OrluneEQLaneSnapshot::Peak:
            return normalise (1.0 + alpha * A, -2.0 * cw, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cw, 1.0 - alpha / A, out);
        case OrluneEQLaneSnapshot::Notch:
            return normalise (1.0, -2.0 * cw, 1.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha, out);
        default: // BandPass
            return normalise (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cw, 1.0 - alpha, out);
    }
}
} // namespace ORLUNE::DSP::OrluneEQBiquad
