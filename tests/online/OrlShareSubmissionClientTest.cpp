/*
 * Runs the share submission client against a local HTTP server whose replies are scripted, then
 * checks both the request bytes the server recorded and the result handed to the callback. A rig
 * owns the server, the placeholder files, the client and the collected results. A test scripts a
 * reply, sends a request through the rig, which pumps the message loop until the result arrives,
 * and compares. Results come through that loop, so without pumping no callback would be seen. The
 * share token contains a searchable word, which lets the tests look for leaks in results, log
 * output and files.
 */
#include "online/OrlShareSubmissionClient.h"

#include "support/MessagePump.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace orlshare_submission_client_test
{
using Client = orlune::online::OrlShareSubmissionClient;
using orlune::test::pumpMessagesUntil;
using orlune::test::pumpPostedMessages;
using orlune::test::ScriptedHttpServer;
using orlune::test::TempFolder;

// The client appends "/submissions" to this base, as the first test's target check shows.
const juce::String apiPath ("/wp-json/plinkhaus/orlune/v1");
// The capitals are what the leak checks search for, so changing this text means changing those
// searches too.
const juce::String token ("tok-SECRET-4711");

// A Reply with the three fields these tests vary; JSON is the default type because most cases
// answer with it.
ScriptedHttpServer::Reply shareAnswer (int status, const juce::String& body, const juce::String& type = "application/json")
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = type;
    return reply;
}

// One part of a multipart body.
struct Part
{
    juce::String name, fileName, type, content;
};

// Splits a recorded body at its boundary. After a delimiter, "\r\n" means another part follows,
// while the closing delimiter is followed by "--", which ends the loop. The body is handled as
// text, which suits the short text placeholders the rig writes.
std::vector<Part> partsOf (const ScriptedHttpServer::Request& request)
{
    const auto boundary = request.header ("Content-Type").fromFirstOccurrenceOf ("boundary=", false, false).trim();
    const auto body = request.body.toString();
    std::vector<Part> parts;
    // Text before the first delimiter is dropped. If the delimiter is absent, rest is empty and
    // the list comes back empty.
    auto rest = body.fromFirstOccurrenceOf ("--" + boundary, false, false);
    while (rest.startsWith ("\r\n"))
    {
        // The line break before a delimiter belongs to the delimiter, so it is cut with it and
        // part.content ends exactly where the file's bytes end.
        const auto block = rest.substring (2).upToFirstOccurrenceOf ("\r\n--" + boundary, false, false);
        // Without a further delimiter this yields an empty string, so a truncated body also ends
        // the loop.
        rest = rest.substring (2).fromFirstOccurrenceOf ("\r\n--" + boundary, false, false);
        const auto headers = block.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
        Part part;
        // The first match wins, and "filename=" also contains this pattern, so the name has to
        // stand before the file name in the header.
        part.name = headers.fromFirstOccurrenceOf ("name=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        if (headers.contains ("filename=\""))
            part.fileName = headers.fromFirstOccurrenceOf ("filename=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        // Stays empty for a part without this header. When it is the last header there is no line
        // break left to find, and the rest of the text is taken.
        part.type = headers.fromFirstOccurrenceOf ("Content-Type: ", false, false).upToFirstOccurrenceOf ("\r\n", false, false);
        part.content = block.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        parts.push_back (part);
    }
    return parts;
}

// A client over the local server with the files of a complete request, and its results.
struct ShareClientRig
{
    ScriptedHttpServer server;
    TempFolder files;
    // Declared after the server because its address is needed here, and destroyed before it. The
    // two extra slashes must vanish: the first test expects exactly one before "submissions". It
    // is optional so that tests can replace or destroy the client on its own.
    std::optional<Client> client { std::in_place, server.urlFor (apiPath) + "//" };
    std::vector<Client::Result> results;

