/*
 * Drives CatalogService against a scripted HTTP server on this machine and checks what its list
 * and detail callbacks deliver. Most tests queue replies, start a fetch, pump the message loop
 * until the result arrives, then compare the outcome and the requests the server recorded. Replies
 * are handed out in the order requests arrive, so tests that need a particular pairing wait for
 * one request to reach the server before starting the next. Results come back through the message
 * loop, so nothing is delivered while a test sleeps or blocks. Waits that continue after the
 * expected result are there to expose a late or duplicate callback.
 */
#include "online/CatalogService.h"

#include "support/MessagePump.h"
#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace orlune::online;
using orlune::test::pumpMessagesFor;
using orlune::test::pumpMessagesUntil;
using orlune::test::ScriptedHttpServer;

// Has no trailing slash, because expected targets are formed by appending paths such as
// "/presets/running" to it.
const juce::String apiPath ("/wp-json/plinkhaus/orlune/v1");
// These texts are compared in full, so a wording change in the service must be made here too. Some
// tests below spell the same sentences out again as literals and need the same edit.
const juce::String unavailableText ("Online Library unavailable. Check your internet connection or try again later.");
const juce::String unexpectedText ("Online Library returned an unexpected response.");
const juce::String notInBuildText ("Community is not available in this build of ORLUNE.");
const juce::String interruptedText ("Online Library connection was interrupted before the answer was complete. Check "
                                    "your internet connection or try again later.");

ScriptedHttpServer::Reply answer (int status, const juce::String& body, int delayMs = 0)
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.delayMs = delayMs;
    return reply;
}

ScriptedHttpServer::Reply redirectTo (const juce::String& location, int status = 302)
{
    auto reply = answer (status, {});
    // An extra header has to carry its own CRLF, as it goes in as raw header text.
    reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

CatalogService::ListQuery pageQuery (int page, int perPage = 0)
{
    CatalogService::ListQuery query;
    query.page = page;
    query.perPage = perPage;
    return query;
}

// Page 2 of a catalogue of 49 entries at 48 a page, so one item is left for it. Its page number
// differs from the page 5 that one test asks for, which keeps the answer's paging apart from the
// query's.
const char* const onePage = R"({"data": [{"id": 7, "slug": "warm-pad", "title": "Warm Pad"}],
                                "meta": {"page": 2, "per_page": 48, "total": 49, "total_pages": 2}})";

// A service over the local server, with the results it delivered.
struct LocalCatalog
{
    // Must be declared before the service, whose initialiser asks it for its address. Members are
    // destroyed in reverse order, so the service also ends while its server still exists.
    ScriptedHttpServer server;
    // Optional so that a test can destroy the service early with reset() while the result vectors
    // live on to show whether anything still calls back.
    std::optional<CatalogService> service { std::in_place, server.urlFor (apiPath) };
    std::vector<CatalogService::ListResult> lists;
    std::vector<CatalogService::DetailResult> details;

    void list (const CatalogService::ListQuery& query = {})
    {
        // The callback holds a pointer to this object, so a LocalCatalog must not be moved or
        // copied while a request is running. Results are appended in the order they are delivered,
        // not the order they were asked for.
        service->fetchList (query, [this] (const auto& result) { lists.push_back (result); });
    }

    void detail (const juce::String& id)
    {
        service->fetchDetail (id, [this] (const auto& result) { details.push_back (result); });
    }

    // Counts are totals since the vectors were last cleared, so a loop has to clear them or raise
    // the count for each round. More results than asked for also satisfy the wait, which is why
    // tests that care about extras check the exact size afterwards.
    bool waitFor (size_t listCount, size_t detailCount = 0)
    {
        return pumpMessagesUntil ([&] { return lists.size() >= listCount && details.size() >= detailCount; });
    }
};

