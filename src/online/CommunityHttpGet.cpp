#include "online/CommunityHttpGet.h"

#include "core/CancellableWebStream.h"
#include "core/HttpRedirects.h"
#include "core/StreamDeadline.h"
#include "intent/IngestEndpoint.h"

namespace orlune::online
{
CommunityHttpGet::CommunityHttpGet (juce::Thread& workerThread, juce::String headers, int timeoutMs, int budgetMs,
                                    int redirects)
    : CommunityHttpGet (&workerThread, nullptr, std::move (headers), timeoutMs, budgetMs, redirects)
{
}

CommunityHttpGet::CommunityHttpGet (juce::ThreadPoolJob& poolJob, juce::String headers, int timeoutMs, int budgetMs,
                                    int redirects)
    : CommunityHttpGet (nullptr, &poolJob, std::move (headers), timeoutMs, budgetMs, redirects)
{
}

CommunityHttpGet::CommunityHttpGet (juce::Thread* workerThread, juce::ThreadPoolJob* poolJob, juce::String headers,
                                    int timeoutMs, int budgetMs, int redirects)
    : worker (workerThread)
    , job (poolJob)
    , extraHeaders (std::move (headers))
    , connectionTimeoutMs (timeoutMs)
    , deadlineMs (juce::jmax (0, budgetMs))
    , redirectsToFollow (juce::jlimit (0, maxRedirects, redirects))
{
    if (worker != nullptr)
        worker->addListener (this);
    else
        job->addListener (this);
    // An exit signal sent before the listener was in place.
    if (exitRequested())
        cancel();
}

CommunityHttpGet::~CommunityHttpGet()
{
    // Waits for an exit signal being delivered right now.
    if (worker != nullptr)
        worker->removeListener (this);
    else
        job->removeListener (this);
    close();
    deadline = nullptr;
}

bool CommunityHttpGet::exitRequested() const
{
    return worker != nullptr ? worker->threadShouldExit() : job->shouldExit();
}

void CommunityHttpGet::exitSignalSent()
{
    cancel();
}

void CommunityHttpGet::cancel()
{
    const std::lock_guard<std::mutex> guard (streamLock);
    cancelled = true;
    if (stream != nullptr)
        stream->cancel();
}

void CommunityHttpGet::replaceStream (std::unique_ptr<CancellableWebStream> next)
{
    {
        const std::lock_guard<std::mutex> guard (streamLock);
        std::swap (stream, next);
        // Not in use yet, so it only takes the flag.
        if (cancelled && stream != nullptr)
            stream->cancel();
        // Before the old stream goes; a new one after the deadline is cancelled at once.
        if (deadline != nullptr)
            deadline->watch (stream.get());
    }
    // `next` now holds the old stream, out of reach of the exit signal.
}

void CommunityHttpGet::close()
{
    replaceStream (nullptr);
}

juce::String CommunityHttpGet::resolveRedirect (const juce::String& current, const juce::String& location)
{
    return HttpRedirectPolicy::resolve (current, location);
}

bool CommunityHttpGet::connectOnce (const juce::URL& address, bool usePost)
{
    statusCode = 0;
    responseHeaders.clear();

    if (deadline == nullptr)
    {
        const auto clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
        deadline = std::make_unique<StreamDeadline> (nullptr, clock, clock(), (double) deadlineMs, 0.0);
    }

    replaceStream (CancellableWebStream::forRequest (address, usePost, extraHeaders, connectionTimeoutMs));
    bodyFailed = false;

    // Only this thread replaces the stream, so it stays valid while a call blocks. An answer
    // whose body then broke off counts as an answer: reading it tells (readFailed).
    const bool connected = stream->connect();
    statusCode = stream->getStatusCode();
    responseHeaders = stream->getResponseHeaders();
    if (connected && ! exitRequested())
        return true;

    close();
    return false;
}

bool CommunityHttpGet::open (const juce::String& url)
{
    // A redirect this client does not follow ends the request with the redirect's answer.
    HttpRedirectPolicy policy;
    policy.mostRedirects = redirectsToFollow;
    policy.isAllowed = [] (const juce::String& address) { return intent::isIngestEndpointAllowed (address); };

    auto address = url;
    for (int redirects = 0;; ++redirects)
    {
        if (exitRequested() || ! intent::isIngestEndpointAllowed (address)
            || ! connectOnce (juce::URL::createWithoutParsing (address), false))
            return false;

        juce::String next;
        if (policy.nextStep (address, statusCode, responseHeaders, redirects, next) != HttpRedirectPolicy::Step::follow)
            return true;
        address = next;
    }
}

bool CommunityHttpGet::post (const juce::URL& url)
{
    return ! exitRequested() && intent::isIngestEndpointAllowed (url.toString (false)) && connectOnce (url, true);
}

int CommunityHttpGet::read (void* buffer, int maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    if (stream == nullptr || exitRequested())
    {
        bodyFailed = true;
        return 0;
    }
    const int got = juce::jmax (0, stream->read (buffer, maxBytes));
    // JUCE's read comes back short only at the transfer's end, which may have been an error.
    if (got < maxBytes && stream->isError())
        bodyFailed = true;
    return got;
}

CommunityHttpGet::BodyRead CommunityHttpGet::readBody (juce::MemoryBlock& body, size_t maxBytes)
{
    body.reset();
    // The stream grows the block in steps of up to 1 MiB (appending each chunk to the block
    // itself would copy the whole body once per 16 KiB read) and trims it when it goes.
    juce::MemoryOutputStream received (body, false);
    char chunk[16384];
    while (true)
    {
        const auto room = maxBytes + 1 - received.getDataSize();
        const int got = read (chunk, (int) juce::jmin ((size_t) sizeof (chunk), room));
        if (got <= 0)
            return bodyFailed ? BodyRead::failed : BodyRead::whole;
        received.write (chunk, (size_t) got);
        if (received.getDataSize() > maxBytes)
            return BodyRead::tooLong;
    }
}
} // namespace orlune::online
