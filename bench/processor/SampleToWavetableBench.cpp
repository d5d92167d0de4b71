#include <benchmark/benchmark.h>

#include "processor/sampletowavetable/SampleToWavetableConversion.h"

#include <cmath>
#include <memory>

// Sample-to-wavetable conversion of a 10,000,000-sample mono asset (about 3.8 minutes at
// 44.1 kHz), Single Cycle and Texture 64: the mono copy, the bounded period searches, frame
// extraction and alignment, finishing and the generated id.

namespace
{
constexpr int kFrames = 10000000;

const ORLUNE::Sampling::SampleAsset& longAsset()
{
    static const auto asset = []
    {
        auto a = std::make_unique<ORLUNE::Sampling::SampleAsset>();
        a->buffer.setSize (1, kFrames);
        auto* x = a->buffer.getWritePointer (0);
        // A slowly gliding tone with a little noise, so every frame sees another period.
        juce::Random random (11);
        double phase = 0.0;
        for (int i = 0; i < kFrames; ++i)
        {
            phase += 2.0 * juce::MathConstants<double>::pi * (110.0 + 220.0 * i / kFrames) / 44100.0;
            x[i] = (float)(0.8 * std::sin (phase)) + 0.01f * (random.nextFloat() - 0.5f);
        }
        a->numChannels = 1;
        a->lengthSamples = kFrames;
        a->sampleRate = 44100.0;
        a->displayName = "Long.wav";
        a->contentHash = "bench";
        return a;
    }();
    return *asset;
}

void convert (benchmark::State& state, ORLUNE::Conversion::SampleToWavetableMode mode)
{
    const auto& asset = longAsset();
    const auto options = ORLUNE::Conversion::ConvertOptions::forRequest (mode, 0.0f, 1.0f);
    for (auto _ : state)
    {
        auto result = ORLUNE::Conversion::convertSampleToWavetable (asset, options, nullptr, nullptr);
        if (result.status != ORLUNE::Conversion::ConvertStatus::Succeeded)
            state.SkipWithError (result.message.toRawUTF8());
        benchmark::DoNotOptimize (result.frames.data());
    }
}

void BM_SampleToWavetableSingleCycle10M (benchmark::State& state)
{
    convert (state, ORLUNE::Conversion::SampleToWavetableMode::SingleCycle);
}

void BM_SampleToWavetableTexture64_10M (benchmark::State& state)
{
    convert (state, ORLUNE::Conversion::SampleToWavetableMode::Texture64);
}
} // namespace

BENCHMARK (BM_SampleToWavetableSingleCycle10M)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SampleToWavetableTexture64_10M)->Unit (benchmark::kMillisecond);
