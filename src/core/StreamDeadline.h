#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orlune
{
class CancellableWebStream;

// A watchdog over a transfer: once the budget from `startMs` has run out, once no progress
// was marked for `stallMs` (when above 0), or once the cancel flag is raised, it sets `fired`
// and cancels the watched web stream (a CancellableWebStream: a JUCE web stream cannot be
// cancelled from this thread while the transfer starts a call on it), so that a connection or
// a read blocked in it returns.
// It wakes at least every 100 ms. The watched stream may change (each request of a transfer,
// or none); a stream put under watch after the deadline fired is cancelled at once.
//
// Owned by the worker that transfers, on its stack; the destructor stops and joins the
// watchdog. Stop watching a stream (watch (nullptr)) before destroying it.
class StreamDeadline
{
public:
    // `stream` may be null, or a stream that is not a cancellable web stream (then nothing is
    // cancelled).
    // `cancelFlag` may be null.
    StreamDeadline (juce::InputStream* stream, std::function<double()> clock, double startMs, double budgetMs,
                    double stallMs, const std::atomic<bool>* cancelFlag = nullptr);
    ~StreamDeadline();

    // Watches another stream (null: none). Any thread.
    void watch (juce::InputStream* stream);
    // Records progress now. The transferring thread.
    void markProgress();
    // Gives up on the transfer now, as the watchdog does once the budget is spent: sets the
    // fired flag and cancels the watched stream. Any thread.
    void fire();
    // True once the watchdog gave up on the transfer. Any thread.
    bool hasFired() const noexcept { return fired.load(); }

    StreamDeadline (const StreamDeadline&) = delete;
    StreamDeadline& operator= (const StreamDeadline&) = delete;

private:
    void run();
    bool shouldFire (double now) const;

    CancellableWebStream* webStream = nullptr; // guarded by `mutex`
    const std::function<double()> clock;
    const double startMs, budgetMs, stallMs;
    const std::atomic<bool>* const cancelFlag;
    std::atomic<double> lastProgressMs;
    std::atomic<bool> stopping{false};
    std::atomic<bool> fired{false};
    std::mutex mutex;
    std::condition_variable wakeUp;
    std::thread watchdog;
};
} // namespace orlune
