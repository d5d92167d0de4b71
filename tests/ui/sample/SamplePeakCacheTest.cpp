/*
 * Tests the peak cache in three ways: the static build called directly with a stop predicate, a
 * running cache behind a fixture that waits for each publication, and a cache destroyed in the
 * middle of a build. The assets are generated from formulas, so the expected bins and crossings
 * can be worked out by hand. The threaded tests use the build check callback, which runs on the
 * worker, to hold a build still while the test thread looks at the cache. They pump messages while
 * they wait for a result.
 */
#include "support/MessagePump.h"
#include "ui/sample/SamplePeakCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace sample_peak_cache_test
{
// An asset of `frames` frames per channel, sample i of channel c from `value`.
template <typename Value>
std::shared_ptr<const ORLUNE::Sampling::SampleAsset> makeCacheAsset (int channels, int frames, Value value)
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->numChannels = channels;
    asset->lengthSamples = frames;
    asset->buffer.setSize (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            asset->buffer.setSample (c, i, value (c, i));
    return asset;
}

// Counts from 1, not 0: framesFromOne (100) gives 1 to 99. A count of 1 or less gives an empty
// list.
std::vector<int64_t> framesFromOne (int64_t count)
{
    std::vector<int64_t> frames;
    for (int64_t i = 1; i < count; ++i)
        frames.push_back (i);
    return frames;
}

const auto noStop = [] { return false; };

TEST (SamplePeakCacheBuild, LevelsNeverHoldMoreBinsThanFrames)
{
    const auto asset = makeCacheAsset (1, 300, [] (int, int i) { return (float)i / 300.0f - 0.5f; });
    const auto result = SamplePeakCache::build (asset.get(), 7, noStop);
    ASSERT_EQ (result.levels.size(), 6u);
    // The full sizes of the levels double from 256 to 8192, so 300 frames fill only the first and
    // cap the other five at one bin per frame.
    const int expected[] = {256, 300, 300, 300, 300, 300};
    for (size_t k = 0; k < 6; ++k)
    {
        EXPECT_EQ (result.levels[k].binCount, expected[k]);
        EXPECT_EQ (result.levels[k].bins.size(), (size_t)expected[k]);
    }
    // One frame per bin, repeated in the right pair of a mono sample.
    const auto& bin = result.levels[1].bins[150];
    EXPECT_FLOAT_EQ (bin.leftMin, 0.0f);
    EXPECT_FLOAT_EQ (bin.leftMax, 0.0f);
    const auto& later = result.levels[1].bins[299];
    EXPECT_FLOAT_EQ (later.leftMin, 299.0f / 300.0f - 0.5f);
    EXPECT_FLOAT_EQ (later.rightMax, later.leftMax);
    EXPECT_EQ (result.generation, 7u);
    EXPECT_EQ (result.numSamples, 300);
}

TEST (SamplePeakCacheBuild, ZeroCrossingsOfSilenceConstantsAndCancellingChannels)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
        std::vector<int64_t> crossings;
    };
    // Crossings are judged on the channels together: L = -R sums to exactly zero and counts like
    // silence, with an entry for each frame from 1. A signal without any crossing gives the single
    // entry 0, not an empty list. A sign change is listed at the first frame of the new sign, 40
    // here, not at the last frame of the old one.
    const Case cases[] = {
        {"all zeros", makeCacheAsset (1, 100, [] (int, int) { return 0.0f; }), framesFromOne (100)},
        {"never touching zero", makeCacheAsset (1, 100, [] (int, int) { return 0.25f; }), {0}},
        {"L = -R", makeCacheAsset (2, 100, [] (int c, int i) { return (c == 0 ? 1.0f : -1.0f) * std::sin ((float)i); }),
         framesFromOne (100)},
        {"one crossing", makeCacheAsset (1, 100, [] (int, int i) { return i < 40 ? -0.5f : 0.5f; }), {40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (SamplePeakCache::build (c.asset.get(), 1, noStop).zeroCrossings, c.crossings);
    }
}

TEST (SamplePeakCacheBuild, UnusableAssetsGiveAnEmptyResult)
{
    auto threeChannels = makeCacheAsset (3, 100, [] (int, int) { return 0.1f; });
    // The copy is not const, so its length can be set to 120 while the buffer still holds 100
    // frames. A build that went by the length would read past the buffer.
    auto mismatched = std::make_shared<ORLUNE::Sampling::SampleAsset> (*makeCacheAsset (1, 100, [] (int, int) { return 0.1f; }));
    mismatched->lengthSamples = 120;
    for (const ORLUNE::Sampling::SampleAsset* asset : {(const ORLUNE::Sampling::SampleAsset*)nullptr, threeChannels.get(),
                                                       (const ORLUNE::Sampling::SampleAsset*)mismatched.get()})
    {
        const auto result = SamplePeakCache::build (asset, 1, noStop);
        EXPECT_TRUE (result.levels.empty());
        EXPECT_TRUE (result.zeroCrossings.empty());
        EXPECT_EQ (result.numSamples, 0);
    }
}

// The build asks before every level and during the crossing scan, and leaves with nothing.
TEST (SamplePeakCacheBuild, StopsAtTheNextCheckWithAnEmptyResult)
{
    const auto asset = makeCacheAsset (2, 300000, [] (int, int i) { return (i % 7) < 3 ? -0.3f : 0.3f; });
    int checks = 0;
    SamplePeakCache::build (asset.get(), 1, [&] { return ++checks, false; });
    EXPECT_GE (checks, 6 + 4); // six levels and the crossing scan every 65536 frames

    // Stops 1 and 3 fall among the levels; 8 falls in the crossing scan, where levels already
    // finished must be dropped too. That `seen` equals stopAt shows the build does not ask again
    // after a yes.
    for (const int stopAt : {1, 3, 8})
    {
        int seen = 0;
        const auto result = SamplePeakCache::build (asset.get(), 1, [&] { return ++seen >= stopAt; });
        EXPECT_EQ (seen, stopAt);
        EXPECT_TRUE (result.levels.empty());
        EXPECT_TRUE (result.zeroCrossings.empty());
    }
}

class SamplePeakCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // While `hold` is set the worker waits at its first check, so it publishes nothing.
        cache.onBuildCheck = [this]
        {
            // Bounded at 120000 sleeps of 1 ms, about two minutes, so a flag left set by a failed
            // test cannot hang the run for good.
            for (int waited = 0; hold.load() && waited < 120000; ++waited)
                juce::Thread::sleep (1);
        };
        cache.startThread();
    }
    void TearDown() override { hold = false; }

    // Waits for the publish count to move, which also works for a null asset, where isReady stays
    // false. The count is read before setAsset so that a quick build is not missed. A failed
    // assertion returns from this helper only; the test body goes on.
    void publish (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset)
    {
        const int before = cache.getPublishCount();
        cache.setAsset (std::move (asset));
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.getPublishCount() > before; }));
    }

    // Declared before the cache and so destroyed after it, because the worker's callback reads
    // this flag.
    std::atomic<bool> hold{false};
    SamplePeakCache cache;
};

