#include "updater/JuceTransport.h"

#include "core/CancellableWebStream.h"
#include "core/OutgoingAddress.h"
#include "core/StreamDeadline.h"

namespace plinkhaus::updater
{
HttpResponse JuceTransport::open (const std::string& url, int connectionTimeoutMs, StreamDeadline* deadline)
{
    const auto address = juce::String::fromUTF8 (url.c_str());
    if (!orlune::isIngestEndpointAllowed (address))
        return {};

    auto response = orlune::HttpClient::connectWeb (juce::URL (address), false, {}, connectionTimeoutMs, deadline);
    // An answer whose transfer already ended on an error is no answer for the updater.
    auto* web = dynamic_cast<orlune::CancellableWebStream*> (response.stream.get());
    if (web == nullptr || !web->isError())
        return response;

    if (deadline != nullptr)
        deadline->watch (nullptr);
    response.stream = nullptr;
    return response;
}
} // namespace plinkhaus::updater
