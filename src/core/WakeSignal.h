#pragma once

#include <condition_variable>
#include <mutex>

// Lets a worker thread sleep until another thread raises the signal. A raise that comes before
// the wait is not lost: the wait then returns at once. Any thread raises; one thread waits.
class WakeSignal
{
public:
    void raise()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            raised = true;
        }
        condition.notify_all();
    }

    // Sleeps until the signal is raised, then lowers it.
    void waitAndClear()
    {
        std::unique_lock<std::mutex> lock (mutex);
        condition.wait (lock, [this] { return raised; });
        raised = false;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool raised = false;
};
