#include "online/PresetPreviewEngine.h"

namespace orlune::online
{
PresetPreviewEngine::LoadJob::LoadJob (PresetPreviewEngine& owner, std::uint64_t id, juce::String address)
    : juce::ThreadPoolJob (kJobName)
    , engine (owner)
    , requestId (id)
    , url (std::move (address))
{
}

bool PresetPreviewEngine::LoadJob::publish (std::unique_ptr<Preview> preview)
{
    return engine.publishFromJob (*this, std::move (preview));
}

bool PresetPreviewEngine::LoadJob::fail (const juce::String& message)
{
    return engine.failFromJob (*this, message);
}

PresetPreviewEngine::PresetPreviewEngine() = default;

PresetPreviewEngine::~PresetPreviewEngine()
{
    {
        std::lock_guard<std::mutex> streamGuard (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    pool.removeAllJobs (true, 10000);
}

void PresetPreviewEngine::startFadeOut()
{
    if (playing.load())
    {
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

std::uint64_t PresetPreviewEngine::supersedeCurrentRequest()
{
    const auto id = ++requestCounter;
    currentRequestId.store (id);
    return id;
}

void PresetPreviewEngine::dropPendingDownloads()
{
    // Queued jobs go; a running one is left to notice that its request is no longer current.
    pool.removeAllJobs (false, 0);
    std::lock_guard<std::mutex> streamGuard (streamLock);
    if (activeStream != nullptr)
        activeStream->cancel();
}

void PresetPreviewEngine::requestPreview (const juce::String& url)
{
    const auto trimmed = url.trim();
    {
        std::lock_guard<std::mutex> stateGuard (stateLock);
        bool sameUrl = false;
        {
            std::lock_guard<std::mutex> textGuard (textLock);
            sameUrl = trimmed == currentUrl;
        }

        if (sameUrl && published != nullptr && published->requestId == currentRequestId.load())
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
    }

    std::lock_guard<std::mutex> stateGuard (stateLock);
    const auto id = supersedeCurrentRequest();
    startFadeOut();
    {
        std::lock_guard<std::mutex> textGuard (textLock);
        lastError.clear();
        currentUrl = trimmed;
    }
    dropPendingDownloads();

    if (!isAllowedUrl (juce::URL (trimmed)))
    {
        state.store (Failed);
        std::lock_guard<std::mutex> textGuard (textLock);
        lastError = kNotAllowedError;
        return;
    }

    state.store (Loading);
    if (jobFactoryForTesting)
        if (auto job = jobFactoryForTesting (*this, id, trimmed))
            pool.addJob (job.release(), true);
}

void PresetPreviewEngine::stopPreview()
{
    std::lock_guard<std::mutex> stateGuard (stateLock);
    supersedeCurrentRequest();
    dropPendingDownloads();
    startFadeOut();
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

    const auto length = publishedLength.load();
    if (publishedRequestId.load() != 0 && length > 0)
        snapshot.progress =
            juce::jlimit (0.0, 1.0, (double)playPosition.load() / (double)length);

    std::lock_guard<std::mutex> textGuard (textLock);
    snapshot.url = currentUrl;
    snapshot.error = lastError;
    return snapshot;
}

bool PresetPreviewEngine::isAllowedUrl (const juce::URL& url) const
{
    return allowListForTesting != nullptr && allowListForTesting (url);
}

void PresetPreviewEngine::setActiveStream (juce::WebInputStream* stream)
{
    std::lock_guard<std::mutex> streamGuard (streamLock);
    activeStream = stream;
}

void PresetPreviewEngine::clearActiveStream (juce::WebInputStream* stream)
{
    std::lock_guard<std::mutex> streamGuard (streamLock);
    if (activeStream == stream)
        activeStream = nullptr;
}

bool PresetPreviewEngine::publishFromJob (const LoadJob& job, std::unique_ptr<Preview> preview)
{
    if (preview == nullptr)
        return false;

    std::lock_guard<std::mutex> stateGuard (stateLock);
    if (job.shouldExit() || job.getRequestId() != currentRequestId.load())
        return false;

    preview->requestId = job.getRequestId();
    publishedLength.store (preview->lengthInSamples());
    publishedRequestId.store (preview->requestId);
    published = std::move (preview);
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
    if (job.getRequestId() != currentRequestId.load())
        return false;

    playing.store (false);
    state.store (Failed);
    std::lock_guard<std::mutex> textGuard (textLock);
    lastError = message;
    return true;
}

void PresetPreviewEngine::setUrlAllowListForTesting (std::function<bool (const juce::URL&)> allowList)
{
    allowListForTesting = std::move (allowList);
}

void PresetPreviewEngine::setLoadJobFactoryForTesting (LoadJobFactory factory)
{
    jobFactoryForTesting = std::move (factory);
}
} // namespace orlune::online
