#include "online/PresetPreviewDecoding.h"
#include "online/PresetPreviewEngine.h"
#include "support/FakePreviewLoads.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <thread>

namespace preview_bench
{
using Engine = orlune::online::PresetPreviewEngine;

// The audio block's share of a preview: one 512-sample block at 48 kHz with nothing playing
// (two flag reads) and with a preview playing.
void mixBlocks (benchmark::State& state, bool playing)
{
    orlune::test::FakePreviewLoads loads;
    loads.length = 48000;
    Engine engine;
    loads.install (engine);
    engine.prepare (48000.0);
    if (playing)
    {
        engine.requestPreview ("https://previews.test/a.mp3");
        for (int wait = 0; wait < 5000 && ! engine.playing.load(); ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (! engine.playing.load())
            state.SkipWithError ("the preview did not start");
    }

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    for (auto _ : state)
    {
        engine.mixInto (block);
        // Round again before the end, so that every block plays at the full level.
        if (engine.playPosition.load() > 47000)
            engine.playPosition = 128;
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    if (playing && ! engine.playing.load())
        state.SkipWithError ("the preview stopped");
}

void BM_PreviewMixIdle_512At48k (benchmark::State& state)
{
    mixBlocks (state, false);
}
BENCHMARK (BM_PreviewMixIdle_512At48k);

void BM_PreviewMixPlaying_512At48k (benchmark::State& state)
{
    mixBlocks (state, true);
}
BENCHMARK (BM_PreviewMixPlaying_512At48k);

// The length in bytes of the MPEG-1 Layer III frame at `at`, or 0 when none starts there.
int frameLength (const juce::MemoryBlock& bytes, size_t at)
{
    static constexpr int kbps[] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static constexpr int rates[] = { 44100, 48000, 32000, 0 };
    if (at + 4 > bytes.getSize())
        return 0;
    const auto* b = static_cast<const juce::uint8*> (bytes.getData()) + at;
    if (b[0] != 0xff || (b[1] & 0xfe) != 0xfa) // sync, MPEG-1, Layer III
        return 0;
    const int bitrate = kbps[b[2] >> 4] * 1000;
    const int rate = rates[(b[2] >> 2) & 3];
    if (bitrate == 0 || rate == 0)
        return 0;
    return 144 * bitrate / rate + ((b[2] >> 1) & 1);
}

// The committed one-second tone (encoded without a bit reservoir, so that its frames stand
// alone) repeated frame by frame to the longest MP3 the decoder reads as at most 60 s.
juce::MemoryBlock sixtySecondMp3()
{
    juce::MemoryBlock tone;
    juce::File (ORLUNE_TEST_DATA_DIR "/online/preview-tone-mono.mp3").loadFileAsData (tone);
    std::vector<std::pair<size_t, int>> frames;
    for (size_t at = 0;;)
    {
        const int length = frameLength (tone, at);
        if (length <= 0)
            break;
        frames.emplace_back (at, length);
        at += (size_t) length;
    }
    if (frames.empty())
        return {};

    const auto seconds = [] (const juce::MemoryBlock& mp3)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (mp3, false)));
        return reader != nullptr ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
    };
    for (int count = 60 * 44100 / 1152; count > 0; --count)
    {
        juce::MemoryBlock mp3;
        for (int i = 0; i < count; ++i)
        {
            const auto& [at, length] = frames[(size_t) i % frames.size()];
            mp3.append (static_cast<const char*> (tone.getData()) + at, (size_t) length);
        }
        if (seconds (mp3) <= 60.0)
            return mp3;
    }
    return {};
}

// Decoding a 60 s mono MP3 at 44.1 kHz and resampling it to 48 kHz, as a preview download does
// on the engine's pool thread; the engine gives up past 5000 ms.
void BM_DecodePreviewMp3_60sTo48k (benchmark::State& state)
{
    const auto mp3 = sixtySecondMp3();
    orlune::online::DecodedPreview decoded;
    for (auto _ : state)
    {
        decoded = orlune::online::decodePresetPreview (mp3, 48000.0, [] { return false; });
        benchmark::DoNotOptimize (decoded.audio.getReadPointer (0));
    }
    state.counters["mp3_bytes"] = (double) mp3.getSize();
    state.counters["preview_seconds"] = decoded.audio.getNumSamples() / 48000.0;
    state.counters["budget_ms"] = 5000.0;
    if (decoded.error.isNotEmpty() || decoded.audio.getNumSamples() < 59 * 48000)
        state.SkipWithError (decoded.error.isNotEmpty() ? decoded.error.toRawUTF8() : "the preview is shorter than 59 s");
}
BENCHMARK (BM_DecodePreviewMp3_60sTo48k)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
} // namespace preview_bench
