/*
 * Jobs pass from a pending queue through the worker to a completed queue, one pair of queues for
 * each kind of job. A single lock guards all four queues and the two worker flags, so each call
 * moves a job and updates the flags as one step. New requests replace older ones for the same
 * oscillator while these are queued. A job the worker has already taken is in no queue, and no
 * call here can withdraw it.
 */
#include "processor/forge/ForgeJobQueues.h"

#include <algorithm>

namespace ORLUNE
{
namespace
{
template <typename Job, typename Predicate> void eraseIf (std::deque<Job>& queue, Predicate predicate)
{
    // remove_if only shifts the kept jobs forward, in order; erase then cuts off the rest.
    queue.erase (std::remove_if (queue.begin(), queue.end(), predicate), queue.end());
}

// Moves the front job out, or nothing.
template <typename Job> std::optional<Job> popFront (std::deque<Job>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::optional<Job> job (std::move (queue.front()));
    queue.pop_front();
    return job;
}
} // namespace

void ForgeJobQueues::queueForgeJob (ForgeGenerationJob job)
{
    std::deque<ForgeGenerationJob> replaced; // released after the lock: their tables may be large
    const juce::ScopedLock lock (forgeQueueLock);
    takeOverlappingForgeJobs (job.target, replaced);
    pendingForgeJobs.push_back (std::move (job));
}

void ForgeJobQueues::dropForgeJobsOverlapping (int target)
{
    // Declared before the lock, so it is destroyed after the unlock and the worker never waits for
    // the jobs' buffers to be freed.
    std::deque<ForgeGenerationJob> replaced;
    const juce::ScopedLock lock (forgeQueueLock);
    takeOverlappingForgeJobs (target, replaced);
}

// The caller holds the lock. With targets 1, 2, 3 queued, taking target 1 removes 1 and 3, since 3
// means both oscillators, and leaves 2. The stable partition keeps the remaining jobs in request
// order.
void ForgeJobQueues::takeOverlappingForgeJobs (int target, std::deque<ForgeGenerationJob>& taken)
{
    for (auto* queue : {&pendingForgeJobs, &completedForgeJobs})
    {
        const auto firstTaken = std::stable_partition (queue->begin(), queue->end(),
                                                       [target] (const auto& j) { return !j.overlaps (target); });
        std::move (firstTaken, queue->end(), std::back_inserter (taken));
        queue->erase (firstTaken, queue->end());
    }
}

void ForgeJobQueues::queueZOZFluxJob (ZOZFluxJob job)
{
    const juce::ScopedLock lock (forgeQueueLock);
    // Only pending jobs are replaced, and the new one joins the back: oscillators 1, 2 become 2, 1
    // after a new request for 1.
    eraseIf (pendingZOZFluxJobs, [&job] (const ZOZFluxJob& j) { return j.osc == job.osc; });
    pendingZOZFluxJobs.push_back (std::move (job));
}

ForgeJobQueues::NextJob ForgeJobQueues::takeNextJob()
{
    const juce::ScopedLock lock (forgeQueueLock);
    // A mutation gets its turn only when no Dedav job is pending.
    if (auto job = popFront (pendingForgeJobs))
    {
        // Set under the same lock as the removal, so getCounts() cannot see a job that is neither
        // queued nor being rendered.
        workerBusy = true;
        workerRendersForge = true;
        return std::move (*job);
    }
    if (auto job = popFront (pendingZOZFluxJobs))
    {
        workerBusy = true;
        workerRendersForge = false;
        return std::move (*job);
    }
    return {};
}

void ForgeJobQueues::completeForgeJob (ForgeGenerationJob job)
{
    const juce::ScopedLock lock (forgeQueueLock);
    completedForgeJobs.push_back (std::move (job));
    workerBusy = workerRendersForge = false;
}

void ForgeJobQueues::completeZOZFluxJob (ZOZFluxJob job)
{
    const juce::ScopedLock lock (forgeQueueLock);
    completedZOZFluxJobs.push_back (std::move (job));
    workerBusy = workerRendersForge = false;
}

void ForgeJobQueues::jobDropped()
{
    const juce::ScopedLock lock (forgeQueueLock);
    workerBusy = workerRendersForge = false;
}

void ForgeJobQueues::takeCompleted (std::optional<ForgeGenerationJob>& forgeJob,
                                    std::optional<ZOZFluxJob>& zozFluxJob)
{
    const juce::ScopedLock lock (forgeQueueLock);
    // Takes at most one job of each kind, oldest first; an empty queue resets its argument to
    // nothing.
    forgeJob = popFront (completedForgeJobs);
    zozFluxJob = popFront (completedZOZFluxJobs);
}

void ForgeJobQueues::clearForgeJobs()
{
    std::deque<ForgeGenerationJob> pending, completed;
    const juce::ScopedLock lock (forgeQueueLock);
    // Swapping keeps the lock short; the jobs are freed after it is released. A render in progress
    // goes on until its generation check stops it.
    pending.swap (pendingForgeJobs);
    completed.swap (completedForgeJobs);
}

void ForgeJobQueues::clearZOZFluxJobsOf (int osc)
{
    const juce::ScopedLock lock (forgeQueueLock);
    const auto ofOsc = [osc] (const ZOZFluxJob& j) { return j.osc == osc; };
    // Clears finished results too, so that none queued for this oscillator gets installed later.
    eraseIf (pendingZOZFluxJobs, ofOsc);
    eraseIf (completedZOZFluxJobs, ofOsc);
}

ForgeJobQueues::Counts ForgeJobQueues::getCounts() const
{
    const juce::ScopedLock lock (forgeQueueLock);
    return {(int)pendingForgeJobs.size(), (int)completedForgeJobs.size(), (int)pendingZOZFluxJobs.size(),
            (int)completedZOZFluxJobs.size(), workerBusy, workerRendersForge};
}
} // namespace ORLUNE
