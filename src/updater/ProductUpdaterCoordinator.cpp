#include "updater/ProductUpdaterCoordinator.h"

#include "updater/InstallerDownload.h"
#include "updater/ProductionDependencies.h"
#include "updater/ReleaseCheck.h"

#include <cmath>
#include <map>
#include <system_error>
#include <thread>

namespace plinkhaus::updater
{
namespace
{
// An automatic check is skipped while the last successful one is less than a day old.
constexpr int64_t kSecondsBetweenAutomaticChecks = 86400;

// Bounds of the texts a check may publish; the feed rules bound none of them.
constexpr size_t kLongestVersion = 128;
constexpr size_t kLongestNotesUrl = 2048;
constexpr size_t kLongestInstallerPath = 4096;

RuntimeDependencies withDefaults (RuntimeDependencies dependencies)
{
    const auto production = productionDependencies();
    // Each dependency left empty (a null transport, an empty function) is the production one.
    const auto fill = [] (auto& dependency, const auto& fallback)
    {
        if (!dependency)
            dependency = fallback;
    };
    fill (dependencies.transport, production.transport);
    fill (dependencies.nowUnixSeconds, production.nowUnixSeconds);
    fill (dependencies.monotonicMillis, production.monotonicMillis);
    fill (dependencies.osVersion, production.osVersion);
    fill (dependencies.downloadsDirectory, production.downloadsDirectory);
    fill (dependencies.stateRootDirectory, production.stateRootDirectory);
    fill (dependencies.makeUniqueToken, production.makeUniqueToken);
    return dependencies;
}

bool isCheckResultPhase (UpdatePhase phase)
{
    switch (phase)
    {
    case UpdatePhase::noUpdateAvailable:
    case UpdatePhase::upToDate:
    case UpdatePhase::updateAvailable:
    case UpdatePhase::updateSkipped:
    case UpdatePhase::checkFailed:
    case UpdatePhase::replacementAvailable:
    case UpdatePhase::withdrawnNoReplacement:
        return true;
    case UpdatePhase::idle:
    case UpdatePhase::checking:
    case UpdatePhase::downloading:
    case UpdatePhase::installerReady:
    case UpdatePhase::downloadFailed:
        break;
    }
    return false;
}

// The codes a check can fail with (the download's own codes are not among them).
bool isCheckFailure (UpdateFailure failure)
{
    const auto code = (int32_t)failure;
    return (code >= (int32_t)UpdateFailure::network && code <= (int32_t)UpdateFailure::illegalInstallerName) ||
           failure == UpdateFailure::cancelled || failure == UpdateFailure::threadStartFailed ||
           failure == UpdateFailure::internalError;
}

// What a check may publish: a phase a check can end in, a failure code only with
// `checkFailed` and a check's code there, a finite progress and bounded texts. Anything else
// is published as an invalid feed.
CheckOutcome publishable (CheckOutcome outcome)
{
    if (!std::isfinite (outcome.progress))
        outcome.progress = 0.0;

    const bool valid = isCheckResultPhase (outcome.phase) &&
                       (outcome.phase != UpdatePhase::checkFailed || isCheckFailure (outcome.failure)) &&
                       outcome.version.size() <= kLongestVersion && outcome.notesUrl.size() <= kLongestNotesUrl &&
                       outcome.installerPath.size() <= kLongestInstallerPath;
    if (!valid)
    {
        outcome.phase = UpdatePhase::checkFailed;
        outcome.failure = UpdateFailure::invalidFeed;
    }

    if (outcome.phase == UpdatePhase::checkFailed)
    {
        outcome.offered.reset();
        outcome.version.clear();
        outcome.notesUrl.clear();
        outcome.installerPath.clear();
        outcome.progress = 0.0;
    }
    else
    {
        outcome.failure = UpdateFailure::none;
    }
    return outcome;
}

// The process-wide registry of coordinators by product id. Entries are never erased; one
// whose coordinator died is replaced on the next acquisition.
std::mutex registryMutex;
std::map<std::string, std::weak_ptr<ProductUpdaterCoordinator>> registry;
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

std::unique_ptr<ProductUpdaterCoordinator::Consumer> acquireConsumer (ProductConfiguration configuration,
                                                                      RuntimeDependencies dependencies)
{
    const std::lock_guard lock (registryMutex);
    auto& entry = registry[configuration.productId];
    auto coordinator = entry.lock();
    if (coordinator == nullptr || coordinator->shuttingDown.load())
    {
        coordinator = std::make_shared<ProductUpdaterCoordinator> (std::move (configuration), std::move (dependencies));
        entry = coordinator;
    }
    return std::make_unique<ProductUpdaterCoordinator::Consumer> (std::move (coordinator));
}

ProductUpdaterCoordinator::ProductUpdaterCoordinator (ProductConfiguration configurationToUse,
                                                      RuntimeDependencies dependenciesToUse, Services servicesToUse)
    : configuration (std::move (configurationToUse))
    , dependencies (withDefaults (std::move (dependenciesToUse)))
    , services (withProductionServices (std::move (servicesToUse)))
{
}

ProductUpdaterCoordinator::Services ProductUpdaterCoordinator::withProductionServices (Services seams)
{
    if (!seams.runCheck)
        seams.runCheck = [this] (bool)
        {
            return runReleaseCheck (configuration, dependencies, cancelRequested,
                                    [this]
                                    {
                                        const std::lock_guard lock (stateMutex);
                                        return persisted;
                                    });
        };
    if (!seams.readPersistence)
        seams.readPersistence = [this] { return readPersistence(); };
    if (!seams.nowUnixSeconds)
        seams.nowUnixSeconds = dependencies.nowUnixSeconds;
    if (!seams.startThread)
        seams.startThread = [] (std::function<void()> task) { std::thread (std::move (task)).detach(); };
    return seams;
}

void ProductUpdaterCoordinator::applyPendingReleasesLocked()
{
    const int32_t taken = pendingReleases.exchange (0);
    for (int32_t i = 0; i < taken; ++i)
        if (consumerCount > 0)
            --consumerCount;

    if ((taken > 0 && consumerCount == 0) || shuttingDown.load())
    {
        offeredArtifact.reset();
        manualPending = false;
        checkRunning = false;
        downloadRunning = false;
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

void ProductUpdaterCoordinator::startWorker (std::function<void (ProductUpdaterCoordinator&)> work, bool userRequested)
{
    try
    {
        // The worker owns a strong reference, so the coordinator outlives it.
        auto self = shared_from_this();
        services.startThread (
            [self, work = std::move (work), userRequested]
            {
                // Whatever a service throws ends this check, never the process.
                try
                {
                    work (*self);
                }
                catch (...)
                {
                    CheckOutcome abandoned;
                    abandoned.failure = UpdateFailure::internalError;
                    self->finishCheck (userRequested, abandoned);
                }
            });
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
        // A last check dated after now (a clock set back, or another machine's file) counts
        // as stale: it must not hold automatic checks back until that date.
        const bool checkedToday = last > 0 && now >= last && now - last < kSecondsBetweenAutomaticChecks;
        if (checkedToday && !manualPending)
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
    finishCheck (manual, services.runCheck (manual));
}

void ProductUpdaterCoordinator::finishCheck (bool manual, const CheckOutcome& result)
{
    const auto outcome = publishable (result);

    if (!outcome.feedEvaluated)
    {
        const std::lock_guard lock (stateMutex);
        checkRunning = false;
        const bool announce = manual || manualPending;
        manualPending = false;
        if (shuttingDown.load())
            return;
        published.phase = (int32_t)UpdatePhase::checkFailed;
        published.failureCode =
            (int32_t)(isCheckFailure (outcome.failure) ? outcome.failure : UpdateFailure::invalidFeed);
        published.interactive = announce;
        ++published.generation;
        return;
    }

    bool announce = false;
    std::string notifiedBefore;
    {
        const std::lock_guard lock (stateMutex);
        checkRunning = false;
        if (shuttingDown.load())
            return;
        announce = manual || manualPending;
        manualPending = false;
        notifiedBefore = persisted.notifiedVersion;
    }

    // A newer version is announced once, until a different one is offered.
    std::optional<std::string> notify;
    if (outcome.phase == UpdatePhase::updateAvailable && outcome.offered && outcome.offered->semver != notifiedBefore)
    {
        notify = outcome.offered->semver;
        announce = true;
    }

    // Only automatic checks that reached a decision move the time of the last check.
    if (outcome.phase == UpdatePhase::checkFailed || manual)
    {
        if (notify)
            writePersistence (std::nullopt, std::nullopt, notify);
    }
    else
    {
        writePersistence (services.nowUnixSeconds(), std::nullopt, notify);
    }

    const std::lock_guard lock (stateMutex);
    if (shuttingDown.load())
        return;
    offeredArtifact = outcome.offered;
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

std::optional<Artifact> ProductUpdaterCoordinator::offeredRelease() const
{
    const std::lock_guard lock (stateMutex);
    return offeredArtifact;
}

void ProductUpdaterCoordinator::downloadAvailable()
{
    Artifact release;
    {
        const std::lock_guard lock (stateMutex);
        if (!offeredArtifact || downloadRunning || dormant || shuttingDown.load())
            return;
        // Only a release on offer now: after an up-to-date check the feed's record is still held,
        // and an alert left open across a later check would otherwise fetch an older installer.
        // A replacement for a withdrawn version may be older; it is on offer all the same.
        const auto phase = (UpdatePhase)published.phase;
        if (phase != UpdatePhase::updateAvailable && phase != UpdatePhase::updateSkipped &&
            phase != UpdatePhase::replacementAvailable)
            return;
        downloadRunning = true;
        release = *offeredArtifact;
        cancelRequested = false;
        published.phase = (int32_t)UpdatePhase::downloading;
        published.failureCode = 0;
        published.installerPath.clear();
        published.progress = 0.0;
        ++published.generation;
    }

    try
    {
        // The thread owns a strong reference, so the coordinator outlives it.
        auto self = shared_from_this();
        services.startThread ([self, release = std::move (release)] { self->runDownload (release); });
        return;
    }
    catch (...)
    {
    }
    // No thread runs: the flag must not stay set, or no later download could start.
    finishDownload (UpdateFailure::threadStartFailed, {});
}

void ProductUpdaterCoordinator::runDownload (const Artifact& release)
{
    // Whatever a service throws ends this download (its part file gone), never the process.
    DownloadResult result;
    try
    {
        result = downloadInstaller (configuration, dependencies, release, cancelRequested,
                                    [this] (double progress)
                                    {
                                        const std::lock_guard lock (stateMutex);
                                        if (shuttingDown.load())
                                            return;
                                        published.progress = progress;
                                        ++published.generation;
                                    });
    }
    catch (...)
    {
        result = {UpdateFailure::internalError, {}};
    }
    finishDownload (result.failure, result.installer);
}

void ProductUpdaterCoordinator::finishDownload (UpdateFailure failure, const juce::File& installer)
{
    const std::lock_guard lock (stateMutex);
    downloadRunning = false;
    if (shuttingDown.load())
        return;
    const bool failed = failure != UpdateFailure::none;
    published.phase = (int32_t)(failed ? UpdatePhase::downloadFailed : UpdatePhase::installerReady);
    published.failureCode = (int32_t)failure;
    published.installerPath = failed ? std::string() : installer.getFullPathName().toStdString();
    published.progress = failed ? 0.0 : 1.0;
    ++published.generation;
}

juce::File ProductUpdaterCoordinator::stateFolder() const
{
    const auto root = dependencies.stateRootDirectory();
    if (root == juce::File() || configuration.storageKey.empty())
        return {};
    return root.getChildFile (juce::String::fromUTF8 (configuration.storageKey.c_str()));
}

PersistedState ProductUpdaterCoordinator::readPersistence() const
{
    const auto folder = stateFolder();
    return folder == juce::File() ? PersistedState{} : readPersistedState (folder.getChildFile (kStateFileName));
}

void ProductUpdaterCoordinator::writePersistence (std::optional<int64_t> check, std::optional<std::string> skipped,
                                                  std::optional<std::string> notified)
{
    PersistenceChange change{check, std::move (skipped), std::move (notified)};
    {
        const std::lock_guard lock (stateMutex);
        persisted = mergePersistence (persisted, change);
        if (change.skipped && offeredArtifact)
        {
            published.phase =
                (int32_t)(change.skipped->empty() ? UpdatePhase::updateAvailable : UpdatePhase::updateSkipped);
            published.interactive = false;
            ++published.generation;
        }
    }

    const auto self = weak_from_this().lock();
    if (self == nullptr)
        return;
    try
    {
        services.startThread ([self, change = std::move (change)] { self->writeStateFile (change); });
    }
    catch (...)
    {
        // No thread for the write: the file keeps its old state, memory the new one.
    }
}

void ProductUpdaterCoordinator::writeStateFile (const PersistenceChange& change)
{
    // A failed write is silent and leaves the file as it was; the next write writes the
    // whole merged state again.
    try
    {
        const auto written =
            writePersistedState (stateFolder(), configuration.storageKey, change, dependencies.makeUniqueToken);
        if (!written)
            return;
        const std::lock_guard lock (stateMutex);
        persisted = *written;
    }
    catch (...)
    {
    }
}
} // namespace plinkhaus::updater