TEST (CatalogService, ListRequestsSendTheQueryTheirHeadersAndNothingBlank)
{
    struct Case
    {
        const char* what;
        CatalogService::ListQuery query;
        const char* path;
    };
    // Sets each field the path can carry. The expected path fixes their order too: a space becomes
    // %20 rather than a plus, "a&b=c" becomes a%26b%3Dc so that it cannot split the query, and
    // parentheses, tilde and dot stay as they are.
    CatalogService::ListQuery everything;
    everything.page = 3;
    everything.perPage = 12;
    everything.q = "dark bass";
    everything.source = "community";
    everything.assetClass = "pure_synth";
    everything.genre = "Techno";
    everything.tag = "a&b=c";
    everything.orderBy = "title";
    everything.order = "asc";
    everything.hasPreview = "1";
    everything.packId = "pack (2)~x.y";
    // The spaces around the source are trimmed away, while the one inside the tag is kept and
    // escaped.
    auto paddedSourceAndTag = pageQuery (2, 48);
    paddedSourceAndTag.source = " community ";
    paddedSourceAndTag.tag = "warm pad";
    CatalogService::ListQuery nonAscii;
    // fromUTF8 is needed because a plain char literal is not read as UTF-8 by juce::String. The
    // two letters then go out as two bytes each: ü as C3 BC and ß as C3 9F.
    nonAscii.q = juce::String::fromUTF8 ("Grüße");
    // Whitespace-only text and a page below zero are left out altogether, so the path ends up as
    // "/presets" with no question mark.
    CatalogService::ListQuery blanks;
    blanks.q = "   ";
    blanks.tag = "\t";
    blanks.page = -1;

    const Case cases[] = {
        { "paging, a padded source and a two-word tag",
          paddedSourceAndTag,
          "/presets?page=2&per_page=48&source=community&tag=warm%20pad" },
        { "nothing set", {}, "/presets" },
        { "only blanks and a negative page", blanks, "/presets" },
        { "every field, in order, escaped as query values", everything,
          "/presets?page=3&per_page=12&q=dark%20bass&source=community&asset_class=pure_synth&genre=Techno"
          "&tag=a%26b%3Dc&orderby=title&order=asc&has_preview=1&pack_id=pack%20(2)~x.y" },
        { "non-ASCII text as UTF-8 bytes", nonAscii, "/presets?q=Gr%C3%BC%C3%9Fe" },
    };

    LocalCatalog catalog;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The path is checked twice: as built by the static function, and below as the server
        // received it, so a change made to it on the way out would show.
        EXPECT_EQ (CatalogService::buildListPath (c.query), c.path);
        // Without this, the previous case's result would satisfy waitFor (1) at once and the
        // checks would run against the wrong request.
        catalog.lists.clear();
        catalog.list (c.query);
        ASSERT_TRUE (catalog.waitFor (1));
        const auto request = catalog.server.getRequests().back();
        EXPECT_EQ (request.method, "GET");
        EXPECT_EQ (request.target, apiPath + c.path);
        EXPECT_EQ (request.header ("Accept"), "application/json");
        EXPECT_EQ (request.header ("User-Agent"), "Orlune/2.3.0 (catalog-browser)");
        // Trimming applies to the address alone. The blank case sends no tag, yet its result still
        // carries the tab it was asked with.
        EXPECT_EQ (catalog.lists[0].query.tag, c.query.tag) << "the query comes back as asked";
    }

    // A base address with trailing slashes reaches the same addresses.
    CatalogService slashes (catalog.server.urlFor (apiPath + "//  "));
    // Both the slashes and the spaces after them are dropped, so paths can be appended without
    // doubling the slash.
    EXPECT_EQ (slashes.getBaseUrl(), catalog.server.urlFor (apiPath));
}

