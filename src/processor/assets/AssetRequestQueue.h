#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>

namespace ORLUNE
{
// The request side of an asset worker (sample loads, sample-to-wavetable conversions): a
// first-in-first-out queue of requests for oscillator 1 or 2, numbered by one counter, with
// each oscillator's newest number. A request whose number is no longer its oscillator's
// newest is stale: a newer request or an invalidation has replaced it. `Request` has the
// members `osc` and `generation`.
template <typename Request>
class AssetRequestQueue
{
public:
    static bool isOscillator (int osc) noexcept { return osc == 1 || osc == 2; }

    // Stamps the request with a new number, makes it its oscillator's newest, queues it and
    // wakes the worker; returns the number. Message thread.
    uint64_t push (Request request)
    {
        const auto generation = stampNewest (request.osc);
        request.generation = generation;
        {
            const juce::ScopedLock lock (queueLock);
            queue.push_back (std::move (request));
        }
        wakeEvent.signal();
        return generation;
    }

    // Makes every queued or running request of the oscillator stale and wakes the worker.
    // Message thread.
    void invalidate (int osc)
    {
        stampNewest (osc);
        wakeEvent.signal();
    }

    // The oscillator's newest number (0 for another number than 1 or 2). Any thread.
    uint64_t newest (int osc) const noexcept { return isOscillator (osc) ? latestGeneration[(size_t)osc].load() : 0; }

    bool stopRequested() const noexcept { return stopFlag.load(); }

    // The worker's loop: hands each request to `serve`, oldest first, until a stop or the
    // thread's exit request, sleeping up to `idleWaitMs` at a time while the queue is empty.
    // The worker.
    template <typename Serve> void serveUntilStopped (const juce::Thread& worker, int idleWaitMs, Serve&& serve)
    {
        while (!stopRequested() && !worker.threadShouldExit())
        {
            auto request = takeFront();
            if (!request.has_value())
            {
                waitForWork (idleWaitMs);
                continue;
            }
            serve (*request);
        }
    }

    // Stops the worker for good: no new work, results still travelling dropped (`alive`
    // false), the worker woken and waited for until it leaves (it looks for the exit request
    // at each of its checks; a killed thread could leave the allocator's or the file system's
    // locks held), then the queue emptied. The owner's destructor, on the message thread.
    void stopAndWait (juce::Thread& worker, std::atomic<bool>& alive)
    {
        stopFlag.store (true);
        alive.store (false);
        worker.signalThreadShouldExit();
        wakeEvent.signal();
        worker.waitForThreadToExit (-1);

        const juce::ScopedLock lock (queueLock);
        queue.clear();
    }

private:
    // Takes the front request out of the queue; nothing when it is empty. The worker.
    std::optional<Request> takeFront()
    {
        const juce::ScopedLock lock (queueLock);
        if (queue.empty())
            return std::nullopt;
        std::optional<Request> request (std::move (queue.front()));
        queue.pop_front();
        return request;
    }

    // Sleeps until a request or a stop arrives, or the timeout passes. The worker.
    void waitForWork (int timeoutMs) { wakeEvent.wait (timeoutMs); }

    uint64_t stampNewest (int osc)
    {
        const auto generation = requestCounter.fetch_add (1) + 1;
        if (isOscillator (osc))
            latestGeneration[(size_t)osc].store (generation);
        return generation;
    }

    juce::CriticalSection queueLock;
    std::deque<Request> queue; // guarded by queueLock
    juce::WaitableEvent wakeEvent;
    std::atomic<bool> stopFlag{false};
    std::atomic<uint64_t> requestCounter{0};
    std::array<std::atomic<uint64_t>, 3> latestGeneration{}; // by oscillator; 0 unused
};
} // namespace ORLUNE
