#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace orlune::state
{
// One action that must run on the message thread while another thread waits for it.
// Whoever calls run() first runs it (the posted message, a message thread that services
// waiting work, or the waiter itself once the message loop has stopped); later calls do
// nothing. A waiter that gives up before the action has started cancels it, and it never
// runs. Shared between the waiter and the posted message, so either may outlive the
// other. Any thread.
class MessageThreadJob
{
public:
    explicit MessageThreadJob (std::function<void()> actionToRun);

    void run();
    bool isDone() const;

    // Blocks until the action has run. When `runHereInstead` returns true while the
    // action has not started (the message loop is gone), runs it on the calling thread.
    // With a time-out of 0 or more milliseconds, an action that has not started by then is
    // cancelled and false returned; one already running is always waited for.
    bool waitUntilDone (const std::function<bool()>& runHereInstead, int timeoutMs = -1);

private:
    enum class Phase
    {
        pending,
        running,
        done,
        cancelled
    };

    std::function<void()> action;
    mutable std::mutex mutex;
    std::condition_variable finished;
    Phase phase = Phase::pending;
};
} // namespace orlune::state
