// The sample loader's queue, worker and result delivery.
#include "processor/assets/SampleAssetManager.h"

#include "core/SampleGuard.h"
#include "dsp/generators/ClaimedAudioLength.h"
#include "processor/assets/WorkerQueueSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <optional>

namespace ORLUNE::Sampling
{
namespace
{
constexpr int kIdleWaitMs = 100;
constexpr int kDecodeChunkFrames = 65536;

using LoadResult = SampleAssetManager::LoadResult;
using LoadStatus = SampleAssetManager::LoadStatus;

LoadResult answer (const SampleAssetManager::LoadRequest& request, LoadStatus status, juce::String message)
{
    LoadResult result;
    result.osc = request.osc;
    result.generation = request.generation;
    result.status = status;
    result.message = std::move (message);
    return result;
}

// A sample that cannot be found: the result carries the request's descriptor (a restore's
// stored identity), marked missing.
LoadResult missingSample (const SampleAssetManager::LoadRequest& request, juce::String message)
{
    auto result = answer (request, LoadStatus::NotFound, std::move (message));
    result.descriptor = request.hasDescriptor ? request.descriptor : SampleAssetDescriptor{};
    result.descriptor.osc = request.osc;
    if (result.descriptor.displayName.isEmpty())
        result.descriptor.displayName = juce::File::isAbsolutePath (request.path) ? juce::File (request.path).getFileName()
                                                                                 : juce::String();
    if (result.descriptor.originalPath.isEmpty())
        result.descriptor.originalPath = request.path;
    result.descriptor.missing = true;
    return result;
}

// Whether a cached float WAV still holds what the descriptor recorded: the channel count and
// length it stored (when it stored them), and every frame its header promises (a cut file
// reads as silence past its end). The cache writes 44-byte headers.
bool isWholeCachedCopy (const juce::File& file, const juce::AudioFormatReader& reader, const SampleAssetDescriptor& stored)
{
    constexpr int64_t kCanonicalHeaderBytes = 44;
    const auto channels = (int64_t)reader.numChannels;
    const auto length = reader.lengthInSamples;
    if ((stored.numChannels > 0 && channels != stored.numChannels) ||
        (stored.lengthSamples > 0 && length != stored.lengthSamples))
        return false;
    const auto bytesPerSample = (int64_t)std::max (1u, reader.bitsPerSample / 8);
    return file.getSize() >= kCanonicalHeaderBytes + length * channels * bytesPerSample;
}
} // namespace

SampleAssetManager::SampleAssetManager (juce::File root, ResultCallback callback, Hooks testHooks)
    : juce::Thread ("ORLUNE SampleAssetManager"), dataRoot (std::move (root)), onResult (std::move (callback)),
      hooks (std::move (testHooks)), alive (std::make_shared<std::atomic<bool>> (true))
{
    startThread (juce::Thread::Priority::normal);
}

SampleAssetManager::~SampleAssetManager()
{
    // The worker leaves its decode, hash or write at the next chunk.
    requests.stopAndWait (*this, *alive);
}

void SampleAssetManager::enqueueRequest (LoadRequest request)
{
    requests.push (std::move (request));
}

void SampleAssetManager::invalidateSlot (int osc)
{
    requests.invalidate (osc);
}

uint64_t SampleAssetManager::getLatestGeneration (int osc) const noexcept
{
    return requests.newest (osc);
}

bool SampleAssetManager::stopping() const
{
    return requests.stopRequested() || threadShouldExit();
}

void SampleAssetManager::run()
{
    requests.serveUntilStopped (*this, kIdleWaitMs,
                                [this] (const LoadRequest& request) { publishResultAsync (process (request)); });
}

SampleAssetManager::LoadResult SampleAssetManager::process (const LoadRequest& request)
{
    if ((request.osc != 1 && request.osc != 2) || getLatestGeneration (request.osc) != request.generation)
        return answer (request, LoadStatus::Superseded, "Superseded by a newer sample request.");

    const auto cancelled = [&request] { return answer (request, LoadStatus::Cancelled, "Sample load cancelled."); };
    if (stopping())
        return cancelled();

    // A restore's cached copy that is gone, unreadable or cut short gives way to the user's
    // own file, as if the copy had not been there.
    const bool cachedRestore = request.sourceKind == SourceKind::CachedCopy && request.hasDescriptor;
    const auto damagedCopy = [&] { return loadOriginalInstead (request); };

    const juce::File file = request.path.isNotEmpty() && juce::File::isAbsolutePath (request.path)
                                ? juce::File (request.path)
                                : juce::File();
    if (file == juce::File() || ! file.existsAsFile())
        return cachedRestore ? damagedCopy() : missingSample (request, "Sample file is missing: " + request.path);

    const auto unreadable = [&] {
        return cachedRestore ? damagedCopy()
                             : answer (request, LoadStatus::Rejected,
                                       "Unsupported or unreadable sample file: " + file.getFileName());
    };
    // Opening a pipe or a device would block the worker or read without end.
    if (! isRegularFile (file))
        return unreadable();

    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr || (cachedRestore && ! isWholeCachedCopy (file, *reader, request.descriptor)))
            return unreadable();

