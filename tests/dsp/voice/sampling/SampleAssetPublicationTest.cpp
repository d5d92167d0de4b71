#include "dsp/voice/sampling/SampleAssetPublication.h"
#include "dsp/voice/sampling/SampleFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using ORLUNE::Sampling::SampleAsset;
using ORLUNE::Sampling::SampleAssetPublication;

namespace
{
std::shared_ptr<const SampleAsset> asset (int frames = 64)
{
    return orlune::test::rampAsset (frames, 48000.0);
}
} // namespace

// A reader takes the current asset and keeps it alive through its hold: a newer publication
// retires the old node, and only a collection after the last release frees it.
TEST (SampleAssetPublication, HeldNodesOutliveTheirReplacement)
{
    SampleAssetPublication publication;
    EXPECT_EQ (publication.acquire(), nullptr);

    auto first = asset();
    std::weak_ptr<const SampleAsset> watch = first;
    ASSERT_TRUE (publication.publish (std::move (first)));
    const auto* held = publication.acquire();
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->sequence, 1u);

    ASSERT_TRUE (publication.publish (asset()));
    publication.collectRetired();
    EXPECT_FALSE (watch.expired()) << "a held node is never freed";
    EXPECT_EQ (held->asset.get(), watch.lock().get());
    EXPECT_EQ (publication.retiredCount(), 1);

    SampleAssetPublication::release (held);
    EXPECT_FALSE (watch.expired()) << "releasing never frees: the writer's thread does";
    publication.collectRetired();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (publication.retiredCount(), 0);

    const auto* current = publication.acquire();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (current->sequence, 2u);
    SampleAssetPublication::release (current);

    ASSERT_TRUE (publication.publish (nullptr));
    EXPECT_EQ (publication.acquire(), nullptr);
}

// Sixteen held retired nodes fill the retirement list: the next publication is refused and the
// current asset stays; once a hold ends, publishing works again.
TEST (SampleAssetPublication, PublishingIsRefusedWhileSixteenRetiredNodesAreHeld)
{
    SampleAssetPublication publication;
    std::vector<const SampleAssetPublication::Node*> holds;
    ASSERT_TRUE (publication.publish (asset()));
    for (int i = 0; i < SampleAssetPublication::kRetiredCapacity; ++i)
    {
        holds.push_back (publication.acquire());
        ASSERT_TRUE (publication.publish (asset()));
    }
    EXPECT_EQ (publication.retiredCount(), SampleAssetPublication::kRetiredCapacity);

    const auto* before = publication.acquire();
    EXPECT_FALSE (publication.publish (asset()));
    const auto* after = publication.acquire();
    EXPECT_EQ (after, before) << "the refused publication changed nothing";
    SampleAssetPublication::release (before);
    SampleAssetPublication::release (after);

    SampleAssetPublication::release (holds.front());
    EXPECT_TRUE (publication.publish (asset()));
    for (size_t i = 1; i < holds.size(); ++i)
        SampleAssetPublication::release (holds[i]);
}

// A restore withdraws the current asset: freed at once when nobody holds it, retired while a
// voice does. When it cannot finish (a held node and all 16 entries held) it changes nothing:
// the same node stays current.
TEST (SampleAssetPublication, ClearForRestoreWithdrawsOrChangesNothing)
{
    SampleAssetPublication publication;
    EXPECT_TRUE (publication.clearForRestore()) << "nothing published";

    auto first = asset();
    std::weak_ptr<const SampleAsset> watchFirst = first;
    ASSERT_TRUE (publication.publish (std::move (first)));
    EXPECT_TRUE (publication.clearForRestore());
    EXPECT_EQ (publication.acquire(), nullptr);
    EXPECT_TRUE (watchFirst.expired()) << "an unheld node goes at once";

    ASSERT_TRUE (publication.publish (asset()));
    const auto* held = publication.acquire();
    EXPECT_TRUE (publication.clearForRestore());
    EXPECT_EQ (publication.acquire(), nullptr);
    EXPECT_EQ (publication.retiredCount(), 1);
    SampleAssetPublication::release (held);
    publication.collectRetired();
    EXPECT_EQ (publication.retiredCount(), 0);

    std::vector<const SampleAssetPublication::Node*> holds;
    ASSERT_TRUE (publication.publish (asset()));
    for (int i = 0; i < SampleAssetPublication::kRetiredCapacity; ++i)
    {
        holds.push_back (publication.acquire());
        ASSERT_TRUE (publication.publish (asset()));
    }
    const auto* current = publication.acquire();
    const auto snapshot = publication.snapshot();
    EXPECT_FALSE (publication.clearForRestore());
    const auto* after = publication.acquire();
    EXPECT_EQ (after, current);
    EXPECT_EQ (publication.snapshot(), snapshot);
    SampleAssetPublication::release (after);

    SampleAssetPublication::release (holds.front());
    EXPECT_TRUE (publication.clearForRestore()) << "a free entry takes the held node";
    EXPECT_EQ (publication.snapshot(), nullptr);
    SampleAssetPublication::release (current);
    for (size_t i = 1; i < holds.size(); ++i)
        SampleAssetPublication::release (holds[i]);
    publication.collectRetired();
    EXPECT_EQ (publication.retiredCount(), 0);
}

// Readers on another thread take and release nodes while the writer publishes, clears and collects:
// every node a reader holds has an intact asset (run under ThreadSanitizer and
// AddressSanitizer).
TEST (SampleAssetPublication, ReadersRaceTheWriter)
{
    SampleAssetPublication publication;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread reader (
        [&]
        {
            while (!stop.load())
            {
                if (const auto* node = publication.acquire())
                {
                    EXPECT_EQ (node->asset->lengthSamples, node->asset->buffer.getNumSamples());
                    reads.fetch_add (1);
                    SampleAssetPublication::release (node);
                }
            }
        });

    int published = 0;
    for (int i = 0; i < 2000 || reads.load() < 100; ++i)
    {
        published += publication.publish (asset (16 + i % 7)) ? 1 : 0;
        if (i % 3 == 0)
            publication.collectRetired();
        if (i % 5 == 0)
            publication.clearForRestore();
        if (const auto copy = i % 7 == 0 ? publication.snapshot() : nullptr)
        {
            EXPECT_EQ (copy->lengthSamples, copy->buffer.getNumSamples());
        }
    }
    stop.store (true);
    reader.join();
    publication.collectRetired();
    EXPECT_GT (published, 0);
    EXPECT_EQ (publication.retiredCount(), 0);
}
