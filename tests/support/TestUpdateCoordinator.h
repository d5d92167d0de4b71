#pragma once

#include "updater/ProductUpdaterCoordinator.h"

#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace orlune::test
{
// Builds update coordinators whose worker threads are held back until the test runs them
// (or refused, as a system out of threads would), whose check ends in a set outcome, and
// whose persisted state and clock the test sets. Outlives the coordinators it makes.
struct TestUpdateCoordinator
{
    using Coordinator = plinkhaus::updater::ProductUpdaterCoordinator;

    std::vector<std::function<void()>> heldThreads;
    int threadsStarted = 0;
    bool refuseThreads = false;
    std::vector<bool> checksRun; // the manual flag of every check that ran
    Coordinator::CheckOutcome outcome = outcomeOf (plinkhaus::updater::UpdatePhase::upToDate);
    plinkhaus::updater::PersistedState persisted;
    int64_t now = 1'700'000'000;

    // A check that succeeded with `phase`.
    static Coordinator::CheckOutcome outcomeOf (plinkhaus::updater::UpdatePhase phase, std::string version = {},
                                                double progress = 0.0)
    {
        Coordinator::CheckOutcome result;
        result.phase = phase;
        result.failure = plinkhaus::updater::UpdateFailure::none;
        result.version = std::move (version);
        result.progress = progress;
        return result;
    }

    Coordinator::Services services()
    {
        Coordinator::Services result;
        result.runCheck = [this] (bool manual)
        {
            checksRun.push_back (manual);
            return outcome;
        };
        result.readPersistence = [this] { return persisted; };
        result.nowUnixSeconds = [this] { return now; };
        result.startThread = [this] (std::function<void()> task)
        {
            if (refuseThreads)
                throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
            ++threadsStarted;
            heldThreads.push_back (std::move (task));
        };
        return result;
    }

    std::shared_ptr<Coordinator> make() { return std::make_shared<Coordinator> (services()); }

    // Runs the held threads to their end on the calling thread, in start order.
    void runHeldThreads()
    {
        auto tasks = std::move (heldThreads);
        heldThreads.clear();
        for (auto& task : tasks)
            task();
    }
};
} // namespace orlune::test
