/*
 * Turns a finished conversion into two files on disk and the descriptor that points to them. The
 * result is checked first, then paths and descriptor are filled in from its metadata and the
 * source sample, then the WAV is written and last the JSON made from that same descriptor. The
 * first step that fails ends the work with its own error text. What was filled in up to then stays
 * in the returned value, so callers must test its ok flag and not the paths.
 */
#include "processor/sampletowavetable/SampleToWavetableCacheWriter.h"

#include "processor/assets/SampleAssetManager.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::GeneratedWT
{
namespace
{
constexpr const char* kCacheFolder = "Generated/Wavetables/";
constexpr const char* kMetadataFileName = "metadata.json";

// Takes the partly filled result by value and hands it back, so a failure keeps the paths and
// descriptor already set.
SampleToWavetableCacheWriter::WriteResult failed (SampleToWavetableCacheWriter::WriteResult result,
                                                  const juce::String& error)
{
    result.ok = false;
    result.error = error;
    return result;
}
} // namespace

juce::String SampleToWavetableCacheWriter::sanitizeFileNameForCache (const juce::String& name)
{
    return Sampling::SampleAssetManager::sanitizeFileNameForCache (name, "Generated WT.wav");
}

SampleToWavetableCacheWriter::WriteResult SampleToWavetableCacheWriter::write (
    const juce::File& generatedRoot, const Sampling::SampleAsset& source, const Conversion::ConvertOptions&,
    const Conversion::ConvertResult& result, const Faults& faults)
{
    WriteResult out;
    const auto& metadata = result.metadata;
    // The id names the folder, so an empty one is refused: the files would otherwise land in the
    // root itself.
    if (result.status != Conversion::ConvertStatus::Succeeded || metadata.generatedId.isEmpty())
        return failed (std::move (out), "No valid generated wavetable to cache.");

    const auto folder = generatedRoot.getChildFile (metadata.generatedId);
    // Only the file name is sanitised; the descriptor keeps the display name as it was given.
    const auto wavName = sanitizeFileNameForCache (metadata.displayName + ".wav");
    out.wavFile = folder.getChildFile (wavName);
    out.metadataFile = folder.getChildFile (kMetadataFileName);

    auto& d = out.descriptor;
    d.schemaVersion = 1;
    d.generatedId = metadata.generatedId;
    d.displayName = metadata.displayName;
    // Stored relative and with forward slashes, so the record does not depend on where the root
    // lies.
    d.cacheRelativePath = kCacheFolder + metadata.generatedId + "/" + wavName;
    d.metadataRelativePath = kCacheFolder + metadata.generatedId + "/" + kMetadataFileName;
    d.sourceSampleHash = source.contentHash;
    d.sourceSampleDisplayName = source.displayName;
    d.sourceSampleOriginalPath = source.originalPath;
    d.modeName = metadata.modeName;
    d.frameSize = metadata.frameSize;
    d.frameCount = metadata.frameCount;
    d.regionStart01 = metadata.regionStart01;
    d.regionEnd01 = metadata.regionEnd01;
    d.sourceSampleRate = metadata.sourceSampleRate;
    d.sourceChannels = metadata.sourceChannels;
    d.sourceLengthSamples = metadata.sourceLengthSamples;
    d.missing = false;

    if (result.frames.empty())
        return failed (std::move (out), "Generated wavetable buffer is empty.");

    // The header's rate means nothing for playback; it only has to be a valid WAV rate.
    const double rate = std::isfinite (source.sampleRate) ? std::clamp (source.sampleRate, 8000.0, 384000.0) : 44100.0;
    // The buffer refers to the result's samples instead of copying them, and its constructor wants
    // non-const pointers. All frames lie end to end in one channel: 64 frames of 2048 make 131072
    // samples.
    float* channel = const_cast<float*> (result.frames.data()); // read only
    const juce::AudioBuffer<float> frames (&channel, 1, (int)result.frames.size());
    juce::String error;
    Sampling::FloatWavFailure failure;
    if (!Sampling::SampleAssetManager::writeCanonicalFloatWav (out.wavFile, frames, rate, error, {},
                                                               faults.failWavAfterBytes, &failure))
    {
        // The failed step chooses the message. None and Write leave the switch for the general
        // message after it, which carries the reason text.
        switch (failure.step)
        {
        case Sampling::FloatWavFailure::Folder:
            return failed (std::move (out), "Could not create generated wavetable directory: " + folder.getFullPathName());
        case Sampling::FloatWavFailure::Open:
            return failed (std::move (out),
                           "Could not open generated wavetable cache file: " + out.wavFile.getFullPathName() + ".tmp");
        case Sampling::FloatWavFailure::Move:
            return failed (std::move (out),
                           "Could not finalize generated wavetable cache file: " + out.wavFile.getFullPathName());
        case Sampling::FloatWavFailure::None:
        case Sampling::FloatWavFailure::Write:
            break;
        }
        return failed (std::move (out), "Failed while writing generated wavetable cache: " + failure.reason);
    }

    // The WAV went into the same folder, so it normally exists by now, and creating an existing
    // directory succeeds.
    if (!out.metadataFile.getParentDirectory().createDirectory().wasOk())
        return failed (std::move (out), "Could not create generated metadata directory.");

    // JUCE writes one property per line; the file keeps CR LF line ends whatever the writer uses.
    const auto text = juce::JSON::toString (d.toJson(), false, 15).replace ("\r\n", "\n");
    // The text has bare LF ends at this point and the call turns them into CR LF; without the
    // replacement above, existing CR LF ends could be doubled up. The fault flag is tested first,
    // so a simulated failure does not touch the file.
    if (faults.failMetadataWrite || !out.metadataFile.replaceWithText (text, false, false, "\r\n"))
        return failed (std::move (out), "Could not write generated wavetable metadata.");

    out.ok = true;
    return out;
}
} // namespace ORLUNE::GeneratedWT
