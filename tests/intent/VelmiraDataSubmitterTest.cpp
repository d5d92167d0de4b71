/*
 * Runs the uploader against a scripted HTTP server on this machine and judges it by the requests
 * that arrived, the state record on disk and the files left in the folder. Many tests call
 * processOnce(), which makes one pass on the test's own thread; others start the uploader's thread
 * and wait for a request or a record. The fixture points the endpoint variable at the server and
 * turns on both the process-wide consent and the uploader's own switch, since a pass needs the
 * two. Session files are dated a minute back by default, because a file changed within the last
 * second is put off.
 */
#include "core/DataSharingConsent.h"
#include "core/OrluneDataPaths.h"
#include "intent/DataLogTestSupport.h"
#include "intent/VelmiraDataSubmitter.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace
{
using orlune::intent::VelmiraDataSubmitter;
using orlune::test::permissionsOf;
using orlune::test::ScriptedHttpServer;

constexpr const char* kIngestPath = "/api/orlune/intent/ingest";
constexpr const char* kCandidateId = "candidate_0123456789abcdef";

// Builds one log line as JSON text. `extra` goes in just before the closing brace, so it has to
// begin with a comma. The session id and the time are fixed, which leaves the event, the number
// and `extra` as the only differences between lines.
juce::String line (const juce::String& event, int seq, const juce::String& extra = {})
{
    return "{\"event\": \"" + event + "\", \"seq\": " + juce::String (seq)
           + ", \"sessionId\": \"0123456789abcdef0123456789abcdef\", \"tsUtc\": \"2026-12-18T08:00:00.000Z\"" + extra + "}";
}

// Always projects to one event; `padding` makes the line longer.
juce::String saveDialog (int seq, int padding = 0)
{
    return line ("save_dialog", seq, ", \"outcome\": \"opened\", \"note\": \"" + juce::String::repeatedString ("x", padding) + "\"");
}

// A line that is not uploadable. The tests use it to show that a checkpoint moves past such lines
// without sending them or counting them as skipped.
juce::String restore (int seq) { return line ("restore", seq); }

// The sentiment decides the outcome: "positive" is sent, while "meh" is selected for upload but
// then dropped by the projection, which counts it as skipped.
juce::String feedback (int seq, const juce::String& sentiment)
{
    return line ("feedback", seq, ", \"acceptedCandidateId\": \"" + juce::String (kCandidateId)
                                      + "\", \"referencedGenerationSeq\": 1, \"sentiment\": \"" + sentiment
                                      + "\", \"stage\": \"after_accept\"");
}

// An accepted candidate whose base parameters are `payloadBytes` of text that hardly compresses.
juce::String acceptWithPayload (int seq, int payloadBytes, juce::Random& random)
{
    // Sixty-four characters drawn at random carry 6 bits in each byte, so gzip can't get much
    // below three quarters of the size: 500000 bytes stay at about 375000.
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string payload ((size_t) payloadBytes, 'A');
    for (auto& c : payload)
        c = alphabet[random.nextInt (64)];
    return line ("accept", seq, ", \"candidateId\": \"" + juce::String (kCandidateId)
                                    + "\", \"success\": true, \"acceptedBaseParameters\": \"" + juce::String (payload) + "\"");
}

// Both ends are included: saveDialogs (8, 10) gives three lines.
juce::StringArray saveDialogs (int from, int to)
{
    juce::StringArray lines;
    for (int seq = from; seq <= to; ++seq)
        lines.add (saveDialog (seq));
    return lines;
}

// Moves the modification time back by `ageMs`. A negative age puts it in the future: -60000 means
// a minute from now.
void setAge (const juce::File& file, int ageMs)
{
    namespace fs = std::filesystem;
    fs::last_write_time (file.getFullPathName().toStdString(), fs::file_time_type::clock::now() - std::chrono::milliseconds (ageMs));
}

ScriptedHttpServer::Reply answer (int status, const juce::String& body)
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// An answer that accepts a batch of whatever size, since it gives no counts to compare with the
// number of events sent.
ScriptedHttpServer::Reply stored() { return answer (200, R"({"success": true, "allEventsStored": true})"); }

// One batch as the service received it: the header line and the event lines.
struct SentBatch
{
    juce::String text;
    juce::var header;
    std::vector<juce::var> events;

    std::vector<int> seqs() const
    {
        std::vector<int> result;
        for (const auto& event : events)
            result.push_back ((int) event["seq"]);
        return result;
    }
};

// Undoes the uploader's packing: gunzip, split at newlines, parse each line. A line that isn't
// JSON becomes a void entry and would show up as sequence number 0 in seqs().
SentBatch decode (const ScriptedHttpServer::Request& request)
{
    juce::MemoryInputStream compressed (request.body, false);
    // The format has to be named, because this stream expects zlib data by default and would not
    // read a gzip header.
    juce::GZIPDecompressorInputStream unzip (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
    SentBatch batch;
    batch.text = unzip.readEntireStreamAsString();

    juce::StringArray lines;
    lines.addTokens (batch.text, "\n", {});
    // The batch ends with a newline. If an empty piece after it were kept, it would be counted as
    // one more event.
    lines.removeEmptyStrings (false);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto parsed = juce::JSON::parse (lines[i]);
        if (i == 0)
            batch.header = parsed;
        else
            batch.events.push_back (parsed);
    }
    return batch;
}

// Gives 0 for an empty object and also for a value that is missing or not an object, so a count of
// 0 alone doesn't prove that the member is there.
int memberCount (const juce::var& object)
{
    auto* dynamicObject = object.getDynamicObject();
    return dynamicObject != nullptr ? dynamicObject->getProperties().size() : 0;
}

std::vector<int> range (int from, int to)
{
    std::vector<int> result;
    for (int i = from; i <= to; ++i)
        result.push_back (i);
    return result;
}

// Holds the server, the two scoped settings and the uploader under test. The order of the members
// matters: the endpoint needs the server's address, and the uploader comes last so that it is
// built after the settings are in place and destroyed before they are undone.
class VelmiraDataSubmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is the one the data paths give, not a new one for each test, so whatever an
        // earlier run left there has to go first.
        folder.deleteRecursively();
        server.setDefaultReply (stored());
        uploader.setParticipationEnabled (true);
    }

    void TearDown() override
    {
        // The thread has to end before the folder is deleted, or a pass still under way could
        // write into it again.
        uploader.stop();
        folder.deleteRecursively();
    }

    // Adds to the file if it is already there, because the stream opens at the end. Tests that
    // reuse a name for a new session delete the folder first.
    juce::File writeSession (const juce::String& name, const juce::StringArray& lines, int ageMs = 60000)
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        appendLines (file, lines, ageMs);
        return file;
    }

    // The inner block closes the stream before the age is set. Were it still open, the buffered
    // text would be written afterwards and make the file look new again.
    static void appendLines (const juce::File& file, const juce::StringArray& lines, int ageMs = 60000)
    {
        {
            juce::FileOutputStream out (file);
            for (const auto& text : lines)
                out << text << "\r\n";
        }
        setAge (file, ageMs);
    }

    // Reads the record from disk on each call, so it shows what a restart would find and not what
    // the uploader holds in memory. Without a file the result is void, and its members then read
    // as 0, false or empty text.
    juce::var state() const { return juce::JSON::parse (folder.getChildFile (".submit_state.json").loadFileAsString()); }
    // A file without a checkpoint reads like one with nothing uploaded: lastSeqUploaded gives 0 in
    // both cases.
    juce::var checkpoint (const juce::String& name) const { return state()["files"][juce::Identifier (name)]; }

    // Includes batches the server refused, in the order they arrived, so a repeated or halved
    // batch appears once for each attempt.
    std::vector<SentBatch> sent() const
    {
        std::vector<SentBatch> batches;
        for (const auto& request : server.getRequests())
            batches.push_back (decode (request));
        return batches;
    }

    // Starts the thread on a session file of three batches whose first answer takes a second;
    // true once that first batch has reached the service.
    bool startWithTheFirstOfThreeBatchesOnItsWay()
    {
        // The slow answer is queued for the first request alone; later ones get the default reply
        // at once. The second it takes is the time a test has to change a switch while that batch
        // is under way.
        auto slow = stored();
        slow.delayMs = 1000;
        server.queueReply (slow);
        writeSession ("intent_session_a.jsonl", saveDialogs (1, 1200));
        uploader.start();
        return server.waitForRequests (1, (int) (orlune::test::wallClockLimit (5.0) * 1000));
    }

    // Waits for the uploader's thread to get somewhere.
    static bool eventually (const std::function<bool()>& done)
    {
        // The limit is in seconds and the counter in milliseconds, hence the factor of 1000. The
        // condition is tried before the clock, so one that already holds succeeds without a wait.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + orlune::test::wallClockLimit (10.0) * 1000;
        while (! done())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            juce::Thread::sleep (10);
        }
        return true;
    }

    ScriptedHttpServer server;
    orlune::test::ScopedEnvironmentVariable endpoint{"ORLUNE_INTENT_INGEST_ENDPOINT", server.urlFor (kIngestPath).toRawUTF8()};
    orlune::test::ScopedDataSharing sharing{true};
    const juce::File folder = orlune::OrluneDataPaths::getIntentDatasetsDir();
    VelmiraDataSubmitter uploader;
};

