#include <gtest/gtest.h>

#include "dsp/fx/OrluneEQBiquad.h"
#include "dsp/fx/OrluneEQLaneSnapshot.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace Biquad = ORLUNE::DSP::OrluneEQBiquad;
using ORLUNE::DSP::OrluneEQLaneSnapshot;

namespace
{
// The section's coefficients run as a transposed direct form: the plain meaning of b and a.
std::vector<double> runDirectForm (const Biquad::Coefficients& c, const std::vector<double>& input)
{
    double z1 = 0.0, z2 = 0.0;
    std::vector<double> output;
    for (const auto x : input)
    {
        const auto y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        output.push_back (y);
    }
    return output;
}

std::vector<double> noise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<double> samples ((size_t) length);
    for (auto& x : samples)
        x = 2.0 * random.nextDouble() - 1.0;
    return samples;
}
} // namespace

// Every band shape, from the lowest to the highest frequency, the narrowest to the widest q
// and the deepest cut to the largest boost: the section plays exactly the transfer function
// its biquad coefficients describe.
TEST (OrluneEQBiquad, SectionsPlayTheirBiquad)
{
    const auto input = noise (4000, 5);
    for (int type = OrluneEQLaneSnapshot::LowPass; type <= (int) OrluneEQLaneSnapshot::BandPass; ++type)
        for (const double f : { 20.0, 180.0, 1000.0, 9000.0, 19845.0 })
            for (const double q : { 0.1, 0.707, 4.0, 18.0 })
                for (const double g : { -24.0, -3.0, 6.0, 24.0 })
                {
                    Biquad::Coefficients c;
                    ASSERT_TRUE (Biquad::designBand (type, f, q, g, 44100.0, c)) << type << " " << f << " " << q << " " << g;
                    const auto expected = runDirectForm (c, input);
                    Biquad::State state {};
                    double largest = 1.0e-12, worst = 0.0;
                    for (size_t i = 0; i < input.size(); ++i)
                    {
                        const auto y = Biquad::run (c, state, input[i]);
                        largest = std::max (largest, std::abs (expected[i]));
                        worst = std::max (worst, std::abs (y - expected[i]));
                    }
                    EXPECT_LT (worst / largest, 1.0e-9) << type << " " << f << " " << q << " " << g;
                }

    // The default section passes every sample exactly.
    Biquad::State state {};
    for (const auto x : input)
        ASSERT_EQ (Biquad::run (Biquad::Coefficients {}, state, x), x);
}

// Without input a section's state never gains energy, however its coefficients jump: here a
// new random design of any shape every 16 samples, after a loud start.
TEST (OrluneEQBiquad, JumpingCoefficientsNeverAddEnergy)
{
    juce::Random random (83);
    const auto input = noise (256, 7);
    Biquad::Coefficients c;
    ASSERT_TRUE (Biquad::designBand (OrluneEQLaneSnapshot::Peak, 1000.0, 18.0, 24.0, 48000.0, c));
    Biquad::State state {};
    for (const auto x : input)
        Biquad::run (c, state, 4.0 * x);

    auto energy = state[0] * state[0] + state[1] * state[1];
    ASSERT_GT (energy, 0.0);
    for (int tick = 0; tick < 3000; ++tick)
    {
        const auto type = random.nextInt (7);
        const auto f = 20.0 * std::pow (1000.0, random.nextDouble());
        const auto q = 0.1 * std::pow (180.0, random.nextDouble());
        const auto g = 48.0 * random.nextDouble() - 24.0;
        ASSERT_TRUE (Biquad::designBand (type, std::min (f, 21600.0), q, g, 48000.0, c));
        for (int i = 0; i < 16; ++i)
            Biquad::run (c, state, 0.0);

        const auto now = state[0] * state[0] + state[1] * state[1];
        ASSERT_LE (now, energy * (1.0 + 1.0e-12)) << tick;
        energy = now;
    }
}

// Coefficients that are not those of a stable, damped section are refused and the target
// keeps what it held.
TEST (OrluneEQBiquad, UnstableOrUndampedPolesAreRefused)
{
    const double cases[][5] = {
        { 1.0, 0.0, 0.0, -2.0, 1.0 },  // double pole at z = 1
        { 1.0, 0.0, 0.0, 0.0, 1.0 },   // poles on the unit circle
        { 1.0, 0.0, 0.0, 0.0, 1.5 },   // poles outside it
        { 1.0, 0.0, 0.0, 2.5, 1.0 },   // a pole below z = -1
        { NAN, 0.0, 0.0, 0.1, 0.1 },
    };
    for (const auto& c : cases)
    {
        Biquad::Coefficients out;
        out.b0 = 0.5;
        EXPECT_FALSE (Biquad::Coefficients::fromBiquad (c[0], c[1], c[2], c[3], c[4], out)) << c[3] << " " << c[4];
        EXPECT_EQ (out.b0, 0.5);
    }
}