    // A request that passes the client's checks, so a test can break one field and know what
    // caused the failure. The padding, the repeated tag and the empty tag are deliberate: the
    // first test checks how they are cleaned. No artwork is set, since it is not required.
    Client::SubmitRequest complete()
    {
        Client::SubmitRequest request;
        request.packageFile = files / "Lead.orlshare";
        request.packageFile.replaceWithText ("PACKAGE-BYTES");
        request.previewFile = files / "Lead.mp3";
        request.previewFile.replaceWithText ("MP3-BYTES");
        request.title = " Lead ";
        request.creator = "Ada";
        request.genres = "Trance";
        request.tags = "a, b, a, , B";
        request.description = "A lead.";
        request.rightsConfirmed = true;
        request.shareToken = "  " + token + " ";
        request.packageId = "community-ada-lead-0123456789abcdef";
        request.presetId = "preset-0123456789abcdef";
        return request;
    }

    // Returns at once; the result lands in results when the message loop runs.
    void submit (Client::SubmitRequest request)
    {
        client->submit (std::move (request), [this] (const Client::Result& result) { results.push_back (result); });
    }

    // Submits and waits for the one result.
    Client::Result send (Client::SubmitRequest request)
    {
        // Counting beforehand tells this submission's result from those that earlier ones left in
        // the list.
        const auto before = results.size();
        submit (std::move (request));
        // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value.
        // After a timeout with no results at all, a default Result is returned.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return results.size() > before; }));
        return results.empty() ? Client::Result() : results.back();
    }
};

// Looks for the marker word instead of the whole token, so a shortened or partly masked token is
// caught too. A text field added to Result has to be added to this list as well.
bool mentionsToken (const Client::Result& result)
{
    for (const auto* text : { &result.code, &result.message, &result.userMessage, &result.status, &result.slug,
                              &result.previewStatus })
        if (text->contains ("SECRET"))
            return true;
    return false;
}

TEST (OrlShareSubmissionClient, OneMultipartPostCarriesTheMetadataTheTokenAndTheFiles)
{
    ShareClientRig rig;
    // A default reply rather than a queued one, because this test sends twice.
    rig.server.setDefaultReply (
        shareAnswer (201, R"({"ok": true, "status": "pending_review", "preset": {"id": 42, "slug": "my-sound"}, "delivery": {"enabled": false}, "preview": {"status": "processing"}})"));
    auto request = rig.complete();
    // The capitals in the extension check that the type lookup ignores case; the part must still
    // be sent as image/jpeg.
    request.artworkFile = rig.files / "cover.JPEG";
    request.artworkFile.replaceWithText ("JPEG-BYTES");

    // Error output is captured only around the upload, so whatever is logged while sending can be
    // searched for the token further down.
    testing::internal::CaptureStderr();
    const auto result = rig.send (request);
    const auto logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE (result.ok);
    EXPECT_EQ (result.code, "ok");
    EXPECT_EQ (result.httpStatus, 201);
    EXPECT_EQ (result.serverPresetId, 42);
    EXPECT_EQ (result.slug, "my-sound");
    EXPECT_EQ (result.status, "pending_review");
    EXPECT_EQ (result.previewStatus, "processing");
    EXPECT_EQ (result.userMessage, "Preset submitted and pending review.");

    ASSERT_EQ (rig.server.getRequestCount(), 1);
    const auto sent = rig.server.getRequests()[0];
    EXPECT_EQ (sent.method, "POST");
    EXPECT_EQ (sent.target, apiPath + "/submissions");
    EXPECT_EQ (sent.header ("Accept"), "application/json");
    EXPECT_EQ (sent.header ("User-Agent"), "Orlune/2.3.0 (share-submission)");
    const auto parts = partsOf (sent);
    juce::StringArray names;
    for (const auto& part : parts)
        names.add (part.name);
    // ASSERT, because the lines below index parts up to 4 and would read past the end of a shorter
    // list.
    ASSERT_EQ (names, juce::StringArray ({ "metadata", "wp_claim_token", "package_file", "preview_file", "artwork_file" }));
    EXPECT_EQ (parts[1].content, token) << "trimmed";
    EXPECT_EQ (parts[2].type, "application/vnd.plinkhaus.orlune-share");
    EXPECT_EQ (parts[2].fileName, "Lead.orlshare");
    EXPECT_EQ (parts[2].content, "PACKAGE-BYTES");
    EXPECT_EQ (parts[3].type, "audio/mpeg");
    EXPECT_EQ (parts[4].type, "image/jpeg");

    const auto metadata = juce::JSON::parse (parts[0].content);
    juce::StringArray keys;
    // Properties are listed in the order they were parsed, so this comparison fixes the order of
    // the keys as well as the set.
    for (const auto& property : metadata.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys, juce::StringArray ({ "title", "creator", "description", "genres", "tags", "rights_confirmed",
                                          "client_version", "package_id", "preset_id" }));
    EXPECT_EQ (metadata["title"].toString(), "Lead");
    // From "a, b, a, , B" the second a and the empty entry go, while b and B both stay: duplicates
    // are compared with case.
    EXPECT_EQ (juce::JSON::toString (metadata["tags"], true), R"(["a", "b", "B"])");
    EXPECT_EQ (metadata["client_version"].toString(), "2.3.0");
    EXPECT_TRUE (parts[0].content.contains ("\n")) << "the multi-line layout";
    // The token travels in its own part and must not be repeated in the metadata.
    EXPECT_FALSE (parts[0].content.contains ("SECRET"));

    // Without ids and with a missing artwork path: neither key, no artwork part.
    request.packageId = request.presetId = {};
    // An artwork path with no file behind it is ignored, unlike an existing file of the wrong
    // kind, which the next test sees refused.
    request.artworkFile = rig.files / "none.png";
    ASSERT_TRUE (rig.send (request).ok);
    const auto second = partsOf (rig.server.getRequests()[1]);
    // Metadata, token, package and preview remain.
    EXPECT_EQ (second.size(), 4u);
    const auto bare = juce::JSON::parse (second[0].content);
    EXPECT_FALSE (bare.hasProperty ("package_id"));
    EXPECT_FALSE (bare.hasProperty ("preset_id"));

    // The token went out in the upload only.
    EXPECT_FALSE (mentionsToken (result));
    EXPECT_EQ (logged.find ("SECRET"), std::string::npos);
    // Walks everything below the home folder to catch a token saved to a settings or log file;
    // files of 1,000,000 bytes or more are skipped to keep the reading bounded.
    for (const auto& file : juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
                                .findChildFiles (juce::File::findFiles, true))
        if (file.getSize() < 1'000'000)
        {
            EXPECT_FALSE (file.loadFileAsString().contains ("SECRET")) << file.getFullPathName();
        }
}