TEST_F (VelmiraDataSubmitterTest, OnePostCarriesTheProjectedBatchGzippedWithItsHeaders)
{
    writeSession ("intent_session_a.jsonl", {saveDialog (1), restore (2), line ("save_outcome", 3, ", \"outcome\": \"saved\"")});

    uploader.processOnce();

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.target, kIngestPath);
    const std::pair<const char*, const char*> headers[] = {
        {"Content-Type", "application/x-ndjson"},
        {"Content-Encoding", "gzip"},
        {"Accept", "application/json"},
        {"User-Agent", "Orlune/2.3.0 (velmira-telemetry)"},
    };
    for (const auto& [name, value] : headers)
    {
        EXPECT_EQ (request.countHeaders (name), 1) << name;
        EXPECT_EQ (request.header (name), value) << name;
    }
    EXPECT_EQ (request.header ("Content-Length").getIntValue(), (int) request.body.getSize());

    const auto batch = decode (request);
    EXPECT_EQ (batch.header["type"].toString(), "batch_header");
    EXPECT_EQ (batch.seqs(), (std::vector<int>{1, 3})) << "the restore line never leaves";
    EXPECT_FALSE (batch.text.containsChar ('\r'));
    EXPECT_TRUE (batch.text.endsWith ("}\n"));

    const auto anonId = folder.getChildFile ("anon_id.txt").loadFileAsString();
    // 32 hex digits and the two characters of the line ending. The header carries the digits
    // alone, which is why the comparisons trim the text.
    EXPECT_EQ (anonId.length(), 34);
    EXPECT_TRUE (anonId.endsWith ("\r\n"));
    EXPECT_TRUE (anonId.trim().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (batch.header["anonId"].toString(), anonId.trim());
    EXPECT_EQ (permissionsOf (folder.getChildFile ("anon_id.txt")), 0600);
    EXPECT_EQ (permissionsOf (folder.getChildFile (".submit_state.json")), 0600);

    const auto record = state();
    EXPECT_EQ (record["lastStatus"].toString(), "accepted");
    EXPECT_EQ (record["lastResponseCode"].toString(), "http_200");
    // A success leaves the member out altogether; it is not written as empty text.
    EXPECT_FALSE (record.hasProperty ("lastFailureStatus"));
    EXPECT_EQ (record["endpoint"].toString(), server.urlFor (kIngestPath));
    EXPECT_EQ ((int) record["filesSeen"], 1);
    const auto fileState = checkpoint ("intent_session_a.jsonl");
    EXPECT_EQ ((int) fileState["lastSeqUploaded"], 3);
    EXPECT_TRUE ((bool) fileState["completed"]);
    EXPECT_EQ (fileState["lastSuccessfulBatchId"].toString(), batch.header["batchId"].toString());

    // A later file goes out under the same anonymous id; the completed one is not sent again.
    writeSession ("intent_session_b.jsonl", {saveDialog (1)});
    uploader.processOnce();
    // The total must be exactly 2 before sent()[1] is read. Since the completed file is still in
    // the folder, a third request would mean that it had been sent again.
    ASSERT_EQ (server.getRequestCount(), 2);
    EXPECT_EQ (sent()[1].header["anonId"].toString(), anonId.trim());
    EXPECT_EQ (folder.getChildFile ("anon_id.txt").loadFileAsString(), anonId);
}

