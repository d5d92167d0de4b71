/*
 * Turns the bytes of a compressed preview into a stereo buffer at the rate the caller asks for.
 * The file's properties and the output length are checked before the buffer is allocated, then the
 * audio is pulled through a resampler block by block, so that a long decode can be stopped between
 * blocks. Every failure returns a fresh result with only its message, while a superseded decode
 * returns its partly filled buffer with the flag set.
 */
#include "online/PresetPreviewDecoding.h"

#include "core/SampleGuard.h"
#include "core/SanitizedBuild.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace orlune::online
{
namespace
{
constexpr double maxSeconds = 60.0;
constexpr juce::int64 maxSamplesPerChannel = 8388608;
constexpr int blockSamples = 4096;
// A sanitizer build decodes many times slower; its budget grows with it.
constexpr double budgetMs = 5000.0 * kSanitizedSlowdown;

DecodedPreview failure (const char* message)
{
    DecodedPreview result;
    result.error = message;
    return result;
}

} // namespace

DecodedPreview decodePresetPreview (const juce::MemoryBlock& body, double targetRate,
                                    const std::function<bool()>& superseded)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The stream reads `body` in place without a copy, so `body` must stay alive and unchanged
    // until this function returns.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (body, false)));
    if (reader == nullptr || (reader->numChannels != 1 && reader->numChannels != 2) || reader->sampleRate < 8000.0
        || reader->sampleRate > 192000.0)
        return failure ("Preview MP3 is malformed or unsupported.");

    const double seconds = (double) reader->lengthInSamples / reader->sampleRate;
    if (! std::isfinite (seconds) || seconds <= 0.0 || seconds > maxSeconds)
        return failure ("Preview exceeds the 60 second limit.");

    // Rounded up so that a fractional last sample still has room. 60 s at 48000 Hz gives 2880000
    // samples and passes, but 60 s at 192000 Hz gives 11520000 and is refused. A target rate of 0
    // gives length 0 and also ends here, before the division by targetRate below.
    const auto length = (juce::int64) std::ceil (seconds * targetRate);
    if (length < 1 || length > maxSamplesPerChannel)
        return failure ("Decoded preview exceeds the memory limit.");

    DecodedPreview result;
    result.audio.setSize (2, (int) length);
    result.audio.clear();

    juce::AudioFormatReaderSource source (reader.get(), false);
    juce::ResamplingAudioSource resampler (&source, false, 2);
    resampler.setResamplingRatio (juce::jmax (0.0, reader->sampleRate / targetRate));
    resampler.prepareToPlay (blockSamples, targetRate);

    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (int offset = 0; offset < (int) length; offset += blockSamples)
    {
        // Asked before the time budget, so an unwanted decode that is also late ends silently
        // instead of as a time-out.
        if (superseded())
        {
            result.superseded = true;
            return result;
        }
        if (juce::Time::getMillisecondCounterHiRes() - started > budgetMs)
            return failure ("Preview decode timed out.");
        // The last block may be shorter: for 10000 samples the blocks hold 4096, 4096 and 1808.
        const int count = juce::jmin (blockSamples, (int) length - offset);
        resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&result.audio, offset, count));
    }
    resampler.releaseResources();

    if (reader->numChannels == 1)
        result.audio.copyFrom (1, 0, result.audio, 0, 0, (int) length);
    SampleGuard::sanitize (result.audio);
    return result;
}
} // namespace orlune::online
