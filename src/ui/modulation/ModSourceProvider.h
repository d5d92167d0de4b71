#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What the modulation matrix asks for each route row's source trace. Message thread.
class ModSourceProvider
{
public:
    // Fills `buffer` (at least one channel; the caller picks the length) with a preview of
    // the source named `sourceName`. Returns false when the name stands for no source; the
    // buffer is then left cleared.
    virtual bool getPreviewWaveform (const juce::String& sourceName, juce::AudioBuffer<float>& buffer) = 0;
    virtual ~ModSourceProvider() = default;
};
