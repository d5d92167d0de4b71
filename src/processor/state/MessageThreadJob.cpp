/*
 * Runs one action for a waiting thread. The mutex guards the phase, and whoever moves it from
 * pending to running owns the action.
 */
#include "processor/state/MessageThreadJob.h"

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

    // Runs unlocked, so isDone() and waiters can still take the mutex.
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

void MessageThreadJob::waitUntilDone (const std::function<bool()>& runHereInstead)
{
    std::unique_lock lock (mutex);
    while (phase != Phase::done)
    {
        if (phase == Phase::pending && runHereInstead())
        {
            // run() locks this same non-recursive mutex. If another thread claims the job in the
            // gap, run() returns at once and the loop waits.
            lock.unlock();
            run();
            lock.lock();
            continue;
        }
        // A short slice, so a message loop that stops meanwhile is noticed.
        finished.wait_for (lock, std::chrono::milliseconds (20));
    }
}
} // namespace orlune::state