TEST_F (VelmiraDataSubmitterTest, ARedirectIsAFailureAndIsNotFollowed)
{
    auto redirect = answer (302, {});
    // The target is on the same server, so following the redirect would show up as a second
    // request.
    redirect.extraHeaders = "Location: " + server.urlFor ("/elsewhere") + "\r\n";
    server.queueReply (redirect);
    writeSession ("intent_session_a.jsonl", {saveDialog (1)});

    uploader.processOnce();

    ASSERT_EQ (server.getRequestCount(), 1);
    EXPECT_EQ (state()["lastStatus"].toString(), "retry_scheduled");
    EXPECT_EQ (state()["lastResponseCode"].toString(), "http_302");
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 0);
}

TEST_F (VelmiraDataSubmitterTest, TwelveHundredLinesGoInThreeBatchesEachRecordedWhenAccepted)
{
    std::vector<juce::var> recordAtEachRequest;
    // Copies the record as it stands when each request arrives. That shows whether the batch
    // before was already written down by then, which the record at the end of the pass can't tell.
    server.setRequestObserver ([&] (const ScriptedHttpServer::Request&) { recordAtEachRequest.push_back (state()); });
    writeSession ("intent_session_a.jsonl", saveDialogs (1, 1200));

    uploader.processOnce();

    const auto batches = sent();
    ASSERT_EQ (batches.size(), 3u);
    EXPECT_EQ (batches[0].seqs(), range (1, 500));
    EXPECT_EQ (batches[1].seqs(), range (501, 1000));
    EXPECT_EQ (batches[2].seqs(), range (1001, 1200));

    ASSERT_EQ (recordAtEachRequest.size(), 3u);
    // Starts at 1 because no batch has been accepted when the first request arrives. At the second
    // the checkpoint must stand at 500, and at the third at 1000, so a crash between batches would
    // not lose what was already accepted.
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ (recordAtEachRequest[(size_t) i]["lastStatus"].toString(), "accepted");
        EXPECT_EQ ((int) recordAtEachRequest[(size_t) i]["files"]["intent_session_a.jsonl"]["lastSeqUploaded"], 500 * i);
        EXPECT_EQ (recordAtEachRequest[(size_t) i]["files"]["intent_session_a.jsonl"]["lastSuccessfulBatchId"].toString(),
                   batches[(size_t) i - 1].header["batchId"].toString());
    }
    EXPECT_EQ (state()["lastStatus"].toString(), "accepted");
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 1200);
    EXPECT_TRUE ((bool) checkpoint ("intent_session_a.jsonl")["completed"]);
}

TEST_F (VelmiraDataSubmitterTest, AFileThatGainedLinesSendsOnlyTheNewOnes)
{
    const auto file = writeSession ("intent_session_a.jsonl", saveDialogs (1, 7));
    uploader.processOnce();

    appendLines (file, saveDialogs (8, 10));
    uploader.processOnce();

    const auto batches = sent();
    ASSERT_EQ (batches.size(), 2u);
    EXPECT_EQ (batches[0].seqs(), range (1, 7));
    EXPECT_EQ (batches[1].seqs(), range (8, 10));
    EXPECT_NE (batches[1].header["batchId"].toString(), batches[0].header["batchId"].toString());
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 10);

    // Unchanged and completed: nothing more is sent.
    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 2);
    // The status of a pass that found files but had nothing in them to send, as distinct from
    // "idle_no_files" for an empty folder.
    EXPECT_EQ (state()["lastStatus"].toString(), "projected_batch_empty");
}

TEST_F (VelmiraDataSubmitterTest, TheServicesCountsDecideWhetherFiveHundredEventsAreStored)
{
    struct Case
    {
        const char* body;
        bool accepted;
    };
    // The first answer adds up, 498 accepted and 2 duplicates making 500. The second reports 499
    // and leaves one event unaccounted for, so the whole batch counts as failed and the checkpoint
    // stays at 0. The third gives no counts but says outright that all are stored.
    for (const auto& c : {Case{R"({"success": true, "accepted": 498, "duplicates": 2})", true},
                          Case{R"({"success": true, "acceptedEvents": 499})", false},
                          Case{R"({"success": true, "allEventsStored": true})", true}})
    {
        SCOPED_TRACE (c.body);
        folder.deleteRecursively();
        // Five hundred lines fill exactly one batch, so the single queued answer decides the whole
        // case.
        writeSession ("intent_session_a.jsonl", saveDialogs (1, 500));
        server.queueReply (answer (200, c.body));

        uploader.processOnce();

        EXPECT_EQ (state()["lastStatus"].toString(), c.accepted ? "accepted" : "retry_scheduled");
        EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], c.accepted ? 500 : 0);
    }
}