// The request's checks, the first failure winning, each answered through the message loop
// without a request.
TEST (OrlShareSubmissionClient, ChecksFailInOrderWithoutARequest)
{
    ShareClientRig rig;
    const auto folder = rig.files / "folder";
    folder.createDirectory();
    const auto wav = rig.files / "p.wav";
    wav.replaceWithText ("x");
    // Paired below with withdrawn rights: getting as far as rights_required proves that the
    // preview check accepted the capital extension.
    const auto upperMp3 = rig.files / "x.MP3";
    upperMp3.replaceWithText ("x");
    const auto gif = rig.files / "a.gif";
    gif.replaceWithText ("x");

    using Edit = std::function<void (Client::SubmitRequest&)>;
    struct Case
    {
        const char* what;
        Edit edit;
        const char* code;
    };
    // The empty request breaks several rules at once and must report the package, which shows that
    // this check comes first. The other edits mostly break a single field of a complete request.
    const Case cases[] = {
        { "everything missing", [] (auto& r) { r = {}; }, "package_required" },
        { "no preview", [] (auto& r) { r.previewFile = juce::File(); }, "preview_required" },
        { "a missing preview", [&] (auto& r) { r.previewFile = rig.files / "gone.mp3"; }, "preview_invalid" },
        { "a folder", [&] (auto& r) { r.previewFile = folder; }, "preview_invalid" },
        { "a wav", [&] (auto& r) { r.previewFile = wav; }, "preview_invalid" },
        { "MP3 in capitals passes", [&] (auto& r) { r.previewFile = upperMp3; r.rightsConfirmed = false; }, "rights_required" },
        { "a token of spaces", [] (auto& r) { r.shareToken = "   "; }, "auth_required" },
        { "genres of commas", [] (auto& r) { r.genres = " , ,, "; }, "metadata_required" },
        { "no title", [] (auto& r) { r.title = " "; }, "metadata_required" },
        { "a gif", [&] (auto& r) { r.artworkFile = gif; }, "artwork_invalid" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Built anew for each case, so one edit cannot carry over into the next.
        auto request = rig.complete();
        c.edit (request);
        const auto before = rig.results.size();
        rig.submit (request);
        // The caller can rely on submit returning before its callback runs, even when the request
        // is refused straight away.
        EXPECT_EQ (rig.results.size(), before) << "posted, never called inside submit";
        ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.results.size() > before; }));
        const auto& result = rig.results.back();
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.code, c.code);
        // Zero means that no HTTP answer was involved.
        EXPECT_EQ (result.httpStatus, 0);
        EXPECT_EQ (result.userMessage, Client::userMessageForCode (c.code, result.message));
    }
    EXPECT_EQ (rig.server.getRequestCount(), 0);
}

