/*
 * Checks the partial counts, the level and the repeatability of PhaseScatter frames. Settings go
 * in through setParameter, renderFrame has generateFrame fill a fresh buffer, and the tests
 * measure the copy it returns. The allocation check calls generateFrame directly, because
 * renderFrame allocates a buffer and a vector itself.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/PhaseScatter.h"
#include "support/AllocationCounter.h"

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (PhaseScatter, SpreadSetsTheHarmonicAndEventCounts)
{
    struct Case
    {
        float spread;
        int harmonics, events;
    };
    // The harmonic rows inside 0..1 fit 14 + 34 * spread, rounded: 0.375 gives 26.75, so 27. The
    // event rows fit 2 + 4 * spread with ties to even: 0.125 gives 0.5, which rounds to 0 and
    // leaves 2. A huge negative spread ends at 12 harmonics, below the 14 of spread 0, so spread
    // is not simply clamped to 0..1.
    const Case cases[] = {
        {0.0f, 14, 2}, {1.0f, 48, 6}, {0.5f, 31, 4}, {0.125f, 18, 2}, {0.375f, 27, 4}, // 1.5 to even: 2
        {-1.0e30f, 12, 2}, {1.0e30f, 48, 6},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PhaseScatter::harmonicCount (c.spread), c.harmonics) << c.spread;
        EXPECT_EQ (PhaseScatter::eventCount (c.spread), c.events) << c.spread;
    }
}

TEST (PhaseScatter, FramesPeakAtMost096)
{
    // The empty row renders the defaults; the last one sends values far outside any useful range,
    // which must still give finite samples.
    const std::vector<std::pair<int, float>> settings[] = {
        {},
        {{PhaseScatter::kScatter, 1.0f}, {PhaseScatter::kSpread, 1.0f}, {PhaseScatter::kMix, 1.0f}},
        {{PhaseScatter::kScatter, 0.0f}, {PhaseScatter::kSpread, 0.0f}, {PhaseScatter::kMix, 0.0f}},
        {{PhaseScatter::kScatter, 1.0e30f}, {PhaseScatter::kMix, -1.0e30f}},
    };
    for (const auto& values : settings)
    {
        PhaseScatter scatter;
        for (const auto& [id, value] : values)
            scatter.setParameter (id, value);
        for (const float morph : {0.0f, 0.5f, 1.0f})
        {
            const auto frame = renderFrame (scatter, morph);
            ASSERT_TRUE (orlune::test::allFinite (frame));
            EXPECT_LE (peakOf (frame), 0.96f) << morph;
        }
    }

    // Mix 0 leaves only the plain layer, well below the limit: it is not scaled.
    PhaseScatter plain;
    plain.setParameter (PhaseScatter::kMix, 0.0f);
    const auto frame = renderFrame (plain, 0.0f);
    EXPECT_LT (peakOf (frame), 0.96f);
    EXPECT_GT (peakOf (frame), 0.4f);
}

TEST (PhaseScatter, EqualSettingsRenderEqualFramesWithoutAllocating)
{
    PhaseScatter first, second;
    for (auto* scatter : {&first, &second})
        scatter->setParameter (PhaseScatter::kSpread, 0.9f);
    EXPECT_EQ (renderFrame (first, 0.6f), renderFrame (second, 0.6f));
    EXPECT_NE (renderFrame (first, 0.6f), renderFrame (first, 0.2f));

    // The buffer is created before the counter starts, so that only generateFrame is counted.
    juce::AudioBuffer<float> buffer (1, 2048);
    const orlune::test::ScopedAllocationCount allocations;
    first.generateFrame (0.9f, buffer);
    EXPECT_EQ (allocations.count(), 0u);
}
