/*
 * Runs the MutatorEngine modes on synthetic tables and checks their results, their use of random
 * numbers and the inputs they refuse. sourceTable builds the input and kModes pairs each mode with
 * its expected number of draws, so the general rules are tested in loops over that list. Seeds are
 * fixed or searched for, because a result depends on how many numbers a mode takes and in what
 * order. The last two cases call single effects directly and recompute their samples by formula.
 */
#include <gtest/gtest.h>

#include "RandomDraws.h"
#include "dsp/generators/MutatorEngine.h"

#include <cmath>

using orlune::test::drawsBetween;

namespace
{
constexpr int N = WavetableSet::kFrameSize;
using Mode = MutatorEngine::MutatorMode;

// A table whose frames move from a saw-like to a square-like spectrum, peaking at `peak`.
WavetableSet sourceTable (int frames, float peak = 0.8f)
{
    std::vector<float> flat;
    for (int f = 0; f < frames; ++f)
    {
        // Even harmonics fade out as the blend goes from 0 to 1: in a table of three frames the
        // second harmonic weighs 0.5, 0.25 and 0. A single frame takes the middle, which also
        // avoids dividing by zero.
        const float blend = frames > 1 ? (float)f / (float)(frames - 1) : 0.5f;
        std::vector<float> frame (N);
        float largest = 0.0f;
        for (int t = 0; t < N; ++t)
        {
            float v = 0.0f;
            for (int h = 1; h <= 12; ++h)
                v += ((h % 2 == 0) ? 1.0f - blend : 1.0f) / (float)h *
                     std::sin (6.2831855f * (float)h * (float)t / (float)N + 0.1f * (float)f);
            frame[(size_t)t] = v;
            largest = std::max (largest, std::abs (v));
        }
        // Frames are scaled one by one, so each reaches the requested peak whatever its harmonic
        // mix.
        for (auto& v : frame)
            flat.push_back (v * peak / largest);
    }
    WavetableSet set;
    set.loadFromFloatVector (flat, std::string ("Source"));
    return set;
}

float peakOf (const WavetableSet& set)
{
    float peak = 0.0f;
    for (const auto& frame : set.frames)
        for (const float v : frame)
            peak = std::max (peak, std::abs (v));
    return peak;
}

struct ModeCase
{
    // A plain function pointer is enough because the lambdas in the table capture nothing. HCM,
    // for example, takes 2 + n draws, which is 66 for 64 frames.
    Mode mode;
    // Random draws of a call on a table of n frames; -1 where the count depends on the table.
    int (*draws) (int n);
};

const ModeCase kModes[] = {
    {Mode::SpectralFM, [] (int) { return 2; }},      {Mode::HCM, [] (int n) { return 2 + n; }},
    {Mode::Wavefold, [] (int) { return 2; }},        {Mode::SpectralResonator, [] (int) { return -1; }},
    {Mode::VelmiraRecomb, [] (int) { return 0; }},   {Mode::ChaosCore, [] (int) { return 1; }},
    {Mode::SpectralLattice, [] (int) { return 0; }}, {Mode::HarmonicManifold, [] (int) { return 0; }},
};
} // namespace

