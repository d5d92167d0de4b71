/*
 * Answers HTTP requests on the loopback address with replies a test has scripted, and records what
 * was asked. The server thread accepts connections and gives each a thread, which reads one
 * request, shows it to the observer, picks the reply while recording the request, then sends,
 * delays or stalls as the reply says. One mutex guards the script, default reply, observer and
 * recorded requests; the list of connections belongs to the server thread alone. Socket waits are
 * cut into short polls so that stopping the server ends them.
 */
#include "support/ScriptedHttpServer.h"

#include <cerrno>
#include <sys/socket.h>

namespace orlune::test
{
namespace
{
// The longest single wait on a socket before the stop flag is looked at again.
constexpr int kPollMs = 20;
constexpr int kSendIdleLimitMs = 60000;

const char* reasonPhrase (int status)
{
    switch (status)
    {
        case 100: return "Continue";
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// A line without a colon counts as a name as a whole, and header() then finds an empty value for
// it.
juce::String headerName (const juce::String& line)
{
    return line.upToFirstOccurrenceOf (":", false, false).trim();
}
} // namespace

// The first matching line wins, and only its first colon splits it, so a value may hold colons. An
// absent header and an empty one both give an empty string.
juce::String ScriptedHttpServer::Request::header (const juce::String& name) const
{
    for (const auto& line : headerLines)
        if (headerName (line).equalsIgnoreCase (name))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}

int ScriptedHttpServer::Request::countHeaders (const juce::String& name) const
{
    int count = 0;
    for (const auto& line : headerLines)
        if (headerName (line).equalsIgnoreCase (name))
            ++count;
    return count;
}

ScriptedHttpServer::ScriptedHttpServer()
    : juce::Thread ("ScriptedHttpServer")
{
    // Port 0 lets the system choose a free port, so several servers can run side by side. The port
    // is known before the thread starts.
    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    jassert (port > 0);
    startThread();
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // Connection threads watch this same flag, and run() joins them before it ends. The listener
    // is closed after that, since run() waits on it.
    signalThreadShouldExit();
    stopThread (5000);
    listener.close();
}

int ScriptedHttpServer::findClosedPort()
{
    // The port is read before the temporary server is destroyed, so the caller gets one that was
    // just bound and is closed again. Nothing reserves it afterwards.
    const ScriptedHttpServer gone;
    return gone.getPort();
}

juce::String ScriptedHttpServer::urlFor (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

// The observer runs on connection threads, possibly several at once. A request already being
// served may still call the one replaced here.
void ScriptedHttpServer::setRequestObserver (std::function<void (const Request&)> observer)
{
    const std::lock_guard<std::mutex> guard (lock);
    requestObserver = std::move (observer);
}

void ScriptedHttpServer::setDefaultReply (const Reply& reply)
{
    const std::lock_guard<std::mutex> guard (lock);
    defaultReply = reply;
}

// Queued replies are used once each, in order; the default reply answers whenever the queue is
// empty.
void ScriptedHttpServer::queueReply (const Reply& reply)
{
    const std::lock_guard<std::mutex> guard (lock);
    script.push_back (reply);
}

std::vector<ScriptedHttpServer::Request> ScriptedHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return requests;
}

// Clears the record but leaves queued replies in place; waitForRequests() then counts from zero
// again.
void ScriptedHttpServer::forgetRequests()
{
    const std::lock_guard<std::mutex> guard (lock);
    requests.clear();
}

int ScriptedHttpServer::getRequestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) requests.size();
}

// The count is a total, not a number of new requests: with two recorded, waiting for 2 returns at
// once. The lock is released during the wait, so serve() can record.
bool ScriptedHttpServer::waitForRequests (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    return requestArrived.wait_for (guard, std::chrono::milliseconds (timeoutMs),
                                    [&] { return (int) requests.size() >= count; });
}

// The caller must hold the lock; taking it here as well would deadlock.
ScriptedHttpServer::Reply ScriptedHttpServer::nextReply()
{
    if (script.empty())
        return defaultReply;

    auto reply = script.front();
    script.pop_front();
    return reply;
}

void ScriptedHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, kPollMs) != 1)
            continue;

        std::shared_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        // Finished threads are collected at each new connection, so the list does not grow with
        // every request served.
        joinConnections (false);
        if (client == nullptr)
            continue;

        // Shared by the thread and its list entry, which tells joinConnections() whether a join
        // would have to wait.
        auto finished = std::make_shared<std::atomic<bool>> (false);
        connections.push_back ({ std::thread ([this, client, finished]
                                              {
                                                  serve (*client);
                                                  client->close();
                                                  finished->store (true);
                                              }),
                                 finished });
    }
    // The connection threads use this object, so all must end before run() does.
    joinConnections (true);
}

