#pragma once

#include "updater/UpdaterRecords.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace plinkhaus::updater
{
// The product's update coordinator: it starts update checks on detached worker threads (the
// automatic one once, when the first editor announces itself, and at most once a day by the
// persisted time of the last automatic check; a manual one when the user asks) and publishes
// their outcome as a Snapshot that the editor's status strip polls. Always owned by a shared
// pointer: every worker thread keeps the coordinator alive through its own strong reference,
// so nothing here ever waits for a worker.
//
// What a check does, how the persisted state is read, the clock and how a thread is started
// are services given at construction. Thread affinity: the start paths on the message thread,
// snapshot on any thread, the services' check and persistence calls on the worker threads.
class ProductUpdaterCoordinator : public std::enable_shared_from_this<ProductUpdaterCoordinator>
{
public:
    // The published fields a finished check sets.
    struct CheckOutcome
    {
        UpdatePhase phase = UpdatePhase::checkFailed;
        UpdateFailure failure = UpdateFailure::network;
        std::string version;
        std::string notesUrl;
        std::string installerPath;
        double progress = 0.0;
    };

    struct Services
    {
        // One whole check (fetch, parse, decide); worker thread. Its argument says whether
        // the user asked for it. Without one, every check fails with `network`.
        std::function<CheckOutcome (bool manual)> runCheck;
        // The persisted state; never fails (faults give the defaults). Worker thread.
        std::function<PersistedState()> readPersistence;
        // Wall-clock time in whole Unix seconds.
        std::function<int64_t()> nowUnixSeconds;
        // Runs the task on a new detached thread; throws std::system_error when no thread
        // can be started.
        std::function<void (std::function<void()> task)> startThread;
    };

    // The handle an owner keeps (the processor, for its whole life). It may hold no
    // coordinator. Destroying it releases the claim and never blocks: when the last handle
    // goes, the coordinator shuts down, running checks publish nothing, and no check starts.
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

    // Missing services take the production defaults: no persisted state, the system clock,
    // std::thread detached.
    explicit ProductUpdaterCoordinator (Services services);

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

private:
    void applyPendingReleasesLocked();
    void acquireClaim();
    void releaseClaim();
    void startWorker (std::function<void (ProductUpdaterCoordinator&)> work, bool userRequested);
    void announceAutomaticCheck();
    void runCheck (bool manual);
    // Ends the running check: it announces its outcome when the user asked for it or for a
    // check meanwhile; after shut-down the outcome is dropped.
    void finishCheck (bool manual, const CheckOutcome& outcome);
    void beginCheckingLocked (bool userRequested);

    const Services services;

    mutable std::mutex stateMutex;
    int32_t consumerCount = 0;
    bool editorAnnounced = false;
    bool checkRunning = false;
    bool dormant = false;
    bool manualPending = false;
    PersistedState persisted;
    Snapshot published;

    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> shuttingDown{false};
    std::atomic<int32_t> activeConsumers{0};
    std::atomic<int32_t> pendingReleases{0};
};
} // namespace plinkhaus::updater