TEST_F (VelmiraDataSubmitterTest, FailedAttemptsBackOffAndAnAcceptedBatchStartsAgainAtTenSeconds)
{
    const auto file = writeSession ("intent_session_a.jsonl", {saveDialog (1)});
    server.setDefaultReply (answer (503, "busy"));

    // The wait grows with each failure in a row, from 10 to 30 to 60 seconds, and stays at 60.
    // Calling processOnce() directly makes the next attempt at once, without sitting out the wait
    // it has just scheduled.
    for (const int delay : {10000, 30000, 60000, 60000})
    {
        uploader.processOnce();
        const auto record = state();
        EXPECT_EQ (record["lastStatus"].toString(), "retry_scheduled");
        EXPECT_EQ (record["lastResponseCode"].toString(), "http_503");
        EXPECT_EQ (record["lastFailureStatus"].toString(), "transport_error");
        EXPECT_EQ ((int) record["nextRetryMs"], delay);
        EXPECT_EQ (uploader.getScheduledWaitMs(), delay);
    }
    EXPECT_EQ (server.getRequestCount(), 4) << "the same line each time";

    server.setDefaultReply (stored());
    uploader.processOnce();
    EXPECT_EQ (state()["lastStatus"].toString(), "accepted");
    EXPECT_EQ ((int) state()["nextRetryMs"], 0);

    // The failure after the accepted batch waits 10000 ms again, not 60000, so success has cleared
    // the count of failures. A new line is needed here because the file was already completed.
    appendLines (file, {saveDialog (2)});
    server.setDefaultReply (answer (503, "busy"));
    uploader.processOnce();
    EXPECT_EQ ((int) state()["nextRetryMs"], 10000);
    EXPECT_EQ (sent().back().seqs(), std::vector<int>{2});
}

TEST_F (VelmiraDataSubmitterTest, EachRefusalIsRecordedWithItsCodeAndItsRetry)
{
    juce::String deadUrl;
    {
        // This server exists just long enough to give an address. Once the block ends nothing
        // listens there, and a connection to it fails.
        ScriptedHttpServer gone;
        deadUrl = gone.urlFor (kIngestPath);
    }
    struct Case
    {
        const char* name;
        int status; // 0: nothing listens
        const char* body;
        const char* lastStatus;
        const char* code;
        const char* failure;
        int retryMs;
    };
    // A null `failure` means that lastFailureStatus must be missing from the record. A `retryMs`
    // of 0 means that no retry is planned, which getScheduledWaitMs() reports as -1. The disabled
    // ingest is such a case: it is refused outright, not tried again later.
    const Case cases[] = {
        {"no server", 0, "", "retry_scheduled", "transport_error", "transport_error", 10000},
        {"bad request", 400, R"({"error": "bad"})", "retry_scheduled", "http_400", "backend_rejected", 30000},
        {"ingest disabled", 403, R"({"error": "ingest_disabled"})", "backend_rejected", "http_403", nullptr, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Covers the fixture's endpoint for one round of the loop and gives it back at the end of
        // that round, so the next case reaches the real server again.
        std::optional<orlune::test::ScopedEnvironmentVariable> nothingListens;
        if (c.status == 0)
            nothingListens.emplace ("ORLUNE_INTENT_INGEST_ENDPOINT", deadUrl.toRawUTF8());
        else
            server.queueReply (answer (c.status, c.body));
        folder.deleteRecursively();
        writeSession ("intent_session_a.jsonl", {saveDialog (1)});

        uploader.processOnce();

        const auto record = state();
        EXPECT_EQ (record["lastStatus"].toString(), c.lastStatus);
        EXPECT_EQ (record["lastResponseCode"].toString(), c.code);
        EXPECT_EQ (record.hasProperty ("lastFailureStatus"), c.failure != nullptr);
        EXPECT_EQ (record["lastFailureStatus"].toString(), c.failure != nullptr ? c.failure : "");
        EXPECT_EQ ((int) record["nextRetryMs"], c.retryMs);
        EXPECT_EQ (uploader.getScheduledWaitMs(), c.retryMs > 0 ? c.retryMs : -1);
        EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 0);
        uploader.wakeUp(); // as the thread does between passes
    }
    // Three cases but two requests, as the first had no server to reach.
    EXPECT_EQ (server.getRequestCount(), 2);
}

TEST_F (VelmiraDataSubmitterTest, ABatchRefusedAsTooLargeIsHalved)
{
    writeSession ("intent_session_a.jsonl", saveDialogs (1, 40));
    // One refusal is queued, so the batch of 40 fails and both halves of 20 meet the default
    // answer and are stored. Splitting is not a failure of the lines themselves: none may be
    // counted as skipped.
    server.queueReply (answer (413, "Request Entity Too Large"));

    uploader.processOnce();

    const auto batches = sent();
    ASSERT_EQ (batches.size(), 3u);
    EXPECT_EQ (batches[0].events.size(), 40u);
    EXPECT_EQ (batches[1].seqs(), range (1, 20));
    EXPECT_EQ (batches[2].seqs(), range (21, 40));
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 40);
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["skippedLines"], 0);
}

TEST_F (VelmiraDataSubmitterTest, ABatchOverOneMebibyteCompressedIsSplitBeforeItIsSent)
{
    juce::Random random (42);
    // The four payloads come to about 1500000 bytes compressed, over the limit of 1048576. Two of
    // them make about 750000, so one halving is enough. The fixed seed gives the same payloads on
    // each run.
    juce::StringArray lines;
    for (int seq = 1; seq <= 4; ++seq)
        lines.add (acceptWithPayload (seq, 500000, random));
    writeSession ("intent_session_a.jsonl", lines);

    uploader.processOnce();

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 2u);
    // The limit applies to the body as sent, after compression. No refusal is queued, so the split
    // seen here is the uploader's own and not an answer to a 413.
    for (const auto& request : requests)
        EXPECT_LE (request.body.getSize(), 1048576u);
    EXPECT_EQ (decode (requests[0]).seqs(), (std::vector<int>{1, 2}));
    EXPECT_EQ (decode (requests[1]).seqs(), (std::vector<int>{3, 4}));
}

