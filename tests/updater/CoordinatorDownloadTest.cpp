#include "support/OfferedDownload.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using orlune::test::OfferedDownload;
using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;
namespace installers = orlune::test::installers;

namespace
{
constexpr size_t kChunk = 65536;

// A transport that throws while it is set to, else asks the local server.
struct ThrowingTransport : orlune::test::LocalReleaseTransport
{
    using LocalReleaseTransport::LocalReleaseTransport;
    std::atomic<bool> throws{false};

    plinkhaus::updater::HttpResponse open (const std::string& url, int timeoutMs,
                                           plinkhaus::updater::StreamDeadline* deadline) override
    {
        if (throws)
            throw std::runtime_error ("transport failed");
        return LocalReleaseTransport::open (url, timeoutMs, deadline);
    }
};

} // namespace

TEST (CoordinatorDownloadTest, TheOfferedInstallerDownloadsWithItsProgressToItsPath)
{
    OfferedDownload download;
    const auto coordinator = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    const auto offered = coordinator->snapshot();
    ASSERT_EQ ((UpdatePhase)offered.phase, UpdatePhase::updateAvailable);
    const int threadsBefore = download.test.threadsStarted;

    coordinator->downloadAvailable();
    const auto started = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)started.phase, UpdatePhase::downloading);
    EXPECT_EQ (started.failureCode, 0);
    EXPECT_EQ (started.progress, 0.0);
    EXPECT_EQ (started.generation, offered.generation + 1);
    EXPECT_EQ (download.test.threadsStarted, threadsBefore + 1);

    // One download at a time.
    coordinator->downloadAvailable();
    EXPECT_EQ (coordinator->snapshot().generation, started.generation);
    EXPECT_EQ (download.test.threadsStarted, threadsBefore + 1);

    download.test.runHeldThreads();
    const auto ready = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)ready.phase, UpdatePhase::installerReady);
    EXPECT_EQ (ready.failureCode, 0);
    EXPECT_EQ (ready.installerPath, download.installer().getFullPathName().toStdString());
    EXPECT_EQ (ready.progress, 1.0);
    // A publication per chunk (three), then the outcome.
    EXPECT_EQ (ready.generation, started.generation + 4);
    EXPECT_TRUE (installers::sameContent (download.installer(), download.content));
    EXPECT_EQ (download.server.getRequestCount(), 1);

    // The offer stays: a second download finds the same installer and asks for nothing.
    EXPECT_TRUE (coordinator->offeredRelease().has_value());
    coordinator->downloadAvailable();
    download.test.runHeldThreads();
    EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::installerReady);
    EXPECT_EQ (download.server.getRequestCount(), 1);
}

TEST (CoordinatorDownloadTest, WithoutAnOfferOrAfterShutDownNoDownloadStarts)
{
    OfferedDownload download;
    download.test.outcome = download.test.outcomeOf (UpdatePhase::upToDate);
    const auto nothingOffered = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (nothingOffered);
    const auto before = nothingOffered->snapshot();
    nothingOffered->downloadAvailable();
    EXPECT_EQ (nothingOffered->snapshot().generation, before.generation);

    OfferedDownload later;
    const auto shutDown = later.makeOffering();
    auto claim = std::make_unique<ProductUpdaterCoordinator::Consumer> (shutDown);
    claim.reset();
    const int threads = later.test.threadsStarted;
    const auto dormant = shutDown->snapshot();
    shutDown->downloadAvailable();
    EXPECT_EQ (shutDown->snapshot().generation, dormant.generation);
    EXPECT_EQ (later.test.threadsStarted, threads);
}

