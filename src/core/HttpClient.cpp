#include "core/HttpClient.h"

#include "core/CancellableWebStream.h"
#include "core/StreamDeadline.h"

#include <cmath>

namespace orlune
{
HttpClient::HttpClient (Rules rulesToUse, const std::atomic<bool>* flag)
    : rules (std::move (rulesToUse))
    , cancelFlag (flag)
{
    if (rules.clock == nullptr)
        rules.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    rules.deadlineMs = juce::jmax (0.0, rules.deadlineMs);
}

HttpClient::~HttpClient()
{
    close();
    const std::lock_guard<std::mutex> guard (bodyLock);
    deadline = nullptr;
}

bool HttpClient::cancelRequested() const
{
    return cancelled.load() || (cancelFlag != nullptr && cancelFlag->load());
}

bool HttpClient::deadlineFired() const noexcept
{
    return deadline != nullptr && deadline->hasFired();
}

void HttpClient::markProgress()
{
    if (deadline != nullptr)
        deadline->markProgress();
}

void HttpClient::cancel()
{
    cancelled = true;
    const std::lock_guard<std::mutex> guard (bodyLock);
    // The deadline watches whatever stream is connecting or answering, and cancels any it is
    // given later.
    if (deadline != nullptr)
        deadline->fire();
}

void HttpClient::replaceBody (std::unique_ptr<juce::InputStream> next)
{
    {
        const std::lock_guard<std::mutex> guard (bodyLock);
        std::swap (body, next);
        if (deadline != nullptr)
            deadline->watch (body.get());
    }
    // `next` now holds the old body, no longer watched.
}

void HttpClient::close()
{
    replaceBody (nullptr);
}

HttpAnswer HttpClient::connectWeb (const juce::URL& url, bool usePost, const juce::String& extraHeaders,
                                   int connectionTimeoutMs, StreamDeadline* watchedBy)
{
    // Made here rather than through URL::createInputStream so that the deadline watches the
    // stream while it connects: JUCE's connect returns only with the first body bytes.
    auto stream = CancellableWebStream::forRequest (url, usePost, extraHeaders, connectionTimeoutMs);
    if (watchedBy != nullptr)
        watchedBy->watch (stream.get());

    HttpAnswer answer;
    const bool connected = stream->connect();
    answer.statusCode = stream->getStatusCode();
    answer.headers = stream->getResponseHeaders();
    if (connected)
    {
        answer.stream = std::move (stream);
        return answer;
    }
    if (watchedBy != nullptr)
        watchedBy->watch (nullptr);
    return answer;
}

HttpClient::Outcome HttpClient::connectOnce (const juce::String& target, const juce::URL* postUrl)
{
    if (rules.mayRequest == nullptr || ! rules.mayRequest (target))
        return Outcome::refused;
    if (cancelRequested())
        return Outcome::cancelled;

    if (deadline == nullptr)
    {
        startMs = rules.clock();
        const std::lock_guard<std::mutex> guard (bodyLock);
        deadline = std::make_unique<StreamDeadline> (nullptr, rules.clock, startMs, rules.deadlineMs, rules.stallMs,
                                                     cancelFlag);
        // A cancel that came before the deadline was there.
        if (cancelled)
            deadline->fire();
    }
    const double remaining = rules.deadlineMs - (rules.clock() - startMs);
    if (remaining < 1.0)
        return Outcome::timedOut;

    // The answer before this one is let go first, no longer watched.
    close();
    address = target;
    statusCode = 0;
    responseHeaders.clear();
    bodyFailed = false;

    const int connectionTimeoutMs = (int) std::min (std::floor (remaining), (double) rules.connectionTimeoutMs);
    auto answer = postUrl != nullptr
                      ? connectWeb (*postUrl, true, rules.extraHeaders, connectionTimeoutMs, deadline.get())
                  : rules.connect != nullptr
                      ? rules.connect (target, connectionTimeoutMs, *deadline)
                      : connectWeb (juce::URL::createWithoutParsing (target), false, rules.extraHeaders,
                                    connectionTimeoutMs, deadline.get());
    statusCode = answer.statusCode;
    responseHeaders = answer.headers;
    replaceBody (std::move (answer.stream));

    const auto ended = cancelRequested() ? Outcome::cancelled
                       : rules.clock() - startMs >= rules.deadlineMs || deadlineFired() ? Outcome::timedOut
                                                                                          : Outcome::answer;
    if (ended != Outcome::answer)
    {
        close();
        return ended;
    }
    if (body == nullptr)
        return Outcome::noAnswer;
    return Outcome::answer;
}

HttpClient::Outcome HttpClient::get (const juce::String& url)
{
    auto target = url;
    for (int redirects = 0;; ++redirects)
    {
        if (const auto outcome = connectOnce (target, nullptr); outcome != Outcome::answer)
            return outcome;

        juce::String next;
        switch (rules.redirects.nextStep (target, statusCode, responseHeaders, redirects, next))
        {
            case HttpRedirectPolicy::Step::answer: return Outcome::answer;
            case HttpRedirectPolicy::Step::overLimit: return Outcome::redirectOverLimit;
            case HttpRedirectPolicy::Step::refused: return Outcome::redirectRefused;
            case HttpRedirectPolicy::Step::follow: break;
        }
        target = next;
    }
}

HttpClient::Outcome HttpClient::requestOnce (const juce::URL& url, bool usePost)
{
    return connectOnce (url.toString (! usePost), &url);
}

int HttpClient::read (void* buffer, int maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    if (body == nullptr || cancelRequested() || deadlineFired())
    {
        bodyFailed = true;
        return 0;
    }
    const int got = juce::jmax (0, body->read (buffer, maxBytes));
    if (got > 0)
        markProgress();
    // JUCE's read comes back short only at the transfer's end, which may have been an error.
    if (got < maxBytes)
    {
        auto* web = dynamic_cast<CancellableWebStream*> (body.get());
        if ((web != nullptr && web->isError()) || cancelRequested() || deadlineFired())
            bodyFailed = true;
    }
    return got;
}

HttpClient::BodyRead HttpClient::readBody (juce::MemoryBlock& block, size_t maxBytes)
{
    block.reset();
    // The stream grows the block in steps of up to 1 MiB (appending each chunk to the block
    // itself would copy the whole body once per 16 KiB read) and trims it when it goes.
    juce::MemoryOutputStream received (block, false);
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
} // namespace orlune