TEST_F (VelmiraDataSubmitterTest, LinesThatCanNeverBeSentArePassedOverAndCounted)
{
    // One event the service refuses as too large on its own.
    writeSession ("intent_session_a.jsonl", {saveDialog (1), saveDialog (2)});
    // Three refusals are needed: one for the pair and one for each line by itself. A single line
    // can't be halved further, so it is passed over, which gives two skipped lines and a completed
    // file.
    server.queueReply (answer (413, {}));
    server.queueReply (answer (413, {}));
    server.queueReply (answer (413, {}));
    uploader.processOnce();
    auto batches = sent();
    ASSERT_EQ (batches.size(), 3u);
    EXPECT_EQ (batches[1].seqs(), std::vector<int>{1});
    EXPECT_EQ (batches[2].seqs(), std::vector<int>{2});
    auto fileState = checkpoint ("intent_session_a.jsonl");
    EXPECT_EQ ((int) fileState["skippedLines"], 2);
    EXPECT_TRUE ((bool) fileState["completed"]);
    EXPECT_EQ (state()["lastStatus"].toString(), "projected_batch_empty");

    // Lines the projection drops, followed by ones it keeps; then trailing lines that are
    // never uploaded ("restore") and feedback, which is.
    writeSession ("intent_session_b.jsonl",
                  {feedback (1, "meh"), feedback (2, "meh"), saveDialog (3), restore (4), feedback (5, "positive"), restore (6)});
    uploader.processOnce();
    batches = sent();
    ASSERT_EQ (batches.size(), 4u);
    EXPECT_EQ (batches[3].seqs(), (std::vector<int>{3, 5}));
    fileState = checkpoint ("intent_session_b.jsonl");
    EXPECT_EQ ((int) fileState["lastSeqUploaded"], 6);
    EXPECT_TRUE ((bool) fileState["completed"]);

    // A selection that projects to nothing at all.
    writeSession ("intent_session_c.jsonl", {feedback (1, "meh"), restore (2)});
    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 4);
    fileState = checkpoint ("intent_session_c.jsonl");
    // Just the feedback line counts as skipped. The "restore" line was never a candidate, yet the
    // checkpoint moves past both without a request.
    EXPECT_EQ ((int) fileState["skippedLines"], 1);
    EXPECT_EQ ((int) fileState["lastSeqUploaded"], 2);
    EXPECT_TRUE ((bool) fileState["completed"]);

    // Only "restore" lines: completed without a request, and not read again.
    writeSession ("intent_session_d.jsonl", {restore (1), restore (2)});
    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 4);
    EXPECT_TRUE ((bool) checkpoint ("intent_session_d.jsonl")["completed"]);
    EXPECT_EQ ((int) checkpoint ("intent_session_d.jsonl")["skippedLines"], 0);
}

TEST_F (VelmiraDataSubmitterTest, LongLinesAreSentUpToFourMebibytesAndPassedOverBeyond)
{
    // The padding is one repeated letter, which gzip shrinks to very little. The compressed limit
    // therefore plays no part here, and the length of the line itself is what is tested: 600000
    // bytes still travel with their neighbours.
    writeSession ("intent_session_a.jsonl", {saveDialog (1), saveDialog (2, 600000), saveDialog (3)});
    uploader.processOnce();
    ASSERT_EQ (server.getRequestCount(), 1);
    EXPECT_EQ (sent()[0].seqs(), (std::vector<int>{1, 2, 3}));

    writeSession ("intent_session_b.jsonl", {saveDialog (1), saveDialog (2, 5000000), saveDialog (3)});
    uploader.processOnce();
    const auto batches = sent();
    ASSERT_EQ (batches.size(), 3u);
    EXPECT_EQ (batches[1].seqs(), std::vector<int>{1});
    EXPECT_EQ (batches[2].seqs(), std::vector<int>{3});
    const auto fileState = checkpoint ("intent_session_b.jsonl");
    EXPECT_EQ ((int) fileState["skippedLines"], 1);
    EXPECT_EQ ((int) fileState["lastSeqUploaded"], 3);
    EXPECT_TRUE ((bool) fileState["completed"]);
}

TEST_F (VelmiraDataSubmitterTest, OnlyAnHttpsOrLoopbackEndpointIsUsed)
{
    // One case has no endpoint at all, the other plain http to a host that is not this machine.
    // Both are refused before anything leaves, with no retry planned.
    for (const char* refused : { (const char*) nullptr, "http://example.org" })
    {
        SCOPED_TRACE (refused != nullptr ? refused : "no endpoint");
        orlune::test::ScopedEnvironmentVariable variable ("ORLUNE_INTENT_INGEST_ENDPOINT", refused);
        folder.deleteRecursively();
        writeSession ("intent_session_a.jsonl", {saveDialog (1)});

        uploader.processOnce();

        const auto record = state();
        EXPECT_EQ (record["lastStatus"].toString(), "backend_rejected");
        EXPECT_EQ (record["lastResponseCode"].toString(), "endpoint_not_allowed");
        EXPECT_EQ ((int) record["nextRetryMs"], 0);
        EXPECT_EQ ((int) record["filesSeen"], 1);
        EXPECT_EQ (memberCount (record["files"]), 0) << "no checkpoint made";
        // The anonymous id is not made until there is somewhere to send it, so a refused endpoint
        // leaves no id file behind.
        EXPECT_FALSE (folder.getChildFile ("anon_id.txt").exists());
        EXPECT_EQ (uploader.getScheduledWaitMs(), -1);
    }
    EXPECT_EQ (server.getRequestCount(), 0);

    // Plain http is accepted when the host is this machine, here by name. The session file from
    // the loop's last round is still waiting, so this pass has something to send.
    const auto localhost = "http://localhost:" + juce::String (server.getPort()) + kIngestPath;
    orlune::test::ScopedEnvironmentVariable variable ("ORLUNE_INTENT_INGEST_ENDPOINT", localhost.toRawUTF8());
    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 1);
    EXPECT_EQ (state()["lastStatus"].toString(), "accepted");
}