TEST (CatalogService, OnlyTheNewestRequestOfAKindCallsBack)
{
    LocalCatalog catalog;
    // The first answer comes well after the second.
    catalog.server.queueReply (answer (200, R"({"data": [{"title": "First"}]})", 600));
    catalog.server.queueReply (answer (200, R"({"data": [{"title": "Second"}]})"));
    catalog.list (pageQuery (1));
    // The first request has to reach the server before the second starts, or the slow reply could
    // go to the wrong one.
    ASSERT_TRUE (catalog.server.waitForRequests (1, 20000));
    catalog.list (pageQuery (2));
    ASSERT_TRUE (catalog.waitFor (1));
    // Longer than the first reply's 600 ms delay, so its answer has time to come in and would be
    // seen here if it were still delivered.
    pumpMessagesFor (900);
    ASSERT_EQ (catalog.lists.size(), 1u);
    EXPECT_EQ (catalog.lists[0].query.page, 2);
    ASSERT_EQ (catalog.lists[0].response.items.size(), 1u);
    EXPECT_EQ (catalog.lists[0].response.items[0].title, "Second");

    // A result already on its way when a newer request starts is dropped as well.
    catalog.lists.clear();
    catalog.server.queueReply (answer (200, R"({"data": [{"title": "Posted"}]})"));
    catalog.server.queueReply (answer (200, R"({"data": [{"title": "Newest"}]})", 200));
    catalog.list (pageQuery (3));
    // The server's count runs on through the whole test: two requests were made above, so this one
    // is the third.
    ASSERT_TRUE (catalog.server.waitForRequests (3, 20000));
    juce::Thread::sleep (300); // its worker answers and posts, undelivered
    // Started before the message loop runs again, so the posted result for page 3 is already
    // outdated when its turn comes. Pumping between the sleep and this call would deliver it and
    // defeat the check.
    catalog.list (pageQuery (4));
    ASSERT_TRUE (catalog.waitFor (1));
    pumpMessagesFor (300);
    ASSERT_EQ (catalog.lists.size(), 1u);
    EXPECT_EQ (catalog.lists[0].response.items.at (0).title, "Newest");

    // Detail A, then B before A's answer: only B. A list and a detail in flight both deliver.
    catalog.lists.clear();
    catalog.server.queueReply (answer (200, R"({"title": "A"})", 600));
    catalog.server.queueReply (answer (200, R"({"title": "B", "delivery": {"available": true}})", 100));
    catalog.server.queueReply (answer (200, onePage, 100));
    catalog.detail ("a");
    // Four lists came before, so detail "a" is the fifth request and takes the reply delayed by
    // 600 ms.
    ASSERT_TRUE (catalog.server.waitForRequests (5, 20000));
    catalog.detail ("b");
    ASSERT_TRUE (catalog.server.waitForRequests (6, 20000)); // the replies go in arrival order
    // Starts while detail "b" is still waiting for its reply. If lists and details shared one
    // notion of newest, this call would drop "b" and the wait below would fail.
    catalog.list (pageQuery (2, 48));
    ASSERT_TRUE (catalog.waitFor (1, 1));
    // Outlasts the 600 ms reply meant for "a", so the exact count below also covers a late
    // delivery of it.
    pumpMessagesFor (900);
    ASSERT_EQ (catalog.details.size(), 1u);
    EXPECT_EQ (catalog.details[0].requestedId, "b");
    EXPECT_EQ (catalog.details[0].detail.item.title, "B");
    EXPECT_TRUE (catalog.details[0].detail.delivery.available);
    ASSERT_EQ (catalog.lists.size(), 1u);
    EXPECT_EQ (catalog.lists[0].response.page, 2);
    EXPECT_EQ (catalog.lists[0].response.totalPages, 2);
    EXPECT_EQ (catalog.lists[0].response.items.at (0).slug, "warm-pad");
}

