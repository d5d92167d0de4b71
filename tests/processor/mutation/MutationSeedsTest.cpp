#include <gtest/gtest.h>

#include "processor/mutation/MutationControls.h"
#include "processor/mutation/MutationSeeds.h"

#include <limits>

// The stable seeds are part of what a saved sound means: pinned to values worked out from the
// string hash (h = h x 101 + code point, unsigned 64-bit).
TEST (MutationSeeds, StableSeedsArePinned)
{
    EXPECT_EQ (ORLUNE::makeStableAutoMutationSeed (2, false, "table:3"), 5727650345813994763LL);
    EXPECT_EQ (juce::String ("ORLUNE_AUTO_MUTATE_SEED|osc=2|src=wt:table:3").hashCode64(), 5727650345813994763LL);
    EXPECT_EQ (ORLUNE::stableSeedFromHash (0, true), 5722559153822885757LL);
    EXPECT_EQ (ORLUNE::stableSeedFromHash (0, false), 3849327617562446897LL);
    EXPECT_EQ (ORLUNE::stableSeedFromHash (42, true), 42);
    // The Dedav form carries "forge:" in the tag and again in its key.
    EXPECT_EQ (ORLUNE::makeStableAutoMutationSeed (1, true, "forge:0"),
               juce::String ("ORLUNE_AUTO_MUTATE_SEED|osc=1|src=forge:forge:0").hashCode64());
}

TEST (MutationSeeds, StoredSeedsReadBackExactly)
{
    const auto big = std::numeric_limits<juce::int64>::max();
    struct Case
    {
        juce::var stored;
        int64_t seed;
    };
    const Case cases[] = {
        {juce::var ((juce::int64)-1234567890123456789LL), -1234567890123456789LL},
        {juce::var ("-1234567890123456789"), -1234567890123456789LL}, // as a reloaded state holds it
        {juce::var (" 42 "), 42},
        {juce::var ("99999999999999999999999"), big},
        {juce::var ("-99999999999999999999999"), std::numeric_limits<juce::int64>::min()},
        {juce::var (1.0e300), 9200000000000000000LL},
        {juce::var ("seed"), 0},
        {juce::var(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ORLUNE::seedFromVar (c.stored), c.seed) << c.stored.toString();
}

TEST (MutationSeeds, FreshSeedsAreNonZeroAndNew)
{
    for (int i = 0; i < 100; ++i)
    {
        const auto current = (int64_t)i - 50;
        const auto seed = ORLUNE::drawFreshZOZFluxSeed (current);
        EXPECT_NE (seed, 0);
        EXPECT_NE (seed, current);
    }
    juce::Random random (1);
    EXPECT_NE (ORLUNE::drawFreshMutationSeed (random), 0);
}

// The SMF controls: the mutation defaults 1.4 / 1.3 / 1.5 map to 0.6 / 0.5333 / 0.6667;
// values outside the range and NaN are limited.
TEST (MutationSeeds, SmfControlsMapToTheUnitRange)
{
    EXPECT_FLOAT_EQ (ORLUNE::mapSmfControl (1.4f), 0.6f);
    EXPECT_NEAR (ORLUNE::mapSmfControl (1.3f), 0.53333f, 1.0e-5f);
    EXPECT_NEAR (ORLUNE::mapSmfControl (1.5f), 0.66667f, 1.0e-5f);
    EXPECT_EQ (ORLUNE::mapSmfControl (0.1f), 0.0f);
    EXPECT_EQ (ORLUNE::mapSmfControl (9.0f), 1.0f);
    EXPECT_EQ (ORLUNE::mapSmfControl (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
