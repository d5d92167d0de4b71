/*
 * Tests the whole generator through its public interface: parameters go in by key, id, snapshot or
 * mutation, and frames come out of a cached table. A write that really changes a value marks the
 * cache dirty, and the next frame request rebuilds the table once, however many writes came before
 * it. Most tests therefore render a frame first, either to clear the dirty flag or to bring the
 * table up to date before reading it. Tables must be a pure function of the parameters, which the
 * equality and fingerprint tests rely on.
 */
#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "TableChecksum.h"
#include "dsp/generators/AionMorphogeneticFieldEngine.h"
#include "support/AllocationCounter.h"

#include <cstdio>
#include <limits>
#include <thread>

using namespace ORLUNE::Generators;
using Engine = AionMorphogeneticFieldEngine;
using ORLUNE::ParameterSnapshot;
using orlune::test::peakOf;
using orlune::test::renderFrame;

namespace
{
std::vector<float> allValues (Engine& engine)
{
    std::vector<float> values;
    for (int id = 0; id < Engine::kParameterCount; ++id)
        values.push_back (engine.getParameterValue (id));
    return values;
}

// Copies the samples, so they can still be compared after the engine has rebuilt its table.
// Callers render a frame beforehand, which brings the cache up to date with the parameters.
std::vector<float> cachedFrame (const Engine& engine, int k)
{
    const float* frame = engine.getCachedFrame (k);
    return {frame, frame + Engine::kFrameSize};
}

std::vector<std::vector<float>> cachedTable (const Engine& engine)
{
    std::vector<std::vector<float>> frames;
    for (int k = 0; k < Engine::kFrames; ++k)
        frames.push_back (cachedFrame (engine, k));
    return frames;
}
} // namespace

TEST (AionMorphogeneticFieldEngine, DescribesItsTwentyTwoParameters)
{
    // The list is in id order, because position, id and key lookup are all checked against the
    // same index. Inserting a parameter in the middle would shift every id after it.
    const std::pair<const char*, float> expected[] = {
        {"aion.worldType", 3.0f},           {"aion.latentComplexity", 0.62f},
        {"aion.morphogenesis", 0.55f},      {"aion.harmonicGravity", 0.58f},
        {"aion.inharmonicPressure", 0.36f}, {"aion.spectralFertility", 0.52f},
        {"aion.transportTension", 0.7f},    {"aion.phaseLaw", 3.0f},
        {"aion.phaseTopology", 0.45f},      {"aion.bodyResonance", 0.48f},
        {"aion.stochasticMatter", 0.2f},    {"aion.chaosTemperature", 0.28f},
        {"aion.perceptualFocus", 0.66f},    {"aion.brightness", 0.56f},
        {"aion.zCoherence", 0.8f},          {"aion.edgeSurgery", 0.7f},
        {"aion.normMode", 0.35f},           {"aion.genomeVariant", 0.314159f},
        {"aion.spectralCeiling", 0.62f},    {"aion.lowBandAnchor", 0.72f},
        {"aion.transportMode", 1.0f},       {"aion.projectionSafety", 0.9f},
    };
    Engine engine;
    EXPECT_EQ (engine.getRecipeName(), "AION Morphogenetic Field");
    const auto infos = engine.getParameterInfo();
    ASSERT_EQ (infos.size(), 22u);
    for (size_t i = 0; i < infos.size(); ++i)
    {
        EXPECT_EQ (infos[i].id, (int)i);
        EXPECT_EQ (infos[i].key, expected[i].first);
        EXPECT_EQ (infos[i].defaultValue, expected[i].second) << expected[i].first;
        EXPECT_EQ (infos[i].minValue, 0.0f);
        EXPECT_EQ (engine.getParameterValue (infos[i].key), expected[i].second);
        EXPECT_EQ (engine.resolveParamIndex (infos[i].key), (int)i);
    }
    // These three parameters are whole-number choices, so their maxima fix the number of options:
    // nine worlds, six phase laws and four transport modes.
    EXPECT_EQ (infos[0].maxValue, 8.0f);
    EXPECT_EQ (infos[7].maxValue, 5.0f);
    EXPECT_EQ (infos[20].maxValue, 3.0f);
    // The schema version is part of what gets saved, so raising it has to be a deliberate change
    // here as well.
    for (const auto& snapshot : engine.getParameterSnapshots())
        EXPECT_EQ (snapshot.schemaVersion, 2);
}

