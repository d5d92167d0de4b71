#pragma once

#include "dsp/generators/WavetableSet.h"
#include "dsp/voice/sampling/SampleAsset.h"
#include "processor/assets/AssetRequestQueue.h"
#include "processor/assets/GeneratedWavetableDescriptor.h"
#include "processor/sampletowavetable/SampleToWavetableCacheWriter.h"
#include "processor/sampletowavetable/SampleToWavetableConversion.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE::Conversion
{
// What the conversion worker hands to the message thread for one job.
struct SampleToWTJobResult
{
    int32_t osc = 0;
    uint64_t generation = 0;
    int32_t status = (int32_t)ConvertStatus::InternalError;
    juce::String message;
    GeneratedWavetableMetadata metadata;            // as the conversion filled it
    GeneratedWT::GeneratedWavetableDescriptor descriptor; // as the cache writer filled it
    juce::String cacheFilePath;                     // the written WAV, empty unless written
    std::shared_ptr<WavetableSet> table;            // null unless every step succeeded
};

// Test seams of the conversion worker: `progress` hears the conversion's progress reports on
// the worker; `cacheFaults` go to the cache writer.
struct SampleToWavetableConversionHooks
{
    std::function<void (float, const juce::String&)> progress;
    GeneratedWT::SampleToWavetableCacheWriter::Faults cacheFaults;
};

// The worker thread "ORLUNE SampleToWavetableConversion": converts queued samples (oldest
// first), writes each table into the generated-wavetable cache, builds its WavetableSet and
// posts the result to the message thread. A newer request or a cancel for an oscillator makes
// its older jobs stale: the worker stops them at their next check and answers "Conversion
// cancelled.". The destructor waits for the worker, which notices its exit request at every
// check of a running conversion; results still travelling are then dropped.
class SampleToWavetableConversionManager final : public juce::Thread
{
public:
    using ResultCallback = std::function<void (SampleToWTJobResult)>;
    using Hooks = SampleToWavetableConversionHooks;

    struct Request
    {
        int32_t osc = 0;
        uint64_t generation = 0;
        std::shared_ptr<const Sampling::SampleAsset> asset;
        ConvertOptions options;
    };

    // Starts the worker at normal priority; onResult runs on the message thread. Message thread.
    SampleToWavetableConversionManager (juce::File generatedRoot, ResultCallback onResult, Hooks hooks = {});
    ~SampleToWavetableConversionManager() override;

    // Queues a conversion of the asset as the oscillator's newest job; returns its number.
    // Message thread.
    uint64_t enqueue (int osc, std::shared_ptr<const Sampling::SampleAsset> asset, const ConvertOptions& options);
    // Makes every job of the oscillator stale. Message thread.
    void cancel (int osc);
    // The oscillator's newest job number (0 for another number than 1 or 2). Any thread.
    uint64_t getLatestGeneration (int osc) const noexcept;

private:
    class CancelToken;
    class ProgressSink;

    void run() override;
    SampleToWTJobResult process (const Request& request);
    SampleToWTJobResult convertAndStore (const Request& request, SampleToWTJobResult result);
    bool isStale (int osc, uint64_t generation) const;
    void publishAsync (SampleToWTJobResult result);

    const juce::File generatedRoot;
    const ResultCallback onResult;
    const Hooks hooks;
    const std::shared_ptr<std::atomic<bool>> alive;

    AssetRequestQueue<Request> requests;

    JUCE_DECLARE_NON_COPYABLE (SampleToWavetableConversionManager)
};
} // namespace ORLUNE::Conversion
