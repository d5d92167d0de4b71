// One upload pass of the uploader: which lines of which session file go in the next batch,
// and what the service's answer does to the file's checkpoint.

#include "intent/VelmiraDataSubmitter.h"

#include "core/ClientVersion.h"
#include "core/DataSharingConsent.h"
#include "core/FileModificationTime.h"
#include "core/IntentDatasetsFolder.h"
#include "core/OrluneDataPaths.h"
#include "core/OutgoingAddress.h"
#include "core/OwnerOnlyFiles.h"
#include "intent/IngestEndpoint.h"
#include "intent/IntentTelemetryProjection.h"

namespace orlune::intent
{
namespace
{
constexpr juce::int64 kFreshnessMs = 750;
constexpr int kMaxBatchLines = 500;
constexpr juce::int64 kMaxBatchLineBytes = 8 * 1024 * 1024;
// A real four-candidate "generate" line is about half a megabyte; lines up to 4 MiB are sent.
constexpr juce::int64 kMaxLineBytes = 4 * 1024 * 1024;
// A compressed batch of two or more events above this is split before it is sent.
constexpr size_t kMaxBodyBytes = 1024 * 1024;
constexpr int kFreshFileRetryMs = 1000;
constexpr int kMaxFilesWithUploadsPerPass = 4;

int retryDelayMs (int failuresBefore)
{
    if (failuresBefore <= 0)
        return 10000;
    return failuresBefore == 1 ? 30000 : 60000;
}

// A file written to less than 750 ms ago may still be growing. A time in the future does
// not count as fresh.
bool isFresh (const juce::File& file)
{
    const auto age = (juce::uint64) (juce::Time::currentTimeMillis() - getModificationTimeMs (file));
    return age < (juce::uint64) kFreshnessMs;
}

juce::Array<juce::File> findSessionFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "intent_session_*.jsonl");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName() < b.getFileName();
    });
    return files;
}

// The installation's anonymous id from "anon_id.txt", made (and kept) when there is none.
juce::String loadOrMakeAnonId (const juce::File& folder)
{
    const auto file = folder.getChildFile ("anon_id.txt");
    auto id = file.loadFileAsString().trim();
    if (id.isEmpty())
    {
        id = juce::Uuid().toString();
        replaceOwnerOnlyFileWithText (file, id + "\r\n");
    }
    return id;
}

juce::String requestHeaders()
{
    const auto version = orlune::build::getClientVersionString().trim().removeCharacters ("\r\n");
    return "Content-Type: application/x-ndjson\r\n"
           "Content-Encoding: gzip\r\n"
           "Accept: application/json\r\n"
           "User-Agent: Orlune/"
           + version + " (velmira-telemetry)\r\n";
}

juce::MemoryBlock gzip (const juce::String& text)
{
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zip (compressed, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
        zip.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
    return compressed.getMemoryBlock();
}
} // namespace

class VelmiraDataSubmitter::Pass
{
public:
    Pass (VelmiraDataSubmitter& uploader, const juce::File& datasetFolder)
        : owner (uploader), folder (datasetFolder)
    {
    }