TEST (AionMorphogeneticFieldEngine, WritesAreClampedRoundedAndOnlyRealChangesDirtyTheCache)
{
    struct Case
    {
        int id;
        float written, stored;
    };
    // All rows write to the same engine, so their order counts. Halves round upwards, 2.5 to 3 and
    // not to the even 2. The NaN row expects 0 because a NaN write is ignored and the row before
    // it left 0. The rows also leave the world at 4 and brightness at 0, which the writes further
    // down build on.
    const Case cases[] = {
        {0, 3.4f, 3.0f},
        {0, 3.5f, 4.0f},
        {7, 9.0f, 5.0f},
        {1, -1.0f, 0.0f},
        {20, 2.5f, 3.0f},
        {20, -0.4f, 0.0f},
        {13, 0.25f, 0.25f},
        {13, std::numeric_limits<float>::infinity(), 1.0f},
        {13, -std::numeric_limits<float>::infinity(), 0.0f},
        {13, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    Engine engine;
    for (const auto& c : cases)
    {
        engine.setParameter (c.id, c.written);
        EXPECT_EQ (engine.getParameterValue (c.id), c.stored) << c.id << " <- " << c.written;
    }

    // Rendering clears the dirty flag; without that clean start the check after the ignored writes
    // would prove nothing.
    renderFrame (engine, 0.0f);
    ASSERT_FALSE (engine.isCacheDirty());
    const auto values = allValues (engine);
    engine.setParameter ("aion.brightness", 0.0f); // its current value
    engine.setParameter (0, 4.2f);                 // rounds to the stored 4
    engine.setParameter ("aion.Brightness", 0.9f); // keys are case-sensitive
    // Valid ids run from 0 to 21, so 22 and -1 lie just outside at either end and have to be
    // ignored.
    engine.setParameter (22, 0.9f);
    engine.setParameter (-1, 0.9f);
    // This parameter holds a value other than zero, so the comparison below shows that NaN leaves
    // the old value alone instead of storing 0.
    engine.setParameter (5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (engine.isCacheDirty());
    EXPECT_EQ (allValues (engine), values);
    EXPECT_EQ (engine.getParameterValue ("no.such.key"), 0.0f);
    EXPECT_EQ (engine.getParameterValue (22), 0.0f);

    engine.setParameter ("aion.brightness", 0.6f);
    EXPECT_TRUE (engine.isCacheDirty());
    renderFrame (engine, 0.0f);
    // Even an empty list marks the cache dirty: restoring snapshots does not look for real changes
    // the way a single write does.
    engine.setParametersFromSnapshots ({});
    EXPECT_TRUE (engine.isCacheDirty());
}

TEST (AionMorphogeneticFieldEngine, SnapshotsAreRestoredByKeyFirstThenById)
{
    Engine engine;
    engine.setParametersFromSnapshots ({
        ParameterSnapshot (3, "aion.brightness", 0.9f), // brightness, not harmonic gravity
        ParameterSnapshot (3, "aion.unknown", 0.1f),    // skipped, whatever its id
        ParameterSnapshot (5, juce::String(), 0.7f),    // spectral fertility by id
        ParameterSnapshot (-2, juce::String(), 0.7f),   // skipped
        ParameterSnapshot (0, "aion.worldType", 6.6f),  // rounded like any write
    });
    EXPECT_EQ (engine.getParameterValue ("aion.brightness"), 0.9f);
    // The unknown key carried id 3, which is harmonic gravity; its untouched default shows that a
    // key that matches nothing does not fall back to the id.
    EXPECT_EQ (engine.getParameterValue ("aion.harmonicGravity"), 0.58f);
    EXPECT_EQ (engine.getParameterValue ("aion.spectralFertility"), 0.7f);
    EXPECT_EQ (engine.getParameterValue ("aion.worldType"), 7.0f);
}

TEST (AionMorphogeneticFieldEngine, MutationKeepsDiscreteParametersWholeAndInRange)
{
    Engine engine;
    renderFrame (engine, 0.0f);
    const auto values = allValues (engine);
    // An amount of zero, below zero or NaN must be a complete no-op that does not even dirty the
    // cache.
    engine.mutate (0.0f);
    engine.mutate (-1.0f);
    engine.mutate (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (engine.isCacheDirty());
    EXPECT_EQ (allValues (engine), values);

    bool moved = false;
    for (int i = 0; i < 80; ++i)
    {
        // Each round renders first, so that the dirty flag seen afterwards can only come from this
        // mutation.
        renderFrame (engine, 0.0f);
        // Mutations pile up on one engine, strong and weak in turn, so the ranges must hold after
        // long drift and not just one step away from the defaults.
        engine.mutate (i % 2 == 0 ? 1.0f : 0.2f);
        EXPECT_TRUE (engine.isCacheDirty());
        // One changed value in any of the 80 rounds is enough; a single round is not required to
        // move something.
        moved = moved || allValues (engine) != values;
        for (const int id : {0, 7, 20})
        {
            const float v = engine.getParameterValue (id);
            EXPECT_EQ (v, std::round (v)) << id;
        }
        for (const auto& info : engine.getParameterInfo())
        {
            const float v = engine.getParameterValue (info.id);
            EXPECT_TRUE (v >= info.minValue && v <= info.maxValue) << info.key << " " << v;
        }
    }
    EXPECT_TRUE (moved);
}

TEST (AionMorphogeneticFieldEngine, FramesAreReadFromTheCacheIntoEveryChannel)
{
    Engine engine;
    juce::AudioBuffer<float> stereo (2, 2048);
    // Position 0.5 over 64 frames is 0.5 x 63 = 31.5, halfway between frames 31 and 32.
    engine.generateFrame (0.5f, stereo);
    ASSERT_EQ (stereo.getNumChannels(), 2);
    ASSERT_EQ (stereo.getNumSamples(), 2048);
    const std::vector<float> left (stereo.getReadPointer (0), stereo.getReadPointer (0) + 2048);
    const std::vector<float> right (stereo.getReadPointer (1), stereo.getReadPointer (1) + 2048);
    EXPECT_EQ (left, right);

    const auto f31 = cachedFrame (engine, 31);
    const auto f32 = cachedFrame (engine, 32);
    // If the two neighbours were equal, the interpolation check below would pass without testing
    // anything.
    ASSERT_NE (f31, f32);
    for (size_t s = 0; s < 2048; ++s)
        ASSERT_EQ (left[s], f31[s] + (f32[s] - f31[s]) * 0.5f) << s;
    EXPECT_EQ (renderFrame (engine, 0.0f), cachedFrame (engine, 0));
    EXPECT_EQ (renderFrame (engine, 1.0f), cachedFrame (engine, 63));
    // Positions outside zero to one are clamped to the first or last frame, and NaN reads as frame
    // 0.
    EXPECT_EQ (renderFrame (engine, -3.0f), cachedFrame (engine, 0));
    EXPECT_EQ (renderFrame (engine, 4.0f), cachedFrame (engine, 63));
    EXPECT_EQ (renderFrame (engine, std::numeric_limits<float>::quiet_NaN()), cachedFrame (engine, 0));

    // The engine resizes a buffer that does not fit: a missing channel becomes one, an existing
    // channel count is kept, and the length is always brought to 2048.
    juce::AudioBuffer<float> noChannels (0, 2048);
    engine.generateFrame (0.5f, noChannels);
    EXPECT_EQ (noChannels.getNumChannels(), 1);
    EXPECT_EQ (noChannels.getNumSamples(), 2048);
    juce::AudioBuffer<float> shortStereo (2, 100);
    engine.generateFrame (0.0f, shortStereo);
    EXPECT_EQ (shortStereo.getNumChannels(), 2);
    EXPECT_EQ (shortStereo.getNumSamples(), 2048);
}

TEST (AionMorphogeneticFieldEngine, OneChangeCostsOneRebuildAndCleanFramesAllocateNothing)
{
    Engine engine;
    juce::AudioBuffer<float> buffer (1, 2048);
    // The five positions run from 0 to 1, and only the first request finds a dirty cache.
    for (int i = 0; i < 5; ++i)
        engine.generateFrame ((float)i / 4.0f, buffer);
    EXPECT_EQ (engine.getRebuildCount(), 1);
    {
        // Only allocations within this block count. The buffer already has the right size and the
        // table is built, so reading frames should need no memory at all.
        const orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 8; ++i)
            engine.generateFrame ((float)i / 7.0f, buffer);
        EXPECT_EQ (allocations.count(), 0u);
    }

    // Two writes before the next frame share one rebuild, which takes the count from 1 to 2.
    engine.setParameter ("aion.brightness", 0.8f);
    engine.setParameter ("aion.zCoherence", 0.3f);
    for (int i = 0; i < 3; ++i)
        engine.generateFrame (0.3f, buffer);
    EXPECT_EQ (engine.getRebuildCount(), 2);

    // A second rebuild on this thread reuses the engine's grids and the thread's transform.
    engine.setParameter ("aion.worldType", 5.0f);
    {
        const orlune::test::ScopedAllocationCount allocations;
        engine.generateFrame (0.3f, buffer);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (engine.getRebuildCount(), 3);
}

TEST (AionMorphogeneticFieldEngine, TwoThreadsAskingForADirtyFrameRebuildOnce)
{
    Engine engine;
    engine.setParameter ("aion.chaosTemperature", 0.6f);
    std::vector<float> frames[2];
    std::thread threads[2];
    // Each thread writes its own element of frames, and the results are read only after both
    // joins, so the test itself adds no data race.
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread ([&engine, &frames, t] { frames[t] = renderFrame (engine, 0.25f); });
    for (auto& thread : threads)
        thread.join();

    // Whichever thread comes second must use the finished table, neither building it again nor
    // reading it half-written. Equal frames and a count of 1 show both.
    EXPECT_EQ (engine.getRebuildCount(), 1);
    EXPECT_EQ (frames[0], frames[1]);
    EXPECT_FALSE (engine.isCacheDirty());
}

// Every world in every transport mode, the phase law stepping through its six values, with Z
// Coherence low enough that no level-jump limiting can lift a frame past the safety stage.
TEST (AionMorphogeneticFieldEngine, EveryWorldAndTransportModeRebuildsFiniteFramesWithinTheSafetyPeak)
{
    Engine engine;
    engine.setParameter ("aion.zCoherence", 0.6f);
    int step = 0;
    for (int world = 0; world < 9; ++world)
        for (int mode = 0; mode < 4; ++mode)
        {
            engine.setParameter ("aion.worldType", (float)world);
            engine.setParameter ("aion.transportMode", (float)mode);
            // The step runs on across worlds instead of restarting: world 0 meets laws 0 to 3,
            // world 1 meets laws 4, 5, 0 and 1. Over 36 combinations each law comes up six times.
            engine.setParameter ("aion.phaseLaw", (float)(step++ % 6));
            renderFrame (engine, 0.0f);
            for (int k = 0; k < Engine::kFrames; ++k)
            {
                const auto frame = cachedFrame (engine, k);
                ASSERT_TRUE (orlune::test::allFinite (frame)) << world << "/" << mode << " frame " << k;
                ASSERT_LE (peakOf (frame), 1.25f) << world << "/" << mode << " frame " << k;
                // The lower bound catches silent frames, which would pass the peak limit without
                // trouble.
                ASSERT_GT (peakOf (frame), 0.01f) << world << "/" << mode << " frame " << k;
            }
        }
    // The writes of one combination share a rebuild, and each combination differs from the one
    // before, so 9 x 4 gives exactly 36.
    EXPECT_EQ (engine.getRebuildCount(), 36);
}

TEST (AionMorphogeneticFieldEngine, EqualParametersGiveBitIdenticalTablesAlsoThroughSnapshots)
{
    const std::pair<const char*, float> edits[] = {
        {"aion.worldType", 2.0f},  {"aion.phaseLaw", 1.0f},      {"aion.transportMode", 2.0f},
        {"aion.brightness", 0.9f}, {"aion.genomeVariant", 0.7f}, {"aion.zCoherence", 0.95f},
    };
    // Three separate engines are used, so equal tables cannot come from a shared cache; they have
    // to follow from the parameters alone.
    Engine first, second, restored;
    for (const auto& [key, value] : edits)
    {
        first.setParameter (key, value);
        second.setParameter (key, value);
    }
    // The third engine gets its values only through snapshots, so any parameter lost or rounded on
    // the way would show up in its table.
    restored.setParametersFromSnapshots (first.getParameterSnapshots());
    renderFrame (first, 0.0f);
    renderFrame (second, 0.0f);
    renderFrame (restored, 0.0f);
    const auto table = cachedTable (first);
    EXPECT_EQ (cachedTable (second), table);
    EXPECT_EQ (cachedTable (restored), table);

    // A new individual of the same world grows another table.
    second.setParameter ("aion.genomeVariant", 0.71f);
    renderFrame (second, 0.0f);
    EXPECT_NE (cachedTable (second), table);
}

// Fingerprints of each world's default table, from the first correct build (generators are
// compiled without floating-point contraction). ORLUNE_REGENERATE_GOLDEN=1 prints fresh values.
TEST (AionMorphogeneticFieldEngine, EachWorldKeepsItsTable)
{
    using orlune::test::Checksum;
    // Entries are indexed by world and hold the energy and the weighted sum that checksumOf
    // returns. Any change that alters the sound of a world beyond the allowed tolerance shows up
    // here.
    constexpr Checksum kGolden[9] = {
        {3657.5549352454318, 8.4795662657702362}, {1962.815194995484, 11.915218176069059},
        {3430.4899632513834, 1.4659720748925298}, {1847.1711645349919, 20.783433707766591},
        {2173.4678885372082, 17.243382767369962}, {1795.9318250130173, -5.5736826045772885},
        {2998.7978256346973, 20.82501525931896},  {2620.6108869102418, -5.9108012584539402},
        {2377.3350940539863, 9.2007132841780184},
    };
    for (int world = 0; world < 9; ++world)
    {
        // Each world gets a new engine, so everything except the world type stays at its default
        // and no earlier pass can influence the table.
        Engine engine;
        engine.setParameter ("aion.worldType", (float)world);
        renderFrame (engine, 0.0f);
        const Checksum sum = orlune::test::checksumOf (cachedTable (engine));
        if (orlune::test::regeneratingGolden())
            std::printf ("        {%.17g, %.17g},\n", sum.energy, sum.weighted);
        else
            EXPECT_TRUE (orlune::test::matchesGolden (sum, kGolden[world]))
                << "world " << world << ": {" << sum.energy << ", " << sum.weighted << "}";
    }
}