TEST (MutatorEngine, EveryModeIsReproducibleFromItsSeedAndDrawsAsStated)
{
    constexpr juce::int64 kSeed = 0x5eed1234abcdLL;
    // One frame is the edge case for code that moves across a table.
    for (const int frames : {1, 64})
    {
        const auto source = sourceTable (frames);
        for (const auto& c : kModes)
        {
            juce::Random first (kSeed);
            juce::Random second (kSeed);
            const auto a = MutatorEngine::generate (source, c.mode, 0.7f, first, 0.5f, 0.4f, 0.6f);
            const auto b = MutatorEngine::generate (source, c.mode, 0.7f, second, 0.5f, 0.4f, 0.6f);
            const auto label = "mode " + std::to_string ((int)c.mode) + ", " + std::to_string (frames) + " frames";
            ASSERT_NE (a, nullptr) << label;
            ASSERT_NE (b, nullptr) << label;

            // Equality is exact, with no tolerance: the same seed must give the same samples bit
            // for bit.
            EXPECT_EQ (a->frames, b->frames) << label;
            EXPECT_EQ (a->name, "Source (M)") << label;
            ASSERT_EQ (a->frames.size(), (size_t)frames) << label;
            EXPECT_TRUE (a->mipmapsReady) << label;
            // Guards against a mode that passes the other checks by returning its input unchanged.
            EXPECT_NE (a->frames, source.frames) << label;
            for (const auto& frame : a->frames)
                for (const float v : frame)
                    ASSERT_TRUE (std::isfinite (v)) << label;
            EXPECT_LE (peakOf (*a), 1.0f) << label;

            const int expectedDraws = c.draws (frames);
            if (expectedDraws >= 0)
            {
                EXPECT_EQ (drawsBetween (kSeed, first), expectedDraws) << label;
            }
            // Equal final seeds show that both runs advanced the generator alike, which also
            // covers the mode whose draw count is not listed.
            EXPECT_EQ (first.getSeed(), second.getSeed()) << label;
        }
    }
}

TEST (MutatorEngine, TheAmountIsClampedAndATinyOneCopiesTheSource)
{
    const auto source = sourceTable (3);
    for (const auto& c : kModes)
    {
        juce::Random random (42);
        const auto copy = MutatorEngine::generate (source, c.mode, 0.0005f, random, 0.5f, 0.5f, 0.5f);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->frames, source.frames) << (int)c.mode;
        EXPECT_EQ (copy->name, "Source (M)");
        // The copy must leave the generator untouched, so a tiny amount does not shift the numbers
        // a later call receives.
        EXPECT_EQ (drawsBetween (42, random), 0) << (int)c.mode;

        juce::Random full (42);
        juce::Random beyond (42);
        const auto atOne = MutatorEngine::generate (source, c.mode, 1.0f, full, 0.5f, 0.5f, 0.5f);
        const auto above = MutatorEngine::generate (source, c.mode, 1.7f, beyond, 0.5f, 0.5f, 0.5f);
        // 1.7 must act as 1.0, with equal seeds ruling out random differences.
        EXPECT_EQ (above->frames, atOne->frames) << (int)c.mode;
    }
}

TEST (MutatorEngine, UnknownModesReturnTheSourceScaledToPeakOne)
{
    for (const float peak : {0.8f, 3.0f, 8.0f})
    {
        const auto source = sourceTable (2, peak);
        // 8 is one past the last mode and -1 lies before the first.
        for (const int mode : {8, -1})
            for (const float amount : {0.5f, 1.0f})
            {
                juce::Random random (3);
                const auto result = MutatorEngine::generate (source, (Mode)mode, amount, random, 0.5f, 0.5f, 0.5f);
                ASSERT_NE (result, nullptr);
                EXPECT_EQ (result->name, "Source (M)");
                // Only tables louder than 1 are scaled: peak 0.8 stays as it is, while 3 is
                // multiplied by 1/3 and 8 by 1/8. The amount plays no part.
                const float scale = peak > 1.0f ? 1.0f / peak : 1.0f;
                for (size_t f = 0; f < source.frames.size(); ++f)
                    for (int t = 0; t < N; ++t)
                        ASSERT_NEAR (result->frames[f][(size_t)t], source.frames[f][(size_t)t] * scale, 1e-6f)
                            << mode << " " << peak << " " << amount;
                EXPECT_EQ (drawsBetween (3, random), 0);
            }
    }
}

