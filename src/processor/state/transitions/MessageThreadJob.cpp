/*
 * Takes an action from pending through running to done, or from pending to cancelled. Phase
 * changes happen under the mutex, so one caller at most can claim the action. The waiter sleeps on
 * the condition variable that run() signals, or claims the action itself.
 */
#include "processor/state/transitions/MessageThreadJob.h"

#include <juce_core/juce_core.h>

#include <chrono>

namespace orlune::state
{
MessageThreadJob::MessageThreadJob (std::function<void()> actionToRun)
    : action (std::move (actionToRun))
{
}

void MessageThreadJob::run()
{
    {
        const std::lock_guard lock (mutex);
        if (phase != Phase::pending)
            return;
        phase = Phase::running;
    }

    // Runs unlocked, so isDone() and a waiter can read the phase meanwhile.
    action();

    {
        const std::lock_guard lock (mutex);
        phase = Phase::done;
    }
    finished.notify_all();
}

bool MessageThreadJob::isDone() const
{
    const std::lock_guard lock (mutex);
    return phase == Phase::done;
}

bool MessageThreadJob::waitUntilDone (const std::function<bool()>& runHereInstead, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock lock (mutex);
    while (phase != Phase::done && phase != Phase::cancelled)
    {
        if (phase == Phase::pending && runHereInstead())
        {
            // run() locks the same non-recursive mutex, so holding it here would deadlock.
            lock.unlock();
            run();
            lock.lock();
            continue;
        }
        if (phase == Phase::pending && timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
        {
            phase = Phase::cancelled;
            break;
        }
        // A short slice, so a message loop that stops meanwhile is noticed.
        finished.wait_for (lock, std::chrono::milliseconds (20));
    }
    return phase == Phase::done;
}
} // namespace orlune::state
