#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>

namespace orlune::online
{
// A preview's audio as the audio block plays it, or why there is none.
struct DecodedPreview
{
    juce::AudioBuffer<float> audio; // two channels at the target rate; a mono file fills both
    juce::String error;             // the user's message when decoding failed
    bool superseded = false;        // stopped because the preview was no longer wanted
};

// Decodes a downloaded preview with the basic audio formats (MP3 among them) and resamples it
// to `targetRate`. Only files of one or two channels at 8000..192000 Hz, at most 60 s long and
// at most 2^23 samples per channel at the target rate are decoded, within 5000 ms of
// resampling; `superseded` is asked before every block of 4096 samples. The decoded samples
// pass the loaders' guard (orlune::SampleGuard): what is not finite becomes 0, what is huge is
// bounded. Any thread but the audio thread.
DecodedPreview decodePresetPreview (const juce::MemoryBlock& body, double targetRate,
                                    const std::function<bool()>& superseded);
} // namespace orlune::online
