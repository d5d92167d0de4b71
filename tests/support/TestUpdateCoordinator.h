#pragma once

#include "support/ReleaseFeedFixture.h"
#include "support/TempFolder.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace orlune::test
{
// Builds update coordinators for the tests' installation (ORLUNE 2.3.0 on macOS x86_64)
// whose worker threads (checks and state writes) are held back until the test runs them (or
// refused, as a system out of threads would), whose check ends in a set outcome unless the
// test asks for the real one, and whose persisted state, clock and state folder the test
// controls. The transport refuses every address until the test gives another. Outlives the
// coordinators it makes.
struct TestUpdateCoordinator
{
    using Coordinator = plinkhaus::updater::ProductUpdaterCoordinator;

    std::vector<std::function<void()>> heldThreads;
    int threadsStarted = 0;
    bool refuseThreads = false;

    // The check: the set outcome, or the real fetch and evaluation when false.
    bool scriptedCheck = true;
    std::vector<bool> checksRun; // the manual flag of every scripted check that ran
    Coordinator::CheckOutcome outcome = outcomeOf (plinkhaus::updater::UpdatePhase::upToDate);

    // The persisted state the announcement reads; the state file when false.
    bool scriptedPersistence = true;
    plinkhaus::updater::PersistedState persisted;

    int64_t now = 1'700'000'000;
    plinkhaus::updater::ProductConfiguration configuration = releases::macConfiguration();
    plinkhaus::updater::RuntimeDependencies dependencies = defaultDependencies();
    TempFolder stateRoot;

    // A decision with `phase` (and a version shown, offering nothing).
    static Coordinator::CheckOutcome outcomeOf (plinkhaus::updater::UpdatePhase phase, std::string version = {},
                                                double progress = 0.0)
    {
        Coordinator::CheckOutcome result;
        result.phase = phase;
        result.version = std::move (version);
        result.progress = progress;
        result.feedEvaluated = true;
        return result;
    }

    // The product's state file in the test's state folder.
    juce::File stateFile() const
    {
        return stateRoot.get().getChildFile (configuration.storageKey).getChildFile ("updater-state-v1.json");
    }

    Coordinator::Services services()
    {
        Coordinator::Services result;
        if (scriptedCheck)
            result.runCheck = [this] (bool manual)
            {
                checksRun.push_back (manual);
                return outcome;
            };
        if (scriptedPersistence)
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

    std::shared_ptr<Coordinator> make()
    {
        auto withState = dependencies;
        withState.stateRootDirectory = [root = stateRoot.get()] { return root; };
        return std::make_shared<Coordinator> (configuration, withState, services());
    }

    // Runs the held threads, and those they start, to their end on the calling thread, in
    // start order.
    void runHeldThreads()
    {
        while (!heldThreads.empty())
        {
            auto tasks = std::move (heldThreads);
            heldThreads.clear();
            for (auto& task : tasks)
                task();
        }
    }

private:
    struct RefusingTransport : plinkhaus::updater::IUpdaterTransport
    {
        plinkhaus::updater::HttpResponse open (const std::string&, int, plinkhaus::updater::StreamDeadline*) override
        {
            return {};
        }
    };

    plinkhaus::updater::RuntimeDependencies defaultDependencies()
    {
        plinkhaus::updater::RuntimeDependencies result;
        result.transport = std::make_shared<RefusingTransport>();
        result.nowUnixSeconds = [this] { return now; };
        result.monotonicMillis = [] { return juce::Time::getMillisecondCounterHiRes(); };
        result.osVersion = [] { return plinkhaus::updater::OsVersion{14, 4, 0}; };
        result.downloadsDirectory = [] { return juce::File(); };
        result.makeUniqueToken = [] { return juce::Uuid().toString(); };
        return result;
    }
};
} // namespace orlune::test