TEST (CatalogService, ABlankIdAnswersUnexpectedWithoutARequest)
{
    LocalCatalog catalog;
    catalog.server.queueReply (answer (200, R"({"title": "Running"})", 300));
    catalog.detail (" running ");
    ASSERT_TRUE (catalog.server.waitForRequests (1, 20000));
    catalog.detail ("  ");
    // A list count of 0 is met from the start, so this waits on the two details alone.
    ASSERT_TRUE (catalog.waitFor (0, 2)) << "the blank id leaves the running request alone";

    EXPECT_EQ (catalog.server.getRequestCount(), 1);
    EXPECT_EQ (catalog.server.getRequests()[0].target, apiPath + "/presets/running");
    // The blank id comes first although it was asked for second: it needs no round trip, while the
    // server holds the other answer back for 300 ms.
    const auto& blank = catalog.details[0];
    // The blank id is reported as it was passed in, whereas " running " comes back trimmed,
    // matching the address it was fetched from.
    EXPECT_EQ (blank.requestedId, "  ");
    EXPECT_FALSE (blank.error.ok);
    EXPECT_TRUE (blank.error.invalidResponse);
    EXPECT_EQ (blank.error.message, unexpectedText);
    EXPECT_EQ (blank.detail.packageSchemaVersion, 0);
    EXPECT_EQ (catalog.details[1].requestedId, "running");
    EXPECT_EQ (catalog.details[1].detail.item.title, "Running");
}

TEST (CatalogService, AnswersBecomeOutcomes)
{
    // Balanced brackets, so this is well-formed JSON and its depth is the reason it is refused.
    const auto nested = juce::String::repeatedString ("[", 300) + juce::String::repeatedString ("]", 300);
    // Two bytes of JSON plus maxAnswerBytes - 2 spaces give exactly the cap. Trailing spaces are
    // valid after a JSON value, so the case with one more space differs in size alone.
    const auto exactlyAtTheCap = "{}" + juce::String::repeatedString (" ", (int) CatalogService::maxAnswerBytes - 2);

    struct Case
    {
        const char* what;
        ScriptedHttpServer::Reply reply;
        bool ok;
        bool invalid;
        int httpStatus;
        const char* message;
        size_t items;
    };
    auto plainText = answer (200, "Service temporarily down");
    plainText.contentType = "text/plain";
    // Missing length and type headers must not fail an answer whose body is good JSON.
    auto noLength = answer (200, onePage);
    noLength.sendContentLength = false;
    noLength.contentType = {};

    // The statuses here are 0 for each 200 answer, even a refused one; the code is reported for
    // 404 and 500. A literal null is refused, but an empty or blank body, a number and an array
    // without entries of the right shape count as success with an empty page.
    const Case cases[] = {
        { "404", answer (404, R"({"code": "rest_no_route"})"), false, false, 404, "Online Library returned HTTP 404.", 0 },
        { "500", answer (500, "oops"), false, false, 500, "Online Library returned HTTP 500.", 0 },
        { "200 plain text", plainText, false, true, 0, "Online Library returned an unexpected response.", 0 },
        { "200 literal null", answer (200, "null"), false, true, 0, "Online Library returned an unexpected response.", 0 },
        { "200 empty", answer (200, ""), true, false, 0, "", 0 },
        { "200 blank", answer (200, " \r\n "), true, false, 0, "", 0 },
        { "200 a number", answer (200, "42"), true, false, 0, "", 0 },
        { "200 an array", answer (200, "[1, 2]"), true, false, 0, "", 0 },
        { "200 a page", answer (200, onePage), true, false, 0, "", 1 },
        { "200 a page without length or type", noLength, true, false, 0, "", 1 },
        { "nested 300 deep", answer (200, nested), false, true, 0, "Online Library returned an unexpected response.", 0 },
        { "8 MiB exactly", answer (200, exactlyAtTheCap), true, false, 0, "", 0 },
        { "one byte over 8 MiB", answer (200, exactlyAtTheCap + " "), false, true, 0,
          "Online Library returned an unexpected response.", 0 },
    };

    LocalCatalog catalog;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        catalog.lists.clear();
        catalog.server.queueReply (c.reply);
        catalog.list (pageQuery (5));
        ASSERT_TRUE (catalog.waitFor (1));
        const auto& result = catalog.lists[0];
        EXPECT_EQ (result.error.ok, c.ok);
        EXPECT_FALSE (result.error.unavailable);
        EXPECT_EQ (result.error.invalidResponse, c.invalid);
        EXPECT_EQ (result.error.httpStatus, c.httpStatus);
        EXPECT_EQ (result.error.message, c.message);
        EXPECT_EQ (result.response.items.size(), c.items);
        // Applies to failures and empty successes alike: the response falls back to page 1 with 12
        // per page, although page 5 was requested.
        if (c.items == 0)
        {
            EXPECT_EQ (result.response.page, 1) << "the empty page";
            EXPECT_EQ (result.response.perPage, 12);
        }
        EXPECT_EQ (result.query.page, 5);
    }
}