void ScriptedHttpServer::joinConnections (bool all)
{
    // Each thread is joined before its entry is erased, because destroying a joinable std::thread
    // ends the program.
    std::erase_if (connections,
                   [all] (Connection& connection)
                   {
                       if (! all && ! connection.finished->load())
                           return false;
                       connection.thread.join();
                       return true;
                   });
}

// Writes the whole answer, or what the client still takes: a client that stops reading and
// closes early costs the rest of the answer, never a SIGPIPE that would end the test program.
// The socket does not block, so a full buffer is waited out, however slowly the client reads
// (a sanitizer build under load may not read for seconds), until the server stops or the client
// has taken nothing for a minute.
void ScriptedHttpServer::sendAll (juce::StreamingSocket& client, const char* data, size_t size)
{
    // Each wait counts as a full 20 ms, so 3000 in a row without a byte taken reach the limit.
    int idleMs = 0;
    while (size > 0)
    {
        const auto sent = ::send (client.getRawSocketHandle(), data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && idleMs < kSendIdleLimitMs && ! threadShouldExit())
        {
            if (client.waitUntilReady (false, kPollMs) < 0)
                return;
            idleMs += kPollMs;
            continue;
        }
        // Reached on a socket error, at the idle limit or when the server stops; the caller is not
        // told that the rest was dropped.
        if (sent <= 0)
            return;
        idleMs = 0;
        // A send may take part of the data: of 100000 bytes with 65536 taken, 34464 remain for the
        // next round.
        data += sent;
        size -= (size_t) sent;
    }
}

// A closed connection also counts as readable, and the read that follows returns 0, so callers
// check both results. There is no time limit here.
bool ScriptedHttpServer::waitReadable (juce::StreamingSocket& client)
{
    while (! threadShouldExit())
    {
        const int ready = client.waitUntilReady (true, kPollMs);
        if (ready < 0)
            return false;
        if (ready == 1)
            return true;
    }
    return false;
}

// Returns false if the connection or the server ends before the request is complete; serve() then
// neither records nor answers it.
bool ScriptedHttpServer::readRequest (juce::StreamingSocket& client, Request& request)
{
    juce::MemoryBlock received;
    char chunk[65536];
    int headerEnd = -1;

    // Gives the index just past the blank line, 18 for "GET / HTTP/1.1" with its two line ends. It
    // scans from the start each time because the four bytes may be split between reads.
    const auto findHeaderEnd = [&received]
    {
        const auto* bytes = static_cast<const char*> (received.getData());
        for (size_t i = 3; i < received.getSize(); ++i)
            if (bytes[i - 3] == '\r' && bytes[i - 2] == '\n' && bytes[i - 1] == '\r' && bytes[i] == '\n')
                return (int) i + 1;
        return -1;
    };

    while (headerEnd < 0)
    {
        if (! waitReadable (client))
            return false;
        // With false, the read returns what has arrived instead of waiting to fill the chunk.
        const int got = client.read (chunk, (int) sizeof (chunk), false);
        if (got <= 0)
            return false;
        received.append (chunk, (size_t) got);
        headerEnd = findHeaderEnd();
    }

    const auto head = juce::String::fromUTF8 (static_cast<const char*> (received.getData()), headerEnd);
    auto lines = juce::StringArray::fromLines (head);
    lines.removeEmptyStrings();
    if (lines.isEmpty())
        return false;

    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", {});
    request.method = requestLine[0];
    request.target = requestLine[1];
    lines.remove (0);
    request.headerLines = lines;

    // Without this header the length is 0 and no further body bytes are waited for.
    const auto contentLength = (size_t) request.header ("Content-Length").getLargeIntValue();

    // A client that sends this header may hold its body back until it gets the interim answer, so
    // it must go out before the body is read.
    if (request.header ("Expect").equalsIgnoreCase ("100-continue"))
    {
        const juce::String goOn ("HTTP/1.1 100 Continue\r\n\r\n");
        sendAll (client, goOn.toRawUTF8(), goOn.getNumBytesAsUTF8());
    }

    // The last read may have run past the headers: of 70 bytes with a 50-byte head, 20 already
    // belong to the body.
    request.body.append (static_cast<const char*> (received.getData()) + headerEnd, received.getSize() - (size_t) headerEnd);

    while (request.body.getSize() < contentLength)
    {
        if (! waitReadable (client))
            return false;
        const int got = client.read (chunk, (int) sizeof (chunk), false);
        if (got <= 0)
            return false;
        request.body.append (chunk, (size_t) got);
    }

    return true;
}