    void run()
    {
        state = loadSubmitState (folder);
        endpoint = resolveIngestEndpoint();

        // An opt-out's purge comes first, whatever the switch says now: switching sharing
        // back on before this pass never lets what waited at the opt-out leave.
        // An opt-out in another instance of the process counts as this switch's own.
        bool purged = false;
        const auto optOuts = DataSharingConsent::optOutCount();
        if (owner.purgeRequested.exchange (false) || optOuts != owner.purgedOptOuts.load())
        {
            const auto outcome = purge();
            if (outcome == PurgeOutcome::incomplete)
            {
                // Some files could not be moved: nothing is sent, and the next pass tries again.
                owner.purgeRequested = true;
                return;
            }
            owner.purgedOptOuts = optOuts;
            purged = outcome == PurgeOutcome::moved;
        }

        files = findSessionFiles (folder);
        state.participationEnabled = owner.isSharingOn();
        state.pendingQueuePurged = purged;
        state.pendingQueueAction = purged ? "quarantined" : "none";

        if (! state.participationEnabled)
        {
            recordSharingOff (purged);
            return;
        }

        // Nothing is read or sent towards an address that could carry the data elsewhere.
        if (! isIngestEndpointAllowed (endpoint))
        {
            stamp ("backend_rejected", 0, "endpoint_not_allowed");
            return;
        }

        for (const auto& file : files)
            refreshIfChanged (state.files[file.getFileName()], file);

        if (files.isEmpty())
        {
            stamp ("idle_no_files", 0);
            return;
        }

        anonId = loadOrMakeAnonId (folder);

        for (const auto& file : files)
        {
            if (mustEnd())
                return;

            if (isFresh (file))
            {
                tooFresh = true;
                continue;
            }

            if (! file.existsAsFile() || file.getSize() <= 0)
                continue;

            auto& checkpoint = state.files[file.getFileName()];
            if (checkpoint.completed && checkpoint.lastSeenSeq <= checkpoint.lastSeqUploaded
                && file.getSize() <= checkpoint.lastSeenSize && getModificationTimeMs (file) <= checkpoint.lastSeenMtimeMs)
                continue;

            if (isFresh (file))
                continue;

            if (! uploadFile (file, checkpoint))
                return;
        }

        if (mustEnd())
            return;

        if (tooFresh)
        {
            stamp ("file_too_fresh_retry_scheduled", kFreshFileRetryMs);
            owner.nextWaitMs = kFreshFileRetryMs;
        }
        else if (! batchAccepted)
        {
            stamp ("projected_batch_empty", 0);
        }
    }

private:
    // The lines of one batch: the first uploadable lines after fromSeq, within the limits.
    struct Selection
    {
        int count = 0;
        int toSeq = 0;
        // The seq of a line too long to send that came before anything was selected; else 0.
        int oversizeSeq = 0;
    };

    enum class BatchOutcome
    {
        accepted,   // the checkpoint moved past the batch
        passedOver, // the batch can never be sent; the checkpoint moved past it
        endPass
    };

    enum class PurgeOutcome
    {
        nothingWaited, // no session file was waiting
        moved,         // every waiting file went into the archive folder
        incomplete     // a file could not be moved
    };

    // After an opt-out: the waiting session files move away and the anonymous id is
    // forgotten, so a later opt-in is not linked to what was sent before.
    PurgeOutcome purge()
    {
        folder.getChildFile ("anon_id.txt").deleteFile();
        const auto pending = findSessionFiles (folder);
        if (pending.isEmpty())
            return PurgeOutcome::nothingWaited;

        if (archive (pending) > 0)
            state.files.clear();
        for (const auto& file : pending)
            if (file.existsAsFile())
                return PurgeOutcome::incomplete;
        return PurgeOutcome::moved;
    }

    // Sharing is off: nothing is sent, and the record says so. Before the user ever opted in
    // there is no record to keep, and none is made unless this pass moved files away.
    void recordSharingOff (bool purged)
    {
        if (! purged && ! getStateFile (folder).existsAsFile())
            return;

        setSubmitStatus (state, "consent_disabled", endpoint, files.size(), 0, {}, {});
        saveSubmitState (folder, state);
    }

    // Moves the files into a new owner-only "disabled_archive_<local time>" folder ("_2",
    // "_3" ... when that name is taken). Returns how many files moved.
    int archive (const juce::Array<juce::File>& pending) const
    {
        const auto name = "disabled_archive_" + juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S");
        auto archiveFolder = folder.getChildFile (name);
        for (int counter = 2; archiveFolder.exists(); ++counter)
            archiveFolder = folder.getChildFile (name + "_" + juce::String (counter));

        if (! createOwnerOnlyFolder (archiveFolder))
            return 0;

        int moved = 0;
        for (const auto& file : pending)
            if (file.existsAsFile() && file.moveFileTo (archiveFolder.getChildFile (file.getFileName())))
                ++moved;
        return moved;
    }

    // The thread is stopping, sharing was switched off (by this processor's switch or
    // process-wide), or an opt-out asked for a purge (also one in another instance, switched
    // on again since): the pass ends where it is, before its next file or batch, and the next
    // pass purges first.
    bool mustEnd() const
    {
        return owner.threadShouldExit() || ! owner.isSharingOn() || owner.purgeRequested.load()
               || owner.hasUnpurgedOptOut();
    }