// A 2xx answer whose connection closes before its declared end is a broken connection, not an
// unexpected answer; a non-2xx one keeps its status.
TEST (CatalogService, AnAnswerCutShortIsAnInterruptedConnection)
{
    auto cutPage = answer (200, onePage);
    // Forty bytes end right after the slug of the first item, so the JSON is broken off as well.
    // The result must still be reported as an interruption rather than as an unexpected answer.
    cutPage.closeAfterBodyBytes = 40;
    auto cutError = answer (503, R"({"code": "busy", "message": "The library is busy right now."})");
    cutError.closeAfterBodyBytes = 10;

    LocalCatalog catalog;
    catalog.server.queueReply (cutPage);
    catalog.server.queueReply (cutError);
    catalog.list();
    ASSERT_TRUE (catalog.waitFor (1));
    // Waits for the first result before asking again, because a newer list request would drop the
    // older one's callback.
    catalog.list();
    ASSERT_TRUE (catalog.waitFor (2));

    const auto& cut = catalog.lists[0].error;
    EXPECT_FALSE (cut.ok);
    EXPECT_TRUE (cut.unavailable);
    EXPECT_FALSE (cut.invalidResponse);
    EXPECT_EQ (cut.httpStatus, 0);
    EXPECT_EQ (cut.message, "Online Library connection was interrupted before the answer was complete. Check your "
                            "internet connection or try again later.");
    EXPECT_TRUE (catalog.lists[0].response.items.empty());

    const auto& status = catalog.lists[1].error;
    EXPECT_FALSE (status.unavailable);
    EXPECT_EQ (status.httpStatus, 503);
    // The status decides the text: the message inside the server's JSON is not shown, and the cut
    // body does not turn this into an interruption.
    EXPECT_EQ (status.message, "Online Library returned HTTP 503.");
}

// A server that keeps sending just fast enough for curl never to give up held "Loading..." for
// hours: each request now ends at its deadline, as a connection interrupted.
TEST (CatalogService, ADripThatNeverEndsIsCutAtTheDeadline)
{
    constexpr int deadlineMs = 1500;
    // At 200 bytes each 100 ms the whole body would take about 100 s, far past the 1.5 s deadline,
    // so a natural end cannot be mistaken for the cut.
    auto drip = answer (200, juce::String::repeatedString ("x", 200000));
    drip.dripBytes = 200; // 2 kB/s, far above curl's floor of 100 bytes a second
    drip.dripIntervalMs = 100;

    ScriptedHttpServer server;
    // A default reply rather than queued ones, so the list and the detail get the same drip
    // whichever arrives first.
    server.setDefaultReply (drip);
    CatalogService service (server.urlFor (apiPath), deadlineMs);
    std::vector<CatalogService::ListResult> lists;
    std::vector<CatalogService::DetailResult> details;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    service.fetchList ({}, [&] (const auto& result) { lists.push_back (result); });
    service.fetchDetail ("warm-pad", [&] (const auto& result) { details.push_back (result); });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lists.size() == 1 && details.size() == 1; }, 20000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // The lower bound shows that the requests ran up to the deadline instead of failing early,
    // with 50 ms of slack for timer differences. The upper one leaves 5 s for a slow machine.
    EXPECT_GE (elapsed, deadlineMs - 50.0);
    EXPECT_LT (elapsed, deadlineMs + 5000.0);
    for (const auto* error : { &lists[0].error, &details[0].error })
    {
        EXPECT_FALSE (error->ok);
        EXPECT_TRUE (error->unavailable);
        EXPECT_EQ (error->message, interruptedText);
    }
    // One request for the list and one for the detail: running into the deadline does not trigger
    // a retry.
    EXPECT_EQ (server.getRequestCount(), 2);
}