TEST_F (VelmiraDataSubmitterTest, AFreshFileWaitsASecondWhileTheOthersGoOut)
{
    // Half a second old, so inside the one-second limit, while the other file is a minute old and
    // may go out.
    writeSession ("intent_session_a.jsonl", {saveDialog (1)}, 500);
    writeSession ("intent_session_b.jsonl", {saveDialog (1)});

    uploader.processOnce();

    EXPECT_EQ (server.getRequestCount(), 1);
    const auto record = state();
    // The file put off decides the status and the wait, although the other one was accepted in the
    // same pass. No response code is recorded for that success either.
    EXPECT_EQ (record["lastStatus"].toString(), "file_too_fresh_retry_scheduled");
    EXPECT_EQ ((int) record["nextRetryMs"], 1000);
    EXPECT_FALSE (record.hasProperty ("lastResponseCode"));
    EXPECT_EQ (uploader.getScheduledWaitMs(), 1000);
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 0);
    EXPECT_EQ ((int) checkpoint ("intent_session_b.jsonl")["lastSeqUploaded"], 1);

    // A modification time in the future is not fresh.
    setAge (folder.getChildFile ("intent_session_a.jsonl"), -60000);
    uploader.processOnce();
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 1);
}

TEST_F (VelmiraDataSubmitterTest, WithoutFilesThereIsNothingToDoAndNoAnonymousId)
{
    uploader.processOnce();

    const auto record = state();
    EXPECT_EQ (record["lastStatus"].toString(), "idle_no_files");
    EXPECT_EQ ((int) record["filesSeen"], 0);
    EXPECT_FALSE (folder.getChildFile ("anon_id.txt").exists());
    EXPECT_EQ (server.getRequestCount(), 0);

    // Other files in the folder are not session files.
    writeSession ("notes.jsonl", {saveDialog (1)});
    // A folder whose name fits the pattern of a session file: the search has to look at the kind
    // of entry as well as at its name.
    folder.getChildFile ("intent_session_sub.jsonl").createDirectory();
    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 0);
}

TEST_F (VelmiraDataSubmitterTest, APassSendsAtMostFourFiles)
{
    // One file more than a pass takes. The fifth keeps its place with nothing recorded as
    // uploaded, and it goes out in the second pass, when the first four are completed and don't
    // use up the allowance.
    for (int i = 1; i <= 5; ++i)
        writeSession ("intent_session_" + juce::String (i) + ".jsonl", {saveDialog (1)});

    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 4);
    EXPECT_EQ ((int) checkpoint ("intent_session_5.jsonl")["lastSeqUploaded"], 0);
    EXPECT_EQ (uploader.getScheduledWaitMs(), -1);

    uploader.processOnce();
    EXPECT_EQ (server.getRequestCount(), 5);
    EXPECT_EQ ((int) checkpoint ("intent_session_5.jsonl")["lastSeqUploaded"], 1);
}

// The order in which a folder search returns its results is not fixed, so they are sorted by name.
// The stamp runs from year to second, which makes that the order of time as well.
juce::Array<juce::File> archiveFolders (const juce::File& folder)
{
    auto found = folder.findChildFiles (juce::File::findDirectories, false, "disabled_archive_*");
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return found;
}

// Sorted so that the joined names can be compared as one text.
juce::StringArray fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

TEST_F (VelmiraDataSubmitterTest, SwitchingSharingOffArchivesWhatWaitsAndSendsNothing)
{
    // This file is uploaded and completed before the switch. It is archived later all the same, so
    // the purge takes every session file in the folder and not just those still waiting.
    writeSession ("intent_session_a.jsonl", {saveDialog (1)});
    uploader.processOnce();
    ASSERT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 1);
    for (const char* name : { "intent_session_b.jsonl", "intent_session_c.jsonl" })
        writeSession (name, {saveDialog (1)});

    uploader.setParticipationEnabled (false);
    // The switch only asks for the purge; the pass carries it out. The request count stays at 1,
    // the upload made before it.
    uploader.processOnce();

    EXPECT_EQ (server.getRequestCount(), 1);
    auto archives = archiveFolders (folder);
    ASSERT_EQ (archives.size(), 1);
    const auto stamp = archives[0].getFileName().fromFirstOccurrenceOf ("disabled_archive_", false, false);
    // Eight digits for the date, an underscore and six for the time.
    EXPECT_EQ (stamp.length(), 15) << "%Y%m%d_%H%M%S";
    EXPECT_EQ (permissionsOf (archives[0]), 0700);
    EXPECT_EQ (fileNames (archives[0]).joinIntoString (","),
               "intent_session_a.jsonl,intent_session_b.jsonl,intent_session_c.jsonl");
    auto record = state();
    EXPECT_EQ (record["lastStatus"].toString(), "consent_disabled");
    EXPECT_FALSE ((bool) record["participationEnabled"]);
    EXPECT_TRUE ((bool) record["pendingQueuePurged"]);
    EXPECT_EQ (record["pendingQueueAction"].toString(), "quarantined");
    EXPECT_EQ ((int) record["filesSeen"], 0);
    EXPECT_EQ (memberCount (record["files"]), 0);
    EXPECT_FALSE (folder.getChildFile ("anon_id.txt").exists()) << "a later opt-in starts a new id";

    // Without a new request a pass only records the switch.
    writeSession ("intent_session_d.jsonl", {saveDialog (1)});
    uploader.processOnce();
    record = state();
    EXPECT_FALSE ((bool) record["pendingQueuePurged"]);
    EXPECT_EQ (record["pendingQueueAction"].toString(), "none");
    EXPECT_EQ ((int) record["filesSeen"], 1);
    EXPECT_TRUE (folder.getChildFile ("intent_session_d.jsonl").existsAsFile());

    // Asked again within the same second, the name takes a counter.
    const auto now = juce::Time::getCurrentTime();
    // The names for this second and for the next are both taken, since the clock may tick before
    // the pass runs. Either way the purge finds its name in use and has to add "_2".
    for (const auto& time : {now, now + juce::RelativeTime::seconds (1.0)})
        folder.getChildFile ("disabled_archive_" + time.formatted ("%Y%m%d_%H%M%S")).createDirectory();
    // Asks for the purge without touching the switch, which is already off. This is what sets this
    // pass apart from the one above, which left the file where it was.
    uploader.requestPurge();
    uploader.processOnce();
    archives = archiveFolders (folder);
    juce::File second;
    for (const auto& archive : archives)
        if (archive.getFileName().endsWith ("_2"))
            second = archive;
    ASSERT_TRUE (second.isDirectory());
    EXPECT_EQ (fileNames (second).joinIntoString (","), "intent_session_d.jsonl");
    EXPECT_EQ (server.getRequestCount(), 1);
    EXPECT_TRUE ((bool) state()["pendingQueuePurged"]);
}

