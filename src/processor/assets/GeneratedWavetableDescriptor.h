#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

namespace ORLUNE::GeneratedWT
{
// The description of a wavetable converted from a sample: the 17 keys of its cache folder's
// "metadata.json", of its registry entry and of its "GeneratedWavetable" record in the sound
// state, in this order and under these names.
struct GeneratedWavetableDescriptor
{
    int32_t schemaVersion = 1;
    juce::String generatedId;
    juce::String displayName;
    juce::String cacheRelativePath;    // the WAV, relative to the sample data root, "/" separated
    juce::String metadataRelativePath; // "metadata.json", likewise
    juce::String sourceSampleHash;
    juce::String sourceSampleDisplayName;
    juce::String sourceSampleOriginalPath;
    juce::String modeName;
    int32_t frameSize = 2048;
    int32_t frameCount = 0;
    float regionStart01 = 0.0f;
    float regionEnd01 = 1.0f;
    double sourceSampleRate = 44100.0;
    int32_t sourceChannels = 0;
    int64_t sourceLengthSamples = 0;
    bool missing = false; // the WAV was absent or unreadable when last registered

    // The record as a JSON object (keys in order; regions widened to double).
    juce::var toJson() const;
    // Writes the 17 properties onto `tree` in order.
    void writeInto (juce::ValueTree& tree) const;

    // Reads a record from a JSON object or a state tree; absent keys keep their defaults, the
    // id and name are trimmed, both paths normalised, a schema version below 2 reads as 1.
    static GeneratedWavetableDescriptor fromJson (const juce::var& object);
    static GeneratedWavetableDescriptor fromTree (const juce::ValueTree& tree);
};
} // namespace ORLUNE::GeneratedWT
