#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orlune::online
{
class CommunityHttpGet;

// Short audio previews of online presets, for the preset browser's Community panes. The
// browser asks to start or toggle a preview by its URL, to stop it, and for a snapshot of its
// state; a download job on the engine's own pool thread fetches the preview from an approved
// host, decodes it at the processor's rate and publishes it for the newest request only; the
// audio block mixes it into the processor's output at -6 dB with 128-sample fades. Owned by
// the processor.
//
// Threads: requestPreview, stopPreview and previewSnapshot run on the message thread;
// prepare, release and invalidateAndStop on the thread that prepares the processor; jobs
// publish and fail from the pool thread; mixInto runs on the audio thread, which takes no
// lock, frees nothing and reads only atomics and the published buffer. Lock order: the state
// lock before the text, stream and publish locks; the last three are never held together.
class PresetPreviewEngine
{
public:
    enum State : int
    {
        Idle = 0,
        Loading = 1,
        Playing = 2,
        Stopped = 3, // played to its end or stopped by a second press; replays without a download
        Failed = 4,
    };

    // The fade at both ends of a preview and of a stop.
    static constexpr int kFadeSamples = 128;
    // -6 dB.
    static constexpr float kPreviewGain = 0.5011872f;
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

    // A decoded preview, published for the request it was loaded for: two channels (a mono
    // preview has both equal) at the rate it was decoded for.
    struct Preview
    {
        std::uint64_t requestId = 0;
        juce::AudioBuffer<float> audio;
        double sampleRate = 44100.0;

        std::int64_t lengthInSamples() const noexcept { return audio.getNumSamples(); }
    };

    // The pool job that loads one request's preview. Subclasses fetch and decode in runJob,
    // checking isSuperseded() often, and end with publish or fail; both are ignored once a
    // newer request (or a stop) has superseded this one.
    class LoadJob : public juce::ThreadPoolJob
    {
    public:
        LoadJob (PresetPreviewEngine& engine, std::uint64_t requestId, juce::String url);

        std::uint64_t getRequestId() const noexcept { return requestId; }
        const juce::String& getUrl() const noexcept { return url; }
        // True once the job was told to exit or its request is no longer the newest.
        bool isSuperseded() const noexcept;

    protected:
        // Publishes the preview and starts it from its beginning, unless this job is
        // superseded. True when it was published.
        bool publish (std::unique_ptr<Preview> preview);
        // Marks the request failed with `message` and silences the engine, unless it is no
        // longer current.
        bool fail (const juce::String& message);

        PresetPreviewEngine& engine;

    private:
        const std::uint64_t requestId;
        const juce::String url;
    };

    using LoadJobFactory =
        std::function<std::unique_ptr<LoadJob> (PresetPreviewEngine&, std::uint64_t requestId, const juce::String& url)>;

    // `approvedHosts`: the host names previews may be downloaded from (see isAllowedUrl).
    explicit PresetPreviewEngine (const juce::StringArray& approvedHosts = {});
    // Stops at once, cancels a running download and waits for its job (up to 5 s), then frees
    // the published buffers once no audio block reads them.
    ~PresetPreviewEngine();

    // Replaces the approved preview hosts. Any thread.
    void setApprovedHosts (const juce::StringArray& hosts);

    // Starts the preview of `url` (trimmed). Pressing again on the preview that is loaded
    // toggles it: playing -> stopped with a fade-out, otherwise restart from the beginning
    // without a download. Any other press (also one during loading) is a new request that
    // supersedes the old one; a URL off the approved hosts fails at once. Message thread.
    void requestPreview (const juce::String& url);
    // Stops everything: supersedes the current request, fades out what plays, state idle,
    // clears the URL and the error. Message thread.
    void stopPreview();
    // The same, but the sound ends at once, without a fade. Any thread but the audio thread.
    void invalidateAndStop();
    // Each field consistent by itself; the state and position are read without the state
    // lock. Message thread.
    Snapshot previewSnapshot() const;

    // The processor's playback preparation: the rate (limited to 8000..192000 Hz) becomes the
    // decode rate; a change of more than 0.5 Hz stops the preview at once.
    void prepare (double hostSampleRate);
    // The processor's release: nothing mixes until the next prepare, and the preview stops.
    void release();

    // Adds the playing preview to the first two channels of `output`. Audio thread; lock- and
    // allocation-free; idle it reads two flags.
    void mixInto (juce::AudioBuffer<float>& output) noexcept;

    // The preview address rule: "https" (exactly so written) to one of `approvedHosts`, or
    // "http" to one of them that is a loopback address literal (a local test server). The host
    // is the text after "://" up to the first "/" or ":", trimmed and compared ignoring case;
    // user information or anything else before the host does not match.
    static bool isAllowedUrl (const juce::String& url, const juce::StringArray& approvedHosts);
    // The rule over the engine's approved hosts (or the test seam's allow-list). Any thread.
    bool isAllowedUrl (const juce::URL& url) const;

    // The download of the running job, cancelled by a newer request, a stop or an
    // invalidation. Pool thread: register before connecting, clear before it goes.
    void setActiveStream (CommunityHttpGet* stream);
    void clearActiveStream (CommunityHttpGet* stream);

    // Shared with the audio block (atomics only).
    std::atomic<double> sampleRate{44100.0}; // the decode rate
    std::atomic<bool> prepared{false};       // between prepare and release
    std::atomic<bool> playing{false};
    std::atomic<bool> fadingOut{false}; // playback ends when the stop fade reaches 0
    std::atomic<int> fadeOutSamplesRemaining{0};
    std::atomic<std::int64_t> playPosition{0};

    // Test seams: the allow-list test and the source of download jobs (the engine's own
    // download by default).
    void setUrlAllowListForTesting (std::function<bool (const juce::URL&)> allowList);
    void setLoadJobFactoryForTesting (LoadJobFactory factory);
    // The id of the newest request (or stop). Any thread.
    std::uint64_t currentRequest() const noexcept { return currentRequestId.load(); }

private:
    bool publishFromJob (const LoadJob&, std::unique_ptr<Preview>);
    bool failFromJob (const LoadJob&, const juce::String& message);
    // Caller holds the state lock.
    void startFadeOut();
    void supersedeCurrentRequest (bool fade);
    // stopPreview (with a fade) and invalidateAndStop (without).
    void stopEverything (bool fade);
    void publish (std::unique_ptr<Preview> preview);
    void mixPreview (const Preview& preview, juce::AudioBuffer<float>& output) noexcept;
    void finishPlayback() noexcept;

    juce::ThreadPool pool{1};
    std::mutex stateLock;
    mutable std::mutex textLock;
    std::mutex streamLock;
    std::mutex publishLock;

    std::atomic<int> state{Idle};
    std::atomic<std::uint64_t> requestCounter{0};
    std::atomic<std::uint64_t> currentRequestId{0};
    std::atomic<std::uint64_t> publishedRequestId{0}; // 0 when nothing is published
    std::atomic<std::int64_t> publishedLength{0};

    // The buffer the audio block reads, and how many blocks are reading one now: a block
    // counts itself before it loads the view; a publish stores the view before it reads the
    // count, so a replaced buffer is freed only when no block can hold it.
    std::atomic<Preview*> audioView{nullptr};
    std::atomic<int> audioReaders{0};
    std::unique_ptr<Preview> current;              // guarded by publishLock
    std::vector<std::unique_ptr<Preview>> retired; // guarded by publishLock

    juce::String currentUrl; // guarded by textLock
    juce::String lastError;  // guarded by textLock
    juce::StringArray approved; // guarded by textLock
    CommunityHttpGet* activeStream = nullptr; // guarded by streamLock

    std::function<bool (const juce::URL&)> allowListForTesting;
    LoadJobFactory jobFactoryForTesting;

    JUCE_DECLARE_NON_COPYABLE (PresetPreviewEngine)
};
} // namespace orlune::online