// A list answered at once with one title of 4 MB kept the worker cleaning it for 95 s past the
// 60 s deadline, "Loading..." on screen: the title now arrives at once, cut to its bound.
TEST (CatalogService, AHugeTitleArrivesCutToItsBoundWithinTheDeadline)
{
    // Four characters repeated 1,048,576 times make 4 MiB, which stays below the 8 MiB answer cap,
    // so the answer is accepted and the title's own bound is what gets tested.
    const auto title = juce::String::repeatedString ("Pad ", 1024 * 1024);
    LocalCatalog catalog;
    catalog.server.setDefaultReply (answer (200, R"({"data": [{"id": 7, "slug": "huge", "title": ")" + title
                                                     + R"("}], "meta": {"page": 1, "per_page": 12, "total": 1}})"));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    catalog.list();
    ASSERT_TRUE (catalog.waitFor (1));
    // The limit is given in seconds and the counter runs in milliseconds, hence the factor of
    // 1000.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started,
               orlune::test::wallClockLimit (10.0) * 1000.0);
    ASSERT_TRUE (catalog.lists[0].error.ok) << catalog.lists[0].error.message;
    ASSERT_EQ (catalog.lists[0].response.items.size(), 1u);
    // The expected title is a plain prefix: an overlong title is shortened and the item kept, not
    // rejected.
    EXPECT_EQ (catalog.lists[0].response.items[0].title, title.substring (0, kMaxCatalogTextLength));
}

TEST (CatalogService, AddressesOutsideThePolicyOrUnreachableAreUnavailable)
{
    const int closedPort = ScriptedHttpServer::findClosedPort();

    const juce::String bases[] = {
        "http://127.0.0.1:" + juce::String (closedPort) + apiPath, // nothing listens
        "",                                                      // no Community host in the build
        "https://" + apiPath,                                    // a host left empty
        "http://example.com" + apiPath,                          // plain http off this machine
        "ftp://127.0.0.1" + apiPath,
    };
    for (const auto& base : bases)
    {
        SCOPED_TRACE (base);
        CatalogService service (base);
        std::vector<CatalogService::ListResult> lists;
        std::vector<CatalogService::DetailResult> details;
        service.fetchList ({}, [&] (const auto& result) { lists.push_back (result); });
        service.fetchDetail ("42", [&] (const auto& result) { details.push_back (result); });
        ASSERT_TRUE (pumpMessagesUntil ([&] { return lists.size() == 1 && details.size() == 1; }));
        for (const auto* error : { &lists[0].error, &details[0].error })
        {
            EXPECT_FALSE (error->ok);
            EXPECT_TRUE (error->unavailable);
            EXPECT_FALSE (error->invalidResponse);
            EXPECT_EQ (error->httpStatus, 0);
            // Without a host the build has no Community at all: no connection to check.
            EXPECT_EQ (error->message, base.isEmpty() ? notInBuildText : unavailableText);
        }
        // The id is filled in on failure too, so a caller can tell which detail the error belongs
        // to.
        EXPECT_EQ (details[0].requestedId, "42");
    }
}

