#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace orlune::state
{
// One action that must run on the message thread while another thread waits for it.
// Whoever calls run() first runs it (the posted message, a message thread that services
// waiting work, or the waiter itself once the message loop has stopped); later calls do
// nothing. Shared between the waiter and the posted message, so either may outlive the
// other. Any thread.
class MessageThreadJob
{
public:
    explicit MessageThreadJob (std::function<void()> actionToRun);

    void run();
    bool isDone() const;

    // Blocks until the action has run. When `runHereInstead` returns true while the
    // action has not started (the message loop is gone), runs it on the calling thread.
    void waitUntilDone (const std::function<bool()>& runHereInstead);

private:
    enum class Phase
    {
        pending,
        running,
        done
    };

    std::function<void()> action;
    mutable std::mutex mutex;
    std::condition_variable finished;
    Phase phase = Phase::pending;
};
} // namespace orlune::state