TEST_F (VelmiraDataSubmitterTest, AnOptInAfterAnOptOutUploadsUnderANewAnonymousId)
{
    writeSession ("intent_session_a.jsonl", {saveDialog (1)});
    uploader.processOnce();
    uploader.setParticipationEnabled (false);
    uploader.processOnce();
    uploader.setParticipationEnabled (true);
    writeSession ("intent_session_b.jsonl", {saveDialog (1)});
    uploader.processOnce();

    const auto batches = sent();
    ASSERT_EQ (batches.size(), 2u);
    // The opt-out deleted the id file, so the first upload after the opt-in has to make a new one.
    // Batches from before and after can't be joined by their id.
    EXPECT_NE (batches[1].header["anonId"].toString(), batches[0].header["anonId"].toString());
    EXPECT_EQ (batches[1].header["anonId"].toString(), folder.getChildFile ("anon_id.txt").loadFileAsString().trim());
    EXPECT_TRUE (archiveFolders (folder).size() == 1);
}

TEST_F (VelmiraDataSubmitterTest, SwitchingOffDuringASlowAnswerSendsNoFurtherBatch)
{
    ASSERT_TRUE (startWithTheFirstOfThreeBatchesOnItsWay());
    uploader.setParticipationEnabled (false);

    // The switch's own wake-up runs the pass that archives the file.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + orlune::test::wallClockLimit (10.0) * 1000;
    while (archiveFolders (folder).isEmpty() && juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::Thread::sleep (20);
    // Stopping waits for the pass to end. The archive folder can appear before the record is
    // written, so reading the record without this could show the state from before the purge.
    EXPECT_TRUE (uploader.stop());

    // Batches two and three of the file were still to come when the switch went off, and neither
    // was sent.
    EXPECT_EQ (server.getRequestCount(), 1);
    ASSERT_EQ (archiveFolders (folder).size(), 1);
    EXPECT_EQ (state()["lastStatus"].toString(), "consent_disabled");
}

TEST_F (VelmiraDataSubmitterTest, TheThreadPassesAtStartAndRetriesAFreshFileASecondLater)
{
    // Filled when the request arrives, so it shows what the pass before it had written. Finding
    // "file_too_fresh_retry_scheduled" there proves that the thread passed once at the start, put
    // the file off and came back by itself.
    juce::var recordAtRequest;
    server.setRequestObserver ([&] (const ScriptedHttpServer::Request&) { recordAtRequest = state(); });
    writeSession ("intent_session_a.jsonl", {saveDialog (1)}, 100);

    uploader.start();

    ASSERT_TRUE (server.waitForRequests (1, (int) (orlune::test::wallClockLimit (5.0) * 1000)));
    EXPECT_EQ (recordAtRequest["lastStatus"].toString(), "file_too_fresh_retry_scheduled");
    EXPECT_TRUE (uploader.stop());
}

TEST_F (VelmiraDataSubmitterTest, StopDuringAnUnansweredRequestEndsTheThreadWithoutKillingIt)
{
    ScriptedHttpServer::Reply silence;
    // The server takes the request and leaves it without an answer, so the thread is waiting on
    // the connection when stop() is called.
    silence.silent = true;
    server.setDefaultReply (silence);
    writeSession ("intent_session_a.jsonl", {saveDialog (1)});

    uploader.start();
    ASSERT_TRUE (server.waitForRequests (1, (int) (orlune::test::wallClockLimit (5.0) * 1000)));
    // Gives the thread time to get from sending the request to waiting for its answer, the point
    // where a stop is hardest.
    juce::Thread::sleep (200);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (uploader.stop()) << "the thread ended by itself";
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, orlune::test::wallClockLimit (2.5) * 1000.0);
    EXPECT_FALSE (uploader.isThreadRunning());
    // Without an answer nothing is known to be stored, so the checkpoint must not move and the
    // batch stays due for another attempt.
    EXPECT_EQ ((int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"], 0);
}
// Off and on again while a slow answer is on its way: the pass ends after that batch, and the
// next one purges first although sharing is on by then. What waited never leaves, and what is
// logged after the opt-in goes out under a new anonymous id.
TEST_F (VelmiraDataSubmitterTest, OffAndOnAgainDuringASlowAnswerStillPurgesFirst)
{
    // Written before the thread starts, so that a second file is waiting at the opt-out, one the
    // slow batch has nothing to do with.
    writeSession ("intent_session_b.jsonl", {saveDialog (1)});
    ASSERT_TRUE (startWithTheFirstOfThreeBatchesOnItsWay());
    uploader.setParticipationEnabled (false);
    uploader.setParticipationEnabled (true);

    // Sharing is on again when this pass runs, so the status is not "consent_disabled". The folder
    // has been emptied by the purge, which makes it "idle_no_files".
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "idle_no_files"; }));
    EXPECT_EQ (server.getRequestCount(), 1) << "only the batch already on its way";
    ASSERT_EQ (archiveFolders (folder).size(), 1);
    EXPECT_EQ (fileNames (archiveFolders (folder)[0]).joinIntoString (","), "intent_session_a.jsonl,intent_session_b.jsonl");
    EXPECT_EQ (state()["pendingQueueAction"].toString(), "quarantined");
    EXPECT_FALSE (folder.getChildFile ("anon_id.txt").exists());

    writeSession ("intent_session_c.jsonl", {saveDialog (1)});
    // Starts a pass straight away, as the thread has no reason to look for the new file just now.
    uploader.wakeUp();
    ASSERT_TRUE (server.waitForRequests (2, (int) (orlune::test::wallClockLimit (5.0) * 1000)));
    const auto batches = sent();
    EXPECT_EQ (batches[1].seqs(), std::vector<int>{1});
    EXPECT_NE (batches[1].header["anonId"].toString(), batches[0].header["anonId"].toString());
    EXPECT_TRUE (uploader.stop());
}