TEST (CatalogService, RedirectsAreFollowedByHandThroughTheAddressPolicy)
{
    // The status is the one expected in the error, 0 on success. The request count shows whether a
    // redirect was followed: 1 means that the service stopped at the first answer.
    struct Case
    {
        const char* what;
        std::vector<ScriptedHttpServer::Reply> replies;
        bool ok;
        int httpStatus;
        int requests;
    };
    // Builds a chain that alternates 302 and 307, starting with 302. In a chain of six the last is
    // a 307, which is the status expected once the limit of five is reached.
    const auto hops = [] (int count)
    {
        std::vector<ScriptedHttpServer::Reply> replies;
        for (int i = 0; i < count; ++i)
            replies.push_back (redirectTo (apiPath + "/presets?hop=" + juce::String (i + 1), i % 2 == 0 ? 302 : 307));
        return replies;
    };
    // Six requests in all: the original one, whose answer is the first redirect, and five more,
    // the last of which gets the page.
    auto fiveThenAPage = hops (5);
    fiveThenAPage.push_back (answer (200, onePage));

    const Case cases[] = {
        { "a relative redirect on the same server", { redirectTo ("moved"), answer (200, onePage) }, true, 0, 2 },
        { "five redirects are followed", fiveThenAPage, true, 0, 6 },
        { "a sixth is not", hops (6), false, 307, 6 },
        { "to plain http off this machine", { redirectTo ("http://example.com/presets") }, false, 302, 1 },
        { "to another scheme", { redirectTo ("file:///etc/passwd", 301) }, false, 301, 1 },
        { "without a Location", { answer (303, {}) }, false, 303, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new server for each case, so request counts start at zero and no queued reply is left
        // over for the next one.
        LocalCatalog catalog;
        for (const auto& reply : c.replies)
            catalog.server.queueReply (reply);
        catalog.list();
        ASSERT_TRUE (catalog.waitFor (1));
        const auto& error = catalog.lists[0].error;
        EXPECT_EQ (error.ok, c.ok);
        EXPECT_EQ (error.httpStatus, c.httpStatus);
        EXPECT_EQ (error.message, c.ok ? juce::String() : "Online Library returned HTTP " + juce::String (c.httpStatus) + ".");
        EXPECT_EQ (catalog.server.getRequestCount(), c.requests);
        EXPECT_EQ (catalog.lists[0].response.items.size(), c.ok ? 1u : 0u);
    }

    LocalCatalog relative;
    relative.server.queueReply (redirectTo ("moved?x=1"));
    relative.list();
    ASSERT_TRUE (relative.waitFor (1));
    // A relative Location replaces the last segment of the address that was asked for, so
    // "presets" gives way to "moved?x=1" under the same API path.
    EXPECT_EQ (relative.server.getRequests().at (1).target, apiPath + "/moved?x=1");
    // Each hop is a request of its own, so the headers have to be set again on it.
    EXPECT_EQ (relative.server.getRequests().at (1).header ("User-Agent"), "Orlune/2.3.0 (catalog-browser)");
}

TEST (CatalogService, NothingCallsBackOnceTheServiceIsGone)
{
    LocalCatalog catalog;
    catalog.server.queueReply (answer (200, onePage, 300));
    auto stalled = answer (200, onePage);
    stalled.stallAfterHeaders = true;
    catalog.server.queueReply (stalled);
    catalog.list();
    catalog.detail ("x");
    // Both requests must be in progress before the service goes. Which one gets the delayed reply
    // and which the stalled one does not matter here.
    ASSERT_TRUE (catalog.server.waitForRequests (2, 20000));

    // The stalled answer is cancelled, not waited out.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    catalog.service.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, orlune::test::wallClockLimit (2.0) * 1000.0);

    // Runs past the 300 ms delay of the first reply, so a callback that outlived the service would
    // have its chance to show up in the vectors.
    pumpMessagesFor (600);
    EXPECT_TRUE (catalog.lists.empty());
    EXPECT_TRUE (catalog.details.empty());
}
} // namespace
