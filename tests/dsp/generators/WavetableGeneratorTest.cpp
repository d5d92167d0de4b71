#include <gtest/gtest.h>

#include "TableChecksum.h"
#include "dsp/generators/GeneratorHelpers.h"
#include "dsp/generators/WavetableGenerator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using orlune::test::Checksum;
using orlune::test::checksumOf;

namespace
{
constexpr int N = WavetableSet::kFrameSize;
constexpr int kHarmonicManifold = 21;
constexpr int kGoldenChoir = 22;

// The samples of table `slot` as a fresh process builds it: tables 21 and 22 start their
// carried-over smoother at 0.
std::vector<std::vector<float>> freshFrames (int slot)
{
    if (slot != kHarmonicManifold && slot != kGoldenChoir)
        return WavetableGenerator::buildBuiltInSet (slot)->frames;

    std::vector<float> flat;
    float smoother = 0.0f;
    if (slot == kHarmonicManifold)
        WavetableGenerator::buildHarmonicManifoldScaleLocked (flat, smoother);
    else
        WavetableGenerator::buildGoldenFormantChoir (flat, smoother);
    WavetableSet set;
    set.loadFromFloatVector (flat, std::string ("fresh"));
    return set.frames;
}

// Regression references from the first correct build (x86-64, glibc 2.36 libm). Run with
// ORLUNE_REGENERATE_GOLDEN=1 to print fresh values from the same code path.
constexpr Checksum kGolden[WavetableGenerator::kNumBuiltInTables] = {
    {4437.3349305481, -0.8503687107}, // 1 Basic Shapes
    {48411.2652081698, -9.0702700728}, // 2 Evolving Analog
    {76416.1633026571, 8.3646577280}, // 3 Digital Aggression
    {39413.5464606842, 0.7191311681}, // 4 Acoustic Hybrids
    {28284.0323668894, 3.2307974896}, // 5 Warm Chorus Pad
    {73437.7676933376, -9.2676910249}, // 6 Deep Bass Morph
    {74566.9671990065, 4.0247960373}, // 7 Acid Screamer
    {50787.1418132979, 1.5195050590}, // 8 Polyphonic Brass
    {35545.5027157418, -20.2807809758}, // 9 Soft Sync Lead
    {32104.6756225627, -3.2068312802}, // 10 Neuro Bass Formant
    {20957.9141149689, 0.4807944305}, // 11 Glassy Wavescanner
    {36818.3383145616, 48.6095214361}, // 12 Wavefolder Mayhem
    {55218.6376932286, -13.5154322780}, // 13 Glitch & Stutter
    {58292.5287432986, 56.4635923966}, // 14 FM Growl Machine
    {74653.6045037899, -1.2048865165}, // 15 Metallic Bell
    {53327.4346420269, -0.6279576197}, // 16 Human Choir
    {41593.3235292753, 0.3350746672}, // 17 Crystal Spires
    {41071.7358404526, -20.0500859400}, // 18 Resonant Feedback
    {41689.9809070172, -0.5481534797}, // 19 Phased Interference
    {22267.6719568396, 28.1213604907}, // 20 Recursive Distortion
    {16500.1535940829, -1.2943165440}, // 21 Harmonic Manifold
    {1676.1831667399, -0.4102657177}, // 22 Golden Choir
    {32977.3897424442, 1.6072058518}, // 23 Phi Supersaw
    {33464.2553005606, 3.2082163658}, // 24 Tamed Chaos
    {1720.4032120053, -9.2759379861}, // 25 Bio-Mechanical Voice
    {21258.9748737739, -9.6459543764}, // 26 Lorenz Attractor Trace
    {95449.6920980100, 0.0606052827}, // 27 Cryogenic Buckling
    {76425.4252947864, -16.4251123010}, // 28 Recursive Fold-Distort
    {41577.0512361443, 5.5384106531}, // 29 Quantum Quantizer
    {33687.4913411983, 2.3853899747}, // 30 Shepard-Risset Spiral
    {23999.4499824976, 26.2157977918}, // 31 Plasma Interaction
    {50605.6859898571, -0.7561892545}, // 32 Hyper-Comb Feedback
    {25616.0609268672, 0.0688197746}, // 33 Tchebyshev Morph
    {40996.3489195682, -5.4755680241}, // 34 Void Texture Scramble
};
} // namespace

TEST (WavetableGenerator, BankMatchesItsRegressionChecksums)
{
    const bool regenerate = orlune::test::regeneratingGolden();
    for (int slot = 1; slot <= WavetableGenerator::kNumBuiltInTables; ++slot)
    {
        const auto sum = checksumOf (freshFrames (slot));
        if (regenerate)
        {
            std::printf ("    {%.10f, %.10f}, // %d %s\n", sum.energy, sum.weighted, slot,
                         WavetableGenerator::getBuiltInTables()[(size_t)slot - 1].name);
            continue;
        }
        const auto& golden = kGolden[slot - 1];
        EXPECT_NEAR (sum.energy, golden.energy, 1e-6 * std::max (1.0, std::abs (golden.energy))) << "slot " << slot;
        EXPECT_NEAR (sum.weighted, golden.weighted, 1e-6 * std::max (1.0, std::abs (golden.energy)))
            << "slot " << slot;
    }
}

