#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace ORLUNE::Sampling
{
// One decoded sample. The loader fills it completely on its own thread; from then on it is
// only handed around as a shared pointer to const and never changes, so the audio thread may
// read it without locks for as long as its publication keeps it alive.
struct SampleAsset
{
    juce::String assetId; // the content hash
    juce::String displayName;
    juce::String originalPath;   // absolute path of the source file
    juce::String cachedFilePath; // absolute path of the cached float WAV
    juce::AudioBuffer<float> buffer; // numChannels x lengthSamples, every value finite
    double sampleRate = 44100.0;     // of the source file
    int32_t numChannels = 0;         // 1 or 2
    int64_t lengthSamples = 0;       // samples per channel
    int32_t detectedRootNote = 60;
    bool rootDetected = false;
    juce::String contentHash;
    float peak = 1.0f; // largest absolute sample value over all channels
    float rms = 0.0f;  // over all samples of all channels
    std::vector<float> onsets; // fractions of the length, rising, at most 256
    bool onsetMapReady = false;

    // What the players may read: one or two channels and a length that is positive and
    // matches the buffer. Anything else plays as silence.
    bool isPlayable() const noexcept
    {
        return (numChannels == 1 || numChannels == 2) && lengthSamples > 0 &&
               lengthSamples == (int64_t)buffer.getNumSamples() && buffer.getNumChannels() >= 1;
    }

    bool isStereo() const noexcept { return numChannels == 2 && buffer.getNumChannels() >= 2; }

    bool hasOnsets() const noexcept { return onsetMapReady && !onsets.empty(); }

    // The rate the players convert with: the file's rate when it is a positive normal number.
    double playbackRate() const noexcept { return std::isnormal (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0; }
};
} // namespace ORLUNE::Sampling