// Download starts only while a release is on offer. The feed's record stays held after an
// up-to-date check (and in the other phases), where a Download used to fetch it anyway and
// announce an older installer as ready. A replacement for a withdrawn version may be older; it
// is on offer.
TEST (CoordinatorDownloadTest, OnlyAPhaseThatOffersTheReleaseDownloadsIt)
{
    const std::pair<UpdatePhase, bool> cases[] = {
        {UpdatePhase::updateAvailable, true},    {UpdatePhase::updateSkipped, true},
        {UpdatePhase::replacementAvailable, true}, {UpdatePhase::upToDate, false},
        {UpdatePhase::noUpdateAvailable, false}, {UpdatePhase::checkFailed, false},
        {UpdatePhase::withdrawnNoReplacement, false},
    };
    for (const auto& [phase, downloads] : cases)
    {
        SCOPED_TRACE ((int)phase);
        OfferedDownload download;
        download.test.outcome.phase = phase;
        const auto coordinator = download.makeOffering();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        ASSERT_EQ ((UpdatePhase)coordinator->snapshot().phase, phase);
        if (phase != UpdatePhase::checkFailed) // a failed check drops its offer
        {
            ASSERT_TRUE (coordinator->offeredRelease().has_value());
        }
        const auto before = coordinator->snapshot();
        const int threads = download.test.threadsStarted;

        coordinator->downloadAvailable();
        EXPECT_EQ (download.test.threadsStarted, threads + (downloads ? 1 : 0));
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, downloads ? UpdatePhase::downloading : phase);
        if (!downloads)
        {
            EXPECT_EQ (coordinator->snapshot().generation, before.generation);
        }
        download.test.runHeldThreads();
        EXPECT_EQ (download.server.getRequestCount(), downloads ? 1 : 0);
        EXPECT_EQ (download.installer().existsAsFile(), downloads);
    }
}

// A thread that cannot start, and a service that throws on the download's thread, each end
// the download with their own code; a failed download is not on offer any more, and the next
// check's offer downloads.
TEST (CoordinatorDownloadTest, ADownloadThatCannotStartOrThatThrowsFailsAndTheNextOneRuns)
{
    for (const bool throws : {false, true})
    {
        SCOPED_TRACE (throws ? "the transport throws" : "no thread starts");
        OfferedDownload download;
        const auto transport = std::make_shared<ThrowingTransport> (download.server);
        download.test.dependencies.transport = transport;
        const auto coordinator = download.makeOffering();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        download.test.refuseThreads = !throws;
        transport->throws = throws;

        EXPECT_NO_THROW (coordinator->downloadAvailable());
        download.test.runHeldThreads();
        const auto failed = coordinator->snapshot();
        EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::downloadFailed);
        EXPECT_EQ ((UpdateFailure)failed.failureCode,
                   throws ? UpdateFailure::internalError : UpdateFailure::threadStartFailed);
        EXPECT_EQ (failed.progress, 0.0);
        EXPECT_TRUE (failed.installerPath.empty());
        EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());

        download.test.refuseThreads = false;
        transport->throws = false;
        coordinator->downloadAvailable();
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::downloadFailed);
        coordinator->beginCheck (true);
        download.test.runHeldThreads();
        ASSERT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
        coordinator->downloadAvailable();
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::downloading);
        download.test.runHeldThreads();
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::installerReady);
    }
}

// The processor's release (the app quitting) cancels a download that waits for data: its
// thread ends at once rather than after the 30 s stall limit, its part file goes and nothing
// more is published.
TEST (CoordinatorDownloadTest, ReleasingTheLastConsumerEndsAStalledDownloadAtOnce)
{
    OfferedDownload download;
    auto stalled = installers::reply (download.content);
    stalled.stallAfterBodyBytes = kChunk;
    download.server.setDefaultReply (stalled);
    // Real detached threads for the download and the state writes, as in the app.
    auto services = download.test.services();
    services.startThread = {};
    auto dependencies = download.test.dependencies;
    dependencies.stateRootDirectory = [root = download.test.stateRoot.get()] { return root; };
    const auto coordinator =
        std::make_shared<ProductUpdaterCoordinator> (download.test.configuration, dependencies, services);
    auto consumer = std::make_unique<ProductUpdaterCoordinator::Consumer> (coordinator);
    coordinator->beginCheck (true);
    const auto waitFor = [&] (auto condition)
    {
        for (int i = 0; i < 1000 && !condition(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return condition();
    };
    ASSERT_TRUE (waitFor ([&] { return (UpdatePhase)coordinator->snapshot().phase == UpdatePhase::updateAvailable; }));

    coordinator->downloadAvailable();
    ASSERT_TRUE (waitFor ([&] { return coordinator->snapshot().progress > 0.0; }));
    EXPECT_EQ (installers::partFiles (download.downloads.get()).size(), 1);
    const auto beforeRelease = coordinator->snapshot();

    consumer.reset();
    const auto released = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (waitFor ([&] { return coordinator.use_count() == 1; }));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - released, 2000.0 * orlune::test::wallClockLimit (1.0));
    EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
    EXPECT_FALSE (download.installer().exists());
    const auto after = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)after.phase, UpdatePhase::downloading);
    EXPECT_LE (after.generation, beforeRelease.generation + 1); // the shut-down, nothing more
}
