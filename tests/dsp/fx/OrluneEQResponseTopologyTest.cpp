/*
 * Checks the response computed from a snapshot against the transfer function written out by hand.
 * stageOfBand designs one biquad, setSection puts it in a band's bank A or bank B, and
 * directResponse evaluates the same stage separately, so the expected values are products or
 * blends of such terms. The first test looks at one bank at a time, the second at the level that
 * joins both banks, the crossfade and the output gain.
 */
#include "dsp/fx/OrluneEQBiquad.h"
#include "dsp/fx/OrluneEQResponseTopology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
using ResponseSnapshot = ORLUNE::DSP::OrluneEQResponseSnapshot;

ResponseSnapshot::Stage stageOfBand (int type, double f, double q, double gain, double fs)
{
    ORLUNE::DSP::OrluneEQBiquad::Coefficients c;
    EXPECT_TRUE (ORLUNE::DSP::OrluneEQBiquad::designBand (type, f, q, gain, fs, c));
    return {c.b0, c.b1, c.b2, c.a1, c.a2};
}

// One stage's response written out: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
std::complex<double> directResponse (const ResponseSnapshot::Stage& s, double f, double fs)
{
    // z^-1 on the unit circle: at a quarter of the rate, 12 kHz of 48 kHz, it is -i, so z1 * z1 is
    // -1.
    const auto z1 = std::polar (1.0, -2.0 * M_PI * f / fs);
    return (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
}

void setSection (ResponseSnapshot::Section& section, const ResponseSnapshot::Stage& stage, int count)
{
    section.on = true;
    section.stageCount = count;
    // Every slot gets the stage, also those past count, so a reader that ignored stageCount would
    // change the result.
    section.stages.fill (stage);
}
} // namespace

// The product of the active stages, at most four per band; the band's own on flag is not
// read; unusable rates, frequencies and coefficients are neutral.
TEST (OrluneEQResponseTopology, TransferMultipliesTheActiveStages)
{
    ResponseSnapshot snapshot;
    snapshot.sampleRate = 48000.0;
    const auto peak = stageOfBand (4, 1000.0, 1.0, 6.0, 48000.0);
    const auto cut = stageOfBand (0, 5000.0, 0.707, 0.0, 48000.0);
    setSection (snapshot.bands[1].bankA, peak, 1);
    setSection (snapshot.bands[3].bankA, cut, 6); // only four stages count
    snapshot.bands[1].on = false;                  // the section's flag decides

    for (const double f : {100.0, 1000.0, 7000.0})
    {
        const auto expected = directResponse (peak, f, 48000.0) * std::pow (directResponse (cut, f, 48000.0), 4.0);
        const auto h = ORLUNE::DSP::orluneEQResponseTopologyTransfer (snapshot, f, false);
        EXPECT_NEAR (h.real(), expected.real(), 1.0e-9) << f;
        EXPECT_NEAR (h.imag(), expected.imag(), 1.0e-9) << f;
    }
    EXPECT_EQ (ORLUNE::DSP::orluneEQResponseTopologyTransfer (snapshot, 1000.0, true), std::complex<double> (1.0))
        << "bank B is empty";

    for (const double f : {-1.0, std::nan (""), (double)INFINITY})
        EXPECT_EQ (ORLUNE::DSP::orluneEQResponseTopologyTransfer (snapshot, f, false), std::complex<double> (1.0));
    auto silentRate = snapshot;
    silentRate.sampleRate = 0.0;
    EXPECT_EQ (ORLUNE::DSP::orluneEQResponseTopologyTransfer (silentRate, 1000.0, false), std::complex<double> (1.0));
    // A neutral transfer of 1 shows as 20 * log10 (1) = 0 dB.
    EXPECT_DOUBLE_EQ (ORLUNE::DSP::orluneEQDisplayedLevelDb (silentRate, 1000.0), 0.0);
    auto damaged = snapshot;
    damaged.bands[3].bankA.stages[0].b1 = std::nan ("");
    damaged.bands[3].bankA.stages[1].a2 = INFINITY;
    const auto h = ORLUNE::DSP::orluneEQResponseTopologyTransfer (damaged, 7000.0, false);
    // Stages 0 and 1 of the four that count drop out, which leaves the cut a power of 2.
    const auto expected = directResponse (peak, 7000.0, 48000.0) * std::pow (directResponse (cut, 7000.0, 48000.0), 2.0);
    EXPECT_NEAR (std::abs (h - expected), 0.0, 1.0e-9) << "two stages count as 1";
}

// The displayed level follows the engine's crossfade as a sum of complex responses, adds
// the output gain and stops at -160 dB.
TEST (OrluneEQResponseTopology, DisplayedLevelCrossfadesTopologiesAndAddsTheOutput)
{
    ResponseSnapshot snapshot;
    snapshot.sampleRate = 48000.0;
    const auto current = stageOfBand (4, 1000.0, 2.0, 12.0, 48000.0);
    const auto previous = stageOfBand (5, 1000.0, 4.0, 0.0, 48000.0);
    setSection (snapshot.bands[0].bankA, current, 1);
    setSection (snapshot.bands[0].bankB, previous, 1);
    snapshot.progress = 0.25f;

    // 900 Hz lies beside the shared centre: at 1 kHz the notch would be about 0 and the blend
    // would say nothing about phase.
    const auto hCurrent = directResponse (current, 900.0, 48000.0);
    const auto hPrevious = directResponse (previous, 900.0, 48000.0);
    snapshot.transitioning = false;
    EXPECT_NEAR (ORLUNE::DSP::orluneEQDisplayedLevelDb (snapshot, 900.0), 20.0 * std::log10 (std::abs (hCurrent)),
                 1.0e-9)
        << "without the flag the previous topology is ignored";
    snapshot.transitioning = true;
    // Bank A is weighted by progress and bank B by the rest. The sum is taken before the
    // magnitude, so the phase between the two counts.
    EXPECT_NEAR (ORLUNE::DSP::orluneEQDisplayedLevelDb (snapshot, 900.0),
                 20.0 * std::log10 (std::abs (0.25 * hCurrent + 0.75 * hPrevious)), 1.0e-9);

    snapshot.transitioning = false;
    snapshot.outputGain = -6.0f;
    EXPECT_NEAR (ORLUNE::DSP::orluneEQDisplayedLevelDb (snapshot, 900.0),
                 20.0 * std::log10 (std::abs (hCurrent)) - 6.0, 1.0e-6);

    // A notch exactly at its frequency silences: the floor.
    ResponseSnapshot notch;
    notch.sampleRate = 48000.0;
    setSection (notch.bands[0].bankA, stageOfBand (5, 1000.0, 4.0, 0.0, 48000.0), 1);
    // Rounding may leave a tiny remainder instead of an exact 0, hence a bound here and not the
    // floor itself.
    EXPECT_LE (ORLUNE::DSP::orluneEQDisplayedLevelDb (notch, 1000.0), -100.0);
    ResponseSnapshot zero;
    zero.sampleRate = 48000.0;
    // With every b at 0 the magnitude is exactly 0 and its logarithm has no finite value, so the
    // level can only come from the floor.
    setSection (zero.bands[0].bankA, ResponseSnapshot::Stage{0.0, 0.0, 0.0, 0.0, 0.0}, 1);
    EXPECT_DOUBLE_EQ (ORLUNE::DSP::orluneEQDisplayedLevelDb (zero, 1000.0), -160.0);
}