        const auto channels = (int64_t)reader->numChannels;
        const auto length = reader->lengthInSamples;
        if (channels != 1 && channels != 2)
            return answer (request, LoadStatus::Rejected, "ORLUNE V1 accepts mono or stereo samples only.");
        if (length < 1 || length > std::numeric_limits<int32_t>::max())
            return answer (request, LoadStatus::Rejected, "Sample length is unsupported.");
        // The length is the header's claim: it must be in the file before anything is
        // allocated for it (the counted decode of a compressed file runs after the limit).
        const auto damaged = [&] {
            return answer (request, LoadStatus::Rejected,
                           "Sample file is damaged: " + file.getFileName() + " claims more audio than it holds.");
        };
        if (! ClaimedAudioLength::fitsFileSize (*reader, file.getSize()))
            return damaged();
        if (channels * length > kMaxDecodedSamples)
            return answer (request, LoadStatus::Rejected,
                           "Sample exceeds the 128 MB decoded-memory limit per oscillator.");
        if (! ClaimedAudioLength::isBackedByData (*reader, file))
            return damaged();

        sampleRate = reader->sampleRate;
        buffer.setSize ((int)channels, (int)length);
        buffer.clear();
        for (int done = 0; done < (int)length; done += kDecodeChunkFrames)
        {
            if (stopping())
                return cancelled();
            const int n = std::min (kDecodeChunkFrames, (int)length - done);
            float* destinations[2] = {buffer.getWritePointer (0, done),
                                      channels == 2 ? buffer.getWritePointer (1, done) : nullptr};
            if (! reader->read (destinations, (int)channels, done, n))
                return cachedRestore ? damagedCopy()
                                     : answer (request, LoadStatus::Failed,
                                               "Failed to decode sample file: " + file.getFileName());
            if (hooks.decodeProgress)
                hooks.decodeProgress (done + n);
        }
    }

    float peak = 0.0f;
    double sumOfSquares = 0.0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        // A damaged float file can hold any value: what is not a number is silence, and
        // huge values are bounded (SampleGuard, as every loader and the effects rack do).
        auto* samples = buffer.getWritePointer (c);
        orlune::SampleGuard::sanitize (samples, (size_t) buffer.getNumSamples());
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            peak = std::max (peak, std::abs (samples[i]));
            sumOfSquares += (double)samples[i] * samples[i];
        }
    }

    const auto shouldStop = [this] { return stopping(); };
    const auto hash = computeContentHash (buffer, sampleRate, shouldStop);
    if (hash.isEmpty())
        return cancelled();

    if (request.expectedHash.isNotEmpty() && request.sourceKind != SourceKind::CachedCopy &&
        ! hash.equalsIgnoreCase (request.expectedHash))
        return answer (request, LoadStatus::Rejected, "Located sample does not match the preset sample hash.");

    // A restore from the cached copy reuses it unchecked and unwritten: its header rounds the
    // rate, so it would not reproduce the stored hash anyway.
    juce::String relativePath;
    juce::File cacheFile;
    if (request.sourceKind == SourceKind::CachedCopy && request.hasDescriptor &&
        request.descriptor.cachedRelativePath.isNotEmpty())
    {
        const auto stored = resolveCachedCopy (dataRoot, request.descriptor.cachedRelativePath);
        if (stored != juce::File() && stored.getFullPathName() == request.path)
        {
            relativePath = request.descriptor.cachedRelativePath;
            cacheFile = stored;
        }
    }

    if (cacheFile == juce::File())
    {
        relativePath = makeRelativeCachePath (hash, sanitizeFileNameForCache (file.getFileName()));
        cacheFile = dataRoot.getChildFile (relativePath);
        juce::String error;
        if (! writeCanonicalFloatWav (cacheFile, buffer, sampleRate, error, shouldStop, hooks.failCacheWriteAfterBytes))
            return stopping() ? cancelled() : answer (request, LoadStatus::Failed, error);
    }

    // A cached copy keeps the identity the sound stored: its header rounds the rate, so its
    // own hash may differ from the one the user's file gave.
    const auto identity = cachedRestore && request.expectedHash.isNotEmpty() ? request.expectedHash : hash;
    const bool described = request.hasDescriptor;
    auto asset = std::make_shared<SampleAsset>();
    asset->assetId = identity;
    asset->contentHash = identity;
    asset->displayName = described && request.descriptor.displayName.isNotEmpty() ? request.descriptor.displayName
                                                                                   : file.getFileName();
    asset->originalPath = described && request.descriptor.originalPath.isNotEmpty()
                              ? juce::File::getCurrentWorkingDirectory()
                                    .getChildFile (request.descriptor.originalPath)
                                    .getFullPathName()
                              : request.path;
    asset->cachedFilePath = cacheFile.getFullPathName();
    asset->sampleRate = sampleRate;
    asset->numChannels = buffer.getNumChannels();
    asset->lengthSamples = buffer.getNumSamples();
    asset->peak = peak;
    const double count = std::max (1.0, (double)buffer.getNumChannels() * buffer.getNumSamples());
    asset->rms = (float)std::sqrt (sumOfSquares / count);
    asset->buffer = std::move (buffer);
    buildDeterministicOnsetMap (*asset);

    auto result = answer (request, LoadStatus::Succeeded, "Sample loaded.");
    auto& d = result.descriptor;
    d = described ? request.descriptor : SampleAssetDescriptor{};
    d.osc = request.osc;
    d.assetId = identity;
    if (d.displayName.isEmpty())
        d.displayName = asset->displayName;
    d.cachedRelativePath = relativePath;
    if (d.originalPath.isEmpty())
        d.originalPath = request.path;
    d.contentHash = identity;
    d.takeDecodedFacts (*asset);
    result.asset = std::move (asset);
    return result;
}

SampleAssetManager::LoadResult SampleAssetManager::loadOriginalInstead (const LoadRequest& request)
{
    const auto& path = request.descriptor.originalPath;
    const juce::File original = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (original == juce::File() || ! isRegularFile (original))
        return missingSample (request, "Sample file is missing: the cached copy is damaged and the original file "
                                       "was not found.");

    // The user's file must hold the audio the sound stored; it then replaces the damaged copy.
    auto fromOriginal = request;
    fromOriginal.path = original.getFullPathName();
    fromOriginal.sourceKind = SourceKind::ReferencedFile;
    auto result = process (fromOriginal);
    if (result.status == LoadStatus::Rejected || result.status == LoadStatus::NotFound)
        return missingSample (request, "Sample file is missing: the cached copy is damaged and the original file "
                                       "does not hold the sample.");
    return result;
}

void SampleAssetManager::publishResultAsync (LoadResult result)
{
    postResultToMessageThread (alive, onResult, std::move (result));
}
} // namespace ORLUNE::Sampling
