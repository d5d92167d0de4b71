// The conversion worker: its queue, job numbers, the conversion, cache write and table build
// of each job, and the result's way back to the message thread.
#include "processor/sampletowavetable/SampleToWavetableConversionManager.h"

#include "processor/assets/WorkerQueueSupport.h"

#include <new>

namespace ORLUNE::Conversion
{
namespace
{
constexpr int kIdleWaitMs = 250;
} // namespace

// Ties one job's oscillator and number to the manager, so the conversion can ask whether it is
// still wanted. Nothing is cached: each call runs isStale again, and a request, cancel or stop
// made mid-conversion shows at the next check. The manager is held by reference, which holds
// because the token lives on the worker's stack and the destructor waits for the worker.
class SampleToWavetableConversionManager::CancelToken final : public ICancelToken
{
public:
    CancelToken (const SampleToWavetableConversionManager& m, int32_t o, uint64_t g) : manager (m), osc (o), generation (g) {}
    bool shouldCancel() const override { return manager.isStale (osc, generation); }

private:
    const SampleToWavetableConversionManager& manager;
    const int32_t osc;
    const uint64_t generation;
};

// Progress goes nowhere but to a test's hook.
class SampleToWavetableConversionManager::ProgressSink final : public IProgressSink
{
public:
    explicit ProgressSink (const Hooks& h) : hooks (h) {}
    void reportProgress (float fraction, const juce::String& stage) override
    {
        // Calling an empty std::function throws, and the default Hooks leave this one empty.
        if (hooks.progress)
            hooks.progress (fraction, stage);
    }

private:
    const Hooks& hooks;
};

SampleToWavetableConversionManager::SampleToWavetableConversionManager (juce::File root, ResultCallback callback,
                                                                        Hooks testHooks)
    : juce::Thread ("ORLUNE SampleToWavetableConversion"), generatedRoot (std::move (root)),
      onResult (std::move (callback)), hooks (std::move (testHooks)), alive (std::make_shared<std::atomic<bool>> (true))
{
    // Must stay in the body: run() uses the queue and the hooks, so every member has to be
    // constructed before the thread starts.
    startThread (juce::Thread::Priority::normal);
}

// The wait has to happen here, while onResult, hooks and requests still exist; members are
// destroyed only after this body, and the worker uses them until it ends.
SampleToWavetableConversionManager::~SampleToWavetableConversionManager()
{
    // A running conversion stops at its next check.
    requests.stopAndWait (*this, *alive);
}

uint64_t SampleToWavetableConversionManager::enqueue (int osc, std::shared_ptr<const Sampling::SampleAsset> asset,
                                                      const ConvertOptions& options)
{
    // The 0 only fills the generation field; the job's number is what push returns.
    return requests.push ({osc, 0, std::move (asset), options});
}

void SampleToWavetableConversionManager::cancel (int osc)
{
    requests.invalidate (osc);
}

uint64_t SampleToWavetableConversionManager::getLatestGeneration (int osc) const noexcept
{
    return requests.newest (osc);
}

// True once the job's answer is no longer wanted. Numbers are compared for equality: while job 5
// runs, a new request makes the newest 6, and 5 is stale. The oscillator test is needed because
// newest gives 0 for an unknown oscillator, which would match a request still numbered 0.
bool SampleToWavetableConversionManager::isStale (int osc, uint64_t generation) const
{
    return requests.stopRequested() || threadShouldExit() || !requests.isOscillator (osc) ||
           requests.newest (osc) != generation;
}

// Every job taken from the queue publishes exactly one result, cancelled and failed ones included;
// the receiver decides by job number what to ignore.
void SampleToWavetableConversionManager::run()
{
    requests.serveUntilStopped (*this, kIdleWaitMs,
                                [this] (const Request& request) { publishAsync (process (request)); });
}

// Turns every outcome, exceptions included, into a result. Oscillator and generation are filled in
// first so that even a failure can be matched to its job. Staleness is tested before the asset, so
// a superseded request without a sample answers Cancelled, not NoSample.
SampleToWTJobResult SampleToWavetableConversionManager::process (const Request& request)
{
    SampleToWTJobResult result;
    result.osc = request.osc;
    result.generation = request.generation;
    const auto answer = [&result] (ConvertStatus status, const char* message)
    {
        result.status = (int32_t)status;
        result.message = message;
        return result;
    };

    if (isStale (request.osc, request.generation))
        return answer (ConvertStatus::Cancelled, "Conversion cancelled.");
    if (request.asset == nullptr)
        return answer (ConvertStatus::NoSample, "Load a sample first.");

    try
    {
        // The result goes in by value: if a step throws, the copy here still holds just oscillator
        // and generation, and the answer carries no half-filled metadata.
        return convertAndStore (request, result);
    }
    catch (const std::bad_alloc&)
    {
        return answer (ConvertStatus::OutOfMemory, "Could not allocate memory for wavetable conversion.");
    }
    catch (...)
    {
        return answer (ConvertStatus::InternalError, "Internal wavetable conversion error.");
    }
}

SampleToWTJobResult SampleToWavetableConversionManager::convertAndStore (const Request& request,
                                                                          SampleToWTJobResult result)
{
    const CancelToken token (*this, request.osc, request.generation);
    ProgressSink sink (hooks);
    const auto converted = convertSampleToWavetable (*request.asset, request.options, &token, &sink);
    // Copied before the status is tested, so a failed conversion reports its own message and
    // metadata.
    result.status = (int32_t)converted.status;
    result.message = converted.message;
    result.metadata = converted.metadata;
    if (converted.status != ConvertStatus::Succeeded)
        return result;

    // Nothing is written for a job that went stale while it converted.
    if (isStale (request.osc, request.generation))
    {
        result.status = (int32_t)ConvertStatus::Cancelled;
        result.message = "Conversion cancelled.";
        return result;
    }

    // The last stale check is behind us: a cancel during the write or the table build still ends
    // as Succeeded, and the receiver has to drop it by its number.
    const auto written = GeneratedWT::SampleToWavetableCacheWriter::write (generatedRoot, *request.asset,
                                                                          request.options, converted, hooks.cacheFaults);
    if (!written.ok)
    {
        result.status = (int32_t)ConvertStatus::InternalError;
        result.message = written.error.isNotEmpty() ? written.error : juce::String ("Could not save generated wavetable.");
        return result;
    }

    // Kept local until the end. Descriptor, path and table enter the result together, so a
    // receiver never gets a path without a table.
    auto table = std::make_shared<WavetableSet>();
    if (!table->loadFromFloatVector (converted.frames, written.descriptor.displayName.toStdString()))
    {
        result.status = (int32_t)ConvertStatus::InternalError;
        result.message = "Could not build generated WavetableSet.";
        return result;
    }
    // Set before the table is shared, as the message thread may read it once the result is posted.
    table->sourceFile = written.wavFile;

    result.status = (int32_t)ConvertStatus::Succeeded;
    result.descriptor = written.descriptor;
    result.cacheFilePath = written.wavFile.getFullPathName();
    result.table = std::move (table);
    return result;
}

void SampleToWavetableConversionManager::publishAsync (SampleToWTJobResult result)
{
    postResultToMessageThread (alive, onResult, std::move (result));
}
} // namespace ORLUNE::Conversion