TEST (WavetableGenerator, FramesAreCleanedToTheCommonPeakWithoutDc)
{
    const auto& tables = WavetableGenerator::getBuiltInTables();
    for (int slot = 2; slot <= WavetableGenerator::kNumBuiltInTables; ++slot)
    {
        const auto set = WavetableGenerator::buildBuiltInSet (slot);
        ASSERT_EQ (set->frames.size(), 64u) << slot;
        EXPECT_EQ (set->name, tables[(size_t)slot - 1].name);
        EXPECT_TRUE (set->mipmapsReady);
        for (size_t f = 0; f < set->frames.size(); ++f)
        {
            const auto& frame = set->frames[f];
            ASSERT_EQ (frame.size(), (size_t)N);
            double sum = 0.0;
            float peak = 0.0f;
            for (const auto v : frame)
            {
                ASSERT_TRUE (std::isfinite (v));
                sum += v;
                peak = std::max (peak, std::abs (v));
            }
            EXPECT_NEAR (peak, 0.9885531f, 1e-6f) << "slot " << slot << " frame " << f;
            // A frame that is almost silent before the clean-up (two of "Crystal Spires") keeps
            // a mean below 1e-6 there, which the scaling to the common peak then magnifies.
            EXPECT_NEAR (sum / N, 0.0, 5e-3) << "slot " << slot << " frame " << f;
        }
    }
}

TEST (WavetableGenerator, BasicShapesAreFourPlainFrames)
{
    const auto set = WavetableGenerator::buildBuiltInSet (1);
    ASSERT_EQ (set->frames.size(), 4u);
    EXPECT_EQ (set->name, "Basic Shapes");
    EXPECT_TRUE (set->builtIn);
    EXPECT_TRUE (set->mipmapsReady);

    const auto& f = set->frames;
    EXPECT_EQ (f[0][0], 0.0f);
    EXPECT_NEAR (f[0][512], 1.0f, 1e-6f);
    EXPECT_EQ (f[1][0], -1.0f);
    EXPECT_EQ (f[1][1024], 0.0f);
    EXPECT_EQ (f[2][1023], 1.0f);
    EXPECT_EQ (f[2][1024], -1.0f);
    EXPECT_EQ (f[3][0], -1.0f);
    EXPECT_EQ (f[3][1024], 1.0f);

    EXPECT_EQ (WavetableGenerator::buildBuiltInSet (0), nullptr);
    EXPECT_EQ (WavetableGenerator::buildBuiltInSet (35), nullptr);
}

TEST (WavetableGenerator, RecursiveDistortionStartsFromACleanedSine)
{
    std::vector<float> sine ((size_t)N);
    for (int i = 0; i < N; ++i)
        sine[(size_t)i] = std::sin (((float)i / N + (float)i / N) * 3.1415927f);
    GeneratorHelpers::postProcessFrame (sine);

    std::vector<float> table;
    WavetableGenerator::buildRecursiveDistortion (table);
    ASSERT_EQ (table.size(), (size_t)WavetableGenerator::kProceduralSamples);
    EXPECT_TRUE (std::equal (sine.begin(), sine.end(), table.begin()));
}

// Every table is a pure function of its recipe: every bank, serial or parallel, first or
// later in the process (a second processor, a processor rebuilt by a reset), is the same,
// and tables 21 and 22 start their smoothers at 0 each time. The two-argument forms carry
// a smoother from one build to the next for a caller that wants that.
TEST (WavetableGenerator, EveryBankIsTheSameAndSmoothersCarryOnlyWhenAsked)
{
    const auto firstBank = WavetableGenerator::buildBuiltInBank (8);
    const auto serial = WavetableGenerator::buildBuiltInBank (1);
    const auto parallel = WavetableGenerator::buildBuiltInBank (8);
    ASSERT_EQ (serial.size(), 34u);
    ASSERT_EQ (parallel.size(), 34u);
    for (int slot = 1; slot <= 34; ++slot)
    {
        EXPECT_EQ (serial[(size_t)slot - 1]->frames, parallel[(size_t)slot - 1]->frames) << slot;
        EXPECT_EQ (firstBank[(size_t)slot - 1]->frames, parallel[(size_t)slot - 1]->frames) << slot;
        EXPECT_EQ (parallel[(size_t)slot - 1]->name, WavetableGenerator::getBuiltInTables()[(size_t)slot - 1].name);
    }
    for (const int slot : {kHarmonicManifold, kGoldenChoir})
        EXPECT_EQ (freshFrames (slot), serial[(size_t)slot - 1]->frames) << slot;

    std::vector<float> first, second, again;
    float smoother = 0.0f;
    WavetableGenerator::buildGoldenFormantChoir (first, smoother);
    const float carried = smoother;
    WavetableGenerator::buildGoldenFormantChoir (second, smoother);
    float restart = carried;
    WavetableGenerator::buildGoldenFormantChoir (again, restart);
    EXPECT_NE (first, second);
    EXPECT_EQ (second, again);
}