// 384 lies 128 from both 256 and 512 and goes to 512. 700 is 188 from 512 and 324 from 1024, so it
// takes 512, while 800 is nearer 1024. Widths of zero or less get the smallest level, widths past
// the top the largest.
TEST_F (SamplePeakCacheTest, SnapshotPicksTheNearestLevelAndPrefersTheWiderOnATie)
{
    publish (makeCacheAsset (1, 100000, [] (int, int i) { return std::sin ((float)i * 0.01f); }));
    ASSERT_TRUE (cache.isReady());
    std::vector<SamplePeakCache::PeakBin> bins;
    for (const auto& [width, expected] : std::vector<std::pair<int, size_t>>{{384, 512}, {0, 256}, {-5, 256},
                                                                            {700, 512}, {800, 1024}, {20000, 8192}})
    {
        cache.snapshotPeaksForWidth (width, bins);
        EXPECT_EQ (bins.size(), expected) << width;
    }
}

TEST_F (SamplePeakCacheTest, NearestZeroCrossingWithinTheRadius)
{
    struct Case
    {
        std::vector<int> crossingFrames; // frames where the signal changes sign
        int64_t index, radius, expected;
    };
    // A signal that changes sign exactly at the listed frames crosses there.
    const Case cases[] = {
        {{90, 110}, 100, 2048, 110}, // equal distance: the later crossing
        {{5000}, 100, 512, 100},     // out of reach: the index itself
        {{10, 20}, 100, 2048, 20},   // all below the index: the last one
        {{10, 20}, 100, 50, 100},
        {{10, 95, 300}, 100, 2048, 95},
    };
    for (const auto& c : cases)
    {
        const auto frames = c.crossingFrames;
        publish (makeCacheAsset (1, 6000,
                                 [frames] (int, int i)
                                 {
                                     // Flips once for each listed frame at or before i: with {10,
                                     // 20} the sign is 1 up to frame 9, -1 from 10 to 19 and 1
                                     // from 20. The samples stay at 0.5 or -0.5, so none counts as
                                     // a crossing for being zero.
                                     int sign = 1;
                                     for (int f : frames)
                                         sign = i >= f ? -sign : sign;
                                     return 0.5f * (float)sign;
                                 }));
        EXPECT_EQ (cache.findNearestZeroCrossing (c.index, c.radius), c.expected) << c.index << " r " << c.radius;
    }
}

