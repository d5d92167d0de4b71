/*
 * Wraps a JUCE web stream so that calls on the connection run between enter() and leave(), which
 * guarded() pairs up. The mutex covers only the flags, not the call itself, so cancel() can get in
 * while a read blocks. Once `cancelled` is set, enter() hands out no stream and the callers return
 * their fixed fallback values; `connectionEnded` keeps the underlying cancel to a single call,
 * whichever thread makes it.
 */
#include "core/CancellableWebStream.h"

namespace orlune
{
std::unique_ptr<CancellableWebStream> CancellableWebStream::forRequest (const juce::URL& address, bool usePost,
                                                                        const juce::String& extraHeaders,
                                                                        int connectionTimeoutMs)
{
    auto web = std::make_unique<juce::WebInputStream> (address, usePost);
    web->withExtraHeaders (extraHeaders);
    web->withConnectionTimeout (connectionTimeoutMs);
    web->withNumRedirectsToFollow (0);
    return std::make_unique<CancellableWebStream> (std::move (web));
}

CancellableWebStream::CancellableWebStream (std::unique_ptr<juce::WebInputStream> streamToUse)
    : stream (std::move (streamToUse))
{
    jassert (stream != nullptr);
}

CancellableWebStream::~CancellableWebStream() = default;

void CancellableWebStream::cancel()
{
    // A unique_lock, because wait_for must release the mutex while waiting; otherwise leave()
    // could not clear `inCall`.
    std::unique_lock<std::mutex> guard (lock);
    // Set before the wait, so the owner cannot start another call once the current one ends.
    cancelled = true;
    // The predicate is tested first, so with no call in progress this returns without waiting and
    // leaves the connection to the next enter().
    if (connectionEnded
        || callEnded.wait_for (guard, std::chrono::milliseconds (stalledCallGraceMs), [this] { return ! inCall; }))
        return;
    // Still blocked in a call (or another cancel() got here first).
    if (! connectionEnded)
    {
        connectionEnded = true;
        stream->cancel();
    }
}

juce::WebInputStream* CancellableWebStream::enter()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (cancelled)
    {
        // No call is in progress: cancelling the connection on this thread races with nothing.
        if (! connectionEnded)
        {
            connectionEnded = true;
            stream->cancel();
        }
        return nullptr;
    }
    // Set under the same lock that tested `cancelled`, so cancel() either stops this call
    // beforehand or sees it in progress.
    inCall = true;
    return stream.get();
}

void CancellableWebStream::leave()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        inCall = false;
    }
    // Wakes all waiters, since several threads may be inside cancel() at once.
    callEnded.notify_all();
}

template <typename Result, typename Call>
Result CancellableWebStream::guarded (Result whenCancelled, Call&& call)
{
    auto* current = enter();
    // No leave() here: enter() did not set `inCall` when it returned nullptr.
    if (current == nullptr)
        return whenCancelled;
    const Result result = call (*current);
    leave();
    return result;
}

bool CancellableWebStream::connect()
{
    // A refused or timed-out connection also "connects", with the error kept in the stream and
    // no status.
    return guarded (false, [] (juce::WebInputStream& s) { return s.connect (nullptr) && s.getStatusCode() > 0; });
}

int CancellableWebStream::getStatusCode()
{
    return guarded (0, [] (juce::WebInputStream& s) { return s.getStatusCode(); });
}

juce::StringPairArray CancellableWebStream::getResponseHeaders()
{
    return guarded (juce::StringPairArray(), [] (juce::WebInputStream& s) { return s.getResponseHeaders(); });
}

bool CancellableWebStream::isError()
{
    return guarded (true, [] (juce::WebInputStream& s) { return s.isError(); });
}

juce::int64 CancellableWebStream::getTotalLength()
{
    return guarded ((juce::int64) -1, [] (juce::WebInputStream& s) { return s.getTotalLength(); });
}

bool CancellableWebStream::isExhausted()
{
    // A cancelled stream reports itself exhausted, so a loop that reads until the end stops.
    return guarded (true, [] (juce::WebInputStream& s) { return s.isExhausted(); });
}

int CancellableWebStream::read (void* destBuffer, int maxBytesToRead)
{
    return guarded (0, [&] (juce::WebInputStream& s) { return s.read (destBuffer, maxBytesToRead); });
}

juce::int64 CancellableWebStream::getPosition()
{
    // Only the owner's reads move the position; the connection is not looked at.
    return stream->getPosition();
}

bool CancellableWebStream::setPosition (juce::int64 newPosition)
{
    return guarded (false, [&] (juce::WebInputStream& s) { return s.setPosition (newPosition); });
}
} // namespace orlune