// Each kind of answer becomes its result.
TEST (OrlShareSubmissionClient, AnswersBecomeCodesAndSentences)
{
    // Valid JSON, but 200 arrays deep; the client has to refuse it as unreadable despite status
    // 200.
    const juce::String nested = juce::String::repeatedString ("[", 200) + juce::String::repeatedString ("]", 200);
    struct Case
    {
        const char* what;
        ScriptedHttpServer::Reply reply;
        // transport is true where a 200 answer could not be used at all, and false where the
        // server reported a failure, even with an HTML page as for the 404.
        bool ok, transport;
        const char* code;
        juce::String message, userMessage;
    };
    // A known code such as token_expired gets the client's own sentence and the server's "x" stays
    // in message. An unknown code such as title_taken shows the server's text, trimmed for the
    // user but left untrimmed in message. The long body holds 1,048,576 letters plus its JSON
    // wrapping, so it exceeds one mebibyte.
    const Case cases[] = {
        { "ok false", shareAnswer (200, R"({"ok": false})"), false, false, "server_error", {},
          "The Community Share server could not process the submission right now." },
        { "not JSON", shareAnswer (200, "thanks!", "text/plain"), false, true, "unexpected_response",
          "Community Share returned an unexpected response.", "The Community Share server returned an unexpected response." },
        { "404 page", shareAnswer (404, "<html>gone</html>", "text/html"), false, false, "unexpected_response",
          "Community Share returned HTTP 404.", "The Community Share server returned an unexpected response." },
        { "expired token", shareAnswer (401, R"({"errors": [{"code": "token_expired", "message": "x"}]})"), false, false,
          "token_expired", "x", "The Plinkhaus Share token has expired. Generate a fresh Share token and try again." },
        { "unknown code", shareAnswer (422, R"({"code": "title_taken", "message": "  Title is taken.  "})"), false, false,
          "title_taken", "  Title is taken.  ", "Title is taken." },
        { "500 without body", shareAnswer (500, {}), false, false, "server_error", "Community Share returned HTTP 500.",
          "The Community Share server could not process the submission right now." },
        { "too deep", shareAnswer (200, nested), false, true, "unexpected_response",
          "Community Share returned an unexpected response.", "The Community Share server returned an unexpected response." },
        { "too long", shareAnswer (200, "{\"ok\": true, \"x\": \"" + juce::String::repeatedString ("a", 1024 * 1024) + "\"}"),
          false, true, "unexpected_response", "Community Share returned an unexpected response.",
          "The Community Share server returned an unexpected response." },
        { "published", shareAnswer (200, R"({"ok": true, "status": "published"})"), true, false, "ok", {},
          "Preset published to the ORLUNE Community." },
        { "other status", shareAnswer (200, R"({"ok": true, "status": "queued"})"), true, false, "ok", {},
          "Preset submitted to the ORLUNE Community." },
    };
    ShareClientRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One queued reply per submission keeps cases and answers in step.
        rig.server.queueReply (c.reply);
        const auto result = rig.send (rig.complete());
        EXPECT_EQ (result.ok, c.ok);
        EXPECT_EQ (result.transportFailure, c.transport);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (result.userMessage, c.userMessage);
        // The status is kept even where the answer counts as a transport failure.
        EXPECT_EQ (result.httpStatus, c.reply.status);
    }
}

