#include <gtest/gtest.h>

#include "processor/forge/ForgeJobQueues.h"

#include <vector>

using ORLUNE::ForgeGenerationJob;
using ORLUNE::ForgeJobQueues;
using ORLUNE::ZOZFluxJob;

namespace
{
ForgeGenerationJob job (int target, int requestId)
{
    ForgeGenerationJob j;
    j.target = target;
    j.requestId = requestId;
    return j;
}

// The request ids of the waiting Dedav jobs, in the order the worker takes them (the queues
// are emptied).
std::vector<int> drainForgeIds (ForgeJobQueues& queues)
{
    std::vector<int> ids;
    for (;;)
    {
        auto next = queues.takeNextJob();
        auto* forge = std::get_if<ForgeGenerationJob> (&next);
        if (forge == nullptr)
            break;
        ids.push_back (forge->requestId);
        queues.jobDropped();
    }
    return ids;
}
} // namespace

// A new Dedav request removes the waiting jobs that share an oscillator with it, keeping the
// order of the others: target 3 removes 1, 2 and 3, a later target 1 removes the target-3 job.
TEST (ForgeJobQueues, ANewRequestReplacesTheJobsOfItsOscillators)
{
    struct Case
    {
        std::vector<int> targets; // queued in order, request ids 1, 2, ...
        std::vector<int> left;    // ids the worker finds
    };
    const Case cases[] = {
        {{1, 2, 3}, {3}},
        {{1, 2, 3, 1}, {4}},
        {{3, 2}, {2}},
        {{1, 2, 1}, {2, 3}},
        {{2, 1, 2}, {2, 3}},
        {{1, 4, 0, 2}, {1, 2, 3, 4}}, // other targets replace nothing and are never replaced
    };
    for (const auto& c : cases)
    {
        ForgeJobQueues queues;
        int id = 0;
        for (const int target : c.targets)
            queues.queueForgeJob (job (target, ++id));
        EXPECT_EQ (drainForgeIds (queues), c.left);
    }
}

// Finished but not yet installed Dedav jobs are replaced as well; the timer takes at most one
// of each kind per call.
TEST (ForgeJobQueues, FinishedJobsAreReplacedAndPickedUpOneAtATime)
{
    ForgeJobQueues queues;
    queues.completeForgeJob (job (1, 1));
    queues.completeForgeJob (job (2, 2));
    queues.completeForgeJob (job (3, 3));
    queues.completeZOZFluxJob ({1, {}, nullptr, nullptr});
    queues.completeZOZFluxJob ({2, {}, nullptr, nullptr});

    queues.queueForgeJob (job (2, 4));
    auto counts = queues.getCounts();
    EXPECT_EQ (counts.completedForge, 1);
    EXPECT_EQ (counts.pendingForge, 1);

    std::optional<ForgeGenerationJob> forge;
    std::optional<ZOZFluxJob> flux;
    queues.takeCompleted (forge, flux);
    ASSERT_TRUE (forge.has_value());
    EXPECT_EQ (forge->requestId, 1);
    ASSERT_TRUE (flux.has_value());
    EXPECT_EQ (flux->osc, 1);

    queues.takeCompleted (forge, flux);
    EXPECT_FALSE (forge.has_value());
    ASSERT_TRUE (flux.has_value());
    EXPECT_EQ (flux->osc, 2);
}

// Dedav jobs go first; a new ZOZ-flux request replaces the waiting one of its oscillator only,
// and clearing an oscillator's ZOZ flux drops its waiting and finished jobs.
TEST (ForgeJobQueues, ZOZFluxJobsWaitBehindDedavJobs)
{
    ForgeJobQueues queues;
    ZOZFluxJob osc1 {1, {}, nullptr, nullptr};
    osc1.settings.seed = 11;
    queues.queueZOZFluxJob (osc1);
    queues.queueZOZFluxJob ({2, {}, nullptr, nullptr});
    osc1.settings.seed = 12;
    queues.queueZOZFluxJob (osc1);
    queues.queueForgeJob (job (1, 1));

    auto first = queues.takeNextJob();
    EXPECT_TRUE (std::holds_alternative<ForgeGenerationJob> (first));
    EXPECT_TRUE (queues.getCounts().workerBusy);
    queues.jobDropped();
    EXPECT_FALSE (queues.getCounts().workerBusy);

    auto second = queues.takeNextJob();
    ASSERT_TRUE (std::holds_alternative<ZOZFluxJob> (second));
    EXPECT_EQ (std::get<ZOZFluxJob> (second).osc, 2);
    auto third = queues.takeNextJob();
    ASSERT_TRUE (std::holds_alternative<ZOZFluxJob> (third));
    EXPECT_EQ (std::get<ZOZFluxJob> (third).settings.seed, 12);
    queues.completeZOZFluxJob (std::move (std::get<ZOZFluxJob> (third)));
    queues.completeZOZFluxJob ({2, {}, nullptr, nullptr});
    EXPECT_TRUE (std::holds_alternative<std::monostate> (queues.takeNextJob()));

    queues.queueZOZFluxJob (osc1);
    queues.clearZOZFluxJobsOf (1);
    const auto counts = queues.getCounts();
    EXPECT_EQ (counts.pendingZOZFlux, 0);
    EXPECT_EQ (counts.completedZOZFlux, 1);
}
