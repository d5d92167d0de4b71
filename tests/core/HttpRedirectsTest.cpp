/*
 * Checks the redirect policy by running a minimal client loop against a scripted local server. The
 * loop sends one request per address, hands the status and headers to the policy, and goes on only
 * while the policy says to follow. Each table row sets the policy's limits and the queued replies,
 * then compares the last step, the last status and the number of requests, which shows that a
 * refused or over-limit target was not requested.
 */
#include "core/CancellableWebStream.h"
#include "core/HttpRedirects.h"

#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

namespace
{
using orlune::CancellableWebStream;
using orlune::HttpRedirectPolicy;
using orlune::test::ScriptedHttpServer;

struct Outcome
{
    // With no connection at all the status stays 0, which no table row expects, so a failed first
    // request cannot pass as an answer.
    HttpRedirectPolicy::Step lastStep = HttpRedirectPolicy::Step::answer;
    int lastStatus = 0;
};

// A client's loop over the shared pieces: one unredirected request per address, the policy
// deciding after each answer.
Outcome follow (const HttpRedirectPolicy& policy, juce::String address)
{
    Outcome outcome;
    // Counts the redirects already followed when the policy is asked. With a limit of 2 the 301 is
    // judged at 0 and the 302 at 1, and both are followed; the 303 at 2 is over the limit, after
    // three requests. The loop has no bound of its own and relies on the policy or a failed
    // connection to end it.
    for (int redirects = 0;; ++redirects)
    {
        const auto stream = CancellableWebStream::forRequest (juce::URL (address), false, {}, 5000);
        if (! stream->connect())
            return outcome;
        outcome.lastStatus = stream->getStatusCode();
        juce::String next;
        outcome.lastStep = policy.nextStep (address, outcome.lastStatus, stream->getResponseHeaders(), redirects, next);
        if (outcome.lastStep != HttpRedirectPolicy::Step::follow)
            return outcome;
        // The next answer is judged with this address as its base, so a relative target is
        // resolved against the address that sent it.
        address = next;
    }
}

ScriptedHttpServer::Reply redirectTo (int status, const juce::String& location)
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

TEST (HttpRedirectPolicy, EachClientsLimitsSchemesAndRedirectAnswersHoldAgainstARealServer)
{
    using Step = HttpRedirectPolicy::Step;
    ScriptedHttpServer server;
    // The colon closes the host name, so a longer host that begins with the same digits does not
    // match, while any port does.
    const auto loopbackHttpOnly = [] (const juce::String& address)
    { return address.startsWith ("http://127.0.0.1:"); };

    struct Case
    {
        const char* what;
        int mostRedirects;
        bool everyThreeHundred, resolves;
        std::vector<ScriptedHttpServer::Reply> replies; // empty locations become the server's "/next"
        Step lastStep;
        int lastStatus, requests;
    };
    const auto to = [&] (int status, const char* location = "") { return redirectTo (status, location); };
    ScriptedHttpServer::Reply ok;
    ok.body = "{}";
    const Case cases[] = {
        { "two redirects followed, then the answer", 5, false, true, { to (302), to (307), ok }, Step::answer, 200, 3 },
        { "the limit reached: the redirect is the last answer", 2, false, true, { to (301), to (302), to (303) },
          Step::overLimit, 303, 3 },
        { "no redirect followed at all", 0, false, true, { to (302) }, Step::overLimit, 302, 1 },
        { "another scheme is refused before it is asked for", 5, false, true, { to (302, "ftp://127.0.0.1/x") },
          Step::refused, 302, 1 },
        { "a redirect naming no address is refused", 3, true, false, { to (302, " ") }, Step::refused, 302, 1 },
        { "a relative target resolved against the server", 5, false, true, { to (302, "/next"), ok }, Step::answer,
          200, 2 },
        { "a relative target taken as it stands is refused", 3, true, false, { to (302, "/next") }, Step::refused,
          302, 1 },
        { "300 is only a redirect for a client that says so", 5, false, true, { to (300) }, Step::answer, 300, 1 },
        { "300 followed by a client that takes every 3xx", 3, true, false, { to (300), ok }, Step::answer, 200, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.forgetRequests();
        // Copied, because the header may be rewritten below while the table stays const.
        for (auto reply : c.replies)
        {
            // Only an exactly empty location is replaced. The row with " " as its location has one
            // more space in the header, so it reaches the policy as a redirect that names no
            // address.
            if (reply.extraHeaders == "Location: \r\n")
                reply.extraHeaders = "Location: " + server.urlFor ("/next") + "\r\n";
            server.queueReply (reply);
        }
        HttpRedirectPolicy policy;
        policy.mostRedirects = c.mostRedirects;
        policy.everyThreeHundredRedirects = c.everyThreeHundred;
        policy.resolvesRelativeTargets = c.resolves;
        policy.isAllowed = loopbackHttpOnly;

        const auto outcome = follow (policy, server.urlFor ("/first"));
        EXPECT_EQ (outcome.lastStep, c.lastStep);
        EXPECT_EQ (outcome.lastStatus, c.lastStatus);
        EXPECT_EQ (server.getRequestCount(), c.requests);
    }
}
} // namespace
