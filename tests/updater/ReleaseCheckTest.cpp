#include "support/LocalReleaseTransport.h"
#include "support/ReleaseFeedFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestUpdateCoordinator.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using orlune::test::ScriptedHttpServer;
using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;
namespace releases = orlune::test::releases;

namespace
{
ScriptedHttpServer::Reply feedReply (const juce::String& body = releases::text (releases::feedOffering ("2.4.0")))
{
    ScriptedHttpServer::Reply reply;
    reply.body = body;
    return reply;
}

// The feed's headers declare the whole body, and the connection closes after `sentBytes` of it.
ScriptedHttpServer::Reply cutReply (const juce::String& body, int64_t sentBytes)
{
    auto reply = feedReply (body);
    reply.closeAfterBodyBytes = sentBytes;
    return reply;
}

ScriptedHttpServer::Reply redirect (int status, const juce::String& location)
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    if (location.isNotEmpty())
        reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

ScriptedHttpServer::Reply status (int code)
{
    ScriptedHttpServer::Reply reply;
    reply.status = code;
    reply.body = "{}";
    return reply;
}

// A check of the tests' installation against the local server, run to its end on the test
// thread by the real fetch and evaluation.
struct LocalCheck
{
    ScriptedHttpServer server;
    std::shared_ptr<orlune::test::LocalReleaseTransport> transport =
        std::make_shared<orlune::test::LocalReleaseTransport> (server);
    orlune::test::TestUpdateCoordinator test;

    LocalCheck()
    {
        test.scriptedCheck = false;
        test.dependencies.transport = transport;
    }

    plinkhaus::updater::Snapshot run()
    {
        auto coordinator = test.make();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        coordinator->beginCheck (true);
        test.runHeldThreads();
        return coordinator->snapshot();
    }
};
} // namespace

