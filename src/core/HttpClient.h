#pragma once

#include "core/HttpRedirects.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace orlune
{
class StreamDeadline;

// The answer to one request that followed no redirect. Moving it moves the stream.
struct HttpAnswer
{
    int statusCode = 0;            // 0 when none
    juce::StringPairArray headers; // keys compared ignoring case
    std::unique_ptr<juce::InputStream> stream; // the body; null when no answer came
};

// The app's one HTTP client: one request of the Community client or of the updater, from its
// first connection to the end of its body. It owns what every caller needs alike:
// - the addresses it may ask for (`mayRequest`, the first one and every redirect's target),
// - the redirects, followed by hand one request per address (HttpRedirectPolicy),
// - an overall deadline from the first connection on, redirects and body included, and an
//   optional stall limit, both kept by a StreamDeadline that cancels a blocked connection or
//   read,
// - cancellation from any thread (cancel(), or a flag the caller raises),
// - a cap on a body read into memory.
// What a caller decides for itself is data in Rules: its limits, its headers, its address
// rules, and how one request is made (`connect`; the web stream by default).
//
// The worker that makes the request only, except cancel(), which any thread may call.
class HttpClient
{
public:
    // Makes one request to `address` following no redirect; a stream it answers with is put
    // under `deadline`'s watch before it connects, so that the deadline can end a connection
    // that hangs before the first body bytes.
    using Connect =
        std::function<HttpAnswer (const juce::String& address, int connectionTimeoutMs, StreamDeadline& deadline)>;

    struct Rules
    {
        // How many redirects, which answers are redirects, which targets may be followed.
        HttpRedirectPolicy redirects;
        // Every address asked for, the first one included; an address it refuses is never
        // asked for.
        std::function<bool (const juce::String&)> mayRequest;
        // The most one request's connection waits; less when less of the deadline is left.
        int connectionTimeoutMs = 15000;
        // The longest the whole request may take, from its first connection to the end of
        // its body.
        double deadlineMs = 60000.0;
        // Above 0: the request ends once no progress was marked for that long.
        double stallMs = 0.0;
        // Request header lines of the default connection, each ending in CR LF.
        juce::String extraHeaders;
        // Milliseconds for the deadline; the high-resolution counter when empty.
        std::function<double()> clock;
        // One request; the web stream (connectWeb) when empty.
        Connect connect;
    };

    enum class Outcome
    {
        answer,            // the final answer arrived, whatever its status
        refused,           // an address mayRequest refused: nothing was asked of it
        redirectOverLimit, // a redirect after the most redirects: it is the last answer
        redirectRefused,   // a redirect naming no address or one the policy refuses: the last answer
        noAnswer,          // the connection failed or no answer came
        cancelled,         // cancel() or the caller's flag
        timedOut           // the deadline was reached before the answer came
    };

    // `cancelFlag`: the caller's own cancel flag (may be null), read before every request and
    // by the deadline's watchdog.
    explicit HttpClient (Rules rules, const std::atomic<bool>* cancelFlag = nullptr);
    ~HttpClient();

    // Asks for `url`, following redirects. The answer's status, headers and body stay
    // readable after a redirect outcome too.
    Outcome get (const juce::String& url);
    // One request of `url` (a POST of its parameters and files when `usePost`), following no
    // redirect. Only through the default connection.
    Outcome requestOnce (const juce::URL& url, bool usePost);

    int getStatusCode() const noexcept { return statusCode; }
    // Keys compared ignoring case.
    const juce::StringPairArray& getResponseHeaders() const noexcept { return responseHeaders; }
    // The last answer's body; null when there is none.
    juce::InputStream* getBody() const noexcept { return body.get(); }
    // The address the last answer came from.
    const juce::String& getAddress() const noexcept { return address; }
    // The clock's value when the first request began (the deadline's start); 0 before.
    double getStartMs() const noexcept { return startMs; }
    // The clock of the rules.
    double now() const { return rules.clock(); }
    // True once the deadline or the stall limit ended the request, or the caller's flag was
    // seen by its watchdog.
    bool deadlineFired() const noexcept;
    // Records progress of the body now, for the stall limit.
    void markProgress();

    // Reads up to `maxBytes` body bytes and marks progress; 0 at the end of the body, on an
    // error, once cancelled or once the deadline fired (readFailed() tells the last three
    // from the first).
    int read (void* buffer, int maxBytes);
    // True once a read ended on an error: the connection was lost or closed before the body's
    // declared end, the request was cancelled or its deadline fired.
    bool readFailed() const noexcept { return bodyFailed; }

    enum class BodyRead
    {
        whole,   // the body as the server sent it, at most maxBytes
        tooLong, // more than maxBytes: the first maxBytes + 1 bytes are in the block
        failed   // the body ended on an error, was cancelled or ran past the deadline
    };
    // Reads the whole body into `block`, but never more than maxBytes + 1 bytes.
    BodyRead readBody (juce::MemoryBlock& block, size_t maxBytes);

    // Lets the answer go; it cannot be read any more.
    void close();
    // Cancels the request for good: the open stream and any later one. Any thread; it waits
    // up to CancellableWebStream::stalledCallGraceMs for a call the worker is making on the
    // stream.
    void cancel();

    // One request through JUCE's web stream that follows no redirect: the answer whenever the
    // status and headers arrived, even if the body then broke off (reading it tells).
    static HttpAnswer connectWeb (const juce::URL& url, bool usePost, const juce::String& extraHeaders,
                                  int connectionTimeoutMs, StreamDeadline* deadline);

private:
    bool cancelRequested() const;
    Outcome connectOnce (const juce::String& target, const juce::URL* postUrl);
    void replaceBody (std::unique_ptr<juce::InputStream> next);

    Rules rules;
    const std::atomic<bool>* const cancelFlag;
    std::atomic<bool> cancelled{false};
    double startMs = 0.0;
    std::unique_ptr<StreamDeadline> deadline; // from the first request on

    std::mutex bodyLock;
    std::unique_ptr<juce::InputStream> body; // replaced by the worker only, under bodyLock

    juce::String address;
    int statusCode = 0;
    juce::StringPairArray responseHeaders;
    bool bodyFailed = false;

    JUCE_DECLARE_NON_COPYABLE (HttpClient)
};
} // namespace orlune
