#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orlune::test
{
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks to a web service. It
// listens on a free port from construction to destruction, serves each connection on a thread
// of its own (so a slow or stalled answer holds up no other), records every request (request
// line, headers, body) and answers from a script the test fills in, in the order the requests
// arrive; when the script is empty it answers with the default reply. Requests are read
// whole, "Expect: 100-continue" included; each answer closes its connection.
class ScriptedHttpServer : private juce::Thread
{
public:
    struct Reply
    {
        int status = 200;
        juce::String body;
        // Extra header lines, each ending in CR LF (e.g. "Location: ...\r\n").
        juce::String extraHeaders{};
        // Waits this long before answering.
        int delayMs = 0;
        // Never answers; the connection stays open until the client gives up or the server
        // stops.
        bool silent = false;
        // Sends the status line and the headers (with the body's length), then nothing more,
        // holding the connection as a silent reply does.
        bool stallAfterHeaders = false;
        // When 0 or more: sends the status line, the headers (with the whole body's length)
        // and this many bytes of the body, then holds the connection as a stalled reply does.
        int64_t stallAfterBodyBytes = -1;
        // When 0 or more: the same, but closes the connection after those bytes: a body cut
        // short.
        int64_t closeAfterBodyBytes = -1;
        // Sent as they are instead of `body` when not empty: a binary body.
        juce::MemoryBlock binaryBody{};
        // The "Content-Type" sent; empty sends none.
        juce::String contentType = "application/json";
        // False sends no "Content-Length": the body then ends where the connection closes.
        bool sendContentLength = true;
        // When above 0: the body goes out in pieces of dripBytes, one every dripIntervalMs, a
        // server that never quite stops sending.
        int dripBytes = 0;
        int dripIntervalMs = 0;
    };

    struct Request
    {
        juce::String method, target;
        // The header lines as received, without their line breaks.
        juce::StringArray headerLines;
        juce::MemoryBlock body;

        // The value of the first header of that name (ignoring case), or empty.
        juce::String header (const juce::String& name) const;
        // Every header line whose name is this one (ignoring case).
        int countHeaders (const juce::String& name) const;
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer() override;

    int getPort() const noexcept { return port; }
    // A port of 127.0.0.1 nothing listens on: one a server had, closed again.
    static int findClosedPort();
    // "http://127.0.0.1:<port>" followed by the path.
    juce::String urlFor (const juce::String& path) const;

    // Called on the server's thread with each request once it is read, before the answer.
    void setRequestObserver (std::function<void (const Request&)> observer);

    void setDefaultReply (const Reply& reply);
    // Queued replies answer the next requests in order, before the default reply.
    void queueReply (const Reply& reply);

    std::vector<Request> getRequests() const;
    int getRequestCount() const;
    // Drops the requests recorded so far; later ones count from the first again.
    void forgetRequests();
    // Waits until at least `count` requests have arrived; false on time-out.
    bool waitForRequests (int count, int timeoutMs) const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    // Joins the connection threads that have finished (all of them when `all`).
    void joinConnections (bool all);
    bool readRequest (juce::StreamingSocket& client, Request& request);
    bool waitReadable (juce::StreamingSocket& client);
    void sendAll (juce::StreamingSocket& client, const char* data, size_t size);
    // Caller holds the lock.
    Reply nextReply();

    juce::StreamingSocket listener;
    int port = 0;

    mutable std::mutex lock;
    mutable std::condition_variable requestArrived;
    std::vector<Request> requests;
    std::deque<Reply> script;
    Reply defaultReply;
    std::function<void (const Request&)> requestObserver;

    struct Connection
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Connection> connections; // the accepting thread's own

    JUCE_DECLARE_NON_COPYABLE (ScriptedHttpServer)
};
} // namespace orlune::test
