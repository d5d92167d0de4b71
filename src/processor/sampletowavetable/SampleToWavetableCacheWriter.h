#pragma once

#include "dsp/voice/sampling/SampleAsset.h"
#include "processor/assets/GeneratedWavetableDescriptor.h"
#include "processor/sampletowavetable/SampleToWavetableConversion.h"

#include <juce_core/juce_core.h>

namespace ORLUNE::GeneratedWT
{
// Test seams of the cache writer: a full disk after this many WAV bytes, a metadata file that
// cannot be written.
struct CacheWriteFaults
{
    int64_t failWavAfterBytes = -1;
    bool failMetadataWrite = false;
};

// Writes a converted table into the generated-wavetable cache: below the root, a folder named
// by the generated id holds the frames as a mono 32-bit float WAV ("<display name>.wav") and
// their description as "metadata.json" (17 keys, CR LF line ends). Each file is written beside
// its target and renamed over it, the WAV first, so a reader that finds the metadata also
// finds its WAV and a failed write leaves the earlier files as they were. Holds no state; any
// thread (the conversion worker calls it).
class SampleToWavetableCacheWriter
{
public:
    struct WriteResult
    {
        bool ok = false;
        juce::String error; // empty unless a step failed
        juce::File wavFile;
        juce::File metadataFile;
        GeneratedWavetableDescriptor descriptor;
    };

    using Faults = CacheWriteFaults;

    static WriteResult write (const juce::File& generatedRoot, const Sampling::SampleAsset& source,
                              const Conversion::ConvertOptions& options, const Conversion::ConvertResult& result,
                              const Faults& faults = {});

    // The WAV's file name for a display name: "\/:*?"<>|" as "_", ending ".wav"; a name that
    // trims to nothing gives "Generated WT.wav".
    static juce::String sanitizeFileNameForCache (const juce::String& name);
};
} // namespace ORLUNE::GeneratedWT
