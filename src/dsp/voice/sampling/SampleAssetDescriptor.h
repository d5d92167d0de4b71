#pragma once

#include "dsp/voice/sampling/SampleAsset.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace ORLUNE::Sampling
{
// The persisted identity of the sample in one oscillator slot: what the sound state's
// "OscSample" record holds, field for field, so a saved sound finds its audio again. A plain
// value; any thread.
struct SampleAssetDescriptor
{
    int32_t osc = 0; // 1 or 2 (0 in a default record)
    juce::String assetId; // the content hash for assets the loader made
    juce::String displayName;
    juce::String cachedRelativePath; // below the sample data root, "/" separators
    juce::String originalPath;       // absolute path of the source file
    juce::String contentHash;        // 64 lowercase hexadecimal digits
    int32_t detectedRootNote = 60;
    bool rootDetected = false;
    double sourceSampleRate = 44100.0;
    int32_t numChannels = 0;
    int64_t lengthSamples = 0;
    bool missing = false; // the source could not be found when last looked for

    // Takes what the decoded audio says about itself (root note, rate, channels, length); the
    // sample was found, so it is no longer missing.
    void takeDecodedFacts (const SampleAsset& asset) noexcept
    {
        detectedRootNote = asset.detectedRootNote;
        rootDetected = asset.rootDetected;
        sourceSampleRate = asset.sampleRate;
        numChannels = asset.numChannels;
        lengthSamples = asset.lengthSamples;
        missing = false;
    }
};
} // namespace ORLUNE::Sampling
