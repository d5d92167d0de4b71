#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// The dynamic EQ's second-order sections in double precision: the guarded transposed
// direct form II step and the designs of the band shapes and of the level detector's
// band-pass. Pure and allocation-free; audio thread.
namespace ORLUNE::DSP::OrluneEQBiquad
{
// Normalised coefficients (a0 = 1); the default passes the signal unchanged.
struct Coefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    bool isFinite() const noexcept
    {
        return std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2) && std::isfinite (a1) && std::isfinite (a2);
    }
};

using State = std::array<double, 2>;

// One sample through a section. An input that is not finite enters as 0; a section whose
// output or new state is not finite clears its state and outputs 0; state values below
// 1e-30 are stored as 0.
inline double run (const Coefficients& c, State& z, double x) noexcept
{
    if (! std::isfinite (x))
        x = 0.0;

    const auto y = c.b0 * x + z[0];
    const auto z1 = c.b1 * x - c.a1 * y + z[1];
    const auto z2 = c.b2 * x - c.a2 * y;
    // v - v is 0 for a finite v and NaN otherwise: one test for all three values.
    if (! ((y - y) + (z1 - z1) + (z2 - z2) == 0.0))
    {
        z = {};
        return 0.0;
    }

    z[0] = std::abs (z1) < 1.0e-30 ? 0.0 : z1;
    z[1] = std::abs (z2) < 1.0e-30 ? 0.0 : z2;
    return y;
}

// The section of a band shape (0 LowPass … 6 BandPass, whose peak gain is 0 dB) at frequency f, quality q and gain g
// (dB; shelves and peak) for rate fs. Shelves and peak at |g| <= 1e-12 pass unchanged.
// False, leaving `out` untouched, for an invalid input, an unknown shape or a result that
// is not finite.
bool designBand (int32_t type, double f, double q, double g, double fs, Coefficients& out) noexcept;
} // namespace ORLUNE::DSP::OrluneEQBiquad
