/*
 * Encodes a sine with a few broken samples as a WAV in memory, decodes it as a preview and checks
 * that the output is finite, bounded and otherwise still audible.
 */
#include "online/PresetPreviewDecoding.h"

#include "core/SampleGuard.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace
{
// 32 bits makes JUCE write floating-point samples, so NaN, infinity and 1e30 survive into the
// file; an integer format could not hold them.
juce::MemoryBlock floatWav (const juce::AudioBuffer<float>& audio, double rate)
{
    juce::MemoryBlock block;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        new juce::MemoryOutputStream (block, false), rate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return block;
}
} // namespace

// A downloaded preview is decoded through the loaders' guard: nothing that is not finite
// reaches the preview mix, and a huge sample (1e30 used to pass) plays at the guard's bound.
TEST (PresetPreviewDecoding, NonFiniteAndHugeSamplesDecodeBounded)
{
    juce::AudioBuffer<float> audio (1, 48000);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
    // Set after the sine is written, and all before sample 40000, so the last check has an
    // undisturbed stretch.
    audio.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
    audio.setSample (0, 2000, std::numeric_limits<float>::infinity());
    audio.setSample (0, 3000, -std::numeric_limits<float>::infinity());
    audio.setSample (0, 20000, 1.0e30f);
    audio.setSample (0, 30000, -1.0e30f);

    const auto decoded = orlune::online::decodePresetPreview (floatWav (audio, 48000.0), 48000.0, [] { return false; });
    ASSERT_TRUE (decoded.error.isEmpty()) << decoded.error;
    ASSERT_EQ (decoded.audio.getNumChannels(), 2);
    // Also guarantees that the window from 40000 to 43999 exists.
    ASSERT_GE (decoded.audio.getNumSamples(), 48000);
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < decoded.audio.getNumSamples(); ++i)
        {
            const float v = decoded.audio.getSample (ch, i);
            ASSERT_TRUE (std::isfinite (v)) << ch << " " << i;
            ASSERT_LE (std::abs (v), orlune::SampleGuard::kLargestSample) << ch << " " << i;
            peak = std::max (peak, std::abs (v));
        }
    // Equality shows that huge samples are limited to the bound, not silenced.
    EXPECT_EQ (peak, orlune::SampleGuard::kLargestSample);
    // A sine of amplitude 0.5 has an RMS of about 0.354, so 0.3 fails if the whole preview is
    // muted or turned down.
    EXPECT_GT (decoded.audio.getRMSLevel (0, 40000, 4000), 0.3f) << "the sound around them plays";
}
