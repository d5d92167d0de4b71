#include <gtest/gtest.h>

#include "TableChecksum.h"
#include "dsp/generators/MutatorEngine.h"
#include "dsp/generators/RecipeNameTable.h"

#include <cmath>
#include <cstdio>

// Regression references for the recipes that mutations and Dedav corners rebuild from stored
// values and seeds: a change here changes every table users have saved. The references come
// from the first correct build (x86-64, glibc 2.36 libm, generators compiled without
// floating-point contraction). Run with ORLUNE_REGENERATE_GOLDEN=1 to print fresh values from
// the same code path.

using orlune::test::Checksum;
using orlune::test::ChecksumAccumulator;

namespace
{
constexpr int N = WavetableSet::kFrameSize;

struct RecipeCase
{
    const char* request;
    std::vector<std::pair<int, float>> values;
    Checksum golden;
};

const RecipeCase kRecipes[] = {
    {"Chaos Core", {}, {214.0429310025, 1.6240542296}},
    {"Chaos Core", {{0, 1.0f}, {2, 0.9f}, {4, 0.2f}, {3, 0.6f}}, {4397.2544570080, -2.2841964250}},
    {"Chaos Core", {{0, 2.0f}, {1, 0.7f}, {5, 0.4f}}, {6419.2145754903, 12.4267242857}},
    {"Harmonic Manifold Engine", {}, {688.9243846545, -0.3323122324}},
    {"Harmonic Manifold Engine", {{0, 61.0f}, {1, 48.0f}, {11, -0.4f}, {7, 0.5f}}, {262.6089617293, -1.8320569654}},
    {"Spectral Lattice Resonator", {}, {1969.7039574937, 16.0218749633}},
    {"Spectral Lattice Resonator", {{1, 2.0f}, {2, 5.0f}, {12, 1.0f}, {4, -1.0f}}, {1449.0643880153, -19.1136401648}},
    {"Spectral Lattice Resonator", {{1, 1.0f}, {10, 3.0f}, {7, 0.9f}}, {1551.0047729058, -1.7675599162}},
    // Velmira: each frame is levelled unless it is 1e-7 below the set's loudest, so the default
    // set no longer falls silent from frame 23 (its later frames were left at about 1e-8).
    {"Velmira Engine", {}, {565.8789422772, -1.8503002590}},
    {"Velmira Engine", {{0, 0.2f}, {1, 0.8f}, {2, 0.9f}, {3, 0.5f}, {4, 0.6f}}, {1194.1616829669, -0.5611514125}},
    {"Aetheric Glass", {}, {11.5293890570, 0.1327478177}},
    {"Aetheric Glass", {{1, 1500.0f}, {2, 0.7f}, {3, 1.0f}, {4, -0.6f}}, {0.5828894209, -0.0056966355}},
    {"Crystalline Formant", {}, {6.1959227594, -0.0584125075}},
    {"Crystalline Formant", {{1, 0.6f}, {4, 0.9f}, {5, 0.5f}, {2, 9.0f}}, {29.5351856522, -0.5043112974}},
    {"Fractal FM", {}, {3659.6697602575, 3.0440751797}},
    {"Fractal FM", {{1, 7.3f}, {2, 11.0f}, {3, 0.6f}, {4, 8.0f}, {5, 0.7f}}, {2307.3170570686, -2.0706225496}},
    {"Phase Scatter", {}, {2084.8188488403, 1.1202533958}},
    {"Phase Scatter", {{1, 0.9f}, {2, 0.2f}, {3, 0.4f}}, {1868.5275435058, 1.4622211989}},
    {"Spectral Modal", {}, {299.7247630108, -2.0042689481}},
    {"Spectral Modal", {{1, 2.3f}, {2, 0.4f}, {4, 0.2f}, {5, 0.9f}, {6, 0.6f}}, {424.6485488009, 0.4854921329}},
    {"Spectral Modal", {{1, 3.0f}, {3, 0.1f}, {6, 0.0f}}, {683.6198178922, -0.6833240534}},
    {"Bioformant Tensor Organism", {}, {26.9679406909, -0.0965431820}},
    {"Bioformant Tensor Organism", {{0, 4.0f}, {1, 3.0f}, {2, 10.0f}, {7, 0.7f}, {12, 2.0f}, {15, 1.0f}}, {341.1835481620, 0.3688252483}},
    {"Bioformant Tensor Organism", {{16, 1.0f}, {12, 3.0f}, {0, 6.0f}, {9, 0.8f}, {15, 2.0f}}, {1.7473139779, 0.0196419740}},
};

// Checksums of the eight modes on a four-frame source, in mode order.
const Checksum kModeGolden[8] = {
    {1092.4697486260, 6.7027400013},  // 0 Spectral FM
    {5496.6926009617, 3.9462090423},  // 1 HCM
    {3029.1381034878, -1.3569985250}, // 2 Wavefold
    {318.2454069917, -0.6241741090},  // 3 Spectral Resonator
    {531.7986554465, 0.9714880736},   // 4 Velmira Recomb (levelled against its loudest frame)
    {975.1165719709, -0.2355790535},  // 5 Chaos Core
    {546.7420606966, 24.7281871037},  // 6 Spectral Lattice
    {408.9991810612, 0.7232596048},   // 7 Harmonic Manifold
};

WavetableSet goldenSource()
{
    std::vector<float> flat;
    for (int f = 0; f < 4; ++f)
        for (int t = 0; t < N; ++t)
        {
            const float x = (float)t / N;
            flat.push_back (0.6f * std::sin (6.2831855f * x) + 0.3f * std::sin (6.2831855f * (float)(3 + f) * x) +
                            0.1f * (2.0f * x - 1.0f));
        }
    WavetableSet set;
    set.loadFromFloatVector (flat, std::string ("Golden"));
    return set;
}
} // namespace

