#include "intent/IngestRequest.h"

#include "core/CancellableWebStream.h"
#include "core/JsonValue.h"
#include "core/ShallowParsing.h"

namespace orlune::intent
{
namespace
{
constexpr int kConnectionTimeoutMs = 15000;
// The service answers with a small JSON object; more than this is not read.
constexpr juce::int64 kMaxAnswerBytes = 64 * 1024;

// A count of the answer under its name, else under its second name; 0 when neither is there.
int responseCount (const juce::var& answer, const char* name, const char* secondName)
{
    auto value = answer.getProperty (name, {});
    if (value.isVoid() || value.isUndefined())
        value = answer.getProperty (secondName, {});
    return (int) value;
}

bool isAccepted (const IngestResponse& response, const juce::var& answer, int eventCount)
{
    if (! response.opened || response.status != 200 || eventCount < 1 || ! isJsonObject (answer))
        return false;

    if (! (bool) answer.getProperty ("success", false))
        return false;

    if ((bool) answer.getProperty ("allEventsStored", false))
        return true;

    const int accepted = responseCount (answer, "accepted", "acceptedEvents");
    const int duplicates = responseCount (answer, "duplicates", "duplicateEvents");
    const int rejected = responseCount (answer, "rejected", "rejectedEvents");
    return accepted + duplicates == eventCount && rejected == 0;
}

bool isTooLarge (const IngestResponse& response)
{
    if (response.status == 413)
        return true;

    for (const char* marker : { "payload_too_large", "too_large", "request entity too large" })
        if (response.body.containsIgnoreCase (marker))
            return true;

    return false;
}

bool isIngestDisabled (const IngestResponse& response, const juce::var& answer)
{
    if (response.status != 403)
        return false;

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

    if (isAccepted (response, answer, eventCount))
        return IngestVerdict::accepted;
    if (isTooLarge (response))
        return IngestVerdict::tooLarge;
    if (isIngestDisabled (response, answer))
        return IngestVerdict::ingestDisabled;
    return IngestVerdict::failure;
}

IngestResponse IngestRequest::post (const juce::String& endpoint, const juce::MemoryBlock& body, const juce::String& headers)
{
    IngestResponse response;
    auto web = std::make_unique<juce::WebInputStream> (juce::URL (endpoint).withPOSTData (body), false);
    web->withExtraHeaders (headers).withConnectionTimeout (kConnectionTimeoutMs).withNumRedirectsToFollow (0);
    CancellableWebStream stream (std::move (web));

    {
        const std::lock_guard<std::mutex> guard (lock);
        if (cancelled)
            return response;
        inFlight = &stream;
    }

    response.opened = stream.connect() && ! stream.isError();
    response.status = stream.getStatusCode();
    if (response.opened)
    {
        juce::MemoryOutputStream answer;
        answer.writeFromInputStream (stream, kMaxAnswerBytes);
        response.body = answer.toString();
    }

    {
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
    if (inFlight != nullptr)
        inFlight->cancel();
}

void IngestRequest::reset()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = false;
}
} // namespace orlune::intent