    void stamp (const juce::String& status, int nextRetryMs, const juce::String& responseCode = {},
                const juce::String& failureStatus = {})
    {
        setSubmitStatus (state, status, endpoint, files.size(), nextRetryMs, responseCode, failureStatus);
        saveSubmitState (folder, state);
    }

    // A completed file whose size and time are unchanged is not read again.
    static void refreshIfChanged (FileCheckpoint& checkpoint, const juce::File& file)
    {
        if (checkpoint.completed && file.getSize() == checkpoint.lastSeenSize
            && getModificationTimeMs (file) == checkpoint.lastSeenMtimeMs)
            return;
        updateSeenMetadata (checkpoint, file);
    }

    // Moves the checkpoint to throughSeq: every line up to it is done with.
    void advanceCheckpoint (FileCheckpoint& checkpoint, const juce::File& file, int throughSeq)
    {
        checkpoint.lastSeqUploaded = throughSeq;
        updateSeenMetadata (checkpoint, file);
        checkpoint.completed = checkpoint.lastSeqUploaded >= checkpoint.lastSeenSeq;

        if (checkpoint.completed)
        {
            checkpoint.lastUploadedOffset = file.getSize();
            return;
        }

        juce::int64 uploadedOffset = 0;
        for (const auto& line : events)
            if (line.seq <= checkpoint.lastSeqUploaded)
                uploadedOffset = juce::jmax (uploadedOffset, line.endOffset);
        checkpoint.lastUploadedOffset = juce::jmax (checkpoint.lastUploadedOffset, uploadedOffset);
    }

    // Lines that no batch can ever carry: the checkpoint moves past them and counts them.
    void passOver (FileCheckpoint& checkpoint, const juce::File& file, int throughSeq, int uploadableLines)
    {
        checkpoint.skippedLines += uploadableLines;
        advanceCheckpoint (checkpoint, file, throughSeq);
        saveSubmitState (folder, state);
    }

    Selection select (int fromSeq) const
    {
        Selection selection;
        juce::int64 bytes = 0;

        for (const auto& line : events)
        {
            if (! line.uploadable || line.seq <= fromSeq)
                continue;

            if (line.byteCount > kMaxLineBytes)
            {
                // What was selected before it goes first; the line itself is passed over next.
                if (selection.count == 0)
                    selection.oversizeSeq = line.seq;
                break;
            }

            if (selection.count == kMaxBatchLines || (selection.count > 0 && bytes + line.byteCount > kMaxBatchLineBytes))
                break;

            ++selection.count;
            bytes += line.byteCount;
            selection.toSeq = line.seq;
        }

        return selection;
    }

    // Returns false when the pass ends.
    bool uploadFile (const juce::File& file, FileCheckpoint& checkpoint)
    {
        lines = loadAllLines (file);
        events = parseLocalEventLines (lines, checkpoint.lastSeqUploaded);

        int maxSeq = 0;
        for (const auto& line : events)
            maxSeq = juce::jmax (maxSeq, line.seq);

        if (maxSeq <= checkpoint.lastSeqUploaded)
        {
            updateSeenMetadata (checkpoint, file);
            checkpoint.completed = checkpoint.lastSeqUploaded >= checkpoint.lastSeenSeq;
            if (checkpoint.completed)
                checkpoint.lastUploadedOffset = file.getSize();
            saveSubmitState (folder, state);
            return true;
        }

        int fromSeq = checkpoint.lastSeqUploaded;
        bool fileUploaded = false;

        while (! mustEnd() && fromSeq < maxSeq)
        {
            const auto selection = select (fromSeq);

            if (selection.oversizeSeq > 0)
            {
                passOver (checkpoint, file, selection.oversizeSeq, 1);
            }
            else if (selection.count == 0)
            {
                // Only lines that are never uploaded ("restore" ...) are left.
                passOver (checkpoint, file, maxSeq, 0);
            }
            else
            {
                const auto outcome = sendBatch (file, checkpoint, fromSeq, selection);
                if (outcome == BatchOutcome::endPass)
                    return false;
                fileUploaded = fileUploaded || outcome == BatchOutcome::accepted;
            }

            fromSeq = checkpoint.lastSeqUploaded;
        }

        if (fileUploaded && ++filesWithUploads >= kMaxFilesWithUploadsPerPass)
            return false;

        return true;
    }

