/*
 * Downloads one Community package on a worker thread, verifies it, hands it to the importer and
 * reports back on the message thread. install() cancels any earlier run, stores the callbacks and
 * starts a worker with a token taken from a generation counter. The worker passes through
 * download, verification and import, posting progress on the way and one completion at the end. A
 * report is delivered only while its token still equals the counter, so raising the counter
 * silences a run even before its thread has stopped.
 */
#include "online/CommunityPresetInstaller.h"

#include "core/OrluneDataPaths.h"
#include "core/OwnerOnlyFiles.h"
#include "core/RetiredThreads.h"
#include "online/CommunityApi.h"
#include "online/CommunityHttpGet.h"
#include "online/CommunityPresetCache.h"
#include "online/OrlSharePackageImporter.h"
#include "online/SharePackageLayout.h"

#include <optional>

#include <juce_events/juce_events.h>

namespace orlune::online
{
// Shared by the installer and, for the length of a callback, by a report being delivered. The
// worker holds it only weakly.
struct CommunityPresetInstaller::Impl
{
    // Raised by every install and every cancel. With a first install at 1, a second one cancels to
    // 2 and starts at 3, so late reports carrying 1 are dropped.
    std::atomic<juce::uint64> generation{0};
    ProgressCallback onProgress;
    CompletionCallback onComplete;
    std::unique_ptr<Worker> worker;
};

namespace
{
const juce::String downloadingMessage ("Downloading Community package...");
const juce::String cancelledMessage ("Community install cancelled.");

// The id the download address names: the slug, else a positive item id, else the delivery's
// preset id.
juce::String downloadIdOf (const DetailResponse& detail)
{
    // This order differs from makePackageKey(), which prefers package ids: the address and the
    // local folder may be named by different ids.
    if (detail.item.slug.isNotEmpty())
        return detail.item.slug;
    if (detail.item.id > 0)
        return juce::String (detail.item.id);
    return detail.delivery.presetId;
}

juce::String headerDigest (const juce::StringPairArray& headers)
{
    // The first header with a non-blank value wins; a blank one does not hide the next. An empty
    // result means the server named no digest.
    for (const auto* name : { "X-SHA256", "X-Checksum-SHA256", "SHA256" })
        if (const auto value = headers.getValue (name, {}).trim(); value.isNotEmpty())
            return value;
    return {};
}
} // namespace

class CommunityPresetInstaller::Worker final : public juce::Thread
{
public:
    // The worker keeps its own copies of the detail and address, so it does not depend on the
    // caller's objects while it runs.
    Worker (DetailResponse item, juce::String base, juce::uint64 installToken, std::weak_ptr<Impl> installer)
        : juce::Thread ("OrluneCommunityPresetInstall")
        , detail (std::move (item))
        , baseUrl (std::move (base))
        , token (installToken)
        , owner (std::move (installer))
    {
    }

