/*
 * Drives CancellableWebStream against a scripted HTTP server to pin down what its calls report
 * after a whole body, a cut one and a cancel. Each test queues its reply, if it needs one, before
 * connecting, since the request is answered from that script. The read loop ends on zero or less
 * for good and bad endings alike, so isError has to tell them apart. Cancelling is tried both
 * during a transfer and before any request.
 */
#include "core/CancellableWebStream.h"

#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
using orlune::CancellableWebStream;
using orlune::test::ScriptedHttpServer;

std::unique_ptr<CancellableWebStream> cancellableGetOf (const juce::String& url)
{
    // The false keeps URL parameters out of the request body. Timeout and redirect limit are set
    // before the move, while the concrete stream is still at hand and unconnected.
    auto web = std::make_unique<juce::WebInputStream> (juce::URL (url), false);
    web->withConnectionTimeout (20000).withNumRedirectsToFollow (0);
    return std::make_unique<CancellableWebStream> (std::move (web));
}

// Reads until a read returns nothing; the number of bytes read.
int readToTheEnd (CancellableWebStream& stream)
{
    char chunk[256];
    int total = 0;
    // A negative result ends the loop without being added, so the total counts received bytes
    // only.
    for (int got; (got = stream.read (chunk, (int) sizeof (chunk))) > 0;)
        total += got;
    return total;
}

TEST (CancellableWebStream, TheErrorAfterTheLastReadTellsAWholeBodyFromACutOne)
{
    const auto body = juce::String::repeatedString ("0123456789", 300);
    // The body is 10 x 300 = 3000 bytes, and -1 goes with the uncut rows. Both cut rows announce a
    // length: 1000 bytes of a promised 3000 is an error, whereas without a length the close itself
    // marks the end.
    struct Case
    {
        const char* what;
        bool sendLength;
        int64_t cutAfter;
        int bytes;
        bool error;
    };
    const Case cases[] = {
        { "whole, with its length", true, -1, 3000, false },
        { "whole, ended by the close", false, -1, 3000, false },
        { "closed 1000 bytes in", true, 1000, 1000, true },
        { "closed before the body", true, 0, 0, true },
    };
    ScriptedHttpServer server;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedHttpServer::Reply reply;
        reply.body = body;
        reply.sendContentLength = c.sendLength;
        reply.closeAfterBodyBytes = c.cutAfter;
        server.queueReply (reply);

        const auto stream = cancellableGetOf (server.urlFor ("/body"));
        ASSERT_TRUE (stream->connect());
        EXPECT_EQ (stream->getStatusCode(), 200);
        EXPECT_EQ (readToTheEnd (*stream), c.bytes);
        EXPECT_EQ (stream->isError(), c.error);
        EXPECT_TRUE (stream->isExhausted());
    }
}

// A cancel from another thread ends a read that waits on a server that stopped sending, and
// every call after it answers at once as a cancelled stream.
TEST (CancellableWebStream, ACancelEndsAReadBlockedOnAStalledServerAndEveryLaterCall)
{
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply stalled;
    stalled.body = juce::String::repeatedString ("x", 4000);
    stalled.stallAfterBodyBytes = 100;
    server.queueReply (stalled);

    const auto stream = cancellableGetOf (server.urlFor ("/stalled"));
    // Holds the canceller back until the connection and its status are checked, so the cancel
    // can't make connect fail.
    std::promise<void> connected;
    std::thread canceller (
        [&stream, connectedSignal = connected.get_future()]
        {
            connectedSignal.wait();
            stream->cancel();
        });

    ASSERT_TRUE (stream->connect());
    EXPECT_EQ (stream->getStatusCode(), 200);
    connected.set_value();
    // Whether the cancel finds the read waiting or not yet started, it gets at most what came.
    char buffer[4000];
    EXPECT_LE (stream->read (buffer, (int) sizeof (buffer)), 100);
    canceller.join();

    EXPECT_TRUE (stream->isError());
    EXPECT_TRUE (stream->isExhausted());
    EXPECT_EQ (stream->read (buffer, (int) sizeof (buffer)), 0);
    EXPECT_EQ (stream->getStatusCode(), 0);
}

TEST (CancellableWebStream, ACancelBeforeTheFirstCallSendsNoRequest)
{
    ScriptedHttpServer server;
    const auto stream = cancellableGetOf (server.urlFor ("/never"));
    stream->cancel();
    EXPECT_FALSE (stream->connect());
    EXPECT_EQ (stream->getStatusCode(), 0);
    EXPECT_TRUE (stream->getResponseHeaders().getAllKeys().isEmpty());
    EXPECT_EQ (server.getRequestCount(), 0) << "a connection that answered would have been recorded";
}
} // namespace
