/*
 * Runs the installer download against a scripted local HTTP server and checks both the returned
 * result and what is left on disk. LocalDownload bundles the server, a temporary Downloads folder
 * and the injected clock, token and folder functions; a test changes those, prepares the server's
 * replies and only then starts the download. The outcome is read from the failure code, the number
 * of requests, the progress reports and the files in the folder. Most downloads run on the test's
 * own thread; the cancel test uses a second one, since it has to act while the read is waiting.
 * The last tests cover the clean-up of old part files and the part writer on its own.
 */
#include "support/InstallerFixture.h"
#include "support/LocalReleaseTransport.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"
#include "updater/ExclusivePartWriter.h"
#include "updater/InstallerDownload.h"
#include "updater/InstallerFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using orlune::test::ScriptedHttpServer;
using plinkhaus::updater::Artifact;
using plinkhaus::updater::UpdateFailure;
namespace installers = orlune::test::installers;
namespace releases = orlune::test::releases;

namespace
{
// The unit in which the tests size bodies and place stalls. The progress checks expect one report
// per this many bytes, so it has to agree with the chunk size of the download itself.
constexpr size_t kChunk = 65536;
// A fixed wall clock, so that the age of a part file is exact to the second: the clean-up test
// sets file times relative to this value and not to the real time.
constexpr int64_t kNow = 1'700'000'000;

// One download of the tests' installation against the local server, into a Downloads folder
// of its own, on the calling thread unless a test runs it elsewhere.
struct LocalDownload
{
    // Declared before the transport, whose initializer takes it: members are built in this order
    // and destroyed in reverse.
    ScriptedHttpServer server;
    std::shared_ptr<orlune::test::LocalReleaseTransport> transport =
        std::make_shared<orlune::test::LocalReleaseTransport> (server);
    orlune::test::TempFolder downloads;
    plinkhaus::updater::ProductConfiguration configuration = releases::macConfiguration();
    plinkhaus::updater::RuntimeDependencies dependencies;
    // Atomic because the cancel test sets it from one thread while the download runs on another.
    std::atomic<bool> cancelRequested{false};
    // Filled by run() only, in the order of the reports, and never cleared, so a second run on the
    // same object would append to it.
    std::vector<double> progress;

    // Sets working defaults for each dependency the tests rely on. They are plain members, so a
    // test can replace one between construction and the start of the download, as the stall test
    // does with the clock.
    LocalDownload()
    {
        dependencies.transport = transport;
        dependencies.nowUnixSeconds = [] { return kNow; };
        dependencies.monotonicMillis = [] { return juce::Time::getMillisecondCounterHiRes(); };
        // Captures the folder's path by value, so the function does not refer back to this object.
        dependencies.downloadsDirectory = [folder = downloads.get()] { return folder; };
        dependencies.makeUniqueToken = [] { return juce::Uuid().toString(); };
    }

    // Blocks until the download has ended. Configuration and dependencies are passed as they stand
    // at the call, so a test's changes have to come first.
    plinkhaus::updater::DownloadResult run (const Artifact& release)
    {
        return plinkhaus::updater::downloadInstaller (configuration, dependencies, release, cancelRequested,
                                                      [this] (double share) { progress.push_back (share); });
    }

    juce::File inDownloads (const juce::String& name) const { return downloads / name; }
};

// Builds a 302 reply. An empty location leaves the header out altogether, which is how the case of
// a redirect without a target is made.
ScriptedHttpServer::Reply redirect (const std::string& location)
{
    ScriptedHttpServer::Reply reply;
    reply.status = 302;
    if (!location.empty())
        reply.extraHeaders = "Location: " + juce::String (location) + "\r\n";
    return reply;
}

// True when another open of the file cannot take its lock, so a writer holds it.
bool isLockedByAWriter (const juce::File& file)
{
    // A flock belongs to the open file description, not to the process, so a second open conflicts
    // with the writer's lock even though both are in this test program.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as not locked, so a missing part file cannot pass for a
    // held one.
    if (fd < 0)
        return false;
    // LOCK_NB makes the call return at once instead of waiting for the writer. If the lock is
    // obtained after all, closing the descriptor gives it up again.
    const bool locked = ::flock (fd, LOCK_EX | LOCK_NB) != 0;
    ::close (fd);
    return locked;
}
} // namespace