TEST (MutatorEngine, NothingComesBackForAnEmptySourceOrAnAbortedJob)
{
    juce::Random random (1);
    EXPECT_EQ (MutatorEngine::generate (WavetableSet(), Mode::Wavefold, 1.0f, random, 0.5f, 0.5f, 0.5f), nullptr);

    WavetableSet damaged = sourceTable (2);
    // One frame with 100 samples instead of 2048 is enough for the whole table to be refused.
    damaged.frames[1].resize (100);
    EXPECT_EQ (MutatorEngine::generate (damaged, Mode::Wavefold, 1.0f, random, 0.5f, 0.5f, 0.5f), nullptr);

    const auto source = sourceTable (4);
    // The flag is already set before the call, so a mode must notice it without help from another
    // thread.
    const std::atomic<bool> abort{true};
    for (const auto& c : kModes)
        EXPECT_EQ (MutatorEngine::generate (source, c.mode, 0.8f, random, 0.5f, 0.5f, 0.5f, &abort), nullptr)
            << (int)c.mode;
    // At amount 0 the abort still wins over the plain copy of the source.
    EXPECT_EQ (MutatorEngine::generate (source, Mode::Wavefold, 0.0f, random, 0.5f, 0.5f, 0.5f, &abort), nullptr);
}

TEST (MutatorEngine, WavefoldOnOneFrameUsesTheBaseDriveAndOffset)
{
    for (const bool positive : {true, false})
    {
        // Find a seed whose second draw gives the wanted bias sign.
        juce::int64 seed = 1;
        for (;; ++seed)
        {
            // The probe repeats the draws of applyWavefold, one float and then one bool. If that
            // order changed, the seed found here would no longer select the wanted sign.
            juce::Random probe (seed);
            probe.nextFloat();
            if (probe.nextBool() == positive)
                break;
        }

        const float a = 0.6f;
        std::vector<float> frame (N);
        for (int t = 0; t < N; ++t)
            frame[(size_t)t] = std::sin (6.2831855f * (float)t / N);
        const auto before = frame;
        juce::Random random (seed);
        MutatorEngine::applyWavefold (frame, a, random);

        // For a = 0.6 the drive is 2.2 and the offset 0.09 or -0.09. A sample of 0 with the
        // positive offset becomes sin (0.09 * 2.2 * pi / 2), about 0.306.
        const float drive = 1.0f + 2.0f * a;
        const float offset = 0.3f * (positive ? 0.5f * a : -0.5f * a);
        for (int t = 0; t < N; ++t)
            ASSERT_NEAR (frame[(size_t)t], std::sin ((before[(size_t)t] + offset) * drive * 3.1415927f / 2.0f), 1e-6f);
    }
}

TEST (MutatorEngine, SpectralFmLeavesTheFirstFrameUnmodulated)
{
    std::vector<float> frames (3 * N);
    // The phase restarts with each frame, so the three input frames are identical and later
    // differences come from the effect.
    for (size_t k = 0; k < frames.size(); ++k)
        frames[k] = std::sin (6.2831855f * 3.0f * (float)(k % N) / N);
    const auto before = frames;
    juce::Random random (77);
    MutatorEngine::applySpectralFM (frames, 0.9f, random);

    // The first frame is only read over 2047 of its 2048 steps.
    for (int j = 0; j < N; ++j)
    {
        // Output step 1024 reads position 1023.5, the mean of samples 1023 and 1024. The last step
        // reads just past 2046, so the interpolation stays inside the first frame.
        const float pos = (float)j / N * 2047.0f;
        const int k = (int)pos;
        const float frac = pos - (float)k;
        const float expected = (1.0f - frac) * before[(size_t)k] + frac * before[(size_t)(k + 1) % N];
        ASSERT_NEAR (frames[(size_t)j], expected, 1e-6f) << j;
    }

    // Later frames are modulated.
    const auto distance = [&] (int f)
    {
        double sum = 0.0;
        for (int j = 0; j < N; ++j)
            sum += std::abs (frames[(size_t)(f * N + j)] - before[(size_t)(f * N + j)]);
        return sum;
    };
    // The slightly stretched read already moves the first frame away from its input, so its
    // distance serves as the baseline instead of zero.
    EXPECT_GT (distance (1), 10.0 * distance (0));
    EXPECT_GT (distance (2), 10.0 * distance (0));
}
