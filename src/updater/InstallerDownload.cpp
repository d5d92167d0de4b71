/*
 * Downloads one release's installer and hands it over only when its size and digest match the
 * release record. downloadInstaller runs the steps in a fixed order: check the record, clear stale
 * part files, look for an identical installer, create a part file, fill it, place it. Creating and
 * filling answer with an UpdateFailure, and a value other than none ends the download there.
 * PartFile's destructor does the cleaning up, so the early returns need no code for it.
 */
#include "updater/InstallerDownload.h"

#include "updater/ExclusivePartWriter.h"
#include "updater/InstallerFiles.h"
#include "updater/NameRules.h"
#include "updater/ProductUpdaterCoordinator.h"
#include "updater/TrustedRequest.h"
#include "updater/UrlRules.h"

#include <vector>

namespace plinkhaus::updater
{
namespace
{
constexpr double kBudgetMs = 7200000.0;
constexpr int kLongestConnectionTimeoutMs = 10000;
constexpr double kStallMs = 30000.0;
constexpr size_t kChunkBytes = 65536;
constexpr int64_t kLargestInstallerBytes = 4294967296LL;
constexpr int kPartNameAttempts = 16;

// The release record passes the same tests the release selection made of it.
bool isDownloadable (const Artifact& release, const ProductConfiguration& configuration)
{
    // The size is tested for presence before it is dereferenced, and a size of at least 1 lets
    // receiveBody divide by it. The digest must be lower case because it is later compared as text
    // with the file's lower-case digest.
    if (!isVerbatimBasenameLegalForTarget (release.installerFilename) || release.withdrawn || !release.sizeBytes ||
        *release.sizeBytes < 1 || *release.sizeBytes > kLargestInstallerBytes || !isLowercaseSha256 (release.sha256) ||
        release.schemaVersion != 1)
        return false;
    // macOS needs both a signature and notarization, and Windows a signature unless the
    // configuration waives it; other platforms, such as linuxDesktop, have no signing test.
    if (configuration.platform == Platform::macos && (!release.isSigned || !release.notarized))
        return false;
    if (configuration.platform == Platform::windows && !release.isSigned && !configuration.allowUnsignedOnWindows)
        return false;
    return isExactInstallerFilenameLegal (release.installerFilename, configuration.platform) &&
           validateTrustedUrl (release.url, configuration.trustedUrlPrefix, release.installerFilename);
}

// The part file while the download owns it: deleted when the download ends, whichever way.
// After a successful placement its name is already gone.
struct PartFile
{
    juce::File file;
    ExclusivePartWriter writer;

