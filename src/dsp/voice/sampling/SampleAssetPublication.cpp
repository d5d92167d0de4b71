#include "dsp/voice/sampling/SampleAssetPublication.h"

#include <algorithm>
#include <thread>

namespace ORLUNE::Sampling
{
SampleAssetPublication::~SampleAssetPublication()
{
    current.store (nullptr);
}

bool SampleAssetPublication::publish (std::shared_ptr<const SampleAsset> asset)
{
    const std::lock_guard<std::mutex> lock (writerLock);
    collectLocked();

    auto freeEntry = retired.end();
    if (owned != nullptr)
    {
        freeEntry = std::find (retired.begin(), retired.end(), nullptr);
        if (freeEntry == retired.end())
            return false;
    }

    std::unique_ptr<Node> next;
    if (asset != nullptr)
    {
        next = std::make_unique<Node>();
        next->asset = std::move (asset);
        next->sequence = sequence.fetch_add (1) + 1;
    }

    // Readers find nodes only through current, so once it points elsewhere the old node can
    // only gain holders that are still inside their entry window.
    current.exchange (next.get());
    if (owned != nullptr)
        *freeEntry = std::move (owned);
    owned = std::move (next);

    collectLocked();
    return true;
}

bool SampleAssetPublication::clearForRestore()
{
    const std::lock_guard<std::mutex> lock (writerLock);
    Node* const previous = current.exchange (nullptr);
    if (previous == nullptr && owned == nullptr)
    {
        collectLocked();
        return true;
    }

    for (int attempt = 0; attempt < kClearTries; ++attempt)
    {
        if (readersEntering.load() != 0)
        {
            std::this_thread::yield();
            continue;
        }

        collectLocked();
        if (owned == nullptr)
            return true;

        // With nobody entering, every holder of the withdrawn node is counted in readers.
        if (owned->readers.load() == 0)
        {
            owned.reset();
            return true;
        }

        if (const auto freeEntry = std::find (retired.begin(), retired.end(), nullptr); freeEntry != retired.end())
        {
            *freeEntry = std::move (owned);
            return true;
        }

        std::this_thread::yield();
    }

    // A restore that fails must change nothing: the withdrawn node, still owned and never
    // freed, becomes current again.
    current.store (owned.get());
    return false;
}

void SampleAssetPublication::collectRetired()
{
    const std::lock_guard<std::mutex> lock (writerLock);
    collectLocked();
}

int SampleAssetPublication::retiredCount() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return (int)std::count_if (retired.begin(), retired.end(), [] (const auto& node) { return node != nullptr; });
}

void SampleAssetPublication::collectLocked()
{
    // A reader between its entry and its count could still be about to hold a retired node;
    // with nobody entering, every holder is counted in its node's readers.
    if (readersEntering.load() != 0)
        return;

    for (auto& node : retired)
        if (node != nullptr && node->readers.load() == 0)
            node.reset();
}
} // namespace ORLUNE::Sampling
