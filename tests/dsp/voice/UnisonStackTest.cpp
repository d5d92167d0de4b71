#include "dsp/voice/UnisonStack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Frequencies of the outer voices of a two-voice Classic stack (detune positions -1 and +1).
std::pair<float, float> outerFrequencies (float frequency, float detune, int mode = 0)
{
    UnisonCoreParams p;
    p.voiceCount = 2;
    p.mode = mode;
    p.detune = detune;
    UnisonStack stack;
    stack.setCore (p);
    stack.noteOn (1);
    UnisonStack::Frequencies f;
    stack.voiceFrequencies (frequency, 48000.0, f);
    return {f[0], f[1]};
}

float centsRatio (float spreadCents, float position, float detune)
{
    return std::exp2 (spreadCents * position * detune / 1200.0f);
}
} // namespace

TEST (UnisonStack, DetuneBlendsConstantBeatingIntoCents)
{
    // Detune 0: no detune on either side of the 5 Hz floor.
    for (float f : {2.0f, 440.0f})
    {
        const auto [low, high] = outerFrequencies (f, 0.0f);
        EXPECT_EQ (low, f);
        EXPECT_EQ (high, f);
    }

    // At or above 0.75 the ratio is pure cents (40 cents per unit in Classic).
    for (float f : {110.0f, 1760.0f})
    {
        const auto [low, high] = outerFrequencies (f, 0.8f);
        EXPECT_NEAR (high / f, centsRatio (40.0f, 1.0f, 0.8f), 2.0e-6f);
        EXPECT_NEAR (low / f, centsRatio (40.0f, -1.0f, 0.8f), 2.0e-6f);
    }

    // At 0.2 and below the voices beat at the same rate in Hz across the keyboard.
    {
        const float offset = 2.5f * std::pow (0.2f, 0.65f);
        for (float f : {100.0f, 1000.0f})
        {
            const auto [low, high] = outerFrequencies (f, 0.2f);
            EXPECT_NEAR (high - f, offset, 1.0e-3f * f / 100.0f);
            EXPECT_NEAR (f - low, offset, 1.0e-3f * f / 100.0f);
        }
    }

    // Below 5 Hz the cents rule alone applies; from 5 Hz on the Hz rule takes part.
    EXPECT_NEAR (outerFrequencies (4.99f, 0.3f).second / 4.99f, centsRatio (40.0f, 1.0f, 0.3f), 1.0e-6f);
    EXPECT_GT (std::abs (outerFrequencies (5.0f, 0.3f).second / 5.0f - centsRatio (40.0f, 1.0f, 0.3f)), 1.0e-3f);

    // The Hz offset never exceeds a fifth of the frequency.
    EXPECT_LE (outerFrequencies (6.0f, 0.3f, 4).second, 6.0f * 1.2f + 1.0e-4f);
}

TEST (UnisonStack, DriftWandersWithinItsRange)
{
    UnisonCoreParams p;
    p.voiceCount = 4;
    p.drift = 1.0f;
    UnisonStack stack;
    stack.setCore (p);
    stack.noteOn (77);

    const float limit = std::exp2 ((20.0f + 6.0f) / 1200.0f);
    float lowest = 1.0e9f, highest = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        UnisonStack::Frequencies f;
        stack.voiceFrequencies (1000.0f, 48000.0, f);
        for (int v = 0; v < stack.voiceCount(); ++v)
        {
            lowest = std::min (lowest, f[(size_t)v]);
            highest = std::max (highest, f[(size_t)v]);
        }
    }
    EXPECT_GE (lowest, 1000.0f / limit);
    EXPECT_LE (highest, 1000.0f * limit);
    EXPECT_GT (highest / lowest, std::exp2 (2.0f / 1200.0f)); // it does move
}

// A Chaos layout draws its jitter from the note's seed: laid out again for the same settings
// it is the same, a new spread moves only the pans, and only a new note draws anew.
TEST (UnisonStack, ChaosLayoutKeepsTheNotesDraws)
{
    UnisonCoreParams p;
    p.voiceCount = 8;
    p.mode = UnisonCoreParams::kChaosMode;
    p.detune = 0.3f;
    p.spread = 1.0f;
    p.blend = 0.5f;
    p.phaseRandom = 0.5f;
    UnisonStack stack;
    stack.setCore (p);
    stack.noteOn (1234);
    const auto first = stack.getLayout();

    auto relayout = [&] (float spread)
    {
        p.spread = spread;
        stack.setCore (p);
        stack.updateLayoutIfDirty();
        return stack.getLayout();
    };
    const auto again = relayout (1.0f);
    const auto narrower = relayout (0.5f);
    ASSERT_EQ (again.size(), 8u);
    ASSERT_EQ (narrower.size(), 8u);
    int pansMoved = 0;
    for (size_t v = 0; v < 8; ++v)
    {
        EXPECT_EQ (again[v].detuneNorm, first[v].detuneNorm) << v;
        EXPECT_EQ (again[v].gainL, first[v].gainL) << v;
        EXPECT_EQ (again[v].level, first[v].level) << v;
        EXPECT_EQ (again[v].phaseOffset, first[v].phaseOffset) << v;
        EXPECT_EQ (narrower[v].detuneNorm, first[v].detuneNorm) << v;
        EXPECT_EQ (narrower[v].level, first[v].level) << v;
        pansMoved += narrower[v].gainL != first[v].gainL ? 1 : 0;
    }
    EXPECT_GT (pansMoved, 0);

    stack.noteOn (4321);
    int redrawn = 0;
    for (size_t v = 0; v < 8; ++v)
        redrawn += stack.getLayout()[v].detuneNorm != first[v].detuneNorm ? 1 : 0;
    EXPECT_GT (redrawn, 0);
}

TEST (FastMath, PolynomialPowerOfTwoIsCloseToExact)
{
    for (float x = -3.0f; x <= 3.0f; x += 0.01f)
        EXPECT_NEAR (FastMath::exp2Poly (x) / std::exp2 (x), 1.0f, 3.0e-6f) << x;
    for (float x : {-1.0e6f, -3.5f, -1.0f, -0.5f, 0.0f, 0.25f, 2.0e9f, 1.0e20f})
        EXPECT_EQ (FastMath::floor (x), std::floor (x)) << x;
}