void ScriptedHttpServer::serve (juce::StreamingSocket& client)
{
    Request request;
    if (! readRequest (client, request))
        return;

    // Copied under the lock but called without it, so an observer may use the server's locking
    // methods. The request is not yet in the record at that point.
    std::function<void (const Request&)> observer;
    {
        const std::lock_guard<std::mutex> guard (lock);
        observer = requestObserver;
    }
    if (observer)
        observer (request);

    Reply reply;
    {
        // The n-th request recorded gets the n-th reply.
        const std::lock_guard<std::mutex> guard (lock);
        reply = nextReply();
        // The request is moved away here and must not be read below.
        requests.push_back (std::move (request));
    }
    // Waiters wake before the delay and the answer, so a recorded request may still be unanswered.
    requestArrived.notify_all();

    // Delays round up to whole polls: 50 ms becomes three sleeps of 20 ms.
    for (int waited = 0; waited < reply.delayMs && ! threadShouldExit(); waited += kPollMs)
        juce::Thread::sleep (kPollMs);

    // Holds the connection until the client closes it or the server stops.
    const auto hold = [this, &client]
    {
        // Bytes must be read and dropped, or they would keep the socket readable and hide the
        // client's close.
        char sink[4096];
        while (waitReadable (client) && client.read (sink, (int) sizeof (sink), false) > 0)
        {
        }
    };

    if (reply.silent)
    {
        hold();
        return;
    }

    // A binary body takes precedence over the text one.
    const auto body = reply.binaryBody.isEmpty()
                          ? reply.body.toStdString()
                          : std::string (static_cast<const char*> (reply.binaryBody.getData()), reply.binaryBody.getSize());
    juce::String answer;
    answer << "HTTP/1.1 " << reply.status << " " << reasonPhrase (reply.status) << "\r\n";
    if (reply.contentType.isNotEmpty())
        answer << "Content-Type: " << reply.contentType << "\r\n";
    // The length is that of the full body even when the reply is cut short below, so a client can
    // notice the missing bytes.
    if (reply.sendContentLength)
        answer << "Content-Length: " << (juce::int64) body.size() << "\r\n";
    // Extra headers must bring their own line ends; the last one here is the blank line that
    // closes the head.
    answer << "Connection: close\r\n" << reply.extraHeaders << "\r\n";
    const auto head = answer.toStdString();
    sendAll (client, head.data(), head.size());
    // The first mode set wins, in this order: stall after the headers, stall within the body,
    // close within the body, drip.
    if (reply.stallAfterHeaders)
    {
        hold();
        return;
    }
    // A limit of 0 counts as set and sends no body byte; a negative one turns the mode off.
    if (reply.stallAfterBodyBytes >= 0)
    {
        sendAll (client, body.data(), juce::jmin (body.size(), (size_t) reply.stallAfterBodyBytes));
        hold();
        return;
    }
    if (reply.closeAfterBodyBytes >= 0)
    {
        sendAll (client, body.data(), juce::jmin (body.size(), (size_t) reply.closeAfterBodyBytes));
        return;
    }
    if (reply.dripBytes > 0)
    {
        // Ends early once the client has gone (a write fails) or the server stops.
        for (size_t sent = 0; sent < body.size() && ! threadShouldExit(); sent += (size_t) reply.dripBytes)
        {
            // A 10-byte body dripped by 4 goes out as 4, 4 and 2.
            const auto piece = juce::jmin ((size_t) reply.dripBytes, body.size() - sent);
            if (::send (client.getRawSocketHandle(), body.data() + sent, piece, MSG_NOSIGNAL) != (ssize_t) piece)
                return;
            juce::Thread::sleep (reply.dripIntervalMs);
        }
        return;
    }
    sendAll (client, body.data(), body.size());
}
} // namespace orlune::test