// Another instance's opt-out turns the process-wide consent off: this uploader, whose own
// switch is still on, sends no further batch, and its next pass archives what waited, as that
// instance's would: whichever comes first, nothing of it leaves after the opt-out.
TEST_F (VelmiraDataSubmitterTest, TheProcessWideConsentStopsThisUploaderBeforeItsNextBatch)
{
    ASSERT_TRUE (startWithTheFirstOfThreeBatchesOnItsWay());
    orlune::DataSharingConsent::setOn (false);
    // The batch under way when consent went off is still recorded once its answer arrives. The
    // checkpoint stops at 500 of 1200, so the two other batches were held back.
    ASSERT_TRUE (eventually ([&] { return (int) checkpoint ("intent_session_a.jsonl")["lastSeqUploaded"] == 500; }));

    uploader.wakeUp();
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "consent_disabled"; }));
    EXPECT_TRUE (uploader.stop());
    EXPECT_EQ (server.getRequestCount(), 1);
    ASSERT_EQ (archiveFolders (folder).size(), 1);
    EXPECT_TRUE (archiveFolders (folder)[0].getChildFile ("intent_session_a.jsonl").existsAsFile());
    // Together with the line above, this shows that the file was moved and not copied.
    EXPECT_FALSE (folder.getChildFile ("intent_session_a.jsonl").existsAsFile());
}

// Two instances of the synth in one process: one is switched off and on again before either
// uploader passes. The other uploader, whose own switch stayed on, sends nothing of what
// waited at the opt-out, whether it passes first or last, and what is logged after the opt-in
// goes out under a new anonymous id.
TEST_F (VelmiraDataSubmitterTest, AnOffAndOnInOneInstanceKeepsTheOtherUploaderFromSendingWhatWaited)
{
    // Both orders run because the purge must not depend on which uploader passes first.
    for (const bool otherFirst : {true, false})
    {
        SCOPED_TRACE (otherFirst ? "the other uploader passes first" : "the switched uploader passes first");
        folder.deleteRecursively();
        // The counts below are meant for one round, so the requests of the round before are
        // dropped along with its folder.
        server.forgetRequests();
        writeSession ("intent_session_a.jsonl", {saveDialog (1)});
        uploader.processOnce();
        ASSERT_EQ (server.getRequestCount(), 1);
        const auto firstId = folder.getChildFile ("anon_id.txt").loadFileAsString().trim();

        // Shares the folder and the process-wide consent with the fixture's uploader but has a
        // switch of its own, which stays on throughout.
        VelmiraDataSubmitter other;
        other.setParticipationEnabled (true);
        appendLines (folder.getChildFile ("intent_session_a.jsonl"), {saveDialog (1), saveDialog (2)});
        writeSession ("intent_session_b.jsonl", {saveDialog (1), feedback (2, "positive")});

        // All four changes come before either uploader passes, and at the end every switch reads
        // as on again. A pass that looked only at the current values would send what waited, so
        // the opt-out has to be remembered until it has been acted on.
        orlune::DataSharingConsent::setOn (false);
        uploader.setParticipationEnabled (false);
        orlune::DataSharingConsent::setOn (true);
        uploader.setParticipationEnabled (true);

        auto& first = otherFirst ? other : uploader;
        auto& second = otherFirst ? uploader : other;
        first.processOnce();
        second.processOnce();
        EXPECT_EQ (server.getRequestCount(), 1) << "nothing that waited at the opt-out left";
        // One archive for two passes: the second uploader must not purge again, or it could sweep
        // up what is logged after the opt-in.
        ASSERT_EQ (archiveFolders (folder).size(), 1);
        EXPECT_EQ (fileNames (archiveFolders (folder)[0]).joinIntoString (","),
                   "intent_session_a.jsonl,intent_session_b.jsonl");

        writeSession ("intent_session_c.jsonl", {saveDialog (1)});
        // Both uploaders pass over the new file, but it goes out once. The second finds it
        // completed in the record on disk, so the total is 2 and not 3.
        other.processOnce();
        uploader.processOnce();
        ASSERT_EQ (server.getRequestCount(), 2);
        const auto batch = sent()[1];
        EXPECT_EQ (batch.seqs(), std::vector<int>{1});
        EXPECT_NE (batch.header["anonId"].toString(), firstId);
    }
}

// Before the user ever opted in, a pass creates nothing: no folder, no record, no id.
TEST_F (VelmiraDataSubmitterTest, WithoutConsentEverGivenAPassCreatesNothing)
{
    struct Case
    {
        const char* what;
        bool switchOn, consentOn;
    };
    // Either switch being off is enough to hold a pass back, so each is tried alone before both
    // together.
    for (const auto& c : {Case{"switch off", false, true}, Case{"consent off", true, false}, Case{"both off", false, false}})
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();
        uploader.setParticipationEnabled (c.switchOn);
        orlune::DataSharingConsent::setOn (c.consentOn);

        uploader.processOnce();

        // Checking the folder covers the rest, since the record, the id and the archives all live
        // inside it. It also shows that an opt-out with nothing to archive leaves no trace.
        EXPECT_FALSE (folder.exists());
    }
    EXPECT_EQ (server.getRequestCount(), 0);
}
} // namespace
