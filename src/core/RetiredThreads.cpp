/*
 * Stops worker threads against one shared deadline and parks those that miss it in a process-wide
 * list. The list is swept under its lock on each stop and each count, so a parked thread is
 * deleted only after it has ended.
 */
#include "core/RetiredThreads.h"

#include <mutex>
#include <vector>

namespace orlune
{
namespace
{
struct Retirement
{
    std::mutex lock;
    std::vector<std::unique_ptr<juce::Thread>> threads;

    // Caller holds the lock.
    void sweep()
    {
        std::erase_if (threads, [] (const auto& thread) { return ! thread->isThreadRunning(); });
    }
};

// Never destroyed: a thread may still be running when the process ends, and deleting it
// then would wait for it or kill it.
Retirement& retirement()
{
    static auto* const instance = new Retirement();
    return *instance;
}
} // namespace

void stopOrRetireThreads (std::vector<std::unique_ptr<juce::Thread>> threads, int timeoutMs)
{
    // Null entries go first, since the loop below dereferences each one.
    std::erase (threads, nullptr);
    for (auto& thread : threads)
        thread->signalThreadShouldExit();

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (auto& thread : threads)
    {
        // What is left of the shared budget: with timeoutMs 500 and 300 ms spent on the first
        // thread, the second gets 200. The floor of 0 matters because JUCE takes a negative
        // time-out as waiting forever.
        const auto left = juce::jmax (0, juce::roundToInt (deadline - juce::Time::getMillisecondCounterHiRes()));
        if (thread->waitForThreadToExit (left))
            thread.reset();
    }

    auto& retired = retirement();
    const std::lock_guard<std::mutex> guard (retired.lock);
    retired.sweep();
    for (auto& thread : threads)
        if (thread != nullptr)
            retired.threads.push_back (std::move (thread));
}

void stopOrRetireThread (std::unique_ptr<juce::Thread> thread, int timeoutMs)
{
    std::vector<std::unique_ptr<juce::Thread>> one;
    one.push_back (std::move (thread));
    stopOrRetireThreads (std::move (one), timeoutMs);
}

int countRetiredThreads()
{
    auto& retired = retirement();
    const std::lock_guard<std::mutex> guard (retired.lock);
    retired.sweep();
    return (int) retired.threads.size();
}
} // namespace orlune