TEST (MutationGolden, RecipesRenderTheirRegressionChecksums)
{
    const bool regenerate = orlune::test::regeneratingGolden();
    for (const auto& c : kRecipes)
    {
        auto recipe = ORLUNE::Generators::createGeneratorByName_ThreadSafe (c.request);
        for (const auto& [id, value] : c.values)
            recipe->setParameter (id, value);

        ChecksumAccumulator sum;
        juce::AudioBuffer<float> buffer (1, N);
        for (int i = 0; i < 8; ++i)
        {
            recipe->generateFrame ((float)i / 7.0f, buffer);
            sum.add (buffer.getReadPointer (0), (size_t)N);
        }

        const auto result = sum.result();
        if (regenerate)
        {
            std::printf ("    {%.10f, %.10f}, // %s\n", result.energy, result.weighted, c.request);
            continue;
        }
        EXPECT_TRUE (orlune::test::matchesGolden (result, c.golden))
            << c.request << ": " << result.energy << ", " << result.weighted;
    }
}

TEST (MutationGolden, ModesRenderTheirRegressionChecksums)
{
    const bool regenerate = orlune::test::regeneratingGolden();
    const auto source = goldenSource();
    for (int mode = 0; mode < 8; ++mode)
    {
        juce::Random random (0x0123456789abLL);
        const auto result =
            MutatorEngine::generate (source, (MutatorEngine::MutatorMode)mode, 0.75f, random, 0.55f, 0.35f, 0.65f);
        ASSERT_NE (result, nullptr) << mode;
        const auto sum = orlune::test::checksumOf (result->frames);
        if (regenerate)
        {
            std::printf ("    {%.10f, %.10f}, // mode %d\n", sum.energy, sum.weighted, mode);
            continue;
        }
        EXPECT_TRUE (orlune::test::matchesGolden (sum, kModeGolden[mode]))
            << "mode " << mode << ": " << sum.energy << ", " << sum.weighted;
    }
}
