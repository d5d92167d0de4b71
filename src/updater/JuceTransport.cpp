#include "updater/JuceTransport.h"

#include "core/CancellableWebStream.h"
#include "intent/IngestEndpoint.h"
#include "core/StreamDeadline.h"

namespace plinkhaus::updater
{
HttpResponse JuceTransport::open (const std::string& url, int connectionTimeoutMs, StreamDeadline* deadline)
{
    HttpResponse response;
    const auto address = juce::String::fromUTF8 (url.c_str());
    if (!orlune::intent::isIngestEndpointAllowed (address))
        return response;

    // The stream is made here rather than through URL::createInputStream so that the deadline
    // watches it while it connects: JUCE's connect returns only with the first body bytes.
    auto stream = orlune::CancellableWebStream::forRequest (juce::URL (address), false, {}, connectionTimeoutMs);
    if (deadline != nullptr)
        deadline->watch (stream.get());

    const bool connected = stream->connect() && !stream->isError();
    response.statusCode = stream->getStatusCode();
    response.headers = stream->getResponseHeaders();
    if (connected)
    {
        response.stream = std::move (stream);
        return response;
    }

    if (deadline != nullptr)
        deadline->watch (nullptr);
    return response;
}
} // namespace plinkhaus::updater
