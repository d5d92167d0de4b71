/*
 * Carries one batch to the ingest service and turns the answer into a verdict. post() runs the
 * exchange on a local client, which it publishes under the lock so that cancel() can reach it from
 * another thread. The cancelled flag outlasts the request and blocks later ones until reset().
 * judgeIngestResponse() works on the returned response alone and shares no state with the sender.
 */
#include "intent/IngestRequest.h"

#include "core/HttpClient.h"
#include "core/JsonValue.h"
#include "core/OutgoingAddress.h"
#include "core/ShallowParsing.h"

namespace orlune::intent
{
namespace
{
// The service answers with a small JSON object; more than this is not read.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// A count of the answer under its name, else under its second name; 0 when neither is there.
int responseCount (const juce::var& answer, const char* name, const char* secondName)
{
    auto value = answer.getProperty (name, {});
    // A zero present under the first name is kept; the second name is read only when the first is
    // absent.
    if (value.isVoid() || value.isUndefined())
        value = answer.getProperty (secondName, {});
    return (int) value;
}

bool isAccepted (const IngestResponse& response, const juce::var& answer, int eventCount)
{
    // Without the count check an empty batch would pass the sum below, as 0 + 0 == 0.
    if (! response.opened || response.status != 200 || eventCount < 1 || ! isJsonObject (answer))
        return false;

    if (! (bool) answer.getProperty ("success", false))
        return false;

    if ((bool) answer.getProperty ("allEventsStored", false))
        return true;

    const int accepted = responseCount (answer, "accepted", "acceptedEvents");
    const int duplicates = responseCount (answer, "duplicates", "duplicateEvents");
    const int rejected = responseCount (answer, "rejected", "rejectedEvents");
    // For 10 events, 7 accepted and 3 duplicates pass; 7 and 2 do not, because one event is
    // unaccounted for.
    return accepted + duplicates == eventCount && rejected == 0;
}

bool isTooLarge (const IngestResponse& response)
{
    if (response.status == 413)
        return true;

    // The body is searched whatever the status, so a size refusal sent under another code is
    // recognised too.
    for (const char* marker : { "payload_too_large", "too_large", "request entity too large" })
        if (response.body.containsIgnoreCase (marker))
            return true;

    return false;
}

bool isIngestDisabled (const IngestResponse& response, const juce::var& answer)
{
    if (response.status != 403)
        return false;

    // In a JSON answer only an exact code or error value counts, not a message that mentions the
    // word. Other bodies are searched as plain text.
    if (isJsonObject (answer))
        return answer.getProperty ("code", {}).toString() == "ingest_disabled"
               || answer.getProperty ("error", {}).toString() == "ingest_disabled";

    return response.body.containsIgnoreCase ("ingest_disabled");
}
} // namespace

juce::String IngestResponse::codeText() const
{
    if (! opened && status == 0)
        return "transport_error";
    return "http_" + juce::String (status);
}

IngestVerdict judgeIngestResponse (const IngestResponse& response, int eventCount)
{
    if (! response.opened)
        return IngestVerdict::failure;

    const auto answer = parsing::parseJson (response.body);

    // Tested first, so a stored batch is not taken for an oversized one when its answer happens to
    // contain a size marker.
    if (isAccepted (response, answer, eventCount))
        return IngestVerdict::accepted;
    if (isTooLarge (response))
        return IngestVerdict::tooLarge;
    if (isIngestDisabled (response, answer))
        return IngestVerdict::ingestDisabled;
    return IngestVerdict::failure;
}

IngestRequest::IngestRequest (double deadline)
    : deadlineMs (deadline)
{
}

IngestResponse IngestRequest::post (const juce::String& endpoint, const juce::MemoryBlock& body, const juce::String& headers)
{
    IngestResponse response;
    HttpClient::Rules rules;
    rules.mayRequest = [] (const juce::String& address) { return isIngestEndpointAllowed (address); };
    rules.connectionTimeoutMs = kConnectionTimeoutMs;
    rules.deadlineMs = deadlineMs;
    rules.extraHeaders = headers;
    HttpClient client (std::move (rules));

    {
        // Checking the flag and publishing the client under one lock leaves no gap: cancel()
        // either comes first and stops the request here, or finds the pointer and aborts it.
        const std::lock_guard<std::mutex> guard (lock);
        if (cancelled)
            return response;
        inFlight = &client;
    }

    // Runs without the lock, or cancel() would have to wait for the request it is meant to abort.
    const auto outcome = client.requestOnce (juce::URL (endpoint).withPOSTData (body), true);
    response.status = client.getStatusCode();
    if (outcome == HttpClient::Outcome::answer)
    {
        juce::MemoryBlock answer;
        if (client.readBody (answer, kMaxAnswerBytes) == HttpClient::BodyRead::failed)
        {
            response.status = 0; // cut off by the deadline or cancelled: no answer
        }
        else
        {
            response.opened = true;
            response.body = juce::String::createStringFromData (answer.getData(),
                                                                (int) juce::jmin (answer.getSize(), kMaxAnswerBytes));
        }
    }
    client.close();

    {
        // The pointer must be cleared before the local client is destroyed. A cancel that arrived
        // after the answer was read still voids it here.
        const std::lock_guard<std::mutex> guard (lock);
        inFlight = nullptr;
        if (cancelled)
            response.opened = false;
    }

    return response;
}

void IngestRequest::cancel()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = true;
    // Called with the lock held, so post() cannot clear the pointer and destroy the client during
    // the call.
    if (inFlight != nullptr)
        inFlight->cancel();
}

void IngestRequest::reset()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Needed after each cancel() before post() will send again.
    cancelled = false;
}
} // namespace orlune::intent
