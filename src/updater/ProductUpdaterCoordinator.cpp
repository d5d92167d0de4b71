#include "updater/ProductUpdaterCoordinator.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace plinkhaus::updater
{
namespace
{
// An automatic check is skipped while the last successful one is less than a day old.
constexpr int64_t kSecondsBetweenAutomaticChecks = 86400;

ProductUpdaterCoordinator::Services withDefaults (ProductUpdaterCoordinator::Services services)
{
    if (!services.readPersistence)
        services.readPersistence = [] { return PersistedState{}; };
    if (!services.nowUnixSeconds)
        services.nowUnixSeconds = []
        {
            return (int64_t)std::chrono::duration_cast<std::chrono::seconds> (
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    if (!services.startThread)
        services.startThread = [] (std::function<void()> task) { std::thread (std::move (task)).detach(); };
    return services;
}
} // namespace

ProductUpdaterCoordinator::Consumer::Consumer (std::shared_ptr<ProductUpdaterCoordinator> coordinator)
    : shared (std::move (coordinator))
{
    if (shared != nullptr)
        shared->acquireClaim();
}

ProductUpdaterCoordinator::Consumer::~Consumer()
{
    if (shared != nullptr)
        shared->releaseClaim();
}

ProductUpdaterCoordinator::ProductUpdaterCoordinator (Services servicesToUse)
    : services (withDefaults (std::move (servicesToUse)))
{
}

void ProductUpdaterCoordinator::applyPendingReleasesLocked()
{
    const int32_t taken = pendingReleases.exchange (0);
    for (int32_t i = 0; i < taken; ++i)
        if (consumerCount > 0)
            --consumerCount;

    if ((taken > 0 && consumerCount == 0) || shuttingDown.load())
    {
        manualPending = false;
        checkRunning = false;
        dormant = true;
        ++published.generation;
    }
}

void ProductUpdaterCoordinator::acquireClaim()
{
    const std::lock_guard lock (stateMutex);
    applyPendingReleasesLocked();
    ++activeConsumers;
    ++consumerCount;
    dormant = false;
    cancelRequested = false;
    shuttingDown = false;
}

void ProductUpdaterCoordinator::releaseClaim()
{
    // Never waits for the mutex: a worker may hold it. A release the lock could not take now
    // is applied by the next claim or release.
    ++pendingReleases;
    const int32_t previous = activeConsumers.fetch_sub (1);
    if (previous <= 0)
    {
        activeConsumers = 0;
        return;
    }
    if (previous == 1)
    {
        shuttingDown = true;
        cancelRequested = true;
    }

    std::unique_lock lock (stateMutex, std::try_to_lock);
    if (lock.owns_lock())
        applyPendingReleasesLocked();
}

void ProductUpdaterCoordinator::beginCheckingLocked (bool userRequested)
{
    checkRunning = true;
    published.phase = (int32_t)UpdatePhase::checking;
    published.failureCode = 0;
    published.version.clear();
    published.notesUrl.clear();
    published.installerPath.clear();
    published.progress = 0.0;
    ++published.generation;
    published.interactive = userRequested;
}

void ProductUpdaterCoordinator::startWorker (std::function<void (ProductUpdaterCoordinator&)> work,
                                             bool userRequested)
{
    try
    {
        // The worker owns a strong reference, so the coordinator outlives it.
        auto self = shared_from_this();
        services.startThread ([self, work = std::move (work)] { work (*self); });
        return;
    }
    catch (const std::bad_weak_ptr&)
    {
    }
    catch (const std::system_error&)
    {
    }

    // No worker runs: end the check so that the next one can start, and say why.
    CheckOutcome notStarted;
    notStarted.phase = UpdatePhase::checkFailed;
    notStarted.failure = UpdateFailure::threadStartFailed;
    finishCheck (userRequested, notStarted);
}

void ProductUpdaterCoordinator::editorAvailable()
{
    {
        const std::lock_guard lock (stateMutex);
        if (editorAnnounced || checkRunning || dormant || shuttingDown.load())
            return;
        editorAnnounced = true;
        beginCheckingLocked (false);
    }
    startWorker ([] (ProductUpdaterCoordinator& coordinator) { coordinator.announceAutomaticCheck(); }, false);
}

void ProductUpdaterCoordinator::announceAutomaticCheck()
{
    const auto state = services.readPersistence();
    {
        const std::lock_guard lock (stateMutex);
        persisted = state;
        const int64_t now = services.nowUnixSeconds();
        const int64_t last = persisted.lastSuccessfulAutomaticCheck;
        if (last > 0 && now - last < kSecondsBetweenAutomaticChecks && !manualPending)
        {
            checkRunning = false;
            published.phase = (int32_t)UpdatePhase::idle;
            published.failureCode = 0;
            published.interactive = false;
            ++published.generation;
            return;
        }
    }
    runCheck (false);
}

void ProductUpdaterCoordinator::beginCheck (bool userRequested)
{
    {
        const std::lock_guard lock (stateMutex);
        if (checkRunning)
        {
            // The running check announces its result instead of starting a second one.
            manualPending = true;
            published.interactive = true;
            ++published.generation;
            return;
        }
        if (dormant || shuttingDown.load())
            return;
        cancelRequested = false;
        beginCheckingLocked (userRequested);
    }
    startWorker ([userRequested] (ProductUpdaterCoordinator& coordinator) { coordinator.runCheck (userRequested); },
                 userRequested);
}

void ProductUpdaterCoordinator::runCheck (bool manual)
{
    finishCheck (manual, services.runCheck ? services.runCheck (manual) : CheckOutcome{});
}

void ProductUpdaterCoordinator::finishCheck (bool manual, const CheckOutcome& outcome)
{
    const std::lock_guard lock (stateMutex);
    checkRunning = false;
    const bool announce = manual || manualPending;
    manualPending = false;
    // After shut-down the result is dropped.
    if (shuttingDown.load())
        return;
    published.phase = (int32_t)outcome.phase;
    published.failureCode = (int32_t)outcome.failure;
    published.version = outcome.version;
    published.notesUrl = outcome.notesUrl;
    published.installerPath = outcome.installerPath;
    published.progress = outcome.progress;
    published.interactive = announce;
    ++published.generation;
}

Snapshot ProductUpdaterCoordinator::snapshot() const
{
    const std::lock_guard lock (stateMutex);
    return published;
}
} // namespace plinkhaus::updater
