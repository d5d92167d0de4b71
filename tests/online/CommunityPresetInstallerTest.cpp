/*
 * Runs the installer end to end against a local scripted HTTP server and checks its reports, its
 * final result, the requests it sent and what is left on disk. LocalInstall ties this together: a
 * test queues replies, starts the install, then pumps the message loop until a result arrives,
 * since reports are delivered through that loop. The download, cache and package folders are
 * shared paths under the data and cache roots, so LocalInstall clears the package and download
 * folders before and after itself. Replies must be queued before the start, and they are served in
 * order.
 */
#include "online/CommunityPresetInstaller.h"

#include "core/OrluneDataPaths.h"
#include "core/RetiredThreads.h"
#include "online/CommunityPresetCache.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"
#include "support/MessagePump.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace orlune::online;
using namespace orlune::test;
using State = CommunityInstallState;

const juce::String apiPath ("/wp-json/plinkhaus/orlune/v1");

// The fixture package with its preset entry stored at about `presetBytes`, so that it
// arrives in several chunks.
juce::MemoryBlock packageOfAbout (int presetBytes)
{
    // Entry 1 is the preset. The padding sits in an XML comment, so the preset still parses.
    auto entries = packageEntries();
    const auto padding = juce::String::repeatedString ("x", juce::jmax (0, presetBytes - 200));
    entries[1].content = bytesOf (fixturePresetXml() + "<!-- " + padding + " -->\n");
    // A long run of one letter would deflate to almost nothing, and the package would then arrive
    // in a single chunk.
    entries[1].deflate = false;
    return makeZip (entries);
}

ScriptedHttpServer::Reply packageReply (const juce::MemoryBlock& bytes)
{
    ScriptedHttpServer::Reply reply;
    reply.binaryBody = bytes;
    reply.contentType = "application/zip";
    return reply;
}

ScriptedHttpServer::Reply statusReply (int status, const juce::String& body = {})
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

juce::File downloads()
{
    return orlune::OrluneDataPaths::getCommunityDownloadsDir();
}

// The names in the download folder, sorted and joined by " | ".
juce::String downloadNames()
{
    // Directories are listed too, so that a leftover folder would also show up in the comparison.
    juce::StringArray names;
    for (const auto& file : downloads().findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());
    names.sort (false);
    return names.joinIntoString (" | ");
}

// One installer over the local server with every report it delivered.
struct LocalInstall
{
    // Declared first because baseUrl is initialised from it; members are built in the order of
    // declaration.
    ScriptedHttpServer server;
    juce::String baseUrl = server.urlFor (apiPath);
    // Held in an optional so that a test can destroy the installer early, while the server and the
    // collected reports live on.
    std::optional<CommunityPresetInstaller> installer { std::in_place };
    std::vector<CommunityInstallProgress> progress;
    std::vector<CommunityInstallResult> results;

    LocalInstall()
    {
        // The parent of the package's folder is the whole Community cache, so packages under other
        // keys go as well.
        CommunityPresetCache::getPackageDirForKey (fixturePackageId).getParentDirectory().deleteRecursively();
        downloads().deleteRecursively();
    }

    ~LocalInstall()
    {
        // The installer has to go first. Its callbacks append to the two vectors, which are
        // declared after it and would otherwise be destroyed before it, and its worker could still
        // write into the folders deleted below.
        installer.reset();
        CommunityPresetCache::getPackageDirForKey (fixturePackageId).getParentDirectory().deleteRecursively();
        downloads().deleteRecursively();
    }

    void start (const DetailResponse& detail = fixtureDetail())
    {
        // Both callbacks capture this object by address, so it must outlive the installer's last
        // report.
        installer->install (
            detail, baseUrl, [this] (const auto& report) { progress.push_back (report); },
            [this] (const auto& result) { results.push_back (result); });
    }

    bool finish()
    {
        // The limit of 20 seconds is scaled for the machine and converted to milliseconds. False
        // means that no result came, which callers assert on before they read results[0].
        return pumpMessagesUntil ([this] { return ! results.empty(); },
                                  (int) (orlune::test::wallClockLimit (20.0) * 1000.0));
    }
};