    ~PartFile()
    {
        writer.close();
        // An empty path means that createPartFile did not succeed, and then this download has no
        // file to delete.
        if (file != juce::File())
            file.deleteFile();
    }
};

UpdateFailure createPartFile (PartFile& part, const juce::File& downloads, const ProductConfiguration& configuration,
                              const RuntimeDependencies& dependencies, const Artifact& release)
{
    for (int attempt = 0; attempt < kPartNameAttempts; ++attempt)
    {
        const auto name =
            partFileName (configuration.productId, release, dependencies.makeUniqueToken().toStdString());
        if (!isVerbatimBasenameLegalForTarget (name))
            return UpdateFailure::partFileFailed;
        const auto candidate = downloads.getChildFile (juce::String::fromUTF8 (name.c_str()));
        // Only a shortcut: the exclusive creation in open settles whether the name is free, since
        // a file may appear between the two calls.
        if (candidate.exists())
            continue;
        switch (part.writer.open (candidate))
        {
        case ExclusivePartWriter::Opened::yes:
            // Recorded only after the writer created the file. Set earlier, it would let
            // PartFile's destructor delete another download's file when the name turned out to be
            // taken.
            part.file = candidate;
            return UpdateFailure::none;
        case ExclusivePartWriter::Opened::nameTaken:
            continue;
        case ExclusivePartWriter::Opened::failed:
            return UpdateFailure::partFileFailed;
        }
    }
    return UpdateFailure::partFileFailed;
}

// Streams the body into the part file, one chunk at a time, publishing the progress of each.
UpdateFailure receiveBody (juce::InputStream& stream, orlune::HttpClient& client, const std::function<double()>& clock,
                           double start, const std::atomic<bool>& cancelRequested, ExclusivePartWriter& writer,
                           int64_t expectedBytes, const std::function<void (double)>& progress, int64_t& total)
{
    const auto stopped = [&]
    {
        if (cancelRequested)
            return UpdateFailure::cancelled;
        return client.deadlineFired() ? UpdateFailure::timeout : UpdateFailure::none;
    };

    std::vector<char> buffer (kChunkBytes);
    double lastProgress = start;
    for (;;)
    {
        // A cancelled stream also reports itself exhausted.
        if (stream.isExhausted())
            return stopped();
        if (cancelRequested)
            return UpdateFailure::cancelled;
        const double now = clock();
        // The first limit counts from the start of the request, the second from the clock reading
        // of the last round that brought data.
        if (now - start > kBudgetMs || now - lastProgress > kStallMs)
            return UpdateFailure::timeout;

        const int n = stream.read (buffer.data(), (int)buffer.size());
        // A read that was cut short can look like an error or the end of the body, so the reason
        // for stopping is asked for before n is judged.
        if (const auto failure = stopped(); failure != UpdateFailure::none)
            return failure;
        if (n < 0)
            return UpdateFailure::network;
        // The end of the body is no failure here; fetchInto compares the total with the recorded
        // size and so catches a body that is too short.
        if (n == 0)
            return UpdateFailure::none;
        client.markProgress();

        // Nothing beyond the chunk that passes the size is read.
        total += n;
        // With 100000 bytes expected, a first chunk of 65536 passes; a second of 40000 makes
        // 105536 and ends the download before that chunk is written.
        if (total > kLargestInstallerBytes || total > expectedBytes)
            return UpdateFailure::sizeMismatch;
        if (!writer.write (buffer.data(), (size_t)n))
            return UpdateFailure::partFileFailed;
        // 65536 of 100000 bytes publish 0.65536; the size test above keeps the share at 1 or
        // below.
        progress ((double)total / (double)expectedBytes);
        lastProgress = now;
    }
}

UpdateFailure fetchInto (PartFile& part, const ProductConfiguration& configuration,
                         const RuntimeDependencies& dependencies, const Artifact& release,
                         const std::atomic<bool>& cancelRequested, const std::function<void (double)>& progress)
{
    const auto& clock = dependencies.monotonicMillis;
    // Its watchdog watches every request while it connects (JUCE's connect returns only with
    // the first bytes of the body) and the body while it is read.
    orlune::HttpClient client (
        trustedRules (*dependencies.transport, configuration.trustedUrlPrefix,
                      {kBudgetMs, kLongestConnectionTimeoutMs, kStallMs, release.installerFilename}, clock),
        &cancelRequested);

    if (const auto failure = openTrusted (client, release.url); failure != UpdateFailure::none)
        return failure;

    int64_t total = 0;
    if (const auto received = receiveBody (*client.getBody(), client, clock, client.getStartMs(), cancelRequested, part.writer,
                                           *release.sizeBytes, progress, total);
        received != UpdateFailure::none)
        return received;
    // Closed before hashing, because a failed flush means that the content may not have reached
    // the device. Closing also gives up the lock; from here on the file's recent modification time
    // is what keeps removeStalePartFiles away from it.
    if (!part.writer.close())
        return UpdateFailure::partFileFailed;
    if (total != *release.sizeBytes)
        return UpdateFailure::sizeMismatch;
    // The digest comes only from the validated release record.
    if (sha256OfFile (part.file) != release.sha256)
        return UpdateFailure::hashMismatch;
    return UpdateFailure::none;
}
} // namespace

DownloadResult downloadInstaller (const ProductConfiguration& configuration, const RuntimeDependencies& dependencies,
                                  const Artifact& release, const std::atomic<bool>& cancelRequested,
                                  const std::function<void (double)>& progress)
{
    const auto downloads = dependencies.downloadsDirectory();
    if (downloads == juce::File() || !downloads.isDirectory() || !isDownloadable (release, configuration))
        return {UpdateFailure::releaseNotAcceptable, {}};

    removeStalePartFiles (downloads, configuration.productId, dependencies.nowUnixSeconds());

    const auto existing = downloads.getChildFile (juce::String::fromUTF8 (release.installerFilename.c_str()));
    // An identical installer spares the whole transfer. Only the unnumbered name is tried here;
    // numbered copies are considered by placeInstaller after the download.
    if (ProductUpdaterCoordinator::verifyFile (existing, release))
        return {UpdateFailure::none, existing};

    PartFile part;
    if (const auto failure = createPartFile (part, downloads, configuration, dependencies, release);
        failure != UpdateFailure::none)
        return {failure, {}};
    if (const auto failure = fetchInto (part, configuration, dependencies, release, cancelRequested, progress);
        failure != UpdateFailure::none)
        return {failure, {}};

    const auto placed = placeInstaller (part.file, downloads, release);
    if (!placed)
        return {UpdateFailure::noFinalName, {}};
    return {UpdateFailure::none, *placed};
}
} // namespace plinkhaus::updater
