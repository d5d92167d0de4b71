#include "intent/IngestRequest.h"
#include "support/ScriptedHttpServer.h"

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
    EXPECT_EQ ((IngestResponse{false, 502, {}}.codeText()), "http_502");
    EXPECT_EQ ((IngestResponse{true, 200, {}}.codeText()), "http_200");
}
// The service's answer is small; a huge one is read no further than its first 64 KiB.
TEST (IngestRequestTest, AnAnswerIsReadUpTo64KiB)
{
    orlune::test::ScriptedHttpServer server;
    orlune::intent::IngestRequest request;
    const juce::MemoryBlock body ("{}", 2);
    for (const int size : {100, 65536, 4 << 20})
    {
        orlune::test::ScriptedHttpServer::Reply reply;
        reply.body = juce::String::repeatedString ("x", size);
        server.setDefaultReply (reply);
        const auto response = request.post (server.urlFor ("/ingest"), body, "Content-Type: application/json\r\n");
        EXPECT_TRUE (response.opened) << size;
        EXPECT_EQ (response.status, 200) << size;
        EXPECT_EQ (response.body.length(), std::min (size, 65536)) << size;
    }
}
} // namespace
