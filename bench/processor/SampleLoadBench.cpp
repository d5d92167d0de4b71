#include <benchmark/benchmark.h>

#include "processor/assets/SampleFileFixtures.h"

// The sample loader's whole path for a 60 s stereo 48 kHz 16-bit WAV: decode, hash, the
// float-WAV cache write and the onset map, timed from the request to the result on the
// message thread. Also the hash alone over the decoded audio.

namespace
{
constexpr int kFrames = 48000 * 60;

// Removed with its content when the benchmarks end.
const juce::File& benchFolder()
{
    struct Folder
    {
        juce::File file = juce::File::createTempFile ("orlune-sample-bench");
        ~Folder() { file.deleteRecursively(); }
    };
    static const Folder folder;
    return folder.file;
}

juce::File sixtySecondWav()
{
    const auto file = benchFolder().getChildFile ("sixty.wav");
    if (! file.existsAsFile())
    {
        benchFolder().createDirectory();
        orlune::test::writePcm16Wav (file, 2, kFrames, 48000.0,
                                     [] (int c, int64_t i) { return (int16_t)(((i * (c == 0 ? 37 : 11)) % 20001) - 10000); });
    }
    return file;
}

void BM_SampleLoad60sStereo (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto file = sixtySecondWav();
    orlune::test::ResultLog log;
    ORLUNE::Sampling::SampleAssetManager manager (benchFolder().getChildFile ("data"), log.callback());
    for (auto _ : state)
    {
        const auto before = log.results.size();
        manager.enqueueRequest (orlune::test::freshLoad (1, file));
        if (! log.waitFor (before + 1) ||
            log.results.back().status != ORLUNE::Sampling::SampleAssetManager::LoadStatus::Succeeded)
        {
            state.SkipWithError ("the load failed");
            break;
        }
        log.results.clear();
    }
    state.SetBytesProcessed (state.iterations() * file.getSize());
}
BENCHMARK (BM_SampleLoad60sStereo)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime();

void BM_SampleContentHash60sStereo (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (2, kFrames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFrames; ++i)
            buffer.setSample (c, i, (float)((i * (c == 0 ? 37 : 11)) % 20001 - 10000) / 32768.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (ORLUNE::Sampling::SampleAssetManager::computeContentHash (buffer, 48000.0));
    state.SetBytesProcessed (state.iterations() * (int64_t)kFrames * 2 * 4);
}
BENCHMARK (BM_SampleContentHash60sStereo)->Unit (benchmark::kMillisecond);
} // namespace