TEST (ReleaseCheckTest, FollowsTrustedRedirectsAndAnswersEachFetchFault)
{
    const juce::String trusted = "https://releases.test/releases/v1/";
    struct Case
    {
        const char* name;
        std::vector<ScriptedHttpServer::Reply> replies;
        UpdatePhase phase;
        UpdateFailure failure;
        int requests;
    };
    const Case cases[] = {
        {"three redirects, then the feed",
         {redirect (301, trusted + "a.json"), redirect (301, trusted + "b.json"), redirect (301, trusted + "c.json"),
          feedReply()},
         UpdatePhase::updateAvailable,
         UpdateFailure::none,
         4},
        {"a fourth redirect",
         {redirect (301, trusted + "a.json"), redirect (302, trusted + "b.json"), redirect (301, trusted + "c.json"),
          redirect (301, trusted + "d.json"), feedReply()},
         UpdatePhase::checkFailed,
         UpdateFailure::untrustedUrl,
         4},
        {"304 counts as a redirect",
         {redirect (304, trusted + "a.json"), feedReply()},
         UpdatePhase::updateAvailable,
         UpdateFailure::none,
         2},
        {"redirect to another host",
         {redirect (301, "https://other.test/releases/v1/a.json")},
         UpdatePhase::checkFailed,
         UpdateFailure::untrustedUrl,
         1},
        {"redirect to another port",
         {redirect (301, "https://releases.test:8443/releases/v1/a.json")},
         UpdatePhase::checkFailed,
         UpdateFailure::untrustedUrl,
         1},
        {"redirect outside the prefix",
         {redirect (301, "https://releases.test/releases/v2/a.json")},
         UpdatePhase::checkFailed,
         UpdateFailure::untrustedUrl,
         1},
        {"redirect without Location", {redirect (302, {})}, UpdatePhase::checkFailed, UpdateFailure::untrustedUrl, 1},
        {"404", {status (404)}, UpdatePhase::checkFailed, UpdateFailure::network, 1},
        {"500", {status (500)}, UpdatePhase::checkFailed, UpdateFailure::network, 1},
        {"not JSON", {feedReply ("<html>")}, UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 1},
        {"the feed cut halfway",
         {cutReply (releases::text (releases::feedOffering ("2.4.0")), 40)},
         UpdatePhase::checkFailed,
         UpdateFailure::network,
         1},
        // What arrived parses as a whole feed, but the answer was not all there.
        {"the feed whole, its trailing padding cut",
         {cutReply (releases::text (releases::feedOffering ("2.4.0")) + juce::String::repeatedString (" ", 4096),
                    (int64_t)releases::text (releases::feedOffering ("2.4.0")).getNumBytesAsUTF8())},
         UpdatePhase::checkFailed,
         UpdateFailure::network,
         1},
        {"a megabyte of brackets",
         {feedReply (juce::String::repeatedString ("[", 1 << 20))},
         UpdatePhase::checkFailed,
         UpdateFailure::invalidFeed,
         1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalCheck check;
        for (const auto& reply : c.replies)
            check.server.queueReply (reply);

        const auto published = check.run();
        EXPECT_EQ ((UpdatePhase)published.phase, c.phase);
        EXPECT_EQ ((UpdateFailure)published.failureCode, c.failure);
        EXPECT_EQ (check.server.getRequestCount(), c.requests);
        // Only addresses that passed the trust check were asked for.
        EXPECT_EQ ((int)check.transport->askedUrls().size(), c.requests);
        if (c.phase == UpdatePhase::updateAvailable)
        {
            EXPECT_EQ (published.version, "2.4.0");
            EXPECT_EQ (published.notesUrl, "https://releases.test/notes/2.4.0");
        }
    }
}

TEST (ReleaseCheckTest, AFeedOfExactlyOneMebibyteIsReadAndOneByteMoreIsRefused)
{
    const auto feed = releases::text (releases::feedOffering ("2.4.0"));
    for (const int extra : {0, 1})
    {
        SCOPED_TRACE (extra);
        LocalCheck check;
        const auto padding = juce::String::repeatedString (" ", 1048576 + extra - (int)feed.getNumBytesAsUTF8());
        check.server.queueReply (feedReply (feed + padding));

        const auto published = check.run();
        EXPECT_EQ ((UpdatePhase)published.phase, extra == 0 ? UpdatePhase::updateAvailable : UpdatePhase::checkFailed);
        EXPECT_EQ ((UpdateFailure)published.failureCode, extra == 0 ? UpdateFailure::none : UpdateFailure::invalidFeed);
    }
}

// The check gives up on the stalled read once its ten seconds from the first request are
// spent: the watchdog, waking every 100 ms, cancels the stream. JUCE's curl stream notices
// the cancel when its wait for data ends, within about a second, so the result comes that
// much later. The clock runs five times fast: ten check seconds pass in two real seconds,
// well before curl's own low-speed limit (under 100 bytes/s for the 5 s connection timeout)
// would end the transfer.
TEST (ReleaseCheckTest, AServerThatStallsAfterItsHeadersTimesOutTenSecondsAfterTheFirstRequest)
{
    LocalCheck check;
    constexpr double speed = 5.0;
    const orlune::test::FastClock clock{speed};
    check.test.dependencies.monotonicMillis = clock;
    std::atomic<double> firstRequestAt{-1.0};
    check.server.setRequestObserver ([&] (const ScriptedHttpServer::Request&) { firstRequestAt = clock(); });
    auto stalling = feedReply();
    stalling.stallAfterHeaders = true;
    check.server.queueReply (stalling);

    const auto published = check.run();
    const double endedAfter = clock() - firstRequestAt;
    EXPECT_EQ ((UpdatePhase)published.phase, UpdatePhase::checkFailed);
    EXPECT_EQ ((UpdateFailure)published.failureCode, UpdateFailure::timeout);
    ASSERT_GE (firstRequestAt.load(), 0.0);
    EXPECT_GE (endedAfter, 9500.0);
    // The watchdog's wake and the stream's wait, in real milliseconds on the fast clock.
    EXPECT_LE (endedAfter, 10000.0 + speed * (100.0 + 1200.0) * orlune::test::wallClockLimit (1.0));
}

TEST (ReleaseCheckTest, ReleasingTheLastConsumerEndsAStalledCheckWithoutPublishing)
{
    ScriptedHttpServer server;
    auto stalling = feedReply();
    stalling.stallAfterHeaders = true;
    server.setDefaultReply (stalling);
    orlune::test::TempFolder stateRoot;
    plinkhaus::updater::RuntimeDependencies dependencies; // production clocks
    dependencies.osVersion = [] { return plinkhaus::updater::OsVersion{14, 4, 0}; };
    dependencies.transport = std::make_shared<orlune::test::LocalReleaseTransport> (server);
    dependencies.stateRootDirectory = [root = stateRoot.get()] { return root; };
    auto configuration = releases::macConfiguration();
    configuration.productId = "orlune-stalled-check";

    // Real detached threads, as in the app.
    auto consumer = plinkhaus::updater::acquireConsumer (configuration, dependencies);
    const auto coordinator = consumer->coordinator();
    coordinator->beginCheck (true);
    ASSERT_TRUE (server.waitForRequests (1, 20000));
    const auto beforeRelease = coordinator->snapshot();

    consumer.reset();
    const auto released = juce::Time::getMillisecondCounterHiRes();
    // The check's thread lets go of the coordinator once it ends.
    while (coordinator.use_count() > 1 && juce::Time::getMillisecondCounterHiRes() - released < 5000.0)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    EXPECT_EQ (coordinator.use_count(), 1);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - released, 2000.0 * orlune::test::wallClockLimit (1.0));

    const auto after = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)after.phase, UpdatePhase::checking);
    EXPECT_LE (after.generation, beforeRelease.generation + 1); // the shut-down, nothing more
    EXPECT_FALSE (stateRoot.get().getChildFile ("orlune").exists());
}