TEST_F (SamplePeakCacheTest, SetAssetClearsAtOnceAndOnlyTheLatestRequestIsPublished)
{
    publish (makeCacheAsset (1, 300, [] (int, int) { return 0.5f; }));
    const auto first = makeCacheAsset (1, 200000, [] (int, int) { return 0.25f; });
    const auto second = makeCacheAsset (2, 1000, [] (int, int) { return -0.75f; });
    const int before = cache.getPublishCount();
    // Set before the next request, so that the worker waits at its first check and neither asset
    // can be published before the assertions below have run.
    hold = true;
    cache.setAsset (first);
    EXPECT_FALSE (cache.isReady());
    EXPECT_EQ (cache.getNumSamples(), 200000);
    std::vector<SamplePeakCache::PeakBin> bins;
    cache.snapshotPeaksForWidth (256, bins);
    EXPECT_TRUE (bins.empty());
    cache.setAsset (second);
    hold = false;

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.isReady(); }));
    EXPECT_EQ (cache.getPublishCount(), before + 1);
    EXPECT_EQ (cache.getNumSamples(), 1000);
    cache.snapshotPeaksForWidth (256, bins);
    ASSERT_EQ (bins.size(), 256u);
    EXPECT_FLOAT_EQ (bins[3].rightMin, -0.75f);

    publish (nullptr);
    EXPECT_FALSE (cache.isReady());
    EXPECT_EQ (cache.getNumSamples(), 0);
}

// Destroyed while it builds ten minutes of stereo, the worker leaves at its next check.
TEST (SamplePeakCacheLifetime, DestructionMidBuildStopsTheWorkerAtItsNextCheck)
{
    const int frames = 10 * 60 * 48000;
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->numChannels = 2;
    asset->lengthSamples = frames;
    asset->buffer.setSize (2, frames, false, false, false);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (asset->buffer.getWritePointer (c), 0.25f, frames);

    // The callback holds its own copies of these pointers, and the test keeps the others, so the
    // count can still be read once the cache is gone.
    auto checksAfterExit = std::make_shared<std::atomic<int>>(0);
    auto building = std::make_shared<std::atomic<bool>>(false);
    auto cache = std::make_unique<SamplePeakCache>();
    auto* raw = cache.get();
    cache->onBuildCheck = [raw, checksAfterExit, building]
    {
        building->store (true);
        // Hold the build here until the destructor asks the thread to exit.
        for (int waited = 0; ! raw->threadShouldExit() && waited < 120000; ++waited)
            juce::Thread::sleep (1);
        if (raw->threadShouldExit())
            ++*checksAfterExit;
    };
    cache->startThread();
    cache->setAsset (asset);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return building->load(); }));
    cache.reset();
    // The held check sees the exit request and counts itself. A build that carried on would reach
    // another check and raise the count to two.
    EXPECT_EQ (checksAfterExit->load(), 1);
}
} // namespace sample_peak_cache_test
