/*
 * Reduces a sample to peak tables at several resolutions and a sorted list of zero crossings on a
 * background thread. setAsset clears the old tables, posts a request under the lock and wakes run,
 * which builds without the lock and publishes only if no newer request has arrived. Generation
 * numbers tie a result to its request. Readers take the same lock to copy or search what is
 * published, and a change message follows both the clearing and the publishing.
 */
#include "ui/sample/SamplePeakCache.h"

#include <algorithm>
#include <limits>

namespace
{
// Seed for the minimum search. A low still at this value means no sample compared below it, as
// with a range of NaN.
constexpr float kUntouched = std::numeric_limits<float>::max();
constexpr int64_t kCrossingCheckInterval = 65536;

// Reads the half-open range from start to end and widens the caller's seeded limits. NaN fails
// both comparisons and leaves them as they were.
void scanChannel (const float* data, uint64_t start, uint64_t end, float& low, float& high) noexcept
{
    for (auto i = start; i < end; ++i)
    {
        const float v = data[i];
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
}
} // namespace

// Construction only names the thread; requests are served once it has been started.
SamplePeakCache::SamplePeakCache()
    : juce::Thread ("ORLUNE Sample Peak Cache")
{
}

SamplePeakCache::~SamplePeakCache()
{
    // The exit flag is set before the wake-up, so run sees it at once instead of waiting out its
    // timeout. The thread has to end here, while the members it uses still exist.
    signalThreadShouldExit();
    wakeEvent.signal();
    stopThread (2000);
}

void SamplePeakCache::setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset)
{
    // Raising the counter first makes a build already in progress stale. If that build publishes
    // just before the lock is taken here, the clearing below removes its tables.
    const auto generation = ++requestCounter;
    {
        const juce::ScopedLock sl (lock);
        // The length is known before any peaks are. A null asset sets it to 0 and still queues a
        // request.
        publishedNumSamples = asset != nullptr ? asset->lengthSamples : 0;
        pendingAsset = std::move (asset);
        pendingGeneration = generation;
        hasPendingRequest = true;
        ready = false;
        levels.clear();
        zeroCrossings.clear();
    }
    wakeEvent.signal();
    sendChangeMessage();
}

void SamplePeakCache::snapshotPeaksForWidth (int width, std::vector<PeakBin>& out) const
{
    out.clear();
    const int wanted = juce::jmax (1, width);
    const juce::ScopedLock sl (lock);
    const Level* chosen = nullptr;
    int chosenDistance = 0;
    for (const auto& level : levels)
    {
        const int distance = std::abs (level.binCount - wanted);
        // The nearest bin count wins and a tie goes to the finer table: for a width of 300, tables
        // of 200 and 400 are equally far and 400 is taken. With nothing published, out stays
        // empty.
        if (chosen == nullptr || distance < chosenDistance || (distance == chosenDistance && level.binCount >= wanted))
        {
            chosen = &level;
            chosenDistance = distance;
        }
    }
    if (chosen != nullptr)
        out.assign (chosen->bins.begin(), chosen->bins.end());
}

int64_t SamplePeakCache::findNearestZeroCrossing (int64_t frame, int64_t radius) const
{
    const juce::ScopedLock sl (lock);
    if (zeroCrossings.empty())
        return frame;
    // The binary search relies on ascending order, which build provides by scanning forwards.
    const auto after = std::lower_bound (zeroCrossings.begin(), zeroCrossings.end(), frame);
    // Every crossing lies below the frame: the last one is the only candidate.
    auto candidate = after != zeroCrossings.end() ? *after : zeroCrossings.back();
    if (after != zeroCrossings.begin() && after != zeroCrossings.end())
    {
        const auto before = *(after - 1);
        // With crossings at 100 and 180, frame 130 picks 100, while frame 140 is a tie and keeps
        // 180. A radius of 20 would reject 100 and return 130 unchanged.
        if (std::abs (frame - before) < std::abs (candidate - frame))
            candidate = before;
    }
    return std::abs (candidate - frame) <= radius ? candidate : frame;
}

