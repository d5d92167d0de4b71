/*
 * Runs a DeltaModulator sample by sample at 48 kHz and checks its output, phase and integrator.
 * Each case builds a new modulator and sets the rate, then the wave, so no state passes between
 * cases.
 */
#include "dsp/voice/DeltaModulator.h"

#include <gtest/gtest.h>

#include <cmath>

// The oscillator waves run at ratio times slot A's frequency; the increment is limited to
// 0.499 of a cycle per sample.
TEST (DeltaModulator, FrequencyIsTheRatioTimesSlotA)
{
    struct Case
    {
        float slotA, ratio, cyclesPerSecond;
    };
    // The third case asks for 40000 cycles per second, above the limit, so 0.499 x 48000 = 23952
    // is expected instead.
    const Case cases[] = {{440.0f, 2.0f, 880.0f}, {440.0f, 0.5f, 220.0f}, {20000.0f, 2.0f, 0.499f * 48000.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ratio * c.slotA);
        DeltaModulator delta;
        delta.setRate (48000.0);
        delta.setWave (DeltaModulator::Saw);
        double cycles = 0.0;
        float previous = delta.getPhase();
        for (int i = 0; i < 48000; ++i)
        {
            delta.process (c.slotA, c.ratio, 0.0f);
            const float phase = delta.getPhase();
            // A fall in phase counts as one wrap: 0.9 to 0.1 adds 0.2 of a cycle. This works
            // because the increment stays below a full cycle.
            cycles += phase < previous ? phase + 1.0f - previous : phase - previous;
            previous = phase;
        }
        EXPECT_NEAR (cycles, c.cyclesPerSecond, c.cyclesPerSecond * 1.0e-3);
    }
}

// The noise waves hold each value for trunc(0.05 s x rate x feedback^2) + 1 samples.
TEST (DeltaModulator, NoiseHoldTimeFollowsTheFeedback)
{
    // At feedback 0.5 the hold is 0.05 x 48000 x 0.25 = 600, plus 1.
    const std::pair<float, int> cases[] = {{1.0f, 2401}, {0.0f, 1}, {0.5f, 601}};
    for (const auto& [feedback, hold] : cases)
    {
        SCOPED_TRACE (feedback);
        DeltaModulator delta;
        delta.setRate (48000.0);
        delta.setWave (DeltaModulator::WhiteNoise);
        std::vector<float> out;
        for (int i = 0; i < 3 * hold + 1; ++i)
            out.push_back (delta.process (440.0f, 1.0f, feedback));
        for (int i = 1; i < hold; ++i)
            ASSERT_EQ (out[(size_t)i], out[0]) << i;
        EXPECT_NE (out[(size_t)hold], out[0]);
        EXPECT_EQ (out[(size_t)(2 * hold - 1)], out[(size_t)hold]);
    }
}

// Leaving Triangle clears its integrator; staying on Triangle keeps it.
TEST (DeltaModulator, TriangleIntegratorResetsOnlyAroundTriangle)
{
    auto integratorAfterSwitch = [] (int from, int to)
    {
        DeltaModulator delta;
        delta.setRate (48000.0);
        delta.setWave (DeltaModulator::Triangle);
        for (int i = 0; i < 100; ++i)
            delta.process (440.0f, 1.0f, 0.0f);
        delta.setWave (from);
        delta.setWave (to);
        return delta.getIntegrator();
    };
    EXPECT_EQ (integratorAfterSwitch (DeltaModulator::Triangle, DeltaModulator::Saw), 0.0f);
    // This also shows that 100 samples leave the integrator non-zero, without which the zero after
    // Saw would prove nothing.
    EXPECT_NE (integratorAfterSwitch (DeltaModulator::Triangle, DeltaModulator::Triangle), 0.0f);
}
