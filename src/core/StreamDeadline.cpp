/*
 * Runs a thread that cancels a web stream when its transfer exceeds the budget, stalls or is
 * called off. The constructor starts the thread, run sleeps in short slices and tests the
 * conditions, and the destructor wakes and joins it. Both watch and the firing code hold the
 * mutex, so a stream handed over around the moment of firing is cancelled by one side or the
 * other.
 */
#include "core/StreamDeadline.h"

#include "core/CancellableWebStream.h"

#include <algorithm>
#include <chrono>

namespace orlune
{
namespace
{
// Raising the cancel flag notifies nobody, so this cap bounds how late it is noticed.
constexpr double kLongestWaitMs = 100.0;
}

StreamDeadline::StreamDeadline (juce::InputStream* stream, std::function<double()> clockToUse, double start,
                                double budget, double stall, const std::atomic<bool>* cancel)
    : webStream (dynamic_cast<CancellableWebStream*> (stream))
    , clock (std::move (clockToUse))
    , startMs (start)
    , budgetMs (budget)
    , stallMs (stall)
    , cancelFlag (cancel)
    , lastProgressMs (clock())
{
    // Started in the body, once the members that run uses are initialised.
    watchdog = std::thread ([this] { run(); });
}

StreamDeadline::~StreamDeadline()
{
    {
        const std::lock_guard lock (mutex);
        stopping = true;
    }
    wakeUp.notify_all();
    // The lock is released by now; run needs it to leave its wait.
    watchdog.join();
}

void StreamDeadline::watch (juce::InputStream* stream)
{
    const std::lock_guard lock (mutex);
    webStream = dynamic_cast<CancellableWebStream*> (stream);
    if (fired && webStream != nullptr)
        webStream->cancel();
}

void StreamDeadline::fire()
{
    {
        const std::lock_guard lock (mutex);
        fired = true;
        if (webStream != nullptr)
            webStream->cancel();
    }
    wakeUp.notify_all();
}

void StreamDeadline::markProgress()
{
    lastProgressMs = clock();
}

bool StreamDeadline::shouldFire (double now) const
{
    return now - startMs >= budgetMs || (stallMs > 0.0 && now - lastProgressMs.load() >= stallMs) ||
           (cancelFlag != nullptr && cancelFlag->load());
}

void StreamDeadline::run()
{
    std::unique_lock lock (mutex);
    while (!stopping && !fired)
    {
        const double remaining = budgetMs - (clock() - startMs);
        // With 30 ms left it waits 30; with 0.4 ms left the floor gives 1, where the cast alone
        // would give 0 and spin.
        const auto waitMs = (int64_t)std::max (1.0, std::min (remaining, kLongestWaitMs));
        wakeUp.wait_for (lock, std::chrono::milliseconds (waitMs), [this] { return stopping || fired; });
        if (stopping || fired || !shouldFire (clock()))
            continue;

        fired = true;
        if (webStream != nullptr)
            webStream->cancel();
        return;
    }
}
} // namespace orlune
