#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace ORLUNE
{
// The two ends of the asset workers' hand-over (sample loads, sample-to-wavetable
// conversions): a first-in-first-out queue of requests and results posted back to the message
// thread.

// Stops a worker for good: no new work, results still travelling dropped, the worker woken and
// waited for until it leaves (it looks for the exit request at each of its checks; a killed
// thread could leave the allocator's or the file system's locks held), then the queue emptied.
// The owner's destructor, on the message thread.
template <typename Request>
void stopWorkerAndWait (juce::Thread& worker, std::atomic<bool>& stopRequested, std::atomic<bool>& alive,
                        juce::WaitableEvent& wakeEvent, juce::CriticalSection& queueLock, std::deque<Request>& queue)
{
    stopRequested.store (true);
    alive.store (false);
    worker.signalThreadShouldExit();
    wakeEvent.signal();
    worker.waitForThreadToExit (-1);

    const juce::ScopedLock lock (queueLock);
    queue.clear();
}

// Takes the front request out of the queue under its lock; nothing when the queue is empty.
// The worker's thread.
template <typename Request>
std::optional<Request> takeFrontRequest (juce::CriticalSection& queueLock, std::deque<Request>& queue)
{
    const juce::ScopedLock lock (queueLock);
    if (queue.empty())
        return std::nullopt;
    std::optional<Request> request (std::move (queue.front()));
    queue.pop_front();
    return request;
}

// Posts a result to the message thread, where `callback` receives it only while `alive` still
// holds true: the posted call keeps its own copy of the flag, so it may run after its worker
// has gone. Without a running message loop the result is dropped. Any thread.
template <typename Result>
void postResultToMessageThread (const std::shared_ptr<std::atomic<bool>>& alive,
                                const std::function<void (Result)>& callback, Result result)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->hasStopMessageBeenSent())
        return;

    juce::MessageManager::callAsync (
        [flag = alive, callback, pending = std::make_shared<Result> (std::move (result))]
        {
            if (flag->load() && callback)
                callback (std::move (*pending));
        });
}
} // namespace ORLUNE
