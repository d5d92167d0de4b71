#pragma once

#include "intent/IngestRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>

namespace orlune::intent
{
// The uploader of shared generation data, owned by the processor: a low-priority thread that
// sends the data log's session files ("intent_session_*.jsonl" in IntentDatasets) to the
// dataset-ingest service. Each pass reduces the lines a file gained since its checkpoint to
// upload events (IntentTelemetryProjection), posts them as gzip-compressed NDJSON batches of
// at most 500 lines and moves the file's checkpoint in ".submit_state.json" once the service
// confirms a batch. A failed attempt is repeated after 10 s, 30 s, then every 60 s; lines
// that can never become an event (too long, refused as too large on their own, or dropped by
// the projection) are passed over and counted, so one bad line never holds back the rest.
// Between passes the thread sleeps until woken or until the delay its last pass scheduled.
// Sharing is on while both this uploader's switch and the process-wide consent
// (DataSharingConsent) are on, and is checked before every file and batch. With sharing off
// nothing is sent, and before the user ever opted in nothing is created. A purge asked for by
// an opt-out comes first in the next pass, whatever the switch says by then (an opt-out in
// another instance of the process counts too, through the consent's opt-out count): the waiting
// session files move into an owner-only "disabled_archive_<time>" folder, the checkpoints are
// emptied and the anonymous id is forgotten. Every file the uploader writes is owner-only.
class VelmiraDataSubmitter : public juce::Thread
{
public:
    // How far one session file has been uploaded.
    struct FileCheckpoint
    {
        // Highest "seq" the service confirmed, or that was passed over; never sent again.
        int lastSeqUploaded = 0;
        // True when lastSeqUploaded reaches lastSeenSeq.
        bool completed = false;
        // Approximate byte position up to which lines are uploaded; informative only.
        juce::int64 lastUploadedOffset = 0;
        // The file's size, modification time (ms since 1970) and highest "seq" when last read.
        juce::int64 lastSeenSize = 0;
        juce::int64 lastSeenMtimeMs = 0;
        int lastSeenSeq = 0;
        juce::String lastSuccessfulBatchId;
        // Uploadable lines passed over because no batch could ever carry them.
        int skippedLines = 0;
    };

    // The uploader's record: the outcome of its last step and one checkpoint per file.
    struct SubmitState
    {
        juce::String updatedAt;
        juce::String lastAttemptAt;
        juce::String lastStatus = "idle_no_files";
        juce::String endpoint;
        // "http_<status>", "transport_error" or a local refusal; empty when no request was made.
        juce::String lastResponseCode;
        // "transport_error" or "backend_rejected" when a retry was scheduled.
        juce::String lastFailureStatus;
        int filesSeen = 0;
        int nextRetryMs = 0;
        bool participationEnabled = true;
        bool pendingQueuePurged = false;
        juce::String pendingQueueAction;
        // Keyed by file name (no folder), in juce::String order.
        std::map<juce::String, FileCheckpoint> files;
    };

    // One line of a session file that parses as a JSON object.
    struct LocalEventLine
    {
        juce::String text; // trimmed
        int seq = 0;
        // UTF-8 bytes of text, plus one for the line break.
        juce::int64 byteCount = 0;
        // byteCount summed over this and every earlier parsable line.
        juce::int64 endOffset = 0;
        // "seq" above the reader's afterSeq and an event that can be uploaded.
        bool uploadable = false;
    };

    VelmiraDataSubmitter();
    ~VelmiraDataSubmitter() override;

    // Message thread. Starts the thread once; a second call does nothing until stop().
    void start();
    // Message thread. Aborts a request in flight and waits for the thread to end, which it
    // does within one step of its loop; it is never killed. True once it has ended.
    bool stop();
    // Any thread. Starts a pass now, or right after the one that is running.
    void wakeUp();
    // Message thread. The user's data-sharing switch; a change from on to off asks the next
    // pass to move the waiting session files away. Wakes the thread. A pass that finds the
    // switch or the process-wide consent off, or a purge asked for, ends before its next file
    // or batch.
    void setParticipationEnabled (bool enabled);
    // Message thread. Asks the next pass to move the waiting session files into an archive
    // folder and forget the anonymous id before anything else, whatever the switch is then.
    // Wakes the thread.
    void requestPurge();

    // One upload pass. Uploader thread (tests call it directly, with the thread not started).
    void processOnce();

    // The delay the last pass scheduled before the next one (ms); -1 when none. Any thread.
    int getScheduledWaitMs() const noexcept { return nextWaitMs.load(); }
    // How often wakeUp() was called. Any thread.
    int getWakeUpCount() const noexcept { return wakeUps.load(); }

    // The state file and the session-file reader. Uploader thread.
    static juce::File getStateFile (const juce::File& datasetFolder);
    static void saveSubmitState (const juce::File& datasetFolder, const SubmitState& state);
    static SubmitState loadSubmitState (const juce::File& datasetFolder);
    static void updateSeenMetadata (FileCheckpoint& checkpoint, const juce::File& file);
    static void setSubmitStatus (SubmitState& state, const juce::String& status, const juce::String& endpoint,
                                 int filesSeen, int nextRetryMs, const juce::String& lastResponseCode,
                                 const juce::String& lastFailureStatus);
    static juce::StringArray loadAllLines (const juce::File& file);
    static juce::Array<LocalEventLine> readLocalEventLines (const juce::File& file, int afterSeq);
    static juce::Array<LocalEventLine> parseLocalEventLines (const juce::StringArray& lines, int afterSeq);

private:
    void run() override;
    // This uploader's switch and the process-wide consent are both on. Any thread.
    bool isSharingOn() const noexcept;
    // Sharing was turned off in this process, by any instance, since this uploader's last
    // purge. Any thread.
    bool hasUnpurgedOptOut() const noexcept;

    juce::WaitableEvent wakeEvent;
    std::atomic<bool> started{false};
    std::atomic<bool> participationEnabled{true};
    std::atomic<bool> purgeRequested{false};
    // The process's opt-out count (DataSharingConsent::optOutCount) this uploader's last purge
    // covered; opt-outs before it was made are the other uploaders' to purge.
    std::atomic<std::uint64_t> purgedOptOuts;
    std::atomic<int> nextWaitMs{-1};
    std::atomic<int> consecutiveFailures{0};
    std::atomic<int> wakeUps{0};
    IngestRequest request;

    class Pass;

    JUCE_DECLARE_NON_COPYABLE (VelmiraDataSubmitter)
};
} // namespace orlune::intent
