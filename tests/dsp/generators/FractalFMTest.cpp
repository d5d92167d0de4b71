/*
 * Checks the FractalFM generator: how it stores parameters, how loud its frames get and whether
 * rendering allocates. Parameters are written first and then either read back or heard through a
 * rendered frame. The recursion depth gets the closest look, because it is held to a whole number
 * in a fixed range however it is changed, by a direct write or by mutation.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/FractalFM.h"
#include "support/AllocationCounter.h"

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (FractalFM, RecursionDepthIsRoundedAndLimitedToOneToEight)
{
    // Halves round up, 2.5 to 3 and 1.5 to 2, which rules out rounding to the nearest even number.
    // Values as large as 1e30 must end at the limits too.
    const std::pair<float, float> cases[] = {
        {8.6f, 8.0f}, {0.2f, 1.0f}, {2.5f, 3.0f}, {1.5f, 2.0f}, {1.49f, 1.0f}, {-4.0f, 1.0f}, {5.0f, 5.0f},
        {1.0e30f, 8.0f}, {-1.0e30f, 1.0f},
    };
    for (const auto& [written, stored] : cases)
    {
        FractalFM fm;
        fm.setParameter (FractalFM::kRecursionDepth, written);
        EXPECT_EQ (fm.getParameterValue (FractalFM::kRecursionDepth), stored) << written;
    }

    // Other parameters are stored as given; unknown ids read 0.
    FractalFM fm;
    fm.setParameter (FractalFM::kIndex, 40.0f);
    EXPECT_EQ (fm.getParameterValue (FractalFM::kIndex), 40.0f);
    fm.setParameter (7, 1.0f);
    EXPECT_EQ (fm.getParameterValue (7), 0.0f);
    EXPECT_EQ (fm.getParameterValue (0), 0.0f);

    // The mutations run on one object, so their changes build on each other and the depth must
    // stay valid after each.
    for (int i = 0; i < 20; ++i)
    {
        fm.mutate (1.0f);
        const float depth = fm.getParameterValue (FractalFM::kRecursionDepth);
        EXPECT_TRUE (depth >= 1.0f && depth <= 8.0f && depth == std::round (depth)) << depth;
    }
}

TEST (FractalFM, FramesPeakAtMost088)
{
    const std::vector<std::pair<int, float>> settings[] = {
        {},
        {{FractalFM::kLevel, 2.0f}, {FractalFM::kIndex, 16.0f}, {FractalFM::kRecursionDepth, 8.0f}},
        {{FractalFM::kRatio, 10.0f}, {FractalFM::kFeedback, 1.0f}, {FractalFM::kInstability, 1.0f}},
        {{FractalFM::kRatio, 0.1f}, {FractalFM::kIndex, 0.0f}, {FractalFM::kRecursionDepth, 1.0f}},
        {{FractalFM::kLevel, 1.0e30f}, {FractalFM::kIndex, 1.0e30f}},
    };
    for (const auto& values : settings)
    {
        FractalFM fm;
        for (const auto& [id, value] : values)
            fm.setParameter (id, value);
        for (const float morph : {0.0f, 0.5f, 1.0f})
        {
            const auto frame = renderFrame (fm, morph);
            ASSERT_TRUE (orlune::test::allFinite (frame));
            EXPECT_LE (peakOf (frame), 0.88f) << morph;
        }
    }

    // A quiet frame keeps its level: the level parameter scales it linearly.
    FractalFM quiet, quieter;
    quiet.setParameter (FractalFM::kLevel, 0.2f);
    quieter.setParameter (FractalFM::kLevel, 0.1f);
    const auto a = renderFrame (quiet, 0.3f);
    const auto b = renderFrame (quieter, 0.3f);
    // The halving below holds only if the ceiling has not scaled the louder frame.
    ASSERT_LT (peakOf (a), 0.88f);
    for (size_t s = 0; s < a.size(); s += 101)
        EXPECT_NEAR (b[s], 0.5f * a[s], 1.0e-6f) << s;
}

TEST (FractalFM, ADeeperChainChangesTheSoundAndFramesAllocateNothing)
{
    FractalFM shallow, deep;
    shallow.setParameter (FractalFM::kRecursionDepth, 1.0f);
    deep.setParameter (FractalFM::kRecursionDepth, 8.0f);
    // The two ends of the depth range are compared; a single differing sample is enough to pass.
    EXPECT_NE (renderFrame (shallow, 0.5f), renderFrame (deep, 0.5f));

    juce::AudioBuffer<float> buffer (1, 2048);
    // The buffer and a first frame come before the counter starts, so only a later frame at a
    // different morph is counted.
    deep.generateFrame (0.0f, buffer);
    const orlune::test::ScopedAllocationCount allocations;
    deep.generateFrame (0.7f, buffer);
    EXPECT_EQ (allocations.count(), 0u);
}