    // Each way out posts exactly one completion, and once the temporary file's name is chosen each
    // way out also deletes that file. Keep both when adding a step.
    void run() override
    {
        // Checked before any network or disk work, since without a key there is no folder to
        // install into.
        const auto packageKey = CommunityPresetCache::makePackageKey (detail);
        if (packageKey.isEmpty())
        {
            dispatchCompletion (makeFailure (CommunityInstallState::InstallFailed, packageKey,
                                             "Community preset has no stable package id."));
            return;
        }

        dispatchProgress (CommunityInstallState::Downloading, packageKey, downloadingMessage, 0, 0);
        // Starts as the catalog's digest; download() may fill it from the response headers when it
        // is empty, and verification then uses the result.
        auto expectedDigest = detail.delivery.sha256.trim();

        const auto folder = OrluneDataPaths::getCommunityDownloadsDir();
        if (! createPrivateFolder (folder, OrluneDataPaths::getXdgCacheHome()))
        {
            dispatchCompletion (makeFailure (CommunityInstallState::DownloadFailed, packageKey,
                                             "Could not create temporary download folder."));
            return;
        }
        // Picks a name not yet in use, so a file left by an earlier worker for the same package is
        // not overwritten.
        const auto file = folder.getNonexistentChildFile (packageKey, sharepackage::shareExtension, true);

        const auto failure = download (file, packageKey, expectedDigest);
        if (failure.has_value())
        {
            // The output stream was closed when download() returned, which matters where an open
            // file cannot be deleted.
            file.deleteFile();
            dispatchCompletion (*failure);
            return;
        }
        if (threadShouldExit())
            return finishCancelled (file, packageKey);

        // The size is given as both done and total, so progress reads as complete during this
        // phase.
        const auto size = juce::jmax ((juce::int64) 0, file.getSize());
        dispatchProgress (CommunityInstallState::Verifying, packageKey, "Verifying Community package...", size, size);
        const auto verification = OrlSharePackageVerifier().verify (file, detail, expectedDigest);
        if (! verification.ok)
        {
            file.deleteFile();
            CommunityInstallResult result;
            result.state = verification.state;
            result.packageKey = packageKey;
            result.message = verification.message;
            dispatchCompletion (result);
            return;
        }
        if (threadShouldExit())
            return finishCancelled (file, packageKey);

        // Computed from the file itself, because `expectedDigest` may be empty when neither the
        // catalog nor the server gave one.
        const auto digest = OrlSharePackageVerifier::computeFileSha256 (file);
        const auto installingSize = juce::jmax ((juce::int64) 0, file.getSize());
        dispatchProgress (CommunityInstallState::Installing, packageKey, "Installing into Community preset cache...",
                          installingSize, installingSize);
        // run() makes no exit check after this point: a cancel during the import silences the
        // report, but run() still waits for the importer to return.
        const auto result = OrlSharePackageImporter().installVerifiedPackage (file, detail, verification, digest);
        file.deleteFile();
        dispatchCompletion (result);
    }

private:
    // Receives the package into `file`; a failure when the download step fails.
    std::optional<CommunityInstallResult> download (const juce::File& file, const juce::String& packageKey,
                                                    juce::String& expectedDigest)
    {
        const auto downloadFailure = [&packageKey] (const juce::String& message)
        { return makeFailure (CommunityInstallState::DownloadFailed, packageKey, message); };

        const auto url = normaliseApiBaseUrl (baseUrl) + "/presets/" + escapeUrlParameter (downloadIdOf (detail))
                         + "/download";
        // Passing this thread lets its exit signal cancel the request, so a stalled connection or
        // read does not hold up a cancel for the full deadline.
        CommunityHttpGet request (*this,
                                  "Accept: application/zip, application/octet-stream, */*\r\nUser-Agent: "
                                      + makeCommunityUserAgent ("community-installer") + "\r\n",
                                  connectionTimeoutMs, downloadDeadlineMs);
        // open() is false for a cancel as well as for a failed connection, so the exit flag
        // decides which one is reported.
        if (! request.open (url))
        {
            if (threadShouldExit())
                return makeFailure (CommunityInstallState::Cancelled, packageKey, cancelledMessage);
            return downloadFailure ("Community package download failed. Check connection or server delivery flag.");
        }

        const auto status = request.getStatusCode();
        // open() succeeds for any status, including a redirect that was not followed, so a 302 or
        // 404 must be stopped here before its body is saved as a package.
        if (status < 200 || status > 299)
            return downloadFailure ("Community package endpoint returned HTTP " + juce::String (status) + ".");

        // The server's digest counts only when the catalog names none.
        if (expectedDigest.isEmpty())
            expectedDigest = headerDigest (request.getResponseHeaders());
        // A missing or negative length becomes 0, which reports treat as an unknown total.
        const auto expectedTotal =
            juce::jmax ((juce::int64) 0, request.getResponseHeaders().getValue ("Content-Length", {}).getLargeIntValue());

        juce::FileOutputStream out (file, chunkBytes);
        if (out.failedToOpen())
            return downloadFailure ("Could not write temporary Community package download.");

        char buffer[chunkBytes];
        juce::int64 received = 0;
        while (received < maxDownloadBytes)
        {
            if (threadShouldExit())
                return makeFailure (CommunityInstallState::Cancelled, packageKey, cancelledMessage);

            // The request shrinks near the limit: with 10 bytes left and a larger chunk size, it
            // asks for 10.
            const auto wanted = (int) juce::jmin ((juce::int64) chunkBytes, maxDownloadBytes - received);
            const int got = request.read (buffer, wanted);
            // End of body, read error and cancel all look alike here; the checks after the loop
            // tell them apart.
            if (got < 1)
                break;
            if (! out.write (buffer, (size_t) got))
                return downloadFailure ("Could not write Community package download to disk.");

            received += got;
            dispatchProgress (CommunityInstallState::Downloading, packageKey, downloadingMessage, received,
                              expectedTotal);
        }
        request.close();

        // Has to come before readFailed(), which is also true after a cancel and would turn it
        // into an interrupted download.
        if (threadShouldExit())
            return makeFailure (CommunityInstallState::Cancelled, packageKey, cancelledMessage);

        if (request.readFailed())
            return downloadFailure ("Community package download was interrupted before it was complete. Check "
                                    "your connection and try again.");
        // The stream buffers its writes, so a full disk may show only when the last bytes are
        // flushed; the status is read after that.
        out.flush();
        if (out.getStatus().failed())
            return downloadFailure ("Could not write Community package download to disk.");
        if (received < 1)
            return downloadFailure ("Downloaded Community package is empty.");
        return std::nullopt;
    }

