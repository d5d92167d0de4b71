#pragma once

#include "updater/CheckOutcome.h"
#include "updater/PersistedStateFile.h"
#include "updater/UpdaterRecords.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace plinkhaus::updater
{
// The product's update coordinator, one per product per process (see acquireConsumer): it
// starts release checks on detached worker threads (the automatic one once, when the first
// editor announces itself, and at most once a day by the persisted time of the last
// automatic check; a manual one when the user asks), downloads the offered installer when the
// user asks, keeps the persisted state in memory and in its state file, and publishes each
// outcome as a Snapshot that the editor's status strip polls. Always owned by a shared
// pointer: every worker thread keeps the coordinator alive through its own strong reference,
// so nothing here ever waits for a worker.
//
// Thread affinity: the start paths on the message thread, snapshot on any thread, checks,
// downloads and state writes on their worker threads.
class ProductUpdaterCoordinator : public std::enable_shared_from_this<ProductUpdaterCoordinator>
{
public:
    using CheckOutcome = updater::CheckOutcome;

    // The seams a test may replace; an unset member takes the production behaviour.
    struct Services
    {
        // One check up to its publication (stages 1-2: fetch, parse, evaluate); worker
        // thread. Its argument says whether the user asked for it. Default: the release
        // check against the configured feed.
        std::function<CheckOutcome (bool manual)> runCheck;
        // The persisted state; never fails (faults give the defaults). Worker thread.
        // Default: the product's state file.
        std::function<PersistedState()> readPersistence;
        // Wall-clock time in whole Unix seconds. Default: the dependency's clock.
        std::function<int64_t()> nowUnixSeconds;
        // Runs the task on a new detached thread; throws std::system_error when no thread
        // can be started. Default: std::thread, detached.
        std::function<void (std::function<void()> task)> startThread;
    };

    // The handle an owner keeps (the processor, for its whole life). It may hold no
    // coordinator. Destroying it releases the claim and never blocks: when the last handle
    // goes, the coordinator shuts down, running checks are cancelled and publish nothing,
    // and no check starts.
    class Consumer
    {
    public:
        explicit Consumer (std::shared_ptr<ProductUpdaterCoordinator> coordinator);
        ~Consumer();
        Consumer (const Consumer&) = delete;
        Consumer& operator= (const Consumer&) = delete;

        // The shared coordinator, empty when the handle holds none.
        const std::shared_ptr<ProductUpdaterCoordinator>& coordinator() const noexcept { return shared; }

    private:
        std::shared_ptr<ProductUpdaterCoordinator> shared;
    };

    // Dependencies left unset take the production ones.
    ProductUpdaterCoordinator (ProductConfiguration configuration, RuntimeDependencies dependencies,
                               Services services = {});

    // The first editor's notice: starts the automatic check once in the coordinator's life,
    // unless a check runs or the coordinator has shut down. Returns at once. A worker that
    // cannot be started ends in `checkFailed` / `threadStartFailed` with the check cleared,
    // so a later check can run. Message thread.
    void editorAvailable();
    // The user's check. While a check runs, it only asks that the running check announce
    // its result; after shut-down it does nothing. Returns at once; a worker that cannot be
    // started is reported as in editorAvailable. Message thread.
    void beginCheck (bool userRequested);

    // A copy of the published state. Any thread.
    Snapshot snapshot() const;
    // A copy of the release the last completed check offered; none when it offered none.
    // Any thread.
    std::optional<Artifact> offeredRelease() const;
    // The product's fixed facts. Any thread.
    const ProductConfiguration& productConfiguration() const noexcept { return configuration; }

    // The user's "Download": starts the download of the offered installer on its own detached
    // thread and publishes `downloading`, unless nothing is offered, the phase is not one that
    // offers it (updateAvailable, updateSkipped, replacementAvailable), a download runs or the
    // coordinator has shut down (then it does nothing). Progress and the outcome
    // (`installerReady` with the installer's path, or `downloadFailed`) arrive as snapshots;
    // a thread that cannot be started ends in `downloadFailed` / `threadStartFailed`, so a
    // later download can run. Returns at once. Message thread.
    void downloadAvailable();
    // True when the file is a regular file of the release's size whose SHA-256 is the
    // release's. Changes nothing; reads the whole file. Any thread.
    static bool verifyFile (const juce::File& file, const Artifact& release);

    // The state file as it is now; the defaults for any fault. Blocks on the disk; worker
    // threads.
    PersistedState readPersistence() const;
    // Merges the change into the state in memory at once and writes it to the state file on
    // its own detached thread; returns at once. A skip or resume while a release is offered
    // moves the published phase between `updateAvailable` and `updateSkipped` without an
    // announcement. Any thread.
    void writePersistence (std::optional<int64_t> check, std::optional<std::string> skipped,
                           std::optional<std::string> notified);

private:
    friend std::unique_ptr<Consumer> acquireConsumer (ProductConfiguration, RuntimeDependencies);

    // The seams with the production behaviour filled in; runs during construction, after the
    // configuration and the dependencies are set.
    Services withProductionServices (Services seams);
    void applyPendingReleasesLocked();
    void acquireClaim();
    void releaseClaim();
    void startWorker (std::function<void (ProductUpdaterCoordinator&)> work, bool userRequested);
    void announceAutomaticCheck();
    void runCheck (bool manual);
    // Stage 3: publishes the check's outcome. An early failure keeps the previous offer; a
    // decision replaces it and persists what it must. After shut-down nothing is published.
    void finishCheck (bool manual, const CheckOutcome& outcome);
    void beginCheckingLocked (bool userRequested);
    void writeStateFile (const PersistenceChange& change);
    void runDownload (const Artifact& release);
    void finishDownload (UpdateFailure failure, const juce::File& installer);
    juce::File stateFolder() const;

    const ProductConfiguration configuration;
    const RuntimeDependencies dependencies;
    const Services services;

    mutable std::mutex stateMutex;
    int32_t consumerCount = 0;
    bool editorAnnounced = false;
    bool checkRunning = false;
    bool downloadRunning = false;
    bool dormant = false;
    bool manualPending = false;
    PersistedState persisted;
    Snapshot published;
    std::optional<Artifact> offeredArtifact;

    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> shuttingDown{false};
    std::atomic<int32_t> activeConsumers{0};
    std::atomic<int32_t> pendingReleases{0};
};

// The consumer handle of the product's coordinator: the live coordinator registered for the
// product id when there is one that has not shut down (the configuration and dependencies
// given here are then dropped), else a new one made from them. Message thread.
std::unique_ptr<ProductUpdaterCoordinator::Consumer> acquireConsumer (ProductConfiguration configuration,
                                                                      RuntimeDependencies dependencies);
} // namespace plinkhaus::updater
