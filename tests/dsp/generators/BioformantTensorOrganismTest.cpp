/*
 * Exercises a generator that renders 64 frames into a cache and answers a request by blending
 * neighbouring cached frames. Parameter changes, mutation and snapshot restores mark the cache
 * dirty, and the next generateFrame rebuilds it. A test therefore renders once before it reads
 * cached frames or phases, or before it expects a clean cache. The tests follow that cycle: which
 * writes count as changes, how often a rebuild runs and what it allocates, what two threads get,
 * and which levels and phases it leaves.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/BioformantTensorOrganism.h"
#include "support/AllocationCounter.h"

#include <thread>

using namespace ORLUNE::Generators;
using Organism = BioformantTensorOrganism;
using ORLUNE::ParameterSnapshot;
using orlune::test::peakOf;
using orlune::test::renderFrame;

namespace
{
// Reads the values by id from 0 upwards, so two calls can be compared as whole vectors to show
// that nothing, or something, has changed.
std::vector<float> allValues (Organism& organism)
{
    std::vector<float> values;
    for (int id = 0; id < Organism::kParameterCount; ++id)
        values.push_back (organism.getParameterValue (id));
    return values;
}

// Copies the frame out of the cache, so the result stays valid and unchanged if the organism
// rebuilds later. The cache must have been built by a render first.
std::vector<float> cachedFrame (const Organism& organism, int k)
{
    const float* frame = organism.getCachedFrame (k);
    return {frame, frame + Organism::kFrameSize};
}
} // namespace

TEST (BioformantTensorOrganism, WritesAreClampedRoundedAndOnlyRealChangesDirtyTheCache)
{
    Organism organism;
    EXPECT_EQ (organism.getRecipeName(), "Bioformant Tensor Organism");
    EXPECT_EQ (organism.getParameterInfo().size(), 17u);
    EXPECT_EQ (organism.getParameterInfo()[16].key, "bto.normMode");

    // The count is rounded to the nearest whole number and held to 2 .. 12: 7.5 gives 8, 6.49
    // gives 6, -3 gives 2. 1.0e30 does not fit an int, so it has to be clamped before any integer
    // conversion.
    const std::pair<float, float> cavities[] = {{7.5f, 8.0f}, {-3.0f, 2.0f}, {6.49f, 6.0f}, {1.0e30f, 12.0f}};
    for (const auto& [written, stored] : cavities)
    {
        organism.setParameter ("bto.cavityCount", written);
        EXPECT_EQ (organism.getParameterValue ("bto.cavityCount"), stored) << written;
    }
    organism.setParameter (Organism::ParameterId::kZMigration, -1.0e30f);
    EXPECT_EQ (organism.getParameterValue (Organism::ParameterId::kZMigration), -1.0f);
    // NaN fails every ordered comparison, so a clamp built from comparisons may pass it on. The
    // stored value must read 0.55 instead.
    organism.setParameter (Organism::ParameterId::kAperture, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (organism.getParameterValue (Organism::ParameterId::kAperture), 0.55f);

    // The render leaves the cache clean, without which the ignored writes below could not be told
    // from writes that dirty it.
    renderFrame (organism, 0.0f);
    ASSERT_FALSE (organism.isCacheDirty());
    const auto values = allValues (organism);
    organism.setParameter ("bto.aperture", 0.55f); // its current value
    organism.setParameter ("bto.Aperture", 0.9f);  // keys are case-sensitive
    organism.setParameter (17, 0.9f);
    organism.setParameter (-1, 0.9f);
    EXPECT_FALSE (organism.isCacheDirty());
    EXPECT_EQ (allValues (organism), values);
    EXPECT_EQ (organism.getParameterValue ("no.such.key"), 0.0f);
    EXPECT_EQ (organism.getParameterValue (17), 0.0f);

    organism.setParameter ("bto.aperture", 0.6f);
    EXPECT_TRUE (organism.isCacheDirty());
}

TEST (BioformantTensorOrganism, MutationMovesEverythingButCavityCountAndNormMode)
{
    Organism organism;
    organism.setParameter ("bto.cavityCount", 11.0f);
    organism.setParameter ("bto.normMode", 1.0f);
    renderFrame (organism, 0.0f);
    const auto values = allValues (organism);

    // Zero, negative and NaN amounts do nothing at all: the values stay and the clean cache from
    // the render above is kept.
    organism.mutate (0.0f);
    organism.mutate (-1.0f);
    organism.mutate (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (organism.isCacheDirty());
    EXPECT_EQ (allValues (organism), values);

    bool moved = false;
    // Only the first six passes rebuild, so the dirty check proves something up to the seventh
    // pass. After that the cache is dirty already and the passes test the values alone.
    for (int i = 0; i < 60; ++i)
    {
        organism.mutate (1.0f);
        EXPECT_TRUE (organism.isCacheDirty());
        if (i < 6) // a rebuild cleans the cache for the next mutation
            renderFrame (organism, 0.0f);
        // Ids 2 and 16 are the cavity count and the norm mode set at the start; both must survive
        // full-strength mutation exactly.
        EXPECT_EQ (organism.getParameterValue (2), 11.0f);
        EXPECT_EQ (organism.getParameterValue (16), 1.0f);
        moved = moved || allValues (organism) != values;
        for (const auto& info : organism.getParameterInfo())
        {
            const float v = organism.getParameterValue (info.id);
            EXPECT_TRUE (v >= info.minValue && v <= info.maxValue) << info.key << " " << v;
        }
    }
    EXPECT_TRUE (moved);
}

TEST (BioformantTensorOrganism, SnapshotsAreRestoredByKeyFirstThenById)
{
    Organism organism;
    renderFrame (organism, 0.0f);
    organism.setParametersFromSnapshots ({
        ParameterSnapshot (3, "bto.grit", 0.9f),      // grit, not throat length
        ParameterSnapshot (3, "bto.unknown", 0.1f),   // skipped, whatever its id
        ParameterSnapshot (5, juce::String(), 0.7f),  // nasal branch by id
        ParameterSnapshot (-2, juce::String(), 0.7f), // skipped
    });
    EXPECT_EQ (organism.getParameterValue ("bto.grit"), 0.9f);
    EXPECT_EQ (organism.getParameterValue ("bto.throatLength"), 0.55f);
    EXPECT_EQ (organism.getParameterValue ("bto.nasalBranch"), 0.7f);

    // Rendering first clears the dirty flag left by the restore above. The flag seen afterwards
    // then comes from the empty list alone: a restore dirties the cache even when it applies
    // nothing.
    renderFrame (organism, 0.0f);
    organism.setParametersFromSnapshots ({});
    EXPECT_TRUE (organism.isCacheDirty());
}

TEST (BioformantTensorOrganism, FramesAreReadFromTheCacheIntoEveryChannel)
{
    Organism organism;
    // The buffer is deliberately too short. generateFrame must resize it to 2048 samples and keep
    // both channels, so callers may not hold pointers into it across the call.
    juce::AudioBuffer<float> stereo (2, 512);
    organism.generateFrame (0.5f, stereo);
    ASSERT_EQ (stereo.getNumChannels(), 2);
    ASSERT_EQ (stereo.getNumSamples(), 2048);
    const std::vector<float> left (stereo.getReadPointer (0), stereo.getReadPointer (0) + 2048);
    const std::vector<float> right (stereo.getReadPointer (1), stereo.getReadPointer (1) + 2048);
    EXPECT_EQ (left, right);

    // Morph 0.5 falls at 0.5 x 63 = 31.5 in the cache, halfway between frames 31 and 32, so the
    // output is their mean.
    const auto f31 = cachedFrame (organism, 31);
    const auto f32 = cachedFrame (organism, 32);
    for (size_t s = 0; s < 2048; s += 89)
        EXPECT_NEAR (left[s], f31[s] + (f32[s] - f31[s]) * 0.5f, 1.0e-6f) << s;
    EXPECT_EQ (renderFrame (organism, 1.0f), cachedFrame (organism, 63));
    // A morph above 1 is held at the last frame, and NaN reads frame 0 instead of reaching the
    // index calculation.
    EXPECT_EQ (renderFrame (organism, 4.0f), cachedFrame (organism, 63));
    EXPECT_EQ (renderFrame (organism, std::numeric_limits<float>::quiet_NaN()), cachedFrame (organism, 0));

    // A buffer without channels is given one, so a caller gets a frame back even then.
    juce::AudioBuffer<float> noChannels (0, 2048);
    organism.generateFrame (0.5f, noChannels);
    EXPECT_EQ (noChannels.getNumChannels(), 1);
    EXPECT_EQ (noChannels.getNumSamples(), 2048);
}

TEST (BioformantTensorOrganism, TheCacheIsRebuiltOncePerChange)
{
    Organism organism;
    juce::AudioBuffer<float> buffer (1, 2048);
    // Five different morphs share one rebuild, because the morph only selects where the cache is
    // read.
    for (int i = 0; i < 5; ++i)
        organism.generateFrame ((float)i / 4.0f, buffer);
    EXPECT_EQ (organism.getRebuildCount(), 1);

    // Two writes with no frame between them cost a single rebuild, since the work waits for the
    // next generateFrame.
    organism.setParameter ("bto.grit", 0.8f);
    organism.setParameter ("bto.mucosa", 0.1f);
    for (int i = 0; i < 3; ++i)
        organism.generateFrame (0.3f, buffer);
    EXPECT_EQ (organism.getRebuildCount(), 2);

    // A rebuild after the first on this thread reuses the transform and its scratch.
    organism.setParameter ("bto.species", 5.0f);
    {
        const orlune::test::ScopedAllocationCount allocations;
        organism.generateFrame (0.3f, buffer);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (organism.getRebuildCount(), 3);
}

TEST (BioformantTensorOrganism, CachedFramesAreFiniteAndPeakAtMost0988)
{
    // The empty first row tests the construction values. The others push groups of parameters to
    // the ends of their ranges together, so that levels add up or nearly vanish before
    // normalisation.
    const std::vector<std::pair<const char*, float>> settings[] = {
        {},
        {{"bto.grit", 1.0f}, {"bto.mucosa", 1.0f}, {"bto.turbulence", 1.0f}, {"bto.exciterMode", 2.0f}},
        {{"bto.species", 6.0f}, {"bto.grit", 0.0f}, {"bto.mucosa", 0.0f}, {"bto.turbulence", 0.0f}, {"bto.exciterMode", 0.0f}},
        {{"bto.normMode", 1.0f}, {"bto.breathMix", 1.0f}, {"bto.exciterMode", 3.0f}, {"bto.species", 3.0f}},
        {{"bto.vowelPath", 8.0f}, {"bto.cavityCount", 12.0f}, {"bto.phaseLaw", 3.0f}, {"bto.zMigration", -1.0f},
         {"bto.formantSpread", 1.0f}, {"bto.brightness", 1.0f}, {"bto.exciterMode", 4.0f}, {"bto.species", 7.0f}},
        {{"bto.aperture", 0.0f}, {"bto.throatLength", 1.0f}, {"bto.nasalBranch", 1.0f}, {"bto.cavityCount", 2.0f},
         {"bto.phaseLaw", 2.0f}, {"bto.articulation", 1.0f}},
    };
    for (const auto& values : settings)
    {
        Organism organism;
        for (const auto& [key, value] : values)
            organism.setParameter (key, value);
        renderFrame (organism, 0.0f);
        for (int k = 0; k < Organism::kFrames; ++k)
        {
            const auto frame = cachedFrame (organism, k);
            ASSERT_TRUE (orlune::test::allFinite (frame)) << k;
            EXPECT_LE (peakOf (frame), 0.988f) << k;
            // A silent frame would pass the upper limit, so the peak must also exceed 0.01.
            EXPECT_GT (peakOf (frame), 0.01f) << k;
        }
    }
}

TEST (BioformantTensorOrganism, SteadyVowelsCloseTheirPhaseLoop)
{
    Organism steady;
    steady.setParameter ("bto.vowelPath", 3.0f);
    renderFrame (steady, 0.0f);
    const float* first = steady.getCachedPhases (0);
    const float* last = steady.getCachedPhases (63);
    // The comparison is exact because the last frame has to join the first without a phase jump.
    // Bins 0 and 1024 of the 2048-sample frame, DC and Nyquist, are left out.
    for (int b = 1; b < 1024; ++b)
        ASSERT_EQ (last[b], first[b]) << b;

    // The counterpart: on path 0 more than 100 of the 1023 compared bins must end at another
    // phase, which shows that the equality above is not true of every path.
    Organism moving;
    moving.setParameter ("bto.vowelPath", 0.0f);
    renderFrame (moving, 0.0f);
    int differing = 0;
    for (int b = 1; b < 1024; ++b)
        differing += moving.getCachedPhases (63)[b] != moving.getCachedPhases (0)[b] ? 1 : 0;
    EXPECT_GT (differing, 100);
}

TEST (BioformantTensorOrganism, TwoThreadsAskingForADirtyFrameRebuildOnce)
{
    Organism organism;
    organism.setParameter ("bto.grit", 0.6f);
    std::vector<float> frames[2];
    std::thread threads[2];
    // Each thread writes its own slot, so the organism is the one object they contend for. The
    // joins must come before the checks, as they make both results visible to this thread.
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread ([&organism, &frames, t] { frames[t] = renderFrame (organism, 0.25f); });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (organism.getRebuildCount(), 1);
    EXPECT_EQ (frames[0], frames[1]);
    EXPECT_FALSE (organism.isCacheDirty());
}