DetailResponse withDigest (const juce::MemoryBlock& package)
{
    auto detail = fixtureDetail();
    // The temporary folder is gone on return; the digest stays because it is held as text in the
    // detail.
    TempFolder folder;
    detail.delivery.sha256 = OrlSharePackageVerifier::computeFileSha256 (writeBytes (folder / "p.orlshare", package));
    return detail;
}

TEST (CommunityPresetInstaller, DownloadsVerifiesAndInstallsWithAReportPerChunk)
{
    const auto package = packageOfAbout (100'000);
    // Three whole chunks are 98,304 bytes. A larger package needs at least four reads, so the test
    // sees full chunks and a shorter last one.
    ASSERT_GT (package.getSize(), 3u * 32768u);

    LocalInstall install;
    install.server.queueReply (packageReply (package));
    install.start (withDigest (package));
    ASSERT_TRUE (install.finish());

    const auto request = install.server.getRequests().at (0);
    EXPECT_EQ (request.method, "GET");
    EXPECT_EQ (request.target, apiPath + "/presets/deep-bass/download");
    EXPECT_EQ (request.header ("Accept"), "application/zip, application/octet-stream, */*");
    EXPECT_EQ (request.header ("User-Agent"), "Orlune/2.3.0 (community-installer)");

    const auto size = (juce::int64) package.getSize();
    // The first report comes before the reply, when the size is still unknown, so both counts are
    // zero.
    std::vector<std::tuple<State, juce::int64, juce::int64>> expected { { State::Downloading, 0, 0 } };
    for (juce::int64 done = 0; done < size;)
    {
        // Rebuilds the expected counts in steps of 32,768 with the last one capped: a package of
        // 100,500 bytes would give 32,768, 65,536, 98,304 and 100,500.
        done = juce::jmin (size, done + 32768);
        expected.emplace_back (State::Downloading, done, size);
    }
    expected.emplace_back (State::Verifying, size, size);
    expected.emplace_back (State::Installing, size, size);
    // A wrong count has to end the test here, because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ (install.progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& report = install.progress[i];
        EXPECT_EQ (report.state, std::get<0> (expected[i]));
        EXPECT_EQ (report.bytesDone, std::get<1> (expected[i]));
        EXPECT_EQ (report.bytesTotal, std::get<2> (expected[i]));
        EXPECT_EQ (report.packageKey, fixturePackageId);
    }
    EXPECT_EQ (install.progress.front().message, "Downloading Community package...");
    // Counted from the end, as the number of chunk reports before it depends on the package size.
    EXPECT_EQ (install.progress[expected.size() - 2].message, "Verifying Community package...");
    EXPECT_EQ (install.progress.back().message, "Installing into Community preset cache...");

    ASSERT_EQ (install.results.size(), 1u);
    const auto& result = install.results[0];
    EXPECT_TRUE (result.success) << result.message;
    EXPECT_EQ (result.state, State::Installed);
    EXPECT_EQ (result.packageKey, fixturePackageId);
    const auto folder = CommunityPresetCache::getPackageDirForKey (fixturePackageId);
    for (const auto* name : { "preset.orlpreset", "preset.orlpreset.meta.json", "install_state.json" })
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;

    // The download is gone; its folder is the user's alone.
    EXPECT_TRUE (downloadNames().isEmpty());
    struct stat facts {};
    ASSERT_EQ (::stat (downloads().getFullPathName().toRawUTF8(), &facts), 0);
    // The mask drops the file type bits and keeps the permissions: read, write and enter for the
    // owner, nothing for group and others.
    EXPECT_EQ (facts.st_mode & 0777, 0700u);
    ASSERT_EQ (::stat (orlune::OrluneDataPaths::getUserCacheRoot().getFullPathName().toRawUTF8(), &facts), 0);
    EXPECT_EQ (facts.st_mode & 0777, 0700u);
}

