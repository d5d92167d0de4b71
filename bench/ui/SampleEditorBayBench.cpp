#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/sample/SampleEditorBay.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One paint of a sample bay at the popup's size, 980 x 276, in the software renderer: the
// selected bay with a 2.5 s stereo sample loaded (cartridge, thumbnail, waveform editor,
// strip and rail), or the empty one. The tick's refresh runs first, as at 18 Hz; it asks the
// cache for nothing new. Message thread only.
void BM_SampleEditorBayPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    {
        MirewhelpAudioProcessor processor;
        const bool loaded = state.range (0) == 1;
        if (loaded)
        {
            auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
            const int frames = 120000;
            asset->displayName = "kick.wav";
            asset->numChannels = 2;
            asset->lengthSamples = frames;
            asset->sampleRate = 48000.0;
            asset->buffer.setSize (2, frames);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    asset->buffer.setSample (c, i, 0.5f * std::exp (-2.0f * (float)i / (float)frames)
                                                       * std::sin ((float)i * (c == 0 ? 0.0144f : 0.0171f)));
            asset->peak = 0.5f;
            processor.setSampleAssetForOsc (1, asset, nullptr);
        }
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
