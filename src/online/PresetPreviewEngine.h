#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace orlune::online
{
// Short audio previews of online presets, for the preset browser's Community panes. The
// browser asks to start or toggle a preview by its URL, to stop it, and for a snapshot of its
// state; a download job on the engine's own pool thread fetches and decodes the preview and
// publishes it for the newest request only. Owned by the processor.
//
// Threads: requestPreview, stopPreview and previewSnapshot run on the message thread; jobs
// publish from the pool thread; the audio block reads only the atomics (playing, fade-out,
// play position). Lock order: state lock before text lock before stream lock.
class PresetPreviewEngine
{
public:
    enum State : int
    {
        Idle = 0,
        Loading = 1,
        Playing = 2,
        Stopped = 3, // stopped by a second press on the loaded preview
        Failed = 4,
    };

    // The fade the audio block applies when it starts or stops mixing the preview.
    static constexpr int kFadeSamples = 128;
    static constexpr const char* kJobName = "ORLUNE preset MP3 preview";
    static constexpr const char* kNotAllowedError = "Preview URL is not on an approved HTTPS host.";

    struct Snapshot
    {
        int state = Idle;
        std::uint64_t requestId = 0;
        double progress = 0.0; // 0..1 through the published preview
        juce::String url;
        juce::String error;
    };

    // A decoded preview, published for the request it was loaded for.
    struct Preview
    {
        std::uint64_t requestId = 0;
        juce::AudioBuffer<float> audio;
        double sampleRate = 44100.0;

        std::int64_t lengthInSamples() const noexcept { return audio.getNumSamples(); }
    };

    // The pool job that loads one request's preview. Subclasses fetch and decode in runJob,
    // checking shouldExit() often, and end with publish or fail; both are ignored once a newer
    // request (or a stop) has superseded this one.
    class LoadJob : public juce::ThreadPoolJob
    {
    public:
        LoadJob (PresetPreviewEngine& engine, std::uint64_t requestId, juce::String url);

        std::uint64_t getRequestId() const noexcept { return requestId; }
        const juce::String& getUrl() const noexcept { return url; }

    protected:
        // Publishes the preview and starts it from its beginning, unless this job was told to
        // exit or its request is no longer the current one. True when it was published.
        bool publish (std::unique_ptr<Preview> preview);
        // Marks the request failed with `message`, unless it is no longer current.
        bool fail (const juce::String& message);

        PresetPreviewEngine& engine;

    private:
        const std::uint64_t requestId;
        const juce::String url;
    };

    using LoadJobFactory =
        std::function<std::unique_ptr<LoadJob> (PresetPreviewEngine&, std::uint64_t requestId, const juce::String& url)>;

    PresetPreviewEngine();
    // Asks a running job to exit and waits for it.
    ~PresetPreviewEngine();

    // Starts the preview of `url` (trimmed). Pressing again on the preview that is loaded
    // toggles it: playing -> stopped with a fade-out, otherwise restart from the beginning.
    // Any other press (also one during loading) is a new request that supersedes the old
    // one; a URL off the allow-list fails at once. Message thread.
    void requestPreview (const juce::String& url);
    // Stops everything: supersedes the current request, fades out what plays, state idle,
    // clears the URL and the error. Message thread.
    void stopPreview();
    // Each field consistent by itself; the state and position are read without the lock.
    // Message thread.
    Snapshot previewSnapshot() const;

    // True only for a URL the preview may be loaded from. No host is approved yet, so
    // nothing passes outside tests. Any thread.
    bool isAllowedUrl (const juce::URL& url) const;

    // The active download stream of the running job, cancelled by a newer request or a stop.
    // Pool thread: register before reading, clear before the stream goes.
    void setActiveStream (juce::WebInputStream* stream);
    void clearActiveStream (juce::WebInputStream* stream);

    // Read by the audio block (atomics only).
    std::atomic<bool> playing{false};
    std::atomic<bool> fadingOut{false};
    std::atomic<int> fadeOutSamplesRemaining{0};
    std::atomic<std::int64_t> playPosition{0};

    // Test seams: the allow-list test and the source of download jobs (none by default).
    void setUrlAllowListForTesting (std::function<bool (const juce::URL&)> allowList);
    void setLoadJobFactoryForTesting (LoadJobFactory factory);
    // The id of the newest request (or stop). Any thread.
    std::uint64_t currentRequest() const noexcept { return currentRequestId.load(); }

private:
    bool publishFromJob (const LoadJob&, std::unique_ptr<Preview>);
    bool failFromJob (const LoadJob&, const juce::String& message);
    // Caller holds the state lock.
    void startFadeOut();
    std::uint64_t supersedeCurrentRequest();
    void dropPendingDownloads();

    juce::ThreadPool pool{1};
    std::mutex stateLock;
    mutable std::mutex textLock;
    std::mutex streamLock;

    std::atomic<int> state{Idle};
    std::atomic<std::uint64_t> requestCounter{0};
    std::atomic<std::uint64_t> currentRequestId{0};
    std::shared_ptr<const Preview> published;        // guarded by stateLock
    std::atomic<std::uint64_t> publishedRequestId{0}; // 0 when nothing is published
    std::atomic<std::int64_t> publishedLength{0};

    juce::String currentUrl; // guarded by textLock
    juce::String lastError;  // guarded by textLock
    juce::WebInputStream* activeStream = nullptr; // guarded by streamLock

    std::function<bool (const juce::URL&)> allowListForTesting;
    LoadJobFactory jobFactoryForTesting;

    JUCE_DECLARE_NON_COPYABLE (PresetPreviewEngine)
};
} // namespace orlune::online