SamplePeakCache::BuildResult SamplePeakCache::build (const ORLUNE::Sampling::SampleAsset* asset, uint64_t generation,
                                                     const std::function<bool()>& shouldStop)
{
    BuildResult result;
    result.generation = generation;
    // A stopped build hands back no partial tables, only its generation.
    const auto abandoned = [generation]
    {
        BuildResult empty;
        empty.generation = generation;
        return empty;
    };
    if (asset == nullptr || ! asset->isPlayable())
        return result;

    const auto n = (uint64_t)asset->lengthSamples;
    const bool stereo = asset->buffer.getNumChannels() >= 2;
    const float* left = asset->buffer.getReadPointer (0);
    const float* right = stereo ? asset->buffer.getReadPointer (1) : nullptr;

    std::vector<Level> levels;
    levels.reserve (std::size (kPeakLevelBinCounts));
    for (const int tableCount : kPeakLevelBinCounts)
    {
        if (shouldStop())
            return abandoned();
        Level level;
        // There are never more bins than frames: 300 frames with a table size of 512 give 300 bins
        // of one frame each.
        level.binCount = (int)juce::jmax<uint64_t> (1, juce::jmin<uint64_t> (n, (uint64_t)tableCount));
        level.bins.resize ((size_t)level.binCount);
        const auto count = (uint64_t)level.binCount;
        for (uint64_t i = 0; i < count; ++i)
        {
            // Multiplying before dividing keeps the bins gapless. Ten frames in four bins start at
            // 0, 2, 5 and 7, and the last ends at 10.
            const auto start = (i * n) / count;
            const auto end = juce::jmin (n, juce::jmax ((i + 1) * n / count, start + 1));
            auto& bin = level.bins[(size_t)i];
            if (end <= start)
                continue;
            float lMin = kUntouched, lMax = -kUntouched, rMin = kUntouched, rMax = -kUntouched;
            scanChannel (left, start, end, lMin, lMax);
            // Mono repeats the left range on the right, so readers can combine both sides without
            // knowing the channel count.
            if (right != nullptr)
                scanChannel (right, start, end, rMin, rMax);
            else
                rMin = lMin, rMax = lMax;
            if (lMin == kUntouched)
                continue;
            bin = {lMin, lMax, rMin, rMax};
        }
        levels.push_back (std::move (level));
    }

    std::vector<int64_t> crossings;
    if (n >= 64)
        crossings.reserve ((size_t)juce::jmin<uint64_t> (n / 64, 16384));
    // Stereo crossings come from the mean of both channels, so one list serves the pair.
    const auto signal = [left, right] (uint64_t i) noexcept
    { return right != nullptr ? (left[i] + right[i]) * 0.5f : left[i]; };
    for (uint64_t i = 1; i < n; ++i)
    {
        if (i % kCrossingCheckInterval == 0 && shouldStop())
            return abandoned();
        const float p = signal (i - 1), x = signal (i);
        // Zero counts on either side: 0.2, 0, -0.3 records both frame 1 and frame 2.
        if ((p <= 0.0f && x >= 0.0f) || (p >= 0.0f && x <= 0.0f))
            crossings.push_back ((int64_t)i);
    }
    // A signal that never crosses still gets one entry, so a built list is not empty.
    if (crossings.empty())
        crossings.push_back (0);

    result.levels = std::move (levels);
    result.zeroCrossings = std::move (crossings);
    result.numSamples = (int64_t)n;
    return result;
}

void SamplePeakCache::run()
{
    while (! threadShouldExit())
    {
        // The pending flag decides, not the event, so a timeout without a request just loops.
        wakeEvent.wait (500);
        std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
        uint64_t generation = 0;
        {
            const juce::ScopedLock sl (lock);
            if (! hasPendingRequest)
                continue;
            // The shared pointer keeps the asset alive during the unlocked build. Requests made in
            // quick succession collapse into the latest.
            asset = pendingAsset;
            generation = pendingGeneration;
            hasPendingRequest = false;
        }

        auto result = build (asset.get(), generation,
                             [this]
                             {
                                 if (onBuildCheck)
                                     onBuildCheck();
                                 // Only thread exit stops a build; one overtaken by a newer
                                 // request runs on and is dropped below.
                                 return threadShouldExit();
                             });
        asset.reset();

        // A stopped build is empty but may carry the current generation, so without this exit it
        // could be published as a result.
        if (threadShouldExit())
            return;
        {
            const juce::ScopedLock sl (lock);
            if (result.generation != requestCounter.load())
                continue;
            levels = std::move (result.levels);
            zeroCrossings = std::move (result.zeroCrossings);
            publishedNumSamples = result.numSamples;
            // Stays false for a null or unplayable asset, which yields no levels.
            ready = ! levels.empty();
            ++publishCount;
        }
        sendChangeMessage();
    }
}