    // After the installer's cancel() the counter has already moved on, so this completion is
    // dropped and the callback hears nothing; the file is still removed.
    void finishCancelled (const juce::File& file, const juce::String& packageKey)
    {
        file.deleteFile();
        dispatchCompletion (makeFailure (CommunityInstallState::Cancelled, packageKey, cancelledMessage));
    }

    static CommunityInstallResult makeFailure (CommunityInstallState state, const juce::String& packageKey,
                                               const juce::String& message)
    {
        CommunityInstallResult result;
        result.state = state;
        result.success = false;
        result.packageKey = packageKey;
        result.message = message;
        return result;
    }

    void dispatchProgress (CommunityInstallState state, const juce::String& packageKey, const juce::String& message,
                           juce::int64 bytesDone, juce::int64 bytesTotal)
    {
        post (&Impl::onProgress, CommunityInstallProgress { state, packageKey, message, bytesDone, bytesTotal });
    }

    void dispatchCompletion (CommunityInstallResult result) { post (&Impl::onComplete, std::move (result)); }

    // Delivers the report to the installer's callback on the message thread, unless the
    // installer is gone or has moved on (a cancel, a newer install) by then.
    template <typename Report>
    void post (std::function<void (const Report&)> Impl::*callback, Report report)
    {
        // Everything is captured by value, because the worker may be gone when the message thread
        // runs this.
        juce::MessageManager::callAsync (
            [installer = owner, installToken = token, callback, report = std::move (report)]
            {
                // The locked pointer keeps the Impl alive through the callback, even if the
                // callback destroys the installer.
                const auto impl = installer.lock();
                if (impl != nullptr && impl->generation.load() == installToken && (*impl.*callback))
                    (*impl.*callback) (report);
            });
    }

    const DetailResponse detail;
    const juce::String baseUrl;
    const juce::uint64 token;
    // A strong pointer would form a cycle, since the Impl owns the worker.
    const std::weak_ptr<Impl> owner;
};

CommunityPresetInstaller::~CommunityPresetInstaller()
{
    cancel();
}

void CommunityPresetInstaller::install (const DetailResponse& detail, const juce::String& baseUrl,
                                        ProgressCallback onProgress, CompletionCallback onComplete)
{
    // The earlier run is cancelled before its callbacks are replaced, so its reports cannot reach
    // the new ones.
    if (impl != nullptr)
        cancel();
    else
        impl = std::make_shared<Impl>();

    impl->onProgress = std::move (onProgress);
    impl->onComplete = std::move (onComplete);
    // Taken before the thread starts, so the worker's first report already matches the counter.
    const auto token = ++impl->generation;
    impl->worker = std::make_unique<Worker> (detail, baseUrl, token, std::weak_ptr<Impl> (impl));
    impl->worker->startThread();
}

void CommunityPresetInstaller::cancel()
{
    if (impl == nullptr)
        return;
    // Raised before the stop, which may take up to stopTimeoutMs, so reports the old worker posts
    // while stopping are already stale.
    ++impl->generation;
    if (impl->worker != nullptr)
        stopOrRetireThread (std::move (impl->worker), stopTimeoutMs);
}
} // namespace orlune::online
