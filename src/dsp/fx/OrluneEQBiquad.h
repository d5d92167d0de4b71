#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// The dynamic EQ's second-order sections in double precision: the guarded per-sample step
// and the designs of the band shapes and of the level detector's band-pass. Pure and
// allocation-free; audio thread.
//
// A section is described by its biquad coefficients (what the analyzer draws) but runs as a
// trapezoidal state-variable filter with the same transfer function. Its two states are
// integrator states whose energy never grows without input, whatever the coefficients do
// from one sample to the next, so a section whose frequency, q or gain moves (modulation,
// dynamics) stays bounded; a transposed direct form would not.
namespace ORLUNE::DSP::OrluneEQBiquad
{
struct Coefficients
{
    // The transfer function, normalised (a0 = 1); the default passes the signal unchanged.
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    // The same transfer function as a state-variable filter: the integrators' gain g and
    // damping k (through their precomputed products d, dg, dgg) and the output mix of the
    // input, band and low outputs.
    double d = 0.25, dg = 0.25, dgg = 0.25;
    double m0 = 1.0, m1 = 0.0, m2 = 0.0;

    bool isFinite() const noexcept
    {
        return std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2) && std::isfinite (a1) && std::isfinite (a2);
    }

    // The section of normalised biquad coefficients, or false when they are not finite or
    // their poles are not those of a stable, damped section (every band design with its
    // frequency below half the rate and q above 0 has such poles).
    static bool fromBiquad (double b0, double b1, double b2, double a1, double a2, Coefficients& out) noexcept;
};

using State = std::array<double, 2>;

// One sample through a section. An input that is not finite enters as 0; a section whose
// output or new state is not finite clears its state and outputs 0; state values below
// 1e-30 are stored as 0.
inline double run (const Coefficients& c, State& z, double x) noexcept
{
    if (! std::isfinite (x))
        x = 0.0;

    const auto v3 = x - z[1];
    const auto band = c.d * z[0] + c.dg * v3;
    const auto low = z[1] + c.dg * z[0] + c.dgg * v3;
    const auto s1 = 2.0 * band - z[0];
    const auto s2 = 2.0 * low - z[1];
    const auto y = c.m0 * x + c.m1 * band + c.m2 * low;
    // v - v is 0 for a finite v and NaN otherwise: one test for all three values.
    if (! ((y - y) + (s1 - s1) + (s2 - s2) == 0.0))
    {
        z = {};
        return 0.0;
    }

    z[0] = std::abs (s1) < 1.0e-30 ? 0.0 : s1;
    z[1] = std::abs (s2) < 1.0e-30 ? 0.0 : s2;
    return y;
}

// The section of a band shape (0 LowPass … 6 BandPass, whose peak gain is 0 dB) at frequency f, quality q and gain g
// (dB; shelves and peak) for rate fs. Shelves and peak at |g| <= 1e-12 pass unchanged.
// False, leaving `out` untouched, for an invalid input, an unknown shape or a result that
// is not finite.
bool designBand (int32_t type, double f, double q, double g, double fs, Coefficients& out) noexcept;
} // namespace ORLUNE::DSP::OrluneEQBiquad
