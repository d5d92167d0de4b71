#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace orlune::online
{
// One GET of a Community client, made on the client's worker thread. It opens only addresses
// of the app's one outgoing-address policy (orlune::intent::isIngestEndpointAllowed: https
// with a host, or http to this machine's loopback) and follows redirects by hand, at most
// five, each new address through the same policy; a redirect it does not follow ends the
// request with the redirect's own status. The worker's exit signal cancels the open stream,
// so a connection or a read blocked in it returns at once.
//
// Worker thread only, except that the exit signal may come from any thread.
class CommunityHttpGet : private juce::Thread::Listener
{
public:
    static constexpr int maxRedirects = 5;

    // `extraHeaders`: request header lines, each ending in CR LF.
    CommunityHttpGet (juce::Thread& worker, juce::String extraHeaders, int connectionTimeoutMs);
    ~CommunityHttpGet() override;

    // True when an answer arrived, whatever its status; false when no connection was made:
    // an address outside the policy, a connection that failed, or an exit signal.
    bool open (const juce::String& url);

    int getStatusCode() const noexcept { return statusCode; }
    // Keys compared ignoring case.
    const juce::StringPairArray& getResponseHeaders() const noexcept { return responseHeaders; }

    // Reads up to `maxBytes` body bytes; 0 at the end of the body, on an error or once the
    // request was cancelled.
    int read (void* buffer, int maxBytes);

    // Reads the whole body into `body`, but never more than `maxBytes`: false (with the first
    // maxBytes + 1 bytes read) when the body is longer.
    bool readBody (juce::MemoryBlock& body, size_t maxBytes);

    // Closes the stream; the request cannot be read any more.
    void close();

    // The address `location` (a Location header) names, relative to `current`; empty when it
    // names none. Any thread.
    static juce::String resolveRedirect (const juce::String& current, const juce::String& location);

private:
    void exitSignalSent() override;
    bool connectOnce (const juce::String& address);
    void replaceStream (std::unique_ptr<juce::WebInputStream> next);

    juce::Thread& worker;
    const juce::String extraHeaders;
    const int connectionTimeoutMs;

    std::mutex streamLock;
    std::unique_ptr<juce::WebInputStream> stream; // replaced under streamLock
    bool cancelled = false;                       // guarded by streamLock

    int statusCode = 0;
    juce::StringPairArray responseHeaders;

    JUCE_DECLARE_NON_COPYABLE (CommunityHttpGet)
};
} // namespace orlune::online
