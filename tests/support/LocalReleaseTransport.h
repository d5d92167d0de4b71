#pragma once

#include "support/ScriptedHttpServer.h"
#include "updater/JuceTransport.h"

#include <mutex>
#include <string>
#include <vector>

namespace orlune::test
{
// The updater's transport for tests: addresses on the tests' release host
// "https://releases.test" go, through the production JUCE transport, to a local scripted
// server as "http://127.0.0.1:<port>"; every other address is refused without a request, so
// no test reaches another machine. Records every address it was asked to open.
class LocalReleaseTransport : public plinkhaus::updater::IUpdaterTransport
{
public:
    explicit LocalReleaseTransport (const ScriptedHttpServer& server)
        : local ("http://127.0.0.1:" + std::to_string (server.getPort()))
    {
    }

    plinkhaus::updater::HttpResponse open (const std::string& url, int connectionTimeoutMs,
                                           plinkhaus::updater::StreamDeadline* deadline) override
    {
        {
            const std::lock_guard lock (mutex);
            asked.push_back (url);
        }
        const std::string host = "https://releases.test";
        if (url.compare (0, host.size() + 1, host + "/") != 0)
            return {};
        return production.open (local + url.substr (host.size()), connectionTimeoutMs, deadline);
    }

    std::vector<std::string> askedUrls() const
    {
        const std::lock_guard lock (mutex);
        return asked;
    }

private:
    const std::string local;
    plinkhaus::updater::JuceTransport production;
    mutable std::mutex mutex;
    std::vector<std::string> asked;
};

// A monotonic clock that runs `speed` times faster than real time, from 0.
struct FastClock
{
    double speed = 1.0;
    double startMs = juce::Time::getMillisecondCounterHiRes();

    double operator()() const { return (juce::Time::getMillisecondCounterHiRes() - startMs) * speed; }
};
} // namespace orlune::test
