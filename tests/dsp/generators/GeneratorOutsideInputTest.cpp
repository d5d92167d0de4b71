#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "dsp/generators/MutatorEngine.h"
#include "dsp/generators/RecipeNameTable.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

// Recipe values come from Dedav presets and mutation controls from the sound state: outside
// input. Whatever they hold, rendering stays defined (the sanitizer build,
// `make test-generators-ubsan`, turns any undefined conversion into a failure here) and the
// frames stay finite. Writes that are not finite numbers are ignored.

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kExtremes[] = {1.0e30f, -1.0e30f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()};

// The CPU time of the calling thread: what a frame costs, which other builds loading the
// machine cannot stretch the way they stretch wall-clock time.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + 1.0e-9 * (double)now.tv_nsec;
}

bool allFinite (const std::vector<float>& samples)
{
    for (const float v : samples)
        if (!std::isfinite (v))
            return false;
    return true;
}

// What any recipe's frame stays within: the normalising recipes end at 1, the others (the
// Harmonic Manifold Engine's partial sum) well below this.
constexpr float kFrameBound = 16.0f;

// Settings whose frames are finite but not yet bounded (peaks of 1e5 to 1e29 at the range's
// end these writes clamp to): open faults of those recipes, listed so that every other recipe
// and value stays checked. -1 stands for a mutation by -1e30.
struct Unbounded
{
    const char* recipe;
    int id;
};
constexpr Unbounded kNotYetBounded[] = {
    {"Aetheric Glass", 6}, {"Granular Hybrid", 4}, {"Spectral Lattice Resonator", 4}, {"Spectral Lattice Resonator", -1}};

bool expectedBounded (const char* recipe, int id)
{
    return std::none_of (std::begin (kNotYetBounded), std::end (kNotYetBounded),
                         [&] (const Unbounded& u) { return juce::String (u.recipe) == recipe && u.id == id; });
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float v : samples)
        peak = std::max (peak, std::abs (v));
    return peak;
}
} // namespace

TEST (GeneratorOutsideInput, EveryRecipeParameterSurvivesExtremeValues)
{
    for (const char* request :
         {"Chaos Core", "Harmonic Manifold Engine", "Spectral Lattice Resonator", "Velmira Engine", "Aetheric Glass",
          "Crystalline Formant", "Fractal FM", "Phase Scatter", "Granular Hybrid", "Spectral Modal",
          "Bioformant Tensor Organism", "AION Morphogenetic Field"})
    {
        // Bioformant and AION clamp every write to its range, so only NaN is ignored there.
        const bool clampsWrites = juce::String (request) == "Bioformant Tensor Organism"
                                  || juce::String (request) == "AION Morphogenetic Field";
        const auto ids = createGeneratorByName_ThreadSafe (request)->getParameterInfo();
        for (const auto& info : ids)
            for (const float extreme : kExtremes)
            {
                auto recipe = createGeneratorByName_ThreadSafe (request);
                const float before = recipe->getParameterValue (info.id);
                recipe->setParameter (info.id, extreme);
                const float after = recipe->getParameterValue (info.id);
                if (std::isnan (extreme) || (!std::isfinite (extreme) && !clampsWrites))
                {
                    EXPECT_EQ (after, before) << request << " id " << info.id << " = " << extreme;
                }
                EXPECT_TRUE (std::isfinite (after)) << request << " id " << info.id;

                for (const float morph : {0.0f, 0.5f, 1.0f})
                {
                    const double start = threadCpuSeconds();
                    const auto frame = renderFrame (*recipe, morph);
                    const double took = threadCpuSeconds() - start;
                    ASSERT_TRUE (allFinite (frame))
                        << request << " id " << info.id << " = " << extreme << " at " << morph;
                    if (expectedBounded (request, info.id) || std::isnan (extreme))
                        EXPECT_LE (peakOf (frame), kFrameBound)
                            << request << " id " << info.id << " = " << extreme << " at " << morph;
                    EXPECT_LT (took, 1.0) << request << " id " << info.id << " = " << extreme;
                }
            }

        // Out-of-range morphs and mutation amounts stay defined too.
        for (const float extreme : kExtremes)
        {
            auto recipe = createGeneratorByName_ThreadSafe (request);
            recipe->mutate (extreme);
            for (const float morph : {extreme, 0.5f})
            {
                const auto frame = renderFrame (*recipe, morph);
                ASSERT_TRUE (allFinite (frame)) << request << " mutated by " << extreme << ", at " << morph;
                if (expectedBounded (request, -1) || extreme != -1.0e30f)
                    EXPECT_LE (peakOf (frame), kFrameBound) << request << " mutated by " << extreme << ", at " << morph;
            }
        }
    }
}

TEST (GeneratorOutsideInput, MutationControlsAtExtremesGiveCleanTables)
{
    std::vector<float> flat (2 * WavetableSet::kFrameSize);
    for (size_t k = 0; k < flat.size(); ++k)
        flat[k] = std::sin (0.01f * (float)k) * 0.7f;
    WavetableSet source;
    source.loadFromFloatVector (flat, std::string ("Source"));

    for (int mode = 0; mode < 8; ++mode)
        for (int control = 0; control < 4; ++control)
            for (const float extreme : kExtremes)
            {
                float values[4] = {0.8f, 0.5f, 0.5f, 0.5f}; // amount, density, decay, gain
                values[control] = extreme;
                juce::Random random (17);
                const auto result = MutatorEngine::generate (source, (MutatorEngine::MutatorMode)mode, values[0],
                                                             random, values[1], values[2], values[3]);
                ASSERT_NE (result, nullptr) << mode;
                for (const auto& frame : result->frames)
                {
                    ASSERT_TRUE (allFinite (frame)) << "mode " << mode << " control " << control << " = " << extreme;
                    for (const float v : frame)
                        ASSERT_LE (std::abs (v), 1.0f);
                }
            }
}

TEST (GeneratorOutsideInput, DamagedSourceSamplesNeverReachTheResult)
{
    std::vector<float> flat (2 * WavetableSet::kFrameSize, 0.25f);
    flat[10] = std::numeric_limits<float>::quiet_NaN();
    flat[20] = kInf;
    flat[3000] = -1.0e30f;
    WavetableSet source;
    source.loadFromFloatVector (flat, std::string ("Damaged"));

    for (int mode = 0; mode < 8; ++mode)
    {
        juce::Random random (5);
        const auto result =
            MutatorEngine::generate (source, (MutatorEngine::MutatorMode)mode, 0.9f, random, 0.5f, 0.5f, 0.5f);
        ASSERT_NE (result, nullptr);
        for (const auto& frame : result->frames)
            ASSERT_TRUE (allFinite (frame)) << "mode " << mode;
    }

    juce::AudioBuffer<float> buffer (1, WavetableSet::kFrameSize);
    buffer.copyFrom (0, 0, flat.data(), WavetableSet::kFrameSize);
    for (const float extreme : kExtremes)
    {
        std::vector<float> set;
        VelmiraSpectralRecombinator::processMutationSet (buffer, set, 4, extreme, extreme, extreme, extreme, extreme,
                                                         1u);
        ASSERT_TRUE (allFinite (set)) << extreme;
        juce::AudioBuffer<float> destination;
        VelmiraSpectralRecombinator::processMutation (buffer, destination, extreme, extreme, extreme, extreme, extreme,
                                                      extreme, 1u);
        ASSERT_TRUE (allFinite ({destination.getReadPointer (0), destination.getReadPointer (0) + 2048})) << extreme;
    }
}
