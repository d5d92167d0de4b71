/*
 * Pins how a world and a variant grow into a genome, how the world masks read that setting, and
 * how diffusion spreads a field. Genomes are compared gene by gene without tolerance, since equal
 * inputs must always grow the same individual. The range test covers every world with several
 * variants, including both ends. The diffusion test feeds in a single spike and reads the kernel
 * weights from the cells around it.
 */
#include <gtest/gtest.h>

#include "core/Lowbias32.h"
#include "AionStages.h"

#include <memory>

using namespace orlune::test::aion;

namespace
{

// Every gene is compared with plain equality. A field added to Genome has to be added here too, or
// the identity tests will not notice when it differs.
bool sameGenome (const Genome& a, const Genome& b)
{
    return a.variant == b.variant && a.seed == b.seed && a.g1 == b.g1 && a.g2 == b.g2 && a.g3 == b.g3 &&
           a.levelSway == b.levelSway && a.phaseDrift == b.phaseDrift && a.centreShift == b.centreShift &&
           a.partialRatios == b.partialRatios && a.formantCentres == b.formantCentres &&
           a.formantWidths == b.formantWidths && a.partialPhases == b.partialPhases && a.bandOffsets == b.bandOffsets &&
           a.bandGains == b.bandGains && a.rateFactors == b.rateFactors && a.shapes == b.shapes &&
           a.envelope == b.envelope;
}

template <size_t N> bool within (const std::array<float, N>& values, float lo, float hi)
{
    for (const float v : values)
        if (!(v >= lo && v <= hi))
            return false;
    return true;
}
} // namespace

TEST (AionGenome, EqualWorldAndVariantGrowIdenticalGenomes)
{
    EXPECT_TRUE (sameGenome (buildGenome (3, 0.314159f), buildGenome (3, 0.314159f)));
    // A variant step below 1 / 16777215 may leave the individual as it was; a real one does not.
    EXPECT_TRUE (sameGenome (buildGenome (3, 0.5f), buildGenome (3, 0.5f + 1.0e-9f)));
    // The variant becomes an integer in steps of 1 / 16777215, so 0.5 and 0.50001 lie about 168
    // steps apart and must give different seeds.
    EXPECT_NE (buildGenome (3, 0.5f).seed, buildGenome (3, 0.50001f).seed);
    EXPECT_NE (buildGenome (3, 0.5f).seed, buildGenome (4, 0.5f).seed);
    EXPECT_EQ (buildGenome (2, 1.0f).variant, 16777215);

    // Both hash lanes are salted: world 0 with variant 0 still mixes.
    const uint32_t seed = genomeSeed (0, 0);
    EXPECT_NE (seed, 0u);
    // The lowbias32 mixer maps zero to zero, so without a salt the all-zero input could stay
    // unmixed.
    EXPECT_NE (seed, ORLUNE::lowbias32 (0u));
    EXPECT_NE (buildGenome (0, 0.0f).g1, buildGenome (0, 1.0f).g1);
}

TEST (AionGenome, GenesStayWithinTheirRangesInEveryWorld)
{
    for (int world = 0; world < kWorldCount; ++world)
        for (const float variant : {0.0f, 0.123f, 0.314159f, 0.5f, 0.77f, 1.0f})
        {
            const Genome g = buildGenome (world, variant);
            SCOPED_TRACE (testing::Message() << "world " << world << " variant " << variant);
            EXPECT_TRUE (within (g.g1, -1.0f, 1.0f));
            EXPECT_TRUE (within (g.g2, -1.0f, 1.0f));
            EXPECT_TRUE (within (g.g3, -1.0f, 1.0f));
            // The upper limit is only a coarse guard against infinite or runaway ratios; the lower
            // one keeps every partial above zero.
            EXPECT_TRUE (within (g.partialRatios, 0.45f, 1.0e6f));
            EXPECT_TRUE (within (g.formantCentres, 14.0f, 760.0f));
            // Two worlds have limits of their own: world 4 allows 3.2 to 8.5, world 1 allows 1.5
            // to 15, and the others 1.5 to 8.5.
            EXPECT_TRUE (within (g.formantWidths, world == 4 ? 3.2f : 1.5f, world == 1 ? 15.0f : 8.5f));
            EXPECT_TRUE (within (g.partialPhases, -3.1415927f, 3.1415927f));
            EXPECT_TRUE (within (g.bandOffsets, -0.38f, 0.38f));
            EXPECT_TRUE (within (g.bandGains, 0.18f, 1.0f));
            EXPECT_TRUE (within (g.rateFactors, 0.62f, 1.42f));
            EXPECT_TRUE (within (g.envelope, 0.0f, 1.0f));
            EXPECT_TRUE (g.shapes[2] >= 5.0f && g.shapes[2] <= 13.0f);
            EXPECT_TRUE (g.levelSway >= 0.0f && g.levelSway <= 1.0f);
        }
}