    // Cuts the selection to the first half of its lines; false when that would not make it
    // smaller (a single line, or lines that share one seq).
    bool halve (int fromSeq, Selection& selection) const
    {
        const int target = juce::jmax (1, selection.count / 2);
        int taken = 0;
        int newEnd = fromSeq;

        for (const auto& line : events)
        {
            if (! line.uploadable || line.seq <= fromSeq)
                continue;
            newEnd = line.seq;
            if (++taken == target)
                break;
        }

        if (newEnd <= fromSeq || newEnd == selection.toSeq)
            return false;

        selection.count = target;
        selection.toSeq = newEnd;
        return true;
    }

    // Sends the selected lines as one batch. A batch too big for the service is halved until
    // it fits or holds one event; one event too big, or lines that project to no event at
    // all, are passed over.
    BatchOutcome sendBatch (const juce::File& file, FileCheckpoint& checkpoint, int fromSeq, Selection selection)
    {
        const auto project = [&] {
            return IntentTelemetryProjection::projectLocalJsonLinesRange (lines, anonId, fromSeq, selection.toSeq);
        };
        auto result = project();

        for (;;)
        {
            if (! result.ok || result.eventCount < 1)
            {
                passOver (checkpoint, file, selection.toSeq, selection.count);
                return BatchOutcome::passedOver;
            }

            const auto body = gzip (result.ndjson);
            if (body.getSize() > kMaxBodyBytes && result.eventCount >= 2 && halve (fromSeq, selection))
            {
                result = project();
                continue;
            }

            if (mustEnd())
                return BatchOutcome::endPass;

            const auto response = owner.request.post (endpoint, body, requestHeaders());
            const auto verdict = judgeIngestResponse (response, result.eventCount);

            if (verdict == IngestVerdict::accepted)
            {
                owner.consecutiveFailures = 0;
                checkpoint.lastSuccessfulBatchId = result.batchId;
                advanceCheckpoint (checkpoint, file, selection.toSeq);
                stamp ("accepted", 0, response.codeText());
                batchAccepted = true;
                return BatchOutcome::accepted;
            }

            if (verdict == IngestVerdict::tooLarge)
            {
                if (result.eventCount >= 2 && halve (fromSeq, selection))
                {
                    result = project();
                    continue;
                }
                passOver (checkpoint, file, selection.toSeq, selection.count);
                return BatchOutcome::passedOver;
            }

            // An answer cut off by stop() says nothing about the batch.
            if (owner.threadShouldExit())
                return BatchOutcome::endPass;

            if (verdict == IngestVerdict::ingestDisabled)
            {
                stamp ("backend_rejected", 0, response.codeText());
                return BatchOutcome::endPass;
            }

            const int failuresBefore = owner.consecutiveFailures.fetch_add (1);
            const int delay = retryDelayMs (failuresBefore);
            const bool transportFailure = response.status == 0 || response.status >= 500;
            stamp ("retry_scheduled", delay, response.codeText(), transportFailure ? "transport_error" : "backend_rejected");
            owner.nextWaitMs = delay;
            return BatchOutcome::endPass;
        }
    }

    VelmiraDataSubmitter& owner;
    const juce::File folder;
    SubmitState state;
    juce::String endpoint;
    juce::Array<juce::File> files;
    juce::String anonId;
    bool tooFresh = false;
    bool batchAccepted = false;
    int filesWithUploads = 0;

    // The file being uploaded: all its lines, and those that parse.
    juce::StringArray lines;
    juce::Array<LocalEventLine> events;
};

bool VelmiraDataSubmitter::isSharingOn() const noexcept
{
    return participationEnabled.load() && DataSharingConsent::isOn();
}

bool VelmiraDataSubmitter::hasUnpurgedOptOut() const noexcept
{
    return DataSharingConsent::optOutCount() != purgedOptOuts.load();
}

void VelmiraDataSubmitter::processOnce()
{
    const auto folder = OrluneDataPaths::getIntentDatasetsDir();

    // Without sharing the folder is never made: before the user opts in there is nothing to
    // send, purge or record.
    if (! isSharingOn() && ! folder.isDirectory())
    {
        purgeRequested = false;
        purgedOptOuts = DataSharingConsent::optOutCount();
        return;
    }
    if (! ensureIntentDatasetsDir())
        return;

    Pass (*this, folder).run();
}
} // namespace orlune::intent