TEST (InstallerDownloadTest, WritesALockedOwnerOnlyPartFileAndLeavesOnlyTheVerifiedInstaller)
{
    LocalDownload download;
    // Three full chunks and a tail, 197842 bytes in all. That gives four progress reports, the
    // first at 65536 / 197842, about 0.33, and the last at 1.
    const auto content = installers::bytes (3 * kChunk + 1234);
    const auto release = installers::release (content);
    download.server.queueReply (installers::reply (content));
    // While the server answers, the part file is there, hidden, named after the release and
    // held under its writer's lock.
    std::vector<juce::String> partsSeen;
    std::atomic<bool> partLocked{false};
    // Starts at a value that is no file mode, so an observer that finds no part file makes the
    // mode check below fail.
    std::atomic<int> partMode{-1};
    // The state of the part file can only be seen while the download is under way, so it is
    // recorded during the request and compared after run() has returned.
    download.server.setRequestObserver (
        [&] (const ScriptedHttpServer::Request&)
        {
            for (const auto& part : installers::partFiles (download.downloads.get()))
            {
                partsSeen.push_back (part.getFileName());
                partLocked = isLockedByAWriter (part);
                partMode = installers::permissionsOf (part);
            }
        });

    const auto result = download.run (release);
    EXPECT_EQ (result.failure, UpdateFailure::none);
    EXPECT_EQ (result.installer, download.inDownloads ("ORLUNE-2.4.0.pkg"));
    EXPECT_TRUE (installers::sameContent (result.installer, content));
    // The owner-only mode of the part file has to hold for the finished installer too.
    EXPECT_EQ (installers::permissionsOf (result.installer), 0600);
    EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
    // Counts hidden files and folders as well, so a leftover under any name would show here, not
    // just one that partFiles() recognises.
    EXPECT_EQ (download.downloads.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // Exactly one entry means one request with one part file present at that moment. It is an
    // ASSERT because the next checks index the first entry.
    ASSERT_EQ (partsSeen.size(), 1u);
    // The name carries product, version and the first twelve characters of the digest; what
    // follows the last dash is left open here.
    EXPECT_TRUE (partsSeen[0].startsWith (".plinkhaus-orlune-2.4.0-" + juce::String (release.sha256.substr (0, 12)) + "-"));
    EXPECT_TRUE (partsSeen[0].endsWith (".part"));
    EXPECT_TRUE (partLocked);
    EXPECT_EQ (partMode.load(), 0600);

    const auto requests = download.server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, installers::pathOf (release));
    // One progress report per chunk, rising to the whole.
    ASSERT_EQ (download.progress.size(), 4u);
    EXPECT_DOUBLE_EQ (download.progress.front(), (double)kChunk / (double)content.getSize());
    EXPECT_DOUBLE_EQ (download.progress.back(), 1.0);
}

