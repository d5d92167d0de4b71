#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace orlune
{
// A web stream that one thread (its owner) makes its calls on and any other thread may
// cancel. JUCE 7's WebInputStream is not safe to cancel while its owner starts a call on it:
// connect, read and isExhausted look at the connection without its lock before they wait. So
// the owner's calls all go through here, and cancel() never touches the connection while one
// of them starts or ends:
// - between calls it only raises a flag; the owner's next call sees it and cancels the
//   connection on the owner's own thread;
// - a call in progress is given stalledCallGraceMs to end;
// - only a call still blocked after that (a server that stopped sending) is cancelled from the
//   cancelling thread. By then the owner is inside JUCE's wait, which takes the connection's
//   own lock on every step, so the two are ordered and the wait ends at once.
//
// Owner thread only, except cancel(), which any thread may call.
class CancellableWebStream final : public juce::InputStream
{
public:
    static constexpr int stalledCallGraceMs = 100;

    explicit CancellableWebStream (std::unique_ptr<juce::WebInputStream> stream);
    // One request of the app's HTTP clients, not yet connected: JUCE follows no redirect, the
    // client does (see HttpRedirectPolicy). `extraHeaders`: header lines, each ending in CR LF.
    static std::unique_ptr<CancellableWebStream> forRequest (const juce::URL& address, bool usePost,
                                                             const juce::String& extraHeaders,
                                                             int connectionTimeoutMs);
    ~CancellableWebStream() override;

    // Sends the request and waits for the answer's status and headers (JUCE returns with the
    // first body bytes or at the transfer's end): true when they arrived, even if the transfer
    // then ended on an error (see isError). False when no answer came, and once cancelled.
    bool connect();
    // 0 and none once cancelled.
    int getStatusCode();
    juce::StringPairArray getResponseHeaders();
    // True once the transfer ended on an error (a connection lost or closed before the body's
    // declared end) or was cancelled. JUCE's read returns less than asked for only at the
    // transfer's end, so a short read followed by this tells a cut body from a whole one.
    bool isError();

    juce::int64 getTotalLength() override;
    // True once cancelled.
    bool isExhausted() override;
    // 0 once cancelled.
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

    // Cancels the transfer for good. Any thread; it waits up to stalledCallGraceMs for a call
    // the owner is making on the stream.
    void cancel();

private:
    // The stream for one call, then leave(); nullptr once cancelled.
    juce::WebInputStream* enter();
    void leave();
    template <typename Result, typename Call>
    Result guarded (Result whenCancelled, Call&& call);

    const std::unique_ptr<juce::WebInputStream> stream;
    std::mutex lock;
    std::condition_variable callEnded;
    bool cancelled = false;       // guarded by `lock`
    bool inCall = false;          // guarded by `lock`
    bool connectionEnded = false; // guarded by `lock`: the connection itself was cancelled

    JUCE_DECLARE_NON_COPYABLE (CancellableWebStream)
};
} // namespace orlune
