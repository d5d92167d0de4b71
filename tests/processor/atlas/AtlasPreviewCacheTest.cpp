#include <gtest/gtest.h>

#include "processor/atlas/AtlasPreviewCache.h"

#include <cmath>
#include <new>

using ORLUNE::AtlasPreviewCache;
using namespace ORLUNE::Visualization::Atlas;

namespace
{
constexpr int N = WavetableSet::kFrameSize;

// A table of the given frames, each filled by fill (frame, sample).
template <typename Fill> std::vector<float> flatFrames (int frames, Fill fill)
{
    std::vector<float> flat ((size_t)frames * N);
    for (int f = 0; f < frames; ++f)
        for (int j = 0; j < N; ++j)
            flat[(size_t)(f * N + j)] = fill (f, j);
    return flat;
}

std::shared_ptr<const WavetableSet> tableOf (const std::vector<float>& flat)
{
    auto table = std::make_shared<WavetableSet>();
    table->loadFromFloatVector (flat, std::string ("Test"));
    return table;
}
} // namespace

// A second request for the same table is one key comparison: no rebuild, same revision.
// The same table on the other oscillator has another key.
TEST (AtlasPreviewCache, RebuildsOnlyForAnotherTable)
{
    const auto table = tableOf (flatFrames (3, [] (int f, int j) { return 0.1f * (float)f * std::sin (0.01f * j); }));
    AtlasPreviewCache cache;
    EXPECT_TRUE (cache.rebuild (1, table, "Library"));
    EXPECT_EQ (cache.getRevision(), 1u);
    EXPECT_TRUE (cache.isCurrentFor (1, table));
    EXPECT_FALSE (cache.isCurrentFor (2, table));
    EXPECT_NE (AtlasPreviewCache::makeKey (1, *table), AtlasPreviewCache::makeKey (2, *table));

    const auto& p = cache.getPreview();
    EXPECT_EQ (p.previewRevision, 1u);
    EXPECT_EQ (p.sourceRevision, 1u);
    EXPECT_EQ (p.tableRevision, 1u);
    EXPECT_EQ (p.sourceGeneration, 1u);
    EXPECT_EQ (p.frameCount, 3);
    EXPECT_EQ (p.samplesPerFrame, N);
    EXPECT_EQ (p.sourceSamplesPerFrame, N);
    EXPECT_EQ (p.baseFrameIndex, 0);
    EXPECT_EQ (p.activeFrameIndex, -1);
    EXPECT_EQ (p.truth, WavetableAtlasPreviewTruth::RealPreview);
    EXPECT_EQ (p.truthConfidence, 1.0f);
    EXPECT_TRUE (p.hasRealSamples && !p.isEstimated && p.realFrameStack && !p.hasActiveFrame && !p.provisional);
    EXPECT_TRUE (p.multiFrameSource && p.fresh && p.sourceValid);
    EXPECT_EQ (p.scanSource, WavetableAtlasScanSource::None);
    EXPECT_EQ (p.oscIndex, 1);
    EXPECT_EQ (p.sourceLabel, "Library");
    EXPECT_TRUE (p.statusCode.isEmpty());

    // No table: the empty preview and key 0.
    EXPECT_FALSE (cache.rebuild (1, nullptr, "Library"));
    EXPECT_EQ (cache.getKey(), 0u);
    EXPECT_EQ (cache.getPreview().frameCount, 0);
    EXPECT_EQ (cache.getPreview().activeFrameIndex, -1);
}

// Per-frame measures: a silent frame has RMS 0 and centroid 0.5, the first frame's change is
// 0, samples beyond -1..1 are stored clamped, and the change compares the clamped frame with
// the previous frame as the table holds it.
TEST (AtlasPreviewCache, MeasuresEachFrame)
{
    // Frame 0: 2.0 everywhere (stored as 1); frame 1: silent; frame 2: 0.5 on the last sample only.
    const auto table = tableOf (flatFrames (3, [] (int f, int j)
                                            { return f == 0 ? 2.0f : (f == 2 && j == N - 1 ? 0.5f : 0.0f); }));
    AtlasPreviewCache cache;
    ASSERT_TRUE (cache.rebuild (2, table, "Dedav"));
    const auto& p = cache.getPreview();

    EXPECT_EQ (p.samples[0], 1.0f);
    EXPECT_EQ (p.samples[N - 1], 1.0f);
    EXPECT_FLOAT_EQ (p.frameRms[0], 1.0f);
    EXPECT_FLOAT_EQ (p.frameCentroid[0], 0.5f);
    EXPECT_EQ (p.frameSlope[0], 0.0f);

    EXPECT_EQ (p.frameRms[1], 0.0f);
    EXPECT_EQ (p.frameCentroid[1], 0.5f);
    // |0 - 2| x 2048 / 4096: against the unclamped 2.0 the change is 1.
    EXPECT_FLOAT_EQ (p.frameSlope[1], 1.0f);

    EXPECT_FLOAT_EQ (p.frameCentroid[2], 1.0f);
    EXPECT_FLOAT_EQ (p.frameSlope[2], 0.5f / 4096.0f);
    EXPECT_FLOAT_EQ (p.frameRms[2], std::sqrt (0.25f / N));

    // One frame: not a multi-frame source.
    ASSERT_TRUE (cache.rebuild (2, tableOf (flatFrames (1, [] (int, int) { return 0.0f; })), "Mutation"));
    EXPECT_FALSE (cache.getPreview().multiFrameSource);
    EXPECT_EQ (cache.getRevision(), 2u);
}

// A new table built where a freed one lived, with the same frame count, has the same key;
// it is still another table and gets its own preview.
TEST (AtlasPreviewCache, ATableAtAFreedAddressIsRebuilt)
{
    alignas (WavetableSet) unsigned char storage[sizeof (WavetableSet)];
    const auto placed = [&storage] (float value)
    {
        auto* set = new (storage) WavetableSet();
        set->loadFromFloatVector (flatFrames (2, [value] (int, int) { return value; }), std::string ("Placed"));
        return std::shared_ptr<const WavetableSet> (set, [] (const WavetableSet* s) { s->~WavetableSet(); });
    };

    AtlasPreviewCache cache;
    auto first = placed (0.25f);
    const auto key = AtlasPreviewCache::makeKey (1, *first);
    ASSERT_TRUE (cache.rebuild (1, first, "Library"));
    first.reset();

    const auto second = placed (-0.5f);
    ASSERT_EQ (AtlasPreviewCache::makeKey (1, *second), key);
    EXPECT_FALSE (cache.isCurrentFor (1, second));
    ASSERT_TRUE (cache.rebuild (1, second, "Library"));
    EXPECT_EQ (cache.getRevision(), 2u);
    EXPECT_EQ (cache.getPreview().samples[0], -0.5f);
}