// No redirect is followed, so the token never reaches another address; a closed port or an
// address outside the policy sends nothing.
TEST (OrlShareSubmissionClient, RedirectsAreNotFollowedAndUnreachableServersFail)
{
    ShareClientRig rig;
    ScriptedHttpServer elsewhere;
    // 307 asks for the same method and body to be repeated at the new address, so following it
    // would send the token there. The second server exists to count such requests.
    auto moved = shareAnswer (307, {});
    moved.extraHeaders = "Location: " + elsewhere.urlFor (apiPath + "/submissions") + "\r\n";
    rig.server.queueReply (moved);
    const auto redirected = rig.send (rig.complete());
    EXPECT_EQ (redirected.code, "unexpected_response");
    EXPECT_EQ (redirected.message, "Community Share returned HTTP 307.");
    EXPECT_EQ (redirected.httpStatus, 307);
    EXPECT_EQ (elsewhere.getRequestCount(), 0);

    // In turn a local port with no listener, a plain http address on another host, and an empty
    // base; the three must look alike to the user.
    for (const auto& base : { "http://127.0.0.1:" + juce::String (ScriptedHttpServer::findClosedPort()) + apiPath,
                              juce::String ("http://example.com") + apiPath, juce::String() })
    {
        SCOPED_TRACE (base);
        ShareClientRig other;
        // Replaces the client that points at the rig's server, while the rig still supplies the
        // files and collects the result.
        other.client.emplace (base);
        const auto result = other.send (other.complete());
        EXPECT_EQ (result.code, "connection_failed");
        EXPECT_TRUE (result.transportFailure);
        EXPECT_EQ (result.userMessage, "Could not connect to the Community Share server.");
    }
}

// A second submission stops the first, whose result never comes, even when the second fails
// a check; a client that is gone calls nothing.
TEST (OrlShareSubmissionClient, ANewerSubmissionOrTheClientsEndDropsTheResult)
{
    ShareClientRig rig;
    // The server takes the request but holds back its answer, which keeps the submission in flight
    // for as long as the test needs.
    auto silent = shareAnswer (200, {});
    silent.silent = true;
    rig.server.queueReply (silent);
    std::vector<juce::String> firstResults;
    // Uses its own list instead of rig.submit, so a stray first result could not be mistaken for
    // the second one by send.
    rig.client->submit (rig.complete(), [&firstResults] (const Client::Result& r) { firstResults.push_back (r.code); });
    // Makes sure the first upload has really reached the server; otherwise the test might only
    // replace one that had not started.
    ASSERT_TRUE (rig.server.waitForRequests (1, 20000));
    auto refused = rig.complete();
    refused.shareToken = {};
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (rig.send (refused).code, "auth_required");
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 20000.0) << "the stalled upload was cancelled";
    // Runs whatever is still waiting in the message queue, so a late first result would show up
    // before the list is checked.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (firstResults.empty());

    rig.server.queueReply (silent);
    rig.submit (rig.complete());
    // The refused submission sent nothing, so this one is the second request the server sees.
    ASSERT_TRUE (rig.server.waitForRequests (2, 20000));
    const auto count = rig.results.size();
    // Destroys the client in mid-request. The pump afterwards gives an already posted callback its
    // chance to run, and the count proves that none did.
    rig.client.reset();
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (rig.results.size(), count);
}

// The static helpers need no server. A code is trimmed but matched with case, so "RATE_LIMITED" is
// unknown and falls back to the given message; a blank message falls back to the general sentence.
// A comma inside quotes does not split, and the quotes stay in the item. An error's code and
// message may come from different levels of the answer.
TEST (OrlShareSubmissionClient, SentencesAndCsv)
{
    EXPECT_EQ (Client::userMessageForCode (" rate_limited ", {}), "Community Share is rate-limited right now. Try again later.");
    EXPECT_EQ (Client::userMessageForCode ("RATE_LIMITED", " Slow down. "), "Slow down.") << "codes are exact";
    EXPECT_EQ (Client::userMessageForCode ("other", " "), "Community Share could not complete the submission.");
    EXPECT_EQ (Client::splitCsv (R"(a, "b, c", a, , B)"), juce::StringArray ({ "a", "\"b, c\"", "B" }));
    const auto failed = Client::parseErrorObject (juce::JSON::parse (R"({"errors": [{"message": "first"}], "code": "top"})"));
    EXPECT_EQ (failed.code, "top");
    EXPECT_EQ (failed.message, "first");
}
} // namespace orlshare_submission_client_test
