/*
 * Downloads the release feed, turns its bytes into a catalog and reports what that catalog means
 * for this installation. A transfer or parse failure ends the check early, with no decision made.
 * Otherwise the evaluator's decision is copied field by field into the outcome. Connecting and
 * reading share one client, one start time and one cancel flag, so the time limit covers the whole
 * transfer and not each stage.
 */
#include "updater/ReleaseCheck.h"

#include "updater/ReleaseSelection.h"
#include "updater/TrustedRequest.h"

#include <vector>

namespace plinkhaus::updater
{
namespace
{
constexpr double kBudgetMs = 10000.0;
constexpr int kLongestConnectionTimeoutMs = 5000;
constexpr size_t kChunkBytes = 16384;
constexpr size_t kLargestFeedBytes = 1048576;

struct Fetched
{
    UpdateFailure failure = UpdateFailure::none;
    juce::MemoryBlock body;
};

// Fills `body` chunk by chunk until the stream ends. On any result but `none` it may hold part of
// the feed, so the caller must look at the failure before using it.
UpdateFailure readBody (juce::InputStream& stream, orlune::HttpClient& client, const std::function<double()>& clock,
                        double start, const std::atomic<bool>& cancelRequested, juce::MemoryBlock& body)
{
    // Cancellation is tested before the time limit, so a check that was both cancelled and late
    // reports `cancelled`.
    const auto stopped = [&]
    {
        if (cancelRequested)
            return UpdateFailure::cancelled;
        if (client.deadlineFired() || clock() - start >= kBudgetMs)
            return UpdateFailure::timeout;
        return UpdateFailure::none;
    };

    // The body ends where the stream does; one shorter than the length its headers declared
    // was cut off on the way (a connection lost or closed early), whatever it would parse as.
    const auto ended = [&]
    {
        if (const auto failure = stopped(); failure != UpdateFailure::none)
            return failure;
        // A negative total length means the length is unknown, so only a declared length can prove
        // a body short: 900 bytes received of 1,000 declared gives `network`.
        const auto declared = stream.getTotalLength();
        return declared >= 0 && (int64_t)body.getSize() < declared ? UpdateFailure::network : UpdateFailure::none;
    };

    std::vector<char> buffer (kChunkBytes);
    for (;;)
    {
        // A cancelled stream also reports itself exhausted, so the end is checked again.
        if (stream.isExhausted())
            return ended();
        if (const auto failure = stopped(); failure != UpdateFailure::none)
            return failure;

        const int n = stream.read (buffer.data(), (int)buffer.size());
        // Asked again before `n` is looked at: a read broken off by cancellation or by the
        // deadline must report that cause, not `network` or a normal end.
        if (const auto failure = stopped(); failure != UpdateFailure::none)
            return failure;
        if (n < 0)
            return UpdateFailure::network;
        if (n == 0)
            return ended();
        // Tested before appending, so the block never grows past the limit. A body of exactly
        // 1,048,576 bytes passes; one more byte refuses the feed.
        if (body.getSize() + (size_t)n > kLargestFeedBytes)
            return UpdateFailure::invalidFeed;
        body.append (buffer.data(), (size_t)n);
        client.markProgress();
    }
}

Fetched fetchFeed (const ProductConfiguration& configuration, const RuntimeDependencies& dependencies,
                   const std::atomic<bool>& cancelRequested)
{
    const auto& clock = dependencies.monotonicMillis;
    // One client for the whole fetch: its watchdog cancels a request that hangs while
    // connecting or reading once the budget is spent or the check is cancelled.
    orlune::HttpClient client (
        trustedRules (*dependencies.transport, configuration.trustedUrlPrefix,
                      {kBudgetMs, kLongestConnectionTimeoutMs, 0.0, std::nullopt}, clock),
        &cancelRequested);

    Fetched fetched;
    fetched.failure = openTrusted (client, configuration.feedUrl);
    // The body is touched only after a successful open. Its time counts from the client's start:
    // if opening took 7,000 ms, 3,000 ms remain for reading.
    if (fetched.failure == UpdateFailure::none)
        fetched.failure = readBody (*client.getBody(), client, clock, client.getStartMs(), cancelRequested, fetched.body);
    return fetched;
}

CheckOutcome earlyFailure (UpdateFailure failure)
{
    CheckOutcome outcome;
    outcome.phase = UpdatePhase::checkFailed;
    outcome.failure = failure;
    return outcome;
}
} // namespace

CheckOutcome runReleaseCheck (const ProductConfiguration& configuration, const RuntimeDependencies& dependencies,
                              const std::atomic<bool>& cancelRequested,
                              const std::function<PersistedState()>& persisted)
{
    auto fetched = fetchFeed (configuration, dependencies, cancelRequested);
    if (fetched.failure != UpdateFailure::none)
        return earlyFailure (fetched.failure);

    // The size fits an int because readBody caps the body at 1 MiB.
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (fetched.body.getData()), (int)fetched.body.getSize());
    const auto catalog = parseCatalog (text);
    if (!catalog)
        return earlyFailure (UpdateFailure::invalidFeed);

    // The configuration is const and shared with the caller, so the system version goes into a
    // copy. `persisted()` is called only now, after the download, so a version skipped while the
    // transfer ran still counts.
    auto running = configuration;
    running.runningOsVersion = dependencies.osVersion();
    const auto decision = evaluateCatalog (*catalog, running, persisted());

    CheckOutcome outcome;
    // Set even when the decision is itself a failure: it tells a feed that was read and judged
    // from one that earlyFailure reports.
    outcome.feedEvaluated = true;
    outcome.phase = decision.phase;
    outcome.failure = decision.failureCode;
    outcome.offered = decision.offeredRelease;
    if (decision.offeredRelease)
    {
        outcome.version = decision.offeredRelease->semver;
        outcome.notesUrl = decision.offeredRelease->notesUrl;
    }
    return outcome;
}
} // namespace plinkhaus::updater
