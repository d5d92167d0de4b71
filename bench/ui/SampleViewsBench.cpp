#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "support/MessagePump.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/sample/GrainFieldView.h"
#include "ui/sample/SampleEditorBay.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/sample/SamplePeakCache.h"
#include "ui/sample/SampleWaveformEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
std::shared_ptr<const ORLUNE::Sampling::SampleAsset> makeBenchTone (double seconds, const juce::String& name = {})
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->displayName = name;
    const int frames = (int)(seconds * 48000.0);
    asset->numChannels = 2;
    asset->lengthSamples = frames;
    asset->sampleRate = 48000.0;
    asset->buffer.setSize (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            asset->buffer.setSample (c, i, 0.5f * std::sin ((float)i * (c == 0 ? 0.0144f : 0.0171f)));
    asset->peak = 0.5f;
    return asset;
}
} // namespace

// The compact waveform's peak table for 60 s of 48 kHz stereo, built on the message thread
// once per asset (a new revision each round forces the rebuild).
void BM_CompactSamplePeakTable (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto asset = makeBenchTone (60.0);
    SampleHexWaveformComponent view (1);
    view.setSize (230, 200);
    uint64_t revision = 0;
    for (auto _ : state)
    {
        view.setAsset (asset, ++revision);
        benchmark::DoNotOptimize (view.getPeaks().data());
    }
}
BENCHMARK (BM_CompactSamplePeakTable)->Unit (benchmark::kMillisecond);

// The peak cache's whole build (six levels and the crossing list) of 10 s and 5 min of 48 kHz
// stereo, as its worker runs it.
void BM_SamplePeakCacheBuild (benchmark::State& state)
{
    const auto asset = makeBenchTone ((double)state.range (0));
    for (auto _ : state)
    {
        auto result = SamplePeakCache::build (asset.get(), 1, [] { return false; });
        benchmark::DoNotOptimize (result.levels.data());
    }
}
BENCHMARK (BM_SamplePeakCacheBuild)->Arg (10)->Arg (300)->ArgName ("seconds")->Unit (benchmark::kMillisecond);

// One paint of the marker editor at 900 x 220 over 60 s of stereo: it copies one cached level
// and draws it; no audio is read.
void BM_SampleWaveformEditorPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        MirewhelpAudioProcessor processor;
        const auto asset = makeBenchTone (60.0);
        SamplePeakCache cache;
        cache.startThread();
        cache.setAsset (asset);
        while (! cache.isReady())
            juce::Thread::sleep (5);
        SampleWaveformEditor editor (processor, processor.getValueTreeState(), 1, &cache);
        editor.setSize (900, 220);
        MirewhelpAudioProcessor::SampleSlotUIState loaded;
        loaded.status = MirewhelpAudioProcessor::SampleSlotUIState::Loaded;
        loaded.numChannels = 2;
        loaded.lengthSamples = asset->lengthSamples;
        loaded.sourceSampleRate = 48000.0;
        editor.setSlotState (loaded, asset);

        juce::Image image (juce::Image::ARGB, 900, 220, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK (BM_SampleWaveformEditorPaint)->Unit (benchmark::kMillisecond);

// One paint of a sample bay at the popup's size, 980 x 276, in the software renderer: the
// selected bay with 2.5 s of stereo loaded (cartridge and thumbnail, waveform editor, strip,
// rail), or the empty one. The tick's refresh runs first, as at 18 Hz; it asks the cache for
// nothing new. Message thread only.
void BM_SampleEditorBayPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        MirewhelpAudioProcessor processor;
        const bool loaded = state.range (0) == 1;
        if (loaded)
            processor.setSampleAssetForOsc (1, makeBenchTone (2.5, "kick.wav"), nullptr);
        CustomLookAndFeel themed;
        SampleEditorBay bay (processor, processor.getValueTreeState(), 1);
        bay.setLookAndFeel (&themed);
        bay.setSize (980, 276);
        bay.setActive (loaded);
        if (loaded)
            orlune::test::pumpMessagesUntil ([&bay] { return bay.peakCache.isReady(); });

        juce::Image image (juce::Image::ARGB, 980, 276, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            bay.refreshFromProcessor();
            juce::Graphics g (image);
            bay.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
        bay.setLookAndFeel (nullptr);
    }
}
BENCHMARK (BM_SampleEditorBayPaint)->Arg (1)->Arg (0)->ArgName ("loaded")->Unit (benchmark::kMillisecond);

// The grain field's envelope scan of a new asset at the largest sample the loader takes:
// 16,777,216 stereo frames (128 MB of floats). A new revision each round forces the scan; it
// runs once per new asset or revision on the message thread.
void BM_GrainFieldSetAsset (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    const int frames = 16777216;
    asset->numChannels = 2;
    asset->lengthSamples = frames;
    asset->buffer.setSize (2, frames);
    for (int c = 0; c < 2; ++c)
    {
        auto* samples = asset->buffer.getWritePointer (c);
        for (int i = 0; i < frames; ++i)
            samples[i] = (float)((i * (c + 3)) % 2001 - 1000) * 0.0009f;
    }
    const std::shared_ptr<const ORLUNE::Sampling::SampleAsset> shared = asset;
    GrainFieldView view;
    view.setSize (822, 89);
    uint64_t revision = 0;
    for (auto _ : state)
    {
        view.setAsset (shared, ++revision);
        benchmark::DoNotOptimize (view.peakEnvelope.data());
    }
}
BENCHMARK (BM_GrainFieldSetAsset)->Unit (benchmark::kMillisecond);

// One paint of the bay's grain field, 822 x 89, in the software renderer with a sample, the
// spray window, the arrow and 32 live grains, as at each 18 Hz refresh that brings a new frame.
void BM_GrainFieldPaint32Grains (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    GrainFieldView view;
    view.setSize (822, 89);
    view.setAsset (makeBenchTone (2.5, "kick.wav"), 1);
    view.live = true;
    view.spray = 0.3f;
    view.scanRate = 1.5f;
    view.telemetryValid = true;
    view.telemetry.grainCount = view.telemetry.activeCount = 32;
    view.telemetry.fill = 0.66f;
    for (int i = 0; i < 32; ++i)
        view.telemetry.grains[(size_t)i] = {0.2f + 0.02f * (float)i, 0.03f * (float)i, 0.1f, (float)(i % 5 - 2) * 0.4f};
    juce::Image image (juce::Image::ARGB, 822, 89, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_GrainFieldPaint32Grains)->Unit (benchmark::kMillisecond);
