#pragma once

#include "core/HttpClient.h"

#include <juce_core/juce_core.h>

namespace orlune::online
{
// One GET (or POST) of a Community client, made on the client's worker thread through the
// app's HTTP client (orlune::HttpClient) with the Community's rules: it opens only addresses
// of the app's one outgoing-address policy (orlune::isIngestEndpointAllowed: https
// with a host, or http to this machine's loopback) and follows redirects by hand, at most
// five, each new address through the same policy; a redirect it does not follow ends the
// request with the redirect's own status. The worker's exit signal (a thread's, or a pool
// job's) or cancel() ends the request (see CancellableWebStream: a connection or read blocked
// by a server that stopped sending ends within its grace). So does its deadline: the whole
// request, redirects and body included, ends that long after its first connection began,
// however slowly the server keeps sending (curl alone gives up only below 100 bytes a
// second); a body cut off by it reads as failed.
//
// Worker thread only, except that the exit signal and cancel() may come from any thread.
class CommunityHttpGet : private juce::Thread::Listener
{
public:
    static constexpr int maxRedirects = 5;

    // The Community's rules. `extraHeaders`: request header lines, each ending in CR LF.
    // `deadlineMs`: the longest the request may take, from its first connection to the end
    // of its body. `redirectsToFollow`: 0 ends every request with its first answer, a
    // redirect's status and headers included.
    static HttpClient::Rules rulesFor (juce::String extraHeaders, int connectionTimeoutMs, int deadlineMs,
                                       int redirectsToFollow = maxRedirects);

    CommunityHttpGet (juce::Thread& worker, juce::String extraHeaders, int connectionTimeoutMs, int deadlineMs,
                      int redirectsToFollow = maxRedirects);
    // The same for a pool job: its exit signal cancels the request.
    CommunityHttpGet (juce::ThreadPoolJob& job, juce::String extraHeaders, int connectionTimeoutMs, int deadlineMs,
                      int redirectsToFollow = maxRedirects);
    // A pool job's request under rules of its own.
    CommunityHttpGet (juce::ThreadPoolJob& job, HttpClient::Rules rules);
    ~CommunityHttpGet() override;

    // The client's outcome for `url`, redirects followed.
    HttpClient::Outcome fetch (const juce::String& url);
    // True when an answer arrived, whatever its status (a redirect not followed included);
    // false when no connection was made: an address outside the policy, a connection that
    // failed, the deadline, or an exit signal.
    bool open (const juce::String& url);

    int getStatusCode() const noexcept { return client.getStatusCode(); }
    // Keys compared ignoring case.
    const juce::StringPairArray& getResponseHeaders() const noexcept { return client.getResponseHeaders(); }

    // One POST of the address's parameters and files in the body (multipart when it holds
    // files), under the same policy as open() but following no redirect: a redirect's answer
    // is the answer. True when an answer arrived.
    bool post (const juce::URL& url);

    // Reads up to `maxBytes` body bytes; 0 at the end of the body, on an error or once the
    // request was cancelled (readFailed() tells the last two from the first).
    int read (void* buffer, int maxBytes) { return client.read (buffer, maxBytes); }
    // True once a read ended on an error: the connection was lost or closed before the body's
    // declared end, or the request was cancelled. The body read so far is then not the whole.
    bool readFailed() const noexcept { return client.readFailed(); }

    using BodyRead = HttpClient::BodyRead;
    // Reads the whole body into `body`, but never more than maxBytes + 1 bytes.
    BodyRead readBody (juce::MemoryBlock& body, size_t maxBytes) { return client.readBody (body, maxBytes); }

    // Closes the stream; the request cannot be read any more.
    void close() { client.close(); }

    // Cancels the request for good: the open stream and any later one. Any thread; it waits
    // up to CancellableWebStream::stalledCallGraceMs for a call the worker is making on the
    // stream.
    void cancel() { client.cancel(); }

    // The address `location` (a Location header) names, relative to `current`; empty when it
    // names none (HttpRedirectPolicy::resolve). Any thread.
    static juce::String resolveRedirect (const juce::String& current, const juce::String& location);

private:
    CommunityHttpGet (juce::Thread* worker, juce::ThreadPoolJob* job, HttpClient::Rules rules);
    void exitSignalSent() override;

    // Exactly one of the two is set.
    juce::Thread* const worker;
    juce::ThreadPoolJob* const job;
    HttpClient client;

    JUCE_DECLARE_NON_COPYABLE (CommunityHttpGet)
};
} // namespace orlune::online