// A check whose last consumer went before its thread ran sees the cancel before its first
// request: nothing is asked of the server and nothing is published.
TEST (ReleaseCheckTest, ACheckCancelledBeforeItsFirstRequestAsksForNothing)
{
    LocalCheck check;
    check.server.setDefaultReply (feedReply());
    auto coordinator = check.test.make();
    auto consumer = std::make_unique<ProductUpdaterCoordinator::Consumer> (coordinator);
    coordinator->beginCheck (true);
    consumer.reset();
    const auto released = coordinator->snapshot();

    check.test.runHeldThreads();
    EXPECT_EQ (check.server.getRequestCount(), 0);
    EXPECT_TRUE (check.transport->askedUrls().empty());
    EXPECT_EQ (coordinator->snapshot().generation, released.generation);
    EXPECT_FALSE (check.test.stateFile().exists());
}

TEST (ReleaseCheckTest, TheTransportOpensOnlyAllowedAddresses)
{
    ScriptedHttpServer server;
    plinkhaus::updater::JuceTransport transport;
    const auto port = juce::String (server.getPort());
    for (const auto& url :
         {"ftp://127.0.0.1:" + port + "/releases/v1/x.json", "http://user@127.0.0.1:" + port + "/releases/v1/x.json",
          juce::String ("file:///etc/hostname")})
    {
        SCOPED_TRACE (url);
        const auto response = transport.open (url.toStdString(), 1000, nullptr);
        EXPECT_EQ (response.stream, nullptr);
        EXPECT_EQ (response.statusCode, 0);
    }
    EXPECT_EQ (server.getRequestCount(), 0);

    server.queueReply (feedReply ("{}"));
    const auto allowed = transport.open (server.urlFor ("/releases/v1/x.json").toStdString(), 1000, nullptr);
    ASSERT_NE (allowed.stream, nullptr);
    EXPECT_EQ (allowed.statusCode, 200);
    // Header names are looked up in any case. (JUCE's curl backend drops the first header
    // after the status line, so the server's second one is asked for.)
    EXPECT_EQ (allowed.headers.getValue ("content-length", {}), "2");
}
