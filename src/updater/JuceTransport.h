#pragma once

#include "updater/UpdaterRecords.h"

namespace plinkhaus::updater
{
// The production transport: a plain GET through JUCE's web stream (libcurl) that follows no
// redirect, capturing the status code and the response headers. It opens only addresses of
// the app's one outgoing-address policy: https with a host, or http to this machine's
// loopback; anything else is answered as a failed request without touching the network.
// Thread-safe; every call opens its own stream.
class JuceTransport : public IUpdaterTransport
{
public:
    HttpResponse open (const std::string& url, int connectionTimeoutMs, StreamDeadline* deadline) override;
};
} // namespace plinkhaus::updater
