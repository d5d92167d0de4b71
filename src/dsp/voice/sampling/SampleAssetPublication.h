#pragma once

#include "dsp/voice/sampling/SampleAsset.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ORLUNE::Sampling
{
// Hands one oscillator's decoded sample to the voices without locks on the audio thread. The
// writer publishes a new node and keeps the replaced one in a 16-entry retirement list until
// no reader holds it; it refuses to publish while all 16 entries are still held. Memory is
// freed only by the writer's thread.
//
// Writers (publish, clearForRestore, collectRetired, the destructor): the message thread,
// serialised by a mutex the readers never take. Readers (acquire, release): the audio
// thread, four atomic steps, no allocation, no wait; a held node and its asset stay alive
// until released. Message-thread readers take a snapshot: a shared owner of the asset.
class SampleAssetPublication
{
public:
    static constexpr int kRetiredCapacity = 16;

    // One published asset and the number of audio-thread readers holding it.
    struct Node
    {
        std::shared_ptr<const SampleAsset> asset; // never null
        mutable std::atomic<int32_t> readers{0};
        uint64_t sequence = 0; // 1 for the first node ever published, then 2, 3 ...
    };

    SampleAssetPublication() = default;
    // Frees every node without looking at reader counts: no reader may hold one by then.
    ~SampleAssetPublication();

    SampleAssetPublication (const SampleAssetPublication&) = delete;
    SampleAssetPublication& operator= (const SampleAssetPublication&) = delete;

    // Makes asset (null: none) the current one. False when all 16 retirement entries are still
    // held: nothing changes and the previous asset stays current. Message thread.
    bool publish (std::shared_ptr<const SampleAsset> asset);

    // Withdraws the current asset before a restore: readers see none from here on. The
    // withdrawn node is freed at once when nobody holds it, else retired; while readers are
    // entering, the writer yields and tries again, at most kClearTries times. False when it
    // cannot finish: then the publication is as it was, the asset still current. Message
    // thread.
    bool clearForRestore();
    static constexpr int kClearTries = 4096;

    // Frees retired nodes that no reader holds. Message thread.
    void collectRetired();

    // The current asset as a shared owner (null when none), which keeps it alive after its
    // node is freed. Message thread (any thread but the audio thread: it may free).
    std::shared_ptr<const SampleAsset> snapshot() const
    {
        readersEntering.fetch_add (1);
        const Node* node = current.load();
        auto asset = node != nullptr ? node->asset : nullptr;
        readersEntering.fetch_sub (1);
        return asset;
    }

    // Reader protocol: takes the current node (null when nothing is published) and counts
    // the caller as its holder until release. Audio thread.
    const Node* acquire() const noexcept
    {
        readersEntering.fetch_add (1);
        const Node* node = current.load();
        if (node != nullptr)
            node->readers.fetch_add (1);
        readersEntering.fetch_sub (1);
        return node;
    }

    // Ends a hold taken with acquire (null is ignored). Never frees. Audio thread.
    static void release (const Node* node) noexcept
    {
        if (node != nullptr)
            node->readers.fetch_sub (1);
    }

    // Retired nodes waiting for their readers. Message thread.
    int retiredCount() const;

private:
    void collectLocked();

    std::atomic<Node*> current{nullptr};
    mutable std::atomic<int32_t> readersEntering{0};
    std::atomic<uint64_t> sequence{0};
    std::unique_ptr<Node> owned; // the node published last (the same as current)
    std::array<std::unique_ptr<Node>, kRetiredCapacity> retired;
    mutable std::mutex writerLock;
};
} // namespace ORLUNE::Sampling
