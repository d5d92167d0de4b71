#pragma once

#include "dsp/voice/sampling/SampleAsset.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The min/max peak tables of one sample slot's sample at six resolutions, and the sorted list
// of its zero crossings, built on a worker thread of its own so that the sample editor's views
// never read audio while they paint. The owner hands it each new asset; the views listen for
// the change message that announces new tables and copy the level nearest their pixel width.
//
// All operations but run are called on the message thread. The worker holds the lock only to
// take a request and to publish; a build overtaken by a newer request is dropped, and a build
// still running when the cache is destroyed stops at its next check and publishes nothing.
class SamplePeakCache : public juce::ChangeBroadcaster,
                        public juce::Thread
{
public:
    // One column of a table; a mono sample repeats its pair on the right.
    struct PeakBin
    {
        float leftMin = 0.0f, leftMax = 0.0f, rightMin = 0.0f, rightMax = 0.0f;
    };

    struct Level
    {
        int binCount = 0;
        std::vector<PeakBin> bins; // binCount entries, in sample order
    };

    struct BuildResult
    {
        std::vector<Level> levels;
        std::vector<int64_t> zeroCrossings; // ascending
        uint64_t generation = 0;
        int64_t numSamples = 0; // 0 when nothing was built
    };

    static constexpr int kPeakLevelBinCounts[] = {256, 512, 1024, 2048, 4096, 8192};

    // The thread is not started: the owner starts it right after construction.
    SamplePeakCache();
    // Asks the worker to exit, wakes it and waits up to 2000 ms for it.
    ~SamplePeakCache() override;

    // Posts a build of the asset (null: none) and clears the published tables at once.
    void setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset);

    // Copies the bins of the published level whose bin count is nearest the width (at least
    // 1; on a tie the level with at least that many bins); empty while nothing is published.
    void snapshotPeaksForWidth (int width, std::vector<PeakBin>& out) const;

    // The published crossing nearest the frame when it lies within the radius, else the frame.
    int64_t findNearestZeroCrossing (int64_t frame, int64_t radius) const;

    int64_t getNumSamples() const noexcept { return publishedNumSamples.load(); }
    bool isReady() const noexcept { return ready.load(); }

    // Builds the tables of an asset (an unusable or null one gives an empty result). The build
    // asks shouldStop before each level and every 65536 frames of the crossing scan; when it
    // answers true the build leaves at once with an empty result.
    static BuildResult build (const ORLUNE::Sampling::SampleAsset* asset, uint64_t generation,
                              const std::function<bool()>& shouldStop);

    // For tests: how many results were published, and a hook the worker calls at each of its
    // build's checks (set before the first setAsset).
    int getPublishCount() const noexcept { return publishCount.load(); }
    std::function<void()> onBuildCheck;

    void run() override;

private:
    juce::WaitableEvent wakeEvent;
    juce::CriticalSection lock;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> pendingAsset;
    uint64_t pendingGeneration = 0;
    bool hasPendingRequest = false;
    std::vector<Level> levels;
    std::vector<int64_t> zeroCrossings;
    std::atomic<uint64_t> requestCounter{0};
    std::atomic<int64_t> publishedNumSamples{0};
    std::atomic<bool> ready{false};
    std::atomic<int> publishCount{0};
};