// Only an identical file under the plain name spares the request. With a different file there, the
// download runs and then takes the first numbered name that is free or already holds the same
// content. So a different plain file and an identical "(1)" give "(1)" after one request, while
// two different files lead to "(2)".
TEST (InstallerDownloadTest, ReusesAnIdenticalInstallerAndNeverChangesADifferentOne)
{
    const auto content = installers::bytes (kChunk + 10);
    // The same length as the release's content, so a comparison by size alone would wrongly take
    // this file for the installer.
    const auto other = installers::bytes (kChunk + 10, 2);
    struct Case
    {
        const char* name;
        plinkhaus::updater::Platform platform;
        std::string installer;
        // A null content stands for a folder of that name. The pointers refer to the two blocks
        // above, which outlive the table.
        std::vector<std::pair<juce::String, const juce::MemoryBlock*>> present; // name and content
        juce::String arrivesAs;
        int requests;
    };
    const Case cases[] = {
        {"identical installer there", plinkhaus::updater::Platform::macos, "ORLUNE-2.4.0.pkg",
         {{"ORLUNE-2.4.0.pkg", &content}}, "ORLUNE-2.4.0.pkg", 0},
        {"a different file of that name", plinkhaus::updater::Platform::macos, "ORLUNE-2.4.0.pkg",
         {{"ORLUNE-2.4.0.pkg", &other}}, "ORLUNE-2.4.0 (1).pkg", 1},
        {"a different file, and the identical one numbered", plinkhaus::updater::Platform::macos, "ORLUNE-2.4.0.pkg",
         {{"ORLUNE-2.4.0.pkg", &other}, {"ORLUNE-2.4.0 (1).pkg", &content}}, "ORLUNE-2.4.0 (1).pkg", 1},
        {"two different files", plinkhaus::updater::Platform::macos, "ORLUNE-2.4.0.pkg",
         {{"ORLUNE-2.4.0.pkg", &other}, {"ORLUNE-2.4.0 (1).pkg", &other}}, "ORLUNE-2.4.0 (2).pkg", 1},
        {"a folder of that name", plinkhaus::updater::Platform::macos, "ORLUNE-2.4.0.pkg", {{"ORLUNE-2.4.0.pkg", nullptr}},
         "ORLUNE-2.4.0 (1).pkg", 1},
        {"a Windows name without a dot", plinkhaus::updater::Platform::windows, "ORLUNESetup",
         {{"ORLUNESetup", &other}}, "ORLUNESetup (1)", 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalDownload download;
        // The platform is set twice, here as an enum and in the release record as text, because
        // the two are separate inputs to the download.
        download.configuration.platform = c.platform;
        auto release = installers::release (content, c.installer);
        if (c.platform == plinkhaus::updater::Platform::windows)
        {
            release.platform = "windows";
            release.isSigned = false; // accepted: the configuration takes unsigned Windows installers
        }
        // A default reply instead of a queued one: the first case makes no request at all, and the
        // count is checked separately.
        download.server.setDefaultReply (installers::reply (content));
        for (const auto& [name, bytes] : c.present)
        {
            const auto file = download.inDownloads (name);
            if (bytes == nullptr)
                ASSERT_TRUE (file.createDirectory());
            else
                ASSERT_TRUE (file.replaceWithData (bytes->getData(), bytes->getSize()));
        }

        const auto result = download.run (release);
        EXPECT_EQ (result.failure, UpdateFailure::none);
        // The result names the file that holds the installer, whether it was just downloaded or
        // was there before.
        EXPECT_EQ (result.installer, download.inDownloads (c.arrivesAs));
        EXPECT_TRUE (installers::sameContent (result.installer, content));
        EXPECT_EQ (download.server.getRequestCount(), c.requests);
        EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
        // What was there stays as it was.
        for (const auto& [name, bytes] : c.present)
        {
            if (bytes != nullptr)
            {
                EXPECT_TRUE (installers::sameContent (download.inDownloads (name), *bytes)) << name;
            }
            else
            {
                EXPECT_TRUE (download.inDownloads (name).isDirectory());
            }
        }
    }
}

TEST (InstallerDownloadTest, NumberedNamesKeepTheExtensionAfterTheLastDot)
{
    using plinkhaus::updater::numberedInstallerName;
    // Index 0 is the plain name, so a caller can count up from 0 and try the unnumbered file
    // first.
    EXPECT_EQ (numberedInstallerName ("ORLUNE-2.4.0.pkg", 0), "ORLUNE-2.4.0.pkg");
    // The number goes before the last dot only. Splitting at the first dot would turn this name
    // into "ORLUNE-2 (1).4.0.pkg".
    EXPECT_EQ (numberedInstallerName ("ORLUNE-2.4.0.pkg", 1), "ORLUNE-2.4.0 (1).pkg");
    EXPECT_EQ (numberedInstallerName ("ORLUNE-2.4.0.pkg", 100), "ORLUNE-2.4.0 (100).pkg");
    // Without a dot there is no extension to keep, and the number goes at the end.
    EXPECT_EQ (numberedInstallerName ("ORLUNESetup", 1), "ORLUNESetup (1)");
}

// Up to three redirects are followed, which makes four requests with the first one. A refused
// redirect is never asked for, so its case counts only the requests before it: the fourth redirect
// arrives as the answer to request four and ends the download there, leaving the fifth queued
// reply unused.
TEST (InstallerDownloadTest, FollowsTrustedRedirectsOnlyAndAnswersEachRequestFault)
{
    const auto content = installers::bytes (1000);
    const auto release = installers::release (content);
    // Shares the release's host and the /releases/v1/ prefix. The cases then vary one part of the
    // address at a time: host, scheme or file name.
    const std::string trusted = releases::kHost + "/releases/v1/mirror/";
    struct Case
    {
        const char* name;
        std::vector<ScriptedHttpServer::Reply> replies;
        UpdateFailure failure;
        // The number of requests that reach the server, including the one whose answer ends the
        // download.
        int requests;
    };
    const Case cases[] = {
        {"three trusted redirects",
         {redirect (trusted + "a/ORLUNE-2.4.0.pkg"), redirect (trusted + "b/ORLUNE-2.4.0.pkg"),
          redirect (trusted + "c/ORLUNE-2.4.0.pkg"), installers::reply (content)},
         UpdateFailure::none,
         4},
        {"a fourth redirect",
         {redirect (trusted + "a/ORLUNE-2.4.0.pkg"), redirect (trusted + "b/ORLUNE-2.4.0.pkg"),
          redirect (trusted + "c/ORLUNE-2.4.0.pkg"), redirect (trusted + "d/ORLUNE-2.4.0.pkg"),
          installers::reply (content)},
         UpdateFailure::untrustedUrl,
         4},
        {"a redirect to another host", {redirect ("https://elsewhere.test/releases/v1/ORLUNE-2.4.0.pkg")},
         UpdateFailure::untrustedUrl, 1},
        {"a redirect to plain http", {redirect ("http://releases.test/releases/v1/ORLUNE-2.4.0.pkg")},
         UpdateFailure::untrustedUrl, 1},
        {"a redirect to another file name", {redirect (trusted + "ORLUNE-2.4.1.pkg")}, UpdateFailure::untrustedUrl, 1},
        {"a redirect without Location", {redirect ({})}, UpdateFailure::untrustedUrl, 1},
        {"404", {[] { ScriptedHttpServer::Reply r; r.status = 404; return r; }()}, UpdateFailure::network, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalDownload download;
        // Queued in the order of the table, one reply for each request.
        for (const auto& reply : c.replies)
            download.server.queueReply (reply);

        const auto result = download.run (release);
        EXPECT_EQ (result.failure, c.failure);
        EXPECT_EQ (download.server.getRequestCount(), c.requests);
        // Only trusted addresses were asked for.
        EXPECT_EQ ((int)download.transport->askedUrls().size(), c.requests);
        EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
        // The installer appears exactly when the download succeeds; after a failure nothing may
        // stand under its name.
        EXPECT_EQ (download.inDownloads ("ORLUNE-2.4.0.pkg").existsAsFile(), c.failure == UpdateFailure::none);
    }
}

// The size is checked at every chunk: a body that passes it fails at the chunk that does, even
// though the server then goes quiet (waiting for more would run into the stall limit). The
// digest is the release record's, whatever the server claims.
TEST (InstallerDownloadTest, RefusesABodyOfAnotherSizeOrDigestAndKeepsNoPartFile)
{
    // One byte short of two chunks, 131071 bytes. The body with one byte more is then 131072,
    // exactly two chunks, so the excess shows as soon as the second chunk is complete.
    const auto content = installers::bytes (2 * kChunk - 1);
    const auto release = installers::release (content);
    auto longer = content;
    longer.append ("\x01", 1);
    auto longerStalled = installers::reply (longer);
    // These 5000 bytes belong to the reply but are held back by the stall set next, so the server
    // still owes data when the size is already exceeded.
    longerStalled.binaryBody.append (installers::bytes (5000).getData(), 5000);
    longerStalled.stallAfterBodyBytes = (int64_t)longer.getSize();
    auto changed = content;
    // Flips a single bit in the second chunk. The length stays right, so only the digest can
    // reveal the change.
    static_cast<char*> (changed.getData())[kChunk + 7] ^= 0x20;
    auto changedWithItsDigest = installers::reply (changed);
    // The server vouches for the changed body with a matching digest header. The result must still
    // be a mismatch, because the header has no say.
    changedWithItsDigest.extraHeaders = "X-SHA256: " + juce::String (installers::sha256Of (changed)) + "\r\n";
    juce::MemoryBlock shorter (content.getData(), content.getSize() - 1);

    struct Case
    {
        const char* name;
        ScriptedHttpServer::Reply reply;
        UpdateFailure failure;
    };
    const Case cases[] = {
        {"one byte more, then silence", longerStalled, UpdateFailure::sizeMismatch},
        {"one byte less", installers::reply (shorter), UpdateFailure::sizeMismatch},
        {"one changed byte", installers::reply (changed), UpdateFailure::hashMismatch},
        {"one changed byte with the server's digest of it", changedWithItsDigest, UpdateFailure::hashMismatch},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalDownload download;
        download.server.queueReply (c.reply);
        const auto started = juce::Time::getMillisecondCounterHiRes();

        const auto result = download.run (release);
        EXPECT_EQ (result.failure, c.failure);
        // Far below the 30 s stall limit, so a download that waited for the held-back bytes would
        // fail here even if it ended with the right code.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0 * orlune::test::wallClockLimit (1.0));
        EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
        // Neither a part file nor an installer may remain, under whatever name.
        EXPECT_EQ (download.downloads.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

// Each case spoils one thing in an otherwise valid setup, and all share one failure code. The
// checks have to come before the first request and before any file is created.
TEST (InstallerDownloadTest, ARecordOrAFolderThatFailsTheStartChecksAsksForNothing)
{
    const auto content = installers::bytes (100);
    const auto valid = installers::release (content);
    struct Case
    {
        const char* name;
        // Applied to a fresh copy of the valid record, so no case inherits the fault of the one
        // before.
        std::function<void (Artifact&)> change;
        bool noDownloads = false;
        bool missingDownloads = false;
    };
    // The size limit is tested one byte past its edge: 4 GiB is 4294967296 bytes and the case uses
    // 4294967297.
    const Case cases[] = {
        {"size 0", [] (Artifact& a) { a.sizeBytes = 0; }},
        {"no size", [] (Artifact& a) { a.sizeBytes.reset(); }},
        {"size above 4 GiB", [] (Artifact& a) { a.sizeBytes = 4294967297LL; }},
        {"the digest in upper case", [] (Artifact& a) { a.sha256 = juce::String (a.sha256).toUpperCase().toStdString(); }},
        {"withdrawn", [] (Artifact& a) { a.withdrawn = true; }},
        {"not notarized", [] (Artifact& a) { a.notarized = false; }},
        {"schema 2", [] (Artifact& a) { a.schemaVersion = 2; }},
        {"an address outside the prefix", [] (Artifact& a) { a.url = releases::kHost + "/other/ORLUNE-2.4.0.pkg"; }},
        {"a name with a slash", [] (Artifact& a) { a.installerFilename = "x/ORLUNE-2.4.0.pkg"; }},
        {"no Downloads folder", [] (Artifact&) {}, true},
        {"a Downloads folder that does not exist", [] (Artifact&) {}, false, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalDownload download;
        // The server would deliver the right content, so a refusal can only come from the checks
        // and not from a failed request.
        download.server.setDefaultReply (installers::reply (content));
        // A default File has an empty path, which stands for a system that names no Downloads
        // folder.
        if (c.noDownloads)
            download.dependencies.downloadsDirectory = [] { return juce::File(); };
        if (c.missingDownloads)
            download.dependencies.downloadsDirectory = [folder = download.downloads.get()] { return folder.getChildFile ("gone"); };
        auto release = valid;
        c.change (release);

        EXPECT_EQ (download.run (release).failure, UpdateFailure::releaseNotAcceptable);
        EXPECT_TRUE (download.transport->askedUrls().empty());
        // Folders count too, so in the case of the missing Downloads folder this also shows that
        // it was not created.
        EXPECT_EQ (download.downloads.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

// A cancel while the read waits for data that never comes ends the download at once: the
// watchdog cancels the stream.
TEST (InstallerDownloadTest, ACancelDuringTheBodyEndsAtOnceAndRemovesThePartFile)
{
    LocalDownload download;
    const auto content = installers::bytes (3 * kChunk);
    auto stalled = installers::reply (content);
    // One chunk of three arrives, which gives one progress report; after that the read has nothing
    // to return.
    stalled.stallAfterBodyBytes = kChunk;
    download.server.queueReply (stalled);
    std::promise<void> firstChunk;
    std::atomic<bool> told{false};
    // Written by the worker and read only after join(), which orders the two accesses.
    plinkhaus::updater::DownloadResult result;

    std::thread worker (
        [&]
        {
            result = plinkhaus::updater::downloadInstaller (download.configuration, download.dependencies,
                                                            installers::release (content), download.cancelRequested,
                                                            [&] (double)
                                                            {
                                                                // exchange() returns the old value, so only the
                                                                // first report sets the promise. Setting it a second
                                                                // time would throw on the worker's thread.
                                                                if (!told.exchange (true))
                                                                    firstChunk.set_value();
                                                            });
        });
    // Waits until the first chunk has been reported, so that the cancel falls into the body and
    // not into the connection or the headers.
    ASSERT_EQ (firstChunk.get_future().wait_for (std::chrono::seconds (10)), std::future_status::ready);
    EXPECT_EQ (installers::partFiles (download.downloads.get()).size(), 1);
    // Taken before the flag is set, so the measured time covers the whole way from the request to
    // cancel to the end of the thread.
    const auto cancelledAt = juce::Time::getMillisecondCounterHiRes();
    download.cancelRequested = true;
    worker.join();

    EXPECT_EQ (result.failure, UpdateFailure::cancelled);
    // 2 s is well under the 30 s stall limit, which tells a real cancel from a download that
    // merely timed out.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - cancelledAt, 2000.0 * orlune::test::wallClockLimit (1.0));
    EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
}

// The stall limit: 30 s without a chunk ends the download although most of its two hours are
// left. The clock runs 20 times fast, so curl's own low-speed limit (10 s of real time) never
// comes first.
TEST (InstallerDownloadTest, ThirtySecondsWithoutDataTimeOut)
{
    LocalDownload download;
    // At this speed the 30 s limit passes in 1.5 s of real time, while 10 real seconds count as
    // 200 s. The allowance at the end grows with it: 20 times 1300 ms makes 26000 ms, so the upper
    // bound is 56000 ms before scaling.
    constexpr double speed = 20.0;
    const orlune::test::FastClock clock{speed};
    download.dependencies.monotonicMillis = clock;
    const auto content = installers::bytes (3 * kChunk);
    auto stalled = installers::reply (content);
    stalled.stallAfterBodyBytes = kChunk;
    download.server.queueReply (stalled);
    // Stays negative if no chunk ever arrives. The ASSERT below catches that, as the quiet time
    // would then mean nothing.
    std::atomic<double> lastChunkAt{-1.0};

    const auto result = plinkhaus::updater::downloadInstaller (download.configuration, download.dependencies,
                                                               installers::release (content), download.cancelRequested,
                                                               [&] (double) { lastChunkAt = clock(); });
    const double quietFor = clock() - lastChunkAt;
    EXPECT_EQ (result.failure, UpdateFailure::timeout);
    ASSERT_GE (lastChunkAt.load(), 0.0);
    // The limit counts from the last chunk and not from the start of the download, so a shorter
    // silence must not end it.
    EXPECT_GE (quietFor, 30000.0);
    // The watchdog's 100 ms wake and the stream's wait of up to 1.2 s, on the fast clock.
    EXPECT_LE (quietFor, 30000.0 + speed * (100.0 + 1200.0) * orlune::test::wallClockLimit (1.0));
    EXPECT_TRUE (installers::partFiles (download.downloads.get()).isEmpty());
}

TEST (InstallerDownloadTest, RemovesOnlyThisProductsUnlockedPartFilesOlderThanADay)
{
    LocalDownload download;
    const auto content = installers::bytes (100);
    const auto release = installers::release (content);
    // With the identical installer in place the run needs no server, which shows that the clean-up
    // also happens when nothing is downloaded.
    ASSERT_TRUE (download.inDownloads ("ORLUNE-2.4.0.pkg").replaceWithData (content.getData(), content.getSize()));

    // Gives the file the wanted age against kNow, creating it if needed. An age of 86401 s sets
    // its time to 1699913599, in milliseconds for juce::Time.
    const auto aged = [&] (const juce::String& name, int64_t ageSeconds)
    {
        const auto file = download.inDownloads (name);
        EXPECT_TRUE (file.existsAsFile() || file.create().wasOk());
        EXPECT_TRUE (file.setLastModificationTime (juce::Time ((kNow - ageSeconds) * 1000)));
        return file;
    };
    // A day is 86400 s. This file is one second past it and the next one a second short, so the
    // pair pins the limit from both sides.
    const auto stale = aged (".plinkhaus-orlune-2.3.0-0f0f0f0f0f0f-crashed.part", 86401);
    const auto young = aged (".plinkhaus-orlune-2.3.0-0f0f0f0f0f0f-young.part", 86399);
    // Old enough to go, but it bears another product's name; the clean-up must leave other
    // products' downloads alone.
    const auto otherProduct = aged (".plinkhaus-zither-2.3.0-0f0f0f0f0f0f-old.part", 10 * 86400);
    const auto notAPart = aged (".plinkhaus-orlune-2.3.0-old.partial", 10 * 86400);
    // One that another download still writes, however old it looks.
    plinkhaus::updater::ExclusivePartWriter writer;
    const auto heldName = ".plinkhaus-orlune-2.3.0-0f0f0f0f0f0f-held.part";
    // The writer stays open until the test ends, so its lock is held throughout the run.
    ASSERT_EQ (writer.open (download.inDownloads (heldName)), plinkhaus::updater::ExclusivePartWriter::Opened::yes);
    // Aged after the open, since creating the file gives it the current time. Only the lock can
    // save it now, because its name and age both match.
    const auto held = aged (heldName, 10 * 86400);

    // The identical installer is reused after the clean-up, without a request.
    EXPECT_EQ (download.run (release).failure, UpdateFailure::none);
    EXPECT_EQ (download.server.getRequestCount(), 0);
    EXPECT_FALSE (stale.exists());
    for (const auto& kept : {young, otherProduct, notAPart, held})
        EXPECT_TRUE (kept.existsAsFile()) << kept.getFileName();
}

// A taken name and a folder that is not there are reported differently, and a refused open leaves
// the writer closed and ready for another try, as the later open on the same object shows.
TEST (InstallerDownloadTest, ThePartWriterCreatesOnlyNewFilesAndClosesOnce)
{
    orlune::test::TempFolder folder;
    using Opened = plinkhaus::updater::ExclusivePartWriter::Opened;
    const auto existing = folder / "existing.part";
    ASSERT_TRUE (existing.replaceWithText ("kept"));
    const auto link = folder / "link.part";
    // The link leads to the existing file. An open that followed it would write into that file, so
    // the link itself has to count as a taken name.
    ASSERT_TRUE (existing.createSymbolicLink (link, false));

    plinkhaus::updater::ExclusivePartWriter writer;
    EXPECT_EQ (writer.open (existing), Opened::nameTaken);
    EXPECT_EQ (writer.open (link), Opened::nameTaken);
    EXPECT_EQ (writer.open (folder.get().getChildFile ("missing/x.part")), Opened::failed);
    EXPECT_FALSE (writer.isOpen());
    // Refusing is not enough: neither attempt may have emptied or changed the file.
    EXPECT_EQ (existing.loadFileAsString(), "kept");

    EXPECT_EQ (writer.open (folder / "new.part"), Opened::yes);
    EXPECT_TRUE (writer.write ("abc", 3));
    EXPECT_TRUE (writer.close());
    // A second close reports success again and does nothing more, so a caller may close without
    // tracking whether it already has.
    EXPECT_TRUE (writer.close());
    // A closed writer refuses data, and the content check below confirms that the late byte never
    // reached the file.
    EXPECT_FALSE (writer.write ("d", 1));
    EXPECT_EQ ((folder / "new.part").loadFileAsString(), "abc");
}
