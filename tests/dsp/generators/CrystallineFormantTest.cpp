/*
 * Checks the CrystallineFormant generator from its internal plan up to finished audio: the latent
 * state and filter sections computed for a morph, the vowel positions, and whole rendered frames.
 * Each test builds its own generators and sets their parameters before rendering, so no state
 * passes between tests. The frame tests hold the output to a peak ceiling, to a level that follows
 * the gain, and to repeatable rendering without allocations.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/CrystallineFormant.h"
#include "support/AllocationCounter.h"

#include <numeric>

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (CrystallineFormant, TheStartOfTheMorphSingsAnOpenA)
{
    CrystallineFormant formant; // vowel 0, spread 0, crackliness 0
    formant.setParameter (CrystallineFormant::kBandwidth, 10.0f);
    const auto latent = formant.computeLatentState (0.0f);
    EXPECT_EQ (latent.vowelPosition, 0.0f);
    EXPECT_EQ (latent.lateWindow, 0.0f);
    EXPECT_EQ (latent.crack, 0.0f);
    EXPECT_EQ (latent.lateCrack, 0.0f);
    EXPECT_EQ (latent.narrowness, 0.0f);

    // Bandwidth 10 leaves qBase at 4.8, so the first formant's Q is 1.18 x 4.8.
    const auto plan = formant.planSections (latent);
    EXPECT_NEAR (plan.q[0], 5.664f, 1.0e-5f);
    EXPECT_NEAR (plan.q[4], 2.6f * (1.0f - 0.16f * latent.grit), 1.0e-5f);

    const std::array<float, 4> a{800.0f, 1150.0f, 2900.0f, 3900.0f};
    EXPECT_EQ (CrystallineFormant::computeVowelState (0.0f), a);
    // The last fifth runs from U back to A: halfway there, each formant is the midpoint.
    const auto between = CrystallineFormant::computeVowelState (0.9f);
    // Position 0.9 lies halfway between 0.8, where U sits, and 1.0, which is A again. The first
    // formant is then 0.5 x (325 + 800) = 562.5.
    const float u[4] = {325.0f, 700.0f, 2530.0f, 3500.0f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (between[k], 0.5f * (u[k] + a[k]), 0.01f) << k;
}

TEST (CrystallineFormant, FramesPeakAtMost092WithoutDc)
{
    const std::vector<std::pair<int, float>> settings[] = {
        {},
        {{CrystallineFormant::kGain, 2.0f}, {CrystallineFormant::kCrackliness, 1.0f}},
        {{CrystallineFormant::kGain, 0.05f}, {CrystallineFormant::kBandwidth, 0.5f}},
        {{CrystallineFormant::kVowel, 0.7f}, {CrystallineFormant::kFormantSpread, 1.0f}, {CrystallineFormant::kNoiseColor, 1.0f}},
        {{CrystallineFormant::kGain, 1.0e30f}, {CrystallineFormant::kBandwidth, -1.0e30f}},
    };
    for (const auto& values : settings)
    {
        CrystallineFormant formant;
        for (const auto& [id, value] : values)
            formant.setParameter (id, value);
        for (const float morph : {0.0f, 0.32f, 0.76f, 1.0f})
        {
            const auto frame = renderFrame (formant, morph);
            // Finiteness comes first because peakOf passes over NaN: std::max keeps the old peak
            // when the comparison with NaN is false.
            ASSERT_TRUE (orlune::test::allFinite (frame));
            EXPECT_LE (peakOf (frame), 0.92f) << "morph " << morph;
            const float peak = peakOf (frame);
            // The mean is checked just for audible frames that stay clear of the ceiling; louder
            // ones are held to the peak limit alone.
            if (peak > 0.0f && peak < 0.9f)
            {
                EXPECT_NEAR (std::accumulate (frame.begin(), frame.end(), 0.0) / 2048.0, 0.0, 1.0e-5) << morph;
            }
        }
    }

    // A quiet frame is left at its level: the gain scales it linearly.
    CrystallineFormant quiet;
    quiet.setParameter (CrystallineFormant::kGain, 0.01f);
    CrystallineFormant quieter;
    quieter.setParameter (CrystallineFormant::kGain, 0.005f);
    const auto a = renderFrame (quiet, 0.4f);
    const auto b = renderFrame (quieter, 0.4f);
    // Halving the gain halves the samples only while the ceiling leaves the louder frame alone, so
    // that is established first.
    ASSERT_LT (peakOf (a), 0.92f);
    for (size_t s = 0; s < a.size(); s += 101)
        EXPECT_NEAR (b[s], 0.5f * a[s], 1.0e-6f) << s;
}

TEST (CrystallineFormant, AFrameDependsOnlyOnParametersAndMorphAndAllocatesNothing)
{
    CrystallineFormant formant;
    formant.setParameter (CrystallineFormant::kCrackliness, 0.8f);
    juce::AudioBuffer<float> buffer (1, 2048);
    // This first render and the copy below stay outside the counted scope, since building the
    // vector allocates.
    formant.generateFrame (0.8f, buffer);
    const std::vector<float> first (buffer.getReadPointer (0), buffer.getReadPointer (0) + 2048);

    {
        const orlune::test::ScopedAllocationCount allocations;
        // A frame at another morph comes between the two renders at 0.8, so anything carried over
        // from it would break the exact comparison below.
        formant.generateFrame (0.1f, buffer);
        formant.generateFrame (0.8f, buffer);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + 2048), first);
}
