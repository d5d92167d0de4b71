#pragma once

#include "processor/forge/ForgeGenerationJobs.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <optional>
#include <variant>

namespace ORLUNE
{
// How many jobs of the Dedav worker wait where, and whether the worker holds one.
struct ForgeJobCounts
{
    int pendingForge = 0;
    int completedForge = 0;
    int pendingZOZFlux = 0;
    int completedZOZFlux = 0;
    bool workerBusy = false;
    bool workerRendersForge = false; // the job it holds is a Dedav render
};

// The four job queues of the Dedav worker: Dedav and ZOZ-flux jobs waiting for it and the
// ones it finished, waiting for the processor's timer. One lock (`forgeQueueLock`) guards
// them and is held only while a queue is edited, never while a job renders or a table is
// installed. Any thread.
class ForgeJobQueues
{
public:
    using Counts = ForgeJobCounts;

    ForgeJobQueues() = default;

    // Removes every waiting and finished Dedav job that shares an oscillator with the new
    // one (keeping the order of the rest), then appends it. The caller wakes the worker.
    void queueForgeJob (ForgeGenerationJob job);
    // Removes every waiting and finished Dedav job that shares an oscillator with `target`.
    void dropForgeJobsOverlapping (int target);
    // Removes the waiting ZOZ-flux jobs of the same oscillator (finished ones stay), then
    // appends it. The caller wakes the worker.
    void queueZOZFluxJob (ZOZFluxJob job);

    // The worker's next job, Dedav jobs first, each kind first in first out; nothing when
    // both waiting queues are empty. The worker holds it until jobFinished.
    using NextJob = std::variant<std::monostate, ForgeGenerationJob, ZOZFluxJob>;
    NextJob takeNextJob();
    // A rendered job, for the timer; or nothing kept (the job was dropped).
    void completeForgeJob (ForgeGenerationJob job);
    void completeZOZFluxJob (ZOZFluxJob job);
    void jobDropped();

    // The timer's pick-up: at most one finished job of each kind, oldest first.
    void takeCompleted (std::optional<ForgeGenerationJob>& forgeJob, std::optional<ZOZFluxJob>& zozFluxJob);

    // Drops every waiting and finished Dedav job (a restore or a worker restart).
    void clearForgeJobs();
    // Drops every waiting and finished ZOZ-flux job of an oscillator.
    void clearZOZFluxJobsOf (int osc);

    Counts getCounts() const;

private:
    // Moves the waiting and finished Dedav jobs that share an oscillator with `target` into
    // `taken`, keeping the order of the rest. The caller holds the lock.
    void takeOverlappingForgeJobs (int target, std::deque<ForgeGenerationJob>& taken);

    juce::CriticalSection forgeQueueLock;
    std::deque<ForgeGenerationJob> pendingForgeJobs;
    std::deque<ForgeGenerationJob> completedForgeJobs;
    std::deque<ZOZFluxJob> pendingZOZFluxJobs;
    std::deque<ZOZFluxJob> completedZOZFluxJobs;
    bool workerBusy = false;
    bool workerRendersForge = false;

    JUCE_DECLARE_NON_COPYABLE (ForgeJobQueues)
};
} // namespace ORLUNE
