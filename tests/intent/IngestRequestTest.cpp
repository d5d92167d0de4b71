/*
 * Tests the upload of event batches in two halves. Hand-built responses go straight to
 * judgeIngestResponse and codeText, so the verdict rules are checked without a network; real POSTs
 * then go to a scripted local server to check the read limit, the deadline and redirects. The
 * halves meet in IngestResponse: post fills opened, status and body, and the judge combines them
 * with the number of events sent.
 */
#include "intent/IngestRequest.h"
#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

namespace
{
using orlune::intent::IngestResponse;
using orlune::intent::IngestVerdict;

TEST (IngestRequestTest, TheVerdictReadsStatusAndAnswer)
{
    struct Case
    {
        bool opened;
        int status;
        const char* body;
        int eventCount;
        IngestVerdict verdict;
    };
    // With status 200 the counts must cover the batch: 498 accepted + 2 duplicates = 500 passes,
    // 499 of 500 fails. A null "accepted" gives way to "acceptedEvents" (3 + 1 = 4), but a numeric
    // one wins over it. One rejected event fails the batch even when the accepted count matches.
    // An empty batch is not accepted, and "ingest_disabled" counts with status 403 only: exact
    // case inside JSON, any case in plain text.
    const Case cases[] = {
        {true, 200, R"({"success": true, "accepted": 498, "duplicates": 2})", 500, IngestVerdict::accepted},
        {true, 200, R"({"success": true, "acceptedEvents": 499})", 500, IngestVerdict::failure},
        {true, 200, R"({"success": true, "acceptedEvents": 500})", 500, IngestVerdict::accepted},
        {true, 200, R"({"success": true, "accepted": null, "acceptedEvents": 3, "duplicateEvents": 1})", 4, IngestVerdict::accepted},
        {true, 200, R"({"success": true, "accepted": 4, "acceptedEvents": 0})", 4, IngestVerdict::accepted},
        {true, 200, R"({"success": true, "accepted": 4, "rejected": 1})", 4, IngestVerdict::failure},
        {true, 200, R"({"success": true, "allEventsStored": true})", 500, IngestVerdict::accepted},
        {true, 200, R"({"success": false, "allEventsStored": true})", 5, IngestVerdict::failure},
        {true, 200, R"({"success": true, "allEventsStored": true})", 0, IngestVerdict::failure},
        {true, 200, R"([{"success": true, "allEventsStored": true}])", 1, IngestVerdict::failure},
        {true, 201, R"({"success": true, "allEventsStored": true})", 1, IngestVerdict::failure},
        {true, 200, "not json", 1, IngestVerdict::failure},
        {true, 413, "", 40, IngestVerdict::tooLarge},
        {true, 400, R"({"error": "PAYLOAD_TOO_LARGE"})", 40, IngestVerdict::tooLarge},
        {true, 500, "Request Entity Too Large", 40, IngestVerdict::tooLarge},
        {true, 403, R"({"error": "ingest_disabled"})", 1, IngestVerdict::ingestDisabled},
        {true, 403, R"({"code": "ingest_disabled"})", 1, IngestVerdict::ingestDisabled},
        {true, 403, R"({"error": "INGEST_DISABLED"})", 1, IngestVerdict::failure},
        {true, 403, "Ingest_Disabled for now", 1, IngestVerdict::ingestDisabled},
        {true, 403, R"({"error": "forbidden"})", 1, IngestVerdict::failure},
        {true, 200, R"({"error": "ingest_disabled"})", 1, IngestVerdict::failure},
        {false, 200, R"({"success": true, "allEventsStored": true})", 1, IngestVerdict::failure},
        {false, 0, "", 1, IngestVerdict::failure},
    };

    for (const auto& c : cases)
    {
        IngestResponse response;
        response.opened = c.opened;
        response.status = c.status;
        response.body = c.body;
        EXPECT_EQ (orlune::intent::judgeIngestResponse (response, c.eventCount), c.verdict)
            << c.status << " " << c.body << " (" << c.eventCount << " events)";
    }
}

TEST (IngestRequestTest, TheCodeTextNamesTheStatusOrATransportError)
{
    EXPECT_EQ ((IngestResponse{false, 0, {}}.codeText()), "transport_error");
    // The status decides the text, not the opened flag: an unopened response that still carries
    // 502 is named by it.
    EXPECT_EQ ((IngestResponse{false, 502, {}}.codeText()), "http_502");
    EXPECT_EQ ((IngestResponse{true, 200, {}}.codeText()), "http_200");
}
// The service's answer is small; a huge one is read no further than its first 64 KiB.
TEST (IngestRequestTest, AnAnswerIsReadUpTo64KiB)
{
    orlune::test::ScriptedHttpServer server;
    orlune::intent::IngestRequest request;
    const juce::MemoryBlock body ("{}", 2);
    // Below the limit, exactly on it, and 4 MiB, far beyond it.
    for (const int size : {100, 65536, 4 << 20})
    {
        orlune::test::ScriptedHttpServer::Reply reply;
        // A one-byte character keeps the length in characters equal to the bytes read.
        reply.body = juce::String::repeatedString ("x", size);
        server.setDefaultReply (reply);
        const auto response = request.post (server.urlFor ("/ingest"), body, "Content-Type: application/json\r\n");
        EXPECT_TRUE (response.opened) << size;
        EXPECT_EQ (response.status, 200) << size;
        EXPECT_EQ (response.body.length(), std::min (size, 65536)) << size;
    }
}
} // namespace

