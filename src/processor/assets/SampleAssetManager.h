#pragma once

#include "dsp/voice/sampling/SampleAsset.h"
#include "dsp/voice/sampling/SampleAssetDescriptor.h"
#include "processor/assets/AssetRequestQueue.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE::Sampling
{
// Test seams of the sample loader. decodeProgress runs on the worker after each decoded chunk
// with the frames decoded so far; failCacheWriteAfterBytes makes cache writes fail once that
// many bytes are written, as a full disk would.
struct SampleLoaderHooks
{
    std::function<void (int64_t)> decodeProgress;
    int64_t failCacheWriteAfterBytes = -1;
};

// Where a float-WAV write failed and the system's reason, for callers that word their own
// message.
struct FloatWavFailure
{
    enum Step
    {
        None,
        Folder, // the target's folder could not be created
        Open,   // the staging file could not be opened
        Write,  // writing the staging file failed
        Move,   // the staging file could not be moved over the target
    };
    Step step = None;
    juce::String reason;
};

// The sample loader, thread "ORLUNE SampleAssetManager". Each request for oscillator 1 or 2
// is checked (the length its header claims must be in the file), decoded to finite float
// audio (mono or stereo, at most kMaxDecodedSamples per oscillator), hashed over a tagged
// byte stream, copied into the content-addressed float-WAV cache below the sample data root
// and delivered as an immutable SampleAsset to the message thread. The newest request of an oscillator supersedes the older ones: those are answered
// Superseded without their file being opened.
//
// The worker looks for its exit request while it decodes, hashes and writes, and the
// destructor waits for it to leave (a killed thread could leave the allocator's or the file
// system's locks held).
class SampleAssetManager final : public juce::Thread
{
public:
    enum class SourceKind : int32_t
    {
        FreshFile = 0,      // a file the user chose
        CachedCopy = 1,     // the descriptor's cached float WAV; never hash-checked, but it must
                            // hold the stored length, else the original file is used
        ReferencedFile = 2, // the descriptor's original file, or a located replacement
    };

    enum class LoadStatus : int32_t
    {
        Succeeded = 0,
        Rejected = 1, // read but not acceptable
        NotFound = 2,
        Failed = 3, // decoding or writing the cache failed
        Cancelled = 4,
        Superseded = 5,
    };

    struct LoadRequest
    {
        int32_t osc = 0;
        uint64_t generation = 0; // set by enqueueRequest
        juce::String path;
        juce::String expectedHash; // empty: no check
        SampleAssetDescriptor descriptor; // meaningful when hasDescriptor
        SourceKind sourceKind = SourceKind::FreshFile;
        bool hasDescriptor = false;
    };

    struct LoadResult
    {
        int32_t osc = 0;
        uint64_t generation = 0;
        LoadStatus status = LoadStatus::Failed;
        juce::String message;
        std::shared_ptr<const SampleAsset> asset; // only when Succeeded
        SampleAssetDescriptor descriptor;         // filled for Succeeded and NotFound
    };

    using ResultCallback = std::function<void (LoadResult)>;

    using Hooks = SampleLoaderHooks;

    // 2^25 float samples (128 MiB), channels x length, per oscillator.
    static constexpr int64_t kMaxDecodedSamples = int64_t{1} << 25;

    // Starts the worker at normal priority. onResult runs on the message thread. Message
    // thread.
    SampleAssetManager (juce::File dataRoot, ResultCallback onResult, Hooks hooks = {});
    // Stops the worker and waits for it; queued requests and results still travelling are
    // dropped without a callback. Message thread.
    ~SampleAssetManager() override;

    // Stamps the request with a new generation, makes it the oscillator's latest and queues
    // it. Message thread.
    void enqueueRequest (LoadRequest request);
    // Makes every request and result in flight for the oscillator stale. Message thread.
    void invalidateSlot (int osc);
    // The newest generation of oscillator 1 or 2 (0 for any other number). Any thread.
    uint64_t getLatestGeneration (int osc) const noexcept;

    //==============================================================================
    // The sample content format, usable on its own. Any thread.

    // SHA-256 over "ORLUNE_SAMPLE_HASH_V1" and a zero byte, the channel count (int32), the
    // length (int64), the rate (float64), then the samples interleaved (float32, non-finite
    // values as +0), all little-endian; 64 lowercase hexadecimal digits. Empty when
    // shouldStop stopped it.
    static juce::String computeContentHash (const juce::AudioBuffer<float>& buffer, double sampleRate,
                                            const std::function<bool()>& shouldStop = {});
    // The cache file name of a source file name: trimmed (`nameWhenEmpty` when nothing is
    // left), "\/:*?"<>|" as "_", ending ".wav".
    static juce::String sanitizeFileNameForCache (const juce::String& fileName,
                                                  const juce::String& nameWhenEmpty = "sample.wav");
    // "Samples/User/<hash>/<name>".
    static juce::String makeRelativeCachePath (const juce::String& contentHash, const juce::String& sanitizedName);
    // The cached copy a stored relative path names, or an empty File when it names none: a
    // path that is absolute, has a ".." step, leads outside "Samples/User" or to anything but
    // a regular file counts as absent.
    static juce::File resolveCachedCopy (const juce::File& dataRoot, const juce::String& relativePath);
    // The same for a stored path that must lead into `cacheFolder` (relative to the root).
    static juce::File resolveCachedFileIn (const juce::File& dataRoot, const juce::String& relativePath,
                                           const juce::String& cacheFolder);
    // True for an existing regular file (or a link to one); folders, devices and pipes are not.
    static bool isRegularFile (const juce::File& file);
    // Writes a 32-bit float WAV with the 44-byte header through a temporary file moved over
    // the target, so a failed write leaves an older file as it was. False with `error` set on
    // failure (and `failure`, when given, naming the step). The header's rate is `sampleRate`
    // rounded, ties to even.
    static bool writeCanonicalFloatWav (const juce::File& target, const juce::AudioBuffer<float>& buffer,
                                        double sampleRate, juce::String& error,
                                        const std::function<bool()>& shouldStop = {},
                                        int64_t failAfterBytes = -1, FloatWavFailure* failure = nullptr);
    // Fills the asset's onsets (at most 256 rising fractions of its length) from the energy
    // flux of 512-sample frames with a hop of 256, and sets onsetMapReady.
    static void buildDeterministicOnsetMap (SampleAsset& asset);

private:
    void run() override;
    LoadResult process (const LoadRequest& request);
    // A restore whose cached copy cannot be used: the descriptor's original file, checked
    // against the stored hash; missing (with the stored identity) when it is absent or holds
    // other audio.
    LoadResult loadOriginalInstead (const LoadRequest& request);
    bool stopping() const;
    void publishResultAsync (LoadResult result);

    const juce::File dataRoot;
    const ResultCallback onResult;
    const Hooks hooks;
    const std::shared_ptr<std::atomic<bool>> alive;

    AssetRequestQueue<LoadRequest> requests;

    JUCE_DECLARE_NON_COPYABLE (SampleAssetManager)
};
} // namespace ORLUNE::Sampling
