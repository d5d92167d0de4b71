/*
 * Runs the HTTP client against a scripted server on this machine and checks the outcome, the body
 * read, the number of requests and the time taken. The first test is a table: for each row the
 * server is loaded with replies, a new client is built from the row's limits, and get() is
 * followed by readBody() only where the row expects an answer. A row that cancels does so before
 * get() on the same thread, or during it from a second thread. The second test hands the client a
 * cancel flag and then a connection function from outside, and expects the same rules to hold.
 */
#include "core/HttpClient.h"

#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
using orlune::HttpClient;
using orlune::test::ScriptedHttpServer;
using Outcome = HttpClient::Outcome;
using BodyRead = HttpClient::BodyRead;

// Both the size of the scripted bodies and the limit given to readBody(), so 64 bytes still count
// as whole and 65 are too long.
constexpr size_t kCap = 64;

ScriptedHttpServer::Reply bodyOf (size_t bytes)
{
    ScriptedHttpServer::Reply reply;
    reply.body = juce::String::repeatedString ("x", (int) bytes);
    return reply;
}

ScriptedHttpServer::Reply redirectTo (const juce::String& location)
{
    ScriptedHttpServer::Reply reply;
    reply.status = 302;
    reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

// Rules as a caller of the client sets them: only this server's address, at most two
// redirects.
HttpClient::Rules localRules (const ScriptedHttpServer& server)
{
    // The prefix is copied into the lambda, so the rules hold no reference to the server.
    const auto local = [prefix = server.urlFor ("/")] (const juce::String& address)
    { return address.startsWith (prefix); };
    HttpClient::Rules rules;
    rules.redirects.mostRedirects = 2;
    // One predicate serves both checks, but the outcomes differ: a first address outside it gives
    // refused, a redirect target outside it gives redirectRefused.
    rules.redirects.isAllowed = local;
    rules.mayRequest = local;
    rules.connectionTimeoutMs = 5000;
    return rules;
}

// The client's own rules, whoever its caller: which addresses it asks for, where a redirect
// may lead, the deadline over the whole request, the stall limit, the size cap and
// cancellation, each against a real server on this machine.
TEST (HttpClient, ItsSharedRulesHoldAgainstALocalServer)
{
    ScriptedHttpServer server;
    // A full address under the server's prefix, so the redirect rule lets it through. Every
    // redirect can name the same path because the order of the queue, not the path, picks the
    // reply.
    const auto self = server.urlFor ("/next");

    ScriptedHttpServer::Reply slowBody = bodyOf (kCap);
    // One byte every 100 ms means data keeps coming, so only a limit over the whole request can
    // end this read; at 1500 ms about 15 of the 64 bytes have arrived.
    slowBody.dripBytes = 1;
    slowBody.dripIntervalMs = 100; // 6.4 s for the whole body: far past the deadline
    ScriptedHttpServer::Reply stalledHeaders = bodyOf (kCap);
    stalledHeaders.stallAfterHeaders = true;
    ScriptedHttpServer::Reply stalledBody = bodyOf (kCap);
    // The headers and 8 of the 64 bytes arrive before the silence, so get() still reports an
    // answer and the failure appears in readBody().
    stalledBody.stallAfterBodyBytes = 8;
    ScriptedHttpServer::Reply cutBody = bodyOf (kCap);
    cutBody.closeAfterBodyBytes = 8;
    ScriptedHttpServer::Reply silent;
    silent.silent = true;

    struct Case
    {
        const char* what;
        std::vector<ScriptedHttpServer::Reply> replies;
        juce::String url;   // empty: the server's "/first"
        double deadlineMs;  // the rules' deadline
        double stallMs;     // the rules' stall limit
        int cancelAfterMs;  // below 0: never cancelled
        Outcome outcome;    // of get()
        // Without a value readBody() is not called, as in the rows where get() ends with something
        // other than an answer.
        std::optional<BodyRead> body; // read with the cap when the answer came
        int requests;
        // The lower bound shows that the client really waited for the limit under test and did not
        // fail early. It is not scaled, since a slow machine can only lengthen the time.
        double shortestMs, longestMs; // wall clock, the longest before the sanitizer's scale
    };
    // A blocked read sees a cancel when curl's wait for data next ends.
    constexpr double noticed = 1300.0;
    // Each timed row keeps its other limits far away, so the time tells which one ended it. The
    // stalled body has a deadline of 8000 ms and a stall limit of 300 ms and must end between 250
    // and 1600 ms, which only the stall limit can explain. Rows with a stall limit of 0 wait
    // through silence until the deadline or the cancel.
    const Case cases[] = {
        { "a body within the cap", { bodyOf (kCap) }, {}, 5000, 0, -1, Outcome::answer, BodyRead::whole, 1, 0, 1500 },
        { "a body one byte over the cap", { bodyOf (kCap + 1) }, {}, 5000, 0, -1, Outcome::answer, BodyRead::tooLong, 1,
          0, 1500 },
        { "a cut body", { cutBody }, {}, 5000, 0, -1, Outcome::answer, BodyRead::failed, 1, 0, 1500 },
        { "a slow body ends at the deadline", { slowBody }, {}, 1500, 0, -1, Outcome::answer, BodyRead::failed, 1,
          1400, 1500 + noticed },
        { "headers that never end end at the deadline", { stalledHeaders }, {}, 1500, 0, -1, Outcome::timedOut, {}, 1,
          1400, 1500 + noticed },
        { "a stalled body ends at the stall limit", { stalledBody }, {}, 8000, 300, -1, Outcome::answer,
          BodyRead::failed, 1, 250, 300 + noticed },
        { "two redirects followed", { redirectTo (self), redirectTo (self), bodyOf (4) }, {}, 5000, 0, -1,
          Outcome::answer, BodyRead::whole, 3, 0, 1500 },
        { "a third redirect is the last answer", { redirectTo (self), redirectTo (self), redirectTo (self) }, {}, 5000,
          0, -1, Outcome::redirectOverLimit, {}, 3, 0, 1500 },
        { "a redirect to another scheme is not asked for", { redirectTo ("ftp://127.0.0.1/x") }, {}, 5000, 0, -1,
          Outcome::redirectRefused, {}, 1, 0, 1500 },
        { "a redirect to another host is not asked for", { redirectTo ("http://127.0.0.2:1/x") }, {}, 5000, 0, -1,
          Outcome::redirectRefused, {}, 1, 0, 1500 },
        { "an address outside the rules is never asked for", {}, "https://example.invalid/", 5000, 0, -1,
          Outcome::refused, {}, 0, 0, 100 },
        { "a cancel ends a request the server never answers", { silent }, {}, 8000, 0, 200, Outcome::cancelled, {}, 1,
          150, 200 + noticed },
        { "a cancel ends a stalled body", { stalledBody }, {}, 8000, 0, 300, Outcome::answer, BodyRead::failed, 1, 250,
          300 + noticed },
        { "a cancel before the request asks nothing", { bodyOf (4) }, {}, 5000, 0, 0, Outcome::cancelled, {}, 0, 0,
          100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The server lives through all rows, so its count has to start again here for a row's
        // number of requests to be its own.
        server.forgetRequests();
        for (const auto& reply : c.replies)
            server.queueReply (reply);
        auto rules = localRules (server);
        rules.deadlineMs = c.deadlineMs;
        rules.stallMs = c.stallMs;
        // A new client for each row, built after the limits are set, keeps a cancel in one row
        // from reaching the next.
        HttpClient client (rules);

        // The thread uses the client by reference and must be joined before the client goes out of
        // scope. The checks up to the join are EXPECT, not ASSERT: an early return would destroy a
        // joinable thread, which ends the program.
        std::thread canceller;
        if (c.cancelAfterMs == 0)
            client.cancel();
        else if (c.cancelAfterMs > 0)
            canceller = std::thread ([&client, after = c.cancelAfterMs]
                                     {
                                         std::this_thread::sleep_for (std::chrono::milliseconds (after));
                                         client.cancel();
                                     });

        // The canceller may already be sleeping when the clock starts, so its rows accept 50 ms
        // less than the delay, such as 150 for 200.
        const double began = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (client.get (c.url.isEmpty() ? server.urlFor ("/first") : c.url), c.outcome);
        if (c.body)
        {
            juce::MemoryBlock body;
            EXPECT_EQ (client.readBody (body, kCap), *c.body);
            // Holds for failed and over-long reads too: at most 65 bytes, one past the cap, may
            // end up in the buffer.
            EXPECT_LE (body.getSize(), kCap + 1);
        }
        // Taken before the join, so a canceller that is still asleep does not add to the measured
        // time.
        const double took = juce::Time::getMillisecondCounterHiRes() - began;
        if (canceller.joinable())
            canceller.join();
        EXPECT_EQ (server.getRequestCount(), c.requests);
        EXPECT_GE (took, c.shortestMs);
        EXPECT_LE (took, c.longestMs * orlune::test::wallClockLimit (1.0));
    }
}

// A caller's own cancel flag stops the request as cancel() does, and a caller's own
// connection is the one asked, once per address.
TEST (HttpClient, ACallersFlagAndConnectionServeInsteadOfTheClientsOwn)
{
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply silent;
    silent.silent = true;
    server.queueReply (silent);

    // Declared before the client and the thread because both go on using it by address.
    std::atomic<bool> stop{false};
    HttpClient client (localRules (server), &stop);
    std::thread raiser ([&stop]
                        {
                            std::this_thread::sleep_for (std::chrono::milliseconds (200));
                            stop = true;
                        });
    const double began = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (client.get (server.urlFor ("/first")), Outcome::cancelled);
    raiser.join();
    // The join lies inside this time, so the 1000 ms include the raiser's sleep of 200 ms.
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - began, 1000.0 * orlune::test::wallClockLimit (1.0));

    std::vector<std::pair<juce::String, int>> asked;
    auto rules = localRules (server);
    // Stands in for the network. The lambda writes to the list by reference, so the list must
    // outlive the client that holds these rules.
    rules.connect = [&] (const juce::String& address, int connectionTimeoutMs, orlune::StreamDeadline&)
    {
        asked.emplace_back (address, connectionTimeoutMs);
        orlune::HttpAnswer answer;
        // The address is added first, so the size is 1 during the first call: that one gets the
        // redirect, the next one the 200.
        answer.statusCode = asked.size() == 1 ? 307 : 200;
        // A relative target, which the client must resolve against the server's address before the
        // prefix rule can accept it. The 200 carries it as well and is still the final answer.
        answer.headers.set ("Location", "/second");
        // The last argument makes the stream keep its own copy of the two bytes.
        answer.stream = std::make_unique<juce::MemoryInputStream> ("ok", 2, true);
        return answer;
    };
    HttpClient scripted (rules);
    ASSERT_EQ (scripted.get (server.urlFor ("/first")), Outcome::answer);
    // Fatal on purpose, since the lines below index both entries.
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[1].first, server.urlFor ("/second"));
    // The connection may be given less than the rules' 5000 ms, but not more.
    EXPECT_LE (asked[0].second, 5000);
    juce::MemoryBlock body;
    EXPECT_EQ (scripted.readBody (body, kCap), BodyRead::whole);
    EXPECT_EQ (body.toString(), "ok");
}
} // namespace