namespace
{
// An answer sent in trickles, fast enough for curl never to give up, held the uploader until
// the app quit: the POST now ends at its deadline as a failed send, whatever the answer
// would have said. A prompt answer within the deadline is read as before, and the POST went
// out with its headers and body, unredirected.
TEST (IngestRequestTest, ATrickleIsCutAtTheDeadlineAsAFailedSend)
{
    constexpr double deadlineMs = 1500.0;
    const juce::String accepted (R"({"success": true, "allEventsStored": true})");
    orlune::test::ScriptedHttpServer server;
    orlune::test::ScriptedHttpServer::Reply trickle;
    // The whole accepting JSON sits in the first 200-byte chunk and the trailing spaces keep it
    // valid, so judging the part received would wrongly give accepted. At 2 kB/s even the first 64
    // KiB would take about 33 s, far past the 1.5 s deadline.
    trickle.body = accepted + juce::String::repeatedString (" ", 100000);
    trickle.dripBytes = 200; // 2 kB/s
    trickle.dripIntervalMs = 100;
    // Replies are served in the order queued: the first POST meets the trickle, the second the
    // prompt answer.
    server.queueReply (trickle);
    orlune::test::ScriptedHttpServer::Reply prompt;
    prompt.body = accepted;
    server.queueReply (prompt);

    orlune::intent::IngestRequest request (deadlineMs);
    const juce::MemoryBlock body ("batch", 5);
    const juce::String headers ("Content-Type: application/x-ndjson\r\nContent-Encoding: gzip\r\n");

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto cut = request.post (server.urlFor ("/ingest"), body, headers);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    // The lower bound, with 50 ms of slack, shows that the deadline ended the POST and not an
    // early error.
    EXPECT_GE (elapsed, deadlineMs - 50.0);
    EXPECT_LT (elapsed, deadlineMs + orlune::test::wallClockLimit (5.0) * 1000.0);
    EXPECT_FALSE (cut.opened);
    // An unopened response with a status would read "http_...", so this also shows that the cut
    // answer's status is not kept.
    EXPECT_EQ (cut.codeText(), "transport_error");
    EXPECT_EQ (orlune::intent::judgeIngestResponse (cut, 1), IngestVerdict::failure);

    // The same request object is used again: a cut send must not spoil the next one.
    const auto answered = request.post (server.urlFor ("/ingest"), body, headers);
    EXPECT_TRUE (answered.opened);
    EXPECT_EQ (answered.codeText(), "http_200");
    EXPECT_EQ (orlune::intent::judgeIngestResponse (answered, 1), IngestVerdict::accepted);

    const auto requests = server.getRequests();
    // Exactly two, so the cut POST was not silently retried.
    ASSERT_EQ (requests.size(), 2u);
    for (const auto& sent : requests)
    {
        EXPECT_EQ (sent.method, "POST");
        EXPECT_EQ (sent.target, "/ingest");
        EXPECT_EQ (sent.header ("Content-Encoding"), "gzip");
        // The five plain bytes arrive unchanged although the header says gzip: post sends the body
        // as given, and compressing it is the caller's task.
        EXPECT_EQ (sent.body, body);
    }
}

// A redirect is the answer: it is not followed, and its status decides.
TEST (IngestRequestTest, ARedirectIsNotFollowed)
{
    orlune::test::ScriptedHttpServer server;
    orlune::test::ScriptedHttpServer::Reply moved;
    moved.status = 307;
    // The target lies on the same server, so a followed redirect would show up as a second
    // request. A 307 keeps method and body, which means the batch itself would be posted again.
    moved.extraHeaders = "Location: " + server.urlFor ("/elsewhere") + "\r\n";
    server.setDefaultReply (moved);
    orlune::intent::IngestRequest request;
    const auto response = request.post (server.urlFor ("/ingest"), juce::MemoryBlock ("{}", 2), {});
    EXPECT_EQ (response.status, 307);
    EXPECT_EQ (orlune::intent::judgeIngestResponse (response, 1), IngestVerdict::failure);
    EXPECT_EQ (server.getRequestCount(), 1);
}
} // namespace
