/*
 * Runs one preview at a time, from a press on a URL to samples added to the output. Each press or
 * stop takes a new request id under the state lock, and whatever carries an older id is stale. A
 * pool job loads the preview and hands it back through publishFromJob, which checks the id under
 * that same lock before it swaps the buffer. The audio block reaches the buffer through an atomic
 * pointer and takes no lock. The playing flag is its gate, so starts set it last, after position
 * and fade are reset.
 */
#include "online/PresetPreviewEngine.h"

#include "core/OutgoingAddress.h"
#include "online/CommunityHttpGet.h"
#include "online/PresetPreviewDownload.h"

#include <algorithm>
#include <thread>

namespace orlune::online
{
namespace
{
// JUCE's pool tells its idle thread to exit without waking it and kills it 500 ms later, so
// a thread asleep in its 500 ms idle wait is killed whenever it wakes a little late. Here a
// job of the pool tells the thread to exit, which wakes it, and the thread is waited for: the
// pool's own stop then finds it ended.
void endPoolThread (juce::ThreadPool& pool)
{
    // The job refers to these two locals, so the wait without limit below also keeps them alive
    // until it has used them.
    juce::Thread* thread = nullptr;
    juce::WaitableEvent told;
    pool.addJob (
        [&thread, &told]
        {
            thread = juce::Thread::getCurrentThread();
            thread->signalThreadShouldExit();
            told.signal();
        });
    told.wait (-1);
    thread->waitForThreadToExit (-1);
}
} // namespace

PresetPreviewEngine::LoadJob::LoadJob (PresetPreviewEngine& owner, std::uint64_t id, juce::String address)
    : juce::ThreadPoolJob (kJobName)
    , engine (owner)
    , requestId (id)
    , url (std::move (address))
{
}

// Takes no lock, so a false answer can be outdated at once; publishFromJob therefore asks again
// under the state lock.
bool PresetPreviewEngine::LoadJob::isSuperseded() const noexcept
{
    return shouldExit() || requestId != engine.currentRequest();
}

bool PresetPreviewEngine::LoadJob::publish (std::unique_ptr<Preview> preview)
{
    return engine.publishFromJob (*this, std::move (preview));
}

bool PresetPreviewEngine::LoadJob::fail (const juce::String& message)
{
    return engine.failFromJob (*this, message);
}

PresetPreviewEngine::PresetPreviewEngine (const juce::StringArray& approvedHosts)
{
    setApprovedHosts (approvedHosts);
}

PresetPreviewEngine::~PresetPreviewEngine()
{
    invalidateAndStop();
    // Only a pool that emptied in time gets the ending job: on the pool's single thread it would
    // queue behind one still running, and the unlimited wait would last as long as that one.
    if (pool.removeAllJobs (true, 5000))
        endPoolThread (pool);

    // No audio block may still read a buffer once it is freed.
    audioView.store (nullptr);
    // With the view already null, a block that counts itself from now on finds no buffer; the loop
    // waits for those that came earlier.
    while (audioReaders.load() != 0)
        std::this_thread::yield();
    std::lock_guard<std::mutex> publishGuard (publishLock);
    current.reset();
    retired.clear();
}

void PresetPreviewEngine::setApprovedHosts (const juce::StringArray& hosts)
{
    std::lock_guard<std::mutex> textGuard (textLock);
    approved = hosts;
}

bool PresetPreviewEngine::isAllowedUrl (const juce::String& url, const juce::StringArray& approvedHosts)
{
    const auto schemeEnd = url.indexOf ("://");
    if (schemeEnd < 0)
        return false;
    const auto scheme = url.substring (0, schemeEnd);
    if (scheme != "https" && scheme != "http")
        return false;

    auto rest = url.substring (schemeEnd + 3);
    // Extra slashes are dropped so the host is found behind them; slashes alone leave an empty
    // host, which is refused.
    while (rest.startsWithChar ('/'))
        rest = rest.substring (1);
    // With rest "Host:443/a.mp3", end is 4 and the host compared is "host"; port and path play no
    // part.
    const auto end = rest.indexOfAnyOf ("/:");
    const auto host = (end < 0 ? rest : rest.substring (0, end)).trim().toLowerCase();
    if (host.isEmpty())
        return false;

    for (const auto& approvedHost : approvedHosts)
        if (host == approvedHost.trim().toLowerCase())
            return scheme == "https" || isLoopbackIpv4Literal (host);
    return false;
}

bool PresetPreviewEngine::isAllowedUrl (const juce::URL& url) const
{
    // The test's allow-list replaces the whole rule, scheme check included.
    if (allowListForTesting != nullptr)
        return allowListForTesting (url);
    std::lock_guard<std::mutex> textGuard (textLock);
    return isAllowedUrl (url.toString (true), approved);
}

void PresetPreviewEngine::startFadeOut()
{
    if (playing.load())
    {
        // The count goes before the flag: mixPreview ends playback when it sees the flag with a
        // count of 0, so the other order could cut the sound without a fade.
        fadeOutSamplesRemaining.store (kFadeSamples);
        fadingOut.store (true);
    }
    else
    {
        playPosition.store (0);
        fadeOutSamplesRemaining.store (0);
        fadingOut.store (false);
    }
}

void PresetPreviewEngine::supersedeCurrentRequest (bool fade)
{
    // The id changes before the download is cancelled, so the failure that the cancel causes
    // already belongs to an old request. Ids start at 1; 0 means no request yet.
    currentRequestId.store (++requestCounter);

    // Queued jobs go; the running one's download is cancelled, and its request being stale,
    // it ends without a trace.
    pool.removeAllJobs (false, 0);
    {
        // Held during cancel(), so clearActiveStream, and with it the end of the stream, has to
        // wait until the call is over.
        std::lock_guard<std::mutex> streamGuard (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }

    // With a fade, playing stays set and the old buffer is mixed to the end of its fade, even
    // while the next preview loads.
    if (fade)
    {
        startFadeOut();
    }
    else
    {
        playing.store (false);
        playPosition.store (0);
        fadeOutSamplesRemaining.store (0);
        fadingOut.store (false);
    }
}

void PresetPreviewEngine::requestPreview (const juce::String& url)
{
    const auto trimmed = url.trim();
    std::lock_guard<std::mutex> stateGuard (stateLock);

    bool sameUrl = false;
    {
        std::lock_guard<std::mutex> textGuard (textLock);
        sameUrl = trimmed == currentUrl;
    }
    const auto request = currentRequestId.load();
    // A press while loading or after a failure is no toggle, as the published id is then older
    // than the request. The test against 0 matters before the first request, when both ids are 0
    // and an empty URL would equal currentUrl.
    if (sameUrl && request != 0 && publishedRequestId.load() == request)
    {
        if (playing.load())
        {
            // The flag stays set until the audio block has finished the fade.
            startFadeOut();
            state.store (Stopped);
        }
        else
        {
            playPosition.store (0);
            fadeOutSamplesRemaining.store (0);
            fadingOut.store (false);
            state.store (Playing);
            playing.store (true);
        }
        return;
    }

    // Comes before the address check, so a press on a refused URL also ends the previous preview.
    supersedeCurrentRequest (true);
    const auto id = currentRequestId.load();
    {
        std::lock_guard<std::mutex> textGuard (textLock);
        lastError.clear();
        currentUrl = trimmed;
    }

    if (! isAllowedUrl (juce::URL (trimmed)))
    {
        state.store (Failed);
        std::lock_guard<std::mutex> textGuard (textLock);
        lastError = kNotAllowedError;
        return;
    }

    state.store (Loading);
    auto job = jobFactoryForTesting ? jobFactoryForTesting (*this, id, trimmed) : makePresetPreviewDownload (*this, id, trimmed);
    // The pool owns the job from here and deletes it when it has finished.
    if (job != nullptr)
        pool.addJob (job.release(), true);
}

void PresetPreviewEngine::stopPreview()
{
    stopEverything (true);
}

void PresetPreviewEngine::invalidateAndStop()
{
    stopEverything (false);
}

void PresetPreviewEngine::stopEverything (bool fade)
{
    std::lock_guard<std::mutex> stateGuard (stateLock);
    supersedeCurrentRequest (fade);
    // finishPlayback replaces only Playing, so Idle stands while the fade runs out. The published
    // id no longer matches either, so pressing the same URL again loads it anew.
    state.store (Idle);
    std::lock_guard<std::mutex> textGuard (textLock);
    currentUrl.clear();
    lastError.clear();
}

PresetPreviewEngine::Snapshot PresetPreviewEngine::previewSnapshot() const
{
    Snapshot snapshot;
    snapshot.state = state.load();
    snapshot.requestId = currentRequestId.load();

    // Length and position are separate atomics and may briefly belong to different previews, hence
    // the limit. Position 22050 of length 88200 gives 0.25.
    const auto length = publishedLength.load();
    if (publishedRequestId.load() != 0 && length > 0)
        snapshot.progress = juce::jlimit (0.0, 1.0, (double) playPosition.load() / (double) length);

    std::lock_guard<std::mutex> textGuard (textLock);
    snapshot.url = currentUrl;
    snapshot.error = lastError;
    return snapshot;
}

void PresetPreviewEngine::prepare (double hostSampleRate)
{
    const auto rate = juce::jlimit (8000.0, 192000.0, hostSampleRate);
    const auto previous = sampleRate.exchange (rate);
    // mixPreview takes one source sample per output sample without resampling, so a buffer decoded
    // for the old rate would play at the wrong speed and pitch.
    if (std::abs (rate - previous) > 0.5)
        invalidateAndStop();
    prepared.store (true);
}

void PresetPreviewEngine::release()
{
    prepared.store (false);
    invalidateAndStop();
}

void PresetPreviewEngine::mixInto (juce::AudioBuffer<float>& output) noexcept
{
    if (! prepared.load() || ! playing.load() || output.getNumSamples() < 1)
        return;

    audioReaders.fetch_add (1);
    // Both flags are read again because a stop may have come between the first test and the count.
    if (prepared.load() && playing.load())
        if (const auto* preview = audioView.load(); preview != nullptr)
            mixPreview (*preview, output);
    audioReaders.fetch_sub (1);
}

void PresetPreviewEngine::mixPreview (const Preview& preview, juce::AudioBuffer<float>& output) noexcept
{
    const auto length = (std::int64_t) preview.audio.getNumSamples();
    const int sourceChannels = preview.audio.getNumChannels();
    if (length < 1 || sourceChannels < 1)
        return;

    auto start = playPosition.load();
    // Never reads past the end: with length 1000, start 900 and a block of 256, count is 100. A
    // play head at the end gives 0 and finishes.
    const auto count = (int) std::min<std::int64_t> (length - start, output.getNumSamples());
    if (count < 1)
    {
        finishPlayback();
        return;
    }

    const int fade = fadeOutSamplesRemaining.load();
    const int channels = std::min (output.getNumChannels(), 2);
    constexpr float fadeLength = (float) kFadeSamples;
    for (int channel = 0; channel < channels; ++channel)
    {
        // A mono source feeds both output channels; output channels beyond the second stay
        // untouched.
        const auto* source = preview.audio.getReadPointer (std::min (channel, sourceChannels - 1), (int) start);
        auto* out = output.getWritePointer (channel);
        for (int i = 0; i < count; ++i)
        {
            const auto at = start + i;
            // Rises from 0 at the first sample through 0.5 at sample 64 to 1 at 128, and falls the
            // same way to 1/128 at the last. A preview under 256 samples never reaches full level.
            const float edges = std::min ({ 1.0f, (float) (length - at) / fadeLength, (float) at / fadeLength });
            // With 128 left, sample 0 has factor 1 and sample 64 has 0.5; samples after the fade's
            // end are clamped to 0, so the rest of the block adds nothing.
            const float stop = fade <= 0 ? 1.0f : std::clamp ((float) (fade - i) / fadeLength, 0.0f, 1.0f);
            out[i] += source[i] * kPreviewGain * edges * stop;
        }
    }

    // A replay or a new preview that reset the play head meanwhile keeps its own.
    if (! playPosition.compare_exchange_strong (start, start + count))
        return;
    // Written back only if no fade was started or reset during the block. From 128 a block of 64
    // leaves 64, and the next block goes on at factor 0.5.
    auto fadeLeft = fade;
    if (fade > 0)
        fadeOutSamplesRemaining.compare_exchange_strong (fadeLeft, std::max (0, fade - count));

    // The count is loaded afresh: a fade that began during this block shows 128 here, so playback
    // goes on and the next block fades it.
    if (start + count >= length || (fadeOutSamplesRemaining.load() == 0 && fadingOut.exchange (false)))
        finishPlayback();
}

void PresetPreviewEngine::finishPlayback() noexcept
{
    playing.store (false);
    playPosition.store (0);
    fadeOutSamplesRemaining.store (0);
    fadingOut.store (false);
    auto playingState = (int) Playing;
    // Swaps only Playing, so a Loading, Idle or Failed set meanwhile is not overwritten.
    state.compare_exchange_strong (playingState, Stopped);
}

void PresetPreviewEngine::setActiveStream (CommunityHttpGet* stream)
{
    std::lock_guard<std::mutex> streamGuard (streamLock);
    activeStream = stream;
}

void PresetPreviewEngine::clearActiveStream (CommunityHttpGet* stream)
{
    std::lock_guard<std::mutex> streamGuard (streamLock);
    // Removes only the caller's own registration; a different stream registered since then stays.
    if (activeStream == stream)
        activeStream = nullptr;
}

void PresetPreviewEngine::publish (std::unique_ptr<Preview> preview)
{
    std::lock_guard<std::mutex> publishGuard (publishLock);
    // The old buffer is parked, not freed, as a block may be reading it. If one is, the buffer
    // waits for a later publish or the destructor.
    if (current != nullptr)
        retired.push_back (std::move (current));
    current = std::move (preview);
    audioView.store (current.get());
    // A block that counted itself after the store reads the new buffer; none counted now
    // means none holds a retired one.
    if (audioReaders.load() == 0)
        retired.clear();
}

bool PresetPreviewEngine::publishFromJob (const LoadJob& job, std::unique_ptr<Preview> preview)
{
    if (preview == nullptr)
        return false;

    // Requests and stops change the id under this lock too, so none can slip in between the check
    // and the start of playback.
    std::lock_guard<std::mutex> stateGuard (stateLock);
    if (job.isSuperseded())
        return false;

    preview->requestId = job.getRequestId();
    publishedLength.store (preview->lengthInSamples());
    publishedRequestId.store (preview->requestId);
    publish (std::move (preview));
    playPosition.store (0);
    fadeOutSamplesRemaining.store (0);
    fadingOut.store (false);
    state.store (Playing);
    playing.store (true);
    return true;
}

bool PresetPreviewEngine::failFromJob (const LoadJob& job, const juce::String& message)
{
    std::lock_guard<std::mutex> stateGuard (stateLock);
    // Compares the id alone, without shouldExit() as isSuperseded() does.
    if (job.getRequestId() != currentRequestId.load())
        return false;

    // Also cuts off the previous preview if its fade is still sounding.
    playing.store (false);
    state.store (Failed);
    std::lock_guard<std::mutex> textGuard (textLock);
    lastError = message;
    return true;
}

void PresetPreviewEngine::setUrlAllowListForTesting (std::function<bool (const juce::URL&)> allowList)
{
    // Stored without a lock, as is the factory below, so both must be set before requests begin.
    allowListForTesting = std::move (allowList);
}

void PresetPreviewEngine::setLoadJobFactoryForTesting (LoadJobFactory factory)
{
    jobFactoryForTesting = std::move (factory);
}
} // namespace orlune::online