TEST (AionGenome, WorldMasksStayInRangeAndReadBinZeroAsBinOne)
{
    for (int world = 0; world < kWorldCount; ++world)
    {
        auto values = defaultParameters();
        values[kWorldType] = (float)world;
        const Setting setting = makeSetting (values);
        // Steps of 7 through 64 frames reach both the first frame and frame 63.
        for (int frame = 0; frame < kFrames; frame += 7)
        {
            for (int bin = 0; bin < kBins; bin += 13)
            {
                const float mask = computeWorldNegativeMask (setting, world, bin, frame);
                ASSERT_TRUE (mask >= 0.0f && mask <= 1.0f) << world << " " << bin << " " << frame;
            }
            // The bin-zero rule is pinned for the other seven worlds; nothing is claimed for
            // worlds 6 and 7.
            if (world != 6 && world != 7)
            {
                EXPECT_EQ (computeWorldNegativeMask (setting, world, 0, frame),
                           computeWorldNegativeMask (setting, world, 1, frame))
                    << world;
            }
        }
    }

    // World 3's dark case ignores the frame; its usual case follows it.
    auto values = defaultParameters();
    const Setting usual = makeSetting (values);
    EXPECT_NE (computeWorldNegativeMask (usual, 3, 400, 0), computeWorldNegativeMask (usual, 3, 400, 40));
    // The three values change together, so the test does not tell which of them alone would select
    // the dark case.
    values[kLowBandAnchor] = 0.9f;
    values[kBrightness] = 0.3f;
    values[kSpectralFertility] = 0.4f;
    const Setting dark = makeSetting (values);
    EXPECT_EQ (computeWorldNegativeMask (dark, 3, 400, 0), computeWorldNegativeMask (dark, 3, 400, 40));
}

TEST (AionGenome, DiffusionMovesEachCellTowardsItsNeighbourhood)
{
    auto raw = std::make_unique<Workspace::FieldGrid>();
    auto diffused = std::make_unique<Workspace::FieldGrid>();
    raw->fill (0.0f);
    // The spike lies away from the table's edges, so its whole neighbourhood exists.
    const int spike = 20 * kBands + 100;
    (*raw)[(size_t)spike] = 1.0f;
    // The blur is a weighted mean in which the cell itself counts 5 of 8.02, so a lone spike of 1
    // blurs to about 0.623.
    const float blur = 5.0f / 8.02f;

    // The share of blur rises as 0.25 + 0.72 z: 0.5 gives 0.61, and a negative z counts as 0.
    const std::pair<float, float> cases[] = {{0.0f, 0.25f}, {1.0f, 0.97f}, {-2.0f, 0.25f}, {0.5f, 0.61f}};
    for (const auto& [z, share] : cases)
    {
        diffuseField (*raw, *diffused, z);
        // The cell moves from its raw value towards the blurred one by that share. For z = 0 this
        // is 1 - 0.3766 x 0.25, about 0.906.
        EXPECT_NEAR ((*diffused)[(size_t)spike], 1.0f + (blur - 1.0f) * share, 1.0e-6f) << z;
        EXPECT_NEAR ((*diffused)[(size_t)(spike + kBands)], 0.72f / 8.02f * share, 1.0e-6f) << z; // next frame
        EXPECT_NEAR ((*diffused)[(size_t)(spike + 2)], 0.24f / 8.02f * share, 1.0e-6f) << z;      // two bands up
        // The kernel reaches two bands and no further, so the third stays exactly zero.
        EXPECT_EQ ((*diffused)[(size_t)(spike + 3)], 0.0f) << z;
    }
}