TEST (CommunityPresetInstaller, FailuresEndWithTheirStateAndMessageAndLeaveNoDownload)
{
    const auto package = makeZip (packageEntries());
    auto noKey = fixtureDetail();
    // The fields that could give the package a key are cleared together, and the id below is set
    // to zero; one left in place could still serve as the key.
    noKey.delivery.packageId = noKey.delivery.presetId = noKey.packageId = noKey.item.slug = {};
    noKey.item.id = 0;
    auto wrongDigest = fixtureDetail();
    wrongDigest.delivery.sha256 = juce::String::repeatedString ("ab", 32);
    const int closedPort = ScriptedHttpServer::findClosedPort();
    auto cutShort = packageReply (package);
    // The connection closes halfway through the body, so the bytes received are a broken download
    // and not a small package.
    cutShort.closeAfterBodyBytes = (int64_t) package.getSize() / 2;

    struct Case
    {
        const char* what;
        DetailResponse detail;
        // No reply means that the case must end without a request reaching the local server; the
        // request count is checked against this.
        std::optional<ScriptedHttpServer::Reply> reply;
        State state;
        const char* message;
        // False for a failure found before the download starts, where no report is expected at
        // all.
        bool reportsProgress = true;
        // Unset keeps the local server's address. An empty string is a value of its own and stands
        // for having no host.
        std::optional<juce::String> baseUrl = std::nullopt;
    };
    const Case cases[] = {
        { "404", fixtureDetail(), statusReply (404, R"({"code": "not_found"})"), State::DownloadFailed,
          "Community package endpoint returned HTTP 404." },
        { "an empty 200", fixtureDetail(), packageReply ({}), State::DownloadFailed,
          "Downloaded Community package is empty." },
        { "a package cut short", fixtureDetail(), cutShort, State::DownloadFailed,
          "Community package download was interrupted before it was complete. Check your connection and try again." },
        { "a digest that does not match", wrongDigest, packageReply (package), State::PackageInvalid,
          "Downloaded Community package failed SHA256 verification." },
        { "no package key", noKey, std::nullopt, State::InstallFailed, "Community preset has no stable package id.",
          false },
        { "nothing listening", fixtureDetail(), std::nullopt, State::DownloadFailed,
          "Community package download failed. Check connection or server delivery flag.", true,
          "http://127.0.0.1:" + juce::String (closedPort) + apiPath },
        { "no Community host", fixtureDetail(), std::nullopt, State::DownloadFailed,
          "Community package download failed. Check connection or server delivery flag.", true, juce::String() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LocalInstall install;
        if (c.reply.has_value())
            install.server.queueReply (*c.reply);
        if (c.baseUrl.has_value())
            install.baseUrl = *c.baseUrl;
        install.start (c.detail);
        ASSERT_TRUE (install.finish());
        // Keeps the loop running after the first result, so that a second completion for the same
        // install would be caught by the count below.
        pumpMessagesFor (50);

        ASSERT_EQ (install.results.size(), 1u);
        EXPECT_FALSE (install.results[0].success);
        EXPECT_EQ (install.results[0].state, c.state);
        EXPECT_EQ (install.results[0].message, c.message);
        EXPECT_EQ (install.progress.empty(), ! c.reportsProgress);
        // Also shows that a failed download is not retried: a 404 or a cut connection costs
        // exactly one request.
        EXPECT_EQ (install.server.getRequestCount(), c.reply.has_value() ? 1 : 0);
        EXPECT_TRUE (downloadNames().isEmpty());
        EXPECT_FALSE (CommunityPresetCache::getPackageDirForKey (fixturePackageId).exists());
    }
}

TEST (CommunityPresetInstaller, ADownloadStopsOneByteAfterTheLargestPackage)
{
    auto oversized = packageReply ({});
    // The body is a million zero bytes larger than the bound, so stopping early is clearly
    // different from reading to the end.
    oversized.binaryBody.setSize ((size_t) CommunityPresetInstaller::maxDownloadBytes + 1'000'000, true);
    LocalInstall install;
    install.server.queueReply (oversized);
    install.start();
    ASSERT_TRUE (install.finish());
    // The first Verifying report marks the end of the download, and the report just before it is
    // the last chunk.
    const auto verifying = std::find_if (install.progress.begin(), install.progress.end(),
                                         [] (const auto& report) { return report.state == State::Verifying; });
    ASSERT_NE (verifying, install.progress.end());
    // The bound is 52,428,800 bytes, or 1,600 chunks of 32,768. Reading one byte more is enough to
    // tell a package over the bound from one exactly at it, without storing the rest.
    EXPECT_EQ (verifying->bytesDone, 52'428'801);
    EXPECT_EQ (std::prev (verifying)->bytesDone, 52'428'801);
    EXPECT_EQ (install.results.at (0).state, State::PackageInvalid);
    EXPECT_EQ (install.results[0].message, "Downloaded package exceeds the supported size bound.");
    EXPECT_TRUE (downloadNames().isEmpty());
}

TEST (CommunityPresetInstaller, TheServersDigestCountsOnlyWithoutTheCatalogs)
{
    const auto package = makeZip (packageEntries());
    // Computed once from the same bytes that the server sends, then used both as a header and as
    // the catalog's digest.
    const auto rightDigest = withDigest (package).delivery.sha256;
    const auto withHeader = [&] (const juce::String& header)
    {
        auto reply = packageReply (package);
        // The header text carries its own line ending, since it is put into the reply as raw
        // lines.
        reply.extraHeaders = header;
        return reply;
    };

    struct Case
    {
        const char* what;
        juce::String catalogDigest;
        juce::String header;
        State state;
    };
    // Header names match in either case and under two spellings, and the value is trimmed and
    // compared without regard to case. With no digest from either side the install goes on, so the
    // package's other checks decide.
    const Case cases[] = {
        { "a wrong lower-case x-sha256 without a catalog digest", {}, "x-sha256: " + juce::String::repeatedString ("0", 64) + "\r\n",
          State::PackageInvalid },
        { "the right one", {}, "X-Checksum-SHA256:  " + rightDigest.toUpperCase() + " \r\n", State::Installed },
        { "a wrong header beside the catalog's right digest", rightDigest,
          "X-SHA256: " + juce::String::repeatedString ("0", 64) + "\r\n", State::Installed },
        { "neither", {}, {}, State::Installed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LocalInstall install;
        install.server.queueReply (withHeader (c.header));
        auto detail = fixtureDetail();
        // Replaces whatever digest the fixture holds; an empty one is what lets the server's
        // header count.
        detail.delivery.sha256 = c.catalogDigest;
        install.start (detail);
        ASSERT_TRUE (install.finish());
        EXPECT_EQ (install.results[0].state, c.state) << install.results[0].message;
    }
}

TEST (CommunityPresetInstaller, RedirectsPassTheAddressPolicyAndIdsAreEscaped)
{
    const auto package = makeZip (packageEntries());
    auto moved = statusReply (302);
    // A relative Location, which has to be resolved against the local server's address before it
    // can be requested.
    moved.extraHeaders = "Location: /files/deep-bass.orlshare\r\n";
    auto away = statusReply (302);
    // A plain http address on another host, which the policy turns down.
    away.extraHeaders = "Location: http://example.com/deep-bass.orlshare\r\n";

    {
        LocalInstall install;
        install.server.queueReply (moved);
        install.server.queueReply (packageReply (package));
        // The extra slashes must be trimmed, or the first request's target would contain them
        // before "presets".
        install.baseUrl = install.server.urlFor (apiPath + "//");
        auto detail = fixtureDetail();
        // The space becomes %20 and the slash %2F, so the slug stays one path segment and cannot
        // change the route.
        detail.item.slug = "deep bass/2";
        install.start (detail);
        ASSERT_TRUE (install.finish());
        EXPECT_EQ (install.results[0].state, State::Installed) << install.results[0].message;
        EXPECT_EQ (install.server.getRequests().at (0).target, apiPath + "/presets/deep%20bass%2F2/download");
        EXPECT_EQ (install.server.getRequests().at (1).target, "/files/deep-bass.orlshare");
    }
    {
        LocalInstall install;
        install.server.queueReply (away);
        auto detail = fixtureDetail();
        // Without a slug the numeric id names the preset in the path, which gives
        // "/presets/42/download".
        detail.item.slug = {};
        install.start (detail);
        ASSERT_TRUE (install.finish());
        // A refused redirect is not followed; the 302 itself becomes the final status and is
        // reported like another HTTP failure.
        EXPECT_EQ (install.results[0].message, "Community package endpoint returned HTTP 302.");
        EXPECT_EQ (install.server.getRequests().at (0).target, apiPath + "/presets/42/download");
        EXPECT_EQ (install.server.getRequestCount(), 1);
    }
}

TEST (CommunityPresetInstaller, ALeftoverDownloadIsKeptAndACancelledOneLeavesNothing)
{
    const auto package = packageOfAbout (100'000);
    LocalInstall install;
    ASSERT_TRUE (downloads().createDirectory());
    // Takes the name that the download would use, so the installer has to choose a free one and
    // must not overwrite or later delete this file.
    const auto leftover = writeBytes (downloads().getChildFile (fixturePackageId + ".orlshare"), bytesOf ("old"));

    auto stalling = packageReply (package);
    // The stall comes after one full chunk of 32,768 bytes and 7,232 bytes of the next, so the
    // second chunk never completes and no further report follows.
    stalling.stallAfterBodyBytes = 40000;
    install.server.queueReply (stalling);
    install.start();
    // The two reports are the opening one and the first chunk. Past this point the worker is
    // waiting for data, which is the state that cancel has to break.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return install.progress.size() >= 2; }));
    EXPECT_EQ (downloadNames(), fixturePackageId + "(2).orlshare | " + fixturePackageId + ".orlshare");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    install.installer->cancel();
    // The server never sends the rest, so a cancel that waited for the transfer would overrun this
    // limit.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, wallClockLimit (2.0) * 1000.0);
    EXPECT_EQ (orlune::countRetiredThreads(), 0) << "the stalled worker ended";
    // Gives a report posted before the cancel the chance to arrive, as it would otherwise go
    // unnoticed.
    pumpMessagesFor (200);
    EXPECT_TRUE (install.results.empty()) << "a cancelled install reports nothing";
    EXPECT_EQ (downloadNames(), fixturePackageId + ".orlshare");
    EXPECT_TRUE (leftover.existsAsFile());
}

TEST (CommunityPresetInstaller, ASecondInstallOrTheInstallersEndDropsTheReportsBefore)
{
    const auto package = makeZip (packageEntries());
    LocalInstall install;
    auto stalling = packageReply (package);
    // Holds the first download open, so the second install starts while the first is still
    // running.
    stalling.stallAfterHeaders = true;
    install.server.queueReply (stalling);
    install.server.queueReply (packageReply (package));

    std::vector<CommunityInstallProgress> firstProgress;
    std::vector<CommunityInstallResult> firstResults;
    // Called directly and not through start(), so that the first install's reports land in lists
    // of their own.
    install.installer->install (
        fixtureDetail(), install.baseUrl, [&] (const auto& report) { firstProgress.push_back (report); },
        [&] (const auto& result) { firstResults.push_back (result); });
    ASSERT_TRUE (install.server.waitForRequests (1, 20000));
    // At least one report must have arrived first; then an unchanged count shows that reports
    // stopped, not that they never worked.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! firstProgress.empty(); }));
    const auto firstCount = firstProgress.size();

    install.start();
    ASSERT_TRUE (install.finish());
    // The second result alone proves little about the first install, so the loop runs on to let
    // late reports surface.
    pumpMessagesFor (200);
    EXPECT_EQ (firstProgress.size(), firstCount);
    EXPECT_TRUE (firstResults.empty());
    EXPECT_EQ (install.results.at (0).state, State::Installed);
    EXPECT_EQ (install.progress.front().state, State::Downloading);

    // A completion already posted when the installer goes is never delivered.
    CommunityPresetCache::getPackageDirForKey (fixturePackageId).deleteRecursively();
    // The result of the second install would otherwise still be there and make the final check
    // fail.
    install.results.clear();
    install.server.queueReply (packageReply (package));
    install.start();
    // From here until the reset the message loop is not pumped, so whatever the worker posts stays
    // in the queue.
    ASSERT_TRUE (install.server.waitForRequests (3, 20000));
    // The package folder was deleted above, so its return shows that the worker has installed the
    // package. The wait ends after five seconds at the latest.
    for (int waited = 0; waited < 5000 && ! CommunityPresetCache::getPackageDirForKey (fixturePackageId).exists();
         waited += 10)
        juce::Thread::sleep (10);
    // The folder appears before the worker has posted its completion, so it gets a little longer
    // to do so.
    juce::Thread::sleep (100);
    install.installer.reset();
    // The queued completion is now dispatched with the installer gone, and must neither call back
    // nor touch the destroyed object.
    pumpMessagesFor (200);
    EXPECT_TRUE (install.results.empty());
}

TEST (CommunityPresetInstaller, ADownloadFolderThatIsALinkOrSomeoneElsesIsRefused)
{
    const auto cacheRoot = orlune::OrluneDataPaths::getUserCacheRoot();
    // The target of both links. It must stay empty, which shows that nothing was written through a
    // link.
    TempFolder elsewhere;

    struct Case
    {
        const char* what;
        // Puts the obstacle on disk. It runs after the cache root has been removed, so it creates
        // the parent folders it needs.
        std::function<void()> plant;
    };
    const Case cases[] = {
        { "a link in place of the download folder",
          [&] {
              cacheRoot.createDirectory();
              ASSERT_EQ (::symlink (elsewhere.get().getFullPathName().toRawUTF8(),
                                    downloads().getFullPathName().toRawUTF8()), 0);
          } },
        { "a link in place of the cache root",
          [&] {
              // The link needs the root's own name, so the folder has to be out of the way first.
              cacheRoot.deleteRecursively();
              ASSERT_EQ (::symlink (elsewhere.get().getFullPathName().toRawUTF8(),
                                    cacheRoot.getFullPathName().toRawUTF8()), 0);
          } },
        { "a folder of another user",
          [&] {
              ASSERT_TRUE (downloads().createDirectory());
              // Giving a folder to another user takes root rights on common systems, so this case
              // depends on the tests running with them.
              ASSERT_EQ (::chown (downloads().getFullPathName().toRawUTF8(), ::geteuid() + 1000, ::getegid()), 0);
          } },
        { "a file in place of the folder",
          [&] {
              cacheRoot.createDirectory();
              writeBytes (downloads(), bytesOf ("x"));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LocalInstall install;
        // Each case starts from an absent cache root; the unlink after it covers a root that is
        // itself a link.
        cacheRoot.deleteRecursively();
        ::unlink (cacheRoot.getFullPathName().toRawUTF8());
        c.plant();
        install.start();
        ASSERT_TRUE (install.finish());
        EXPECT_EQ (install.results[0].state, State::DownloadFailed);
        EXPECT_EQ (install.results[0].message, "Could not create temporary download folder.");
        // The folder is checked before the network is used, so a refusal costs no request.
        EXPECT_EQ (install.server.getRequestCount(), 0);
        EXPECT_TRUE (elsewhere.get().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());

        ::unlink (downloads().getFullPathName().toRawUTF8());
        ::unlink (cacheRoot.getFullPathName().toRawUTF8());
        // The links and the plain file have been unlinked by now. Unlink fails on real folders,
        // and this removes those that remain.
        cacheRoot.deleteRecursively();
    }
}
} // namespace
