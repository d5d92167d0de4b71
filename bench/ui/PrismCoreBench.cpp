#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/PrismAuditionPreview.h"
#include "ui/panels/PrismCoreComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

// One repaint of a bound 300 x 260 Prism core editor and its children in the software
// renderer (the honeycomb copied from its cached image after the first paint).
void BM_PrismCorePaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    {
        PrismCoreComponent core (processor, *editor, 1);
        core.stopTimer(); // the benchmark drives it
        core.setWarpParameters ("OSC1_WARP_AMOUNT", "OSC1_WARP_MODE");
        core.setMutateParameters ("OSC1_MUTATE_AMOUNT", "OSC1_MUTATE_MODE", "OSC1_MUTATE_SMF_DENSITY",
                                  "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN");
        core.setSize (300, 260);
        core.flipPosition = 0.3f; // mid-flip: the sheared stack
        juce::Image image (juce::Image::ARGB, 300, 260, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            core.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (150, 110));
        }
        state.SetLabel ("300 x 260, flip 0.3");
    }
    editor.reset();
}
BENCHMARK (BM_PrismCorePaint)->Unit (benchmark::kMillisecond);

// One audition preview per mode (argument: -1 the warp bend, 0..7 the mutate items) on the
// 256-sample display waveform, the preview's buffers kept between calls as in the editor.
// The recipe modes build their recipe each time; Velmira only renders on 2048 samples
// (second argument), where its per-thread cache serves repeated equal inputs; a third
// argument of 1 gives each preview a new seed, so each renders a new 64 x 2048 set.
void BM_PrismAuditionPreview (benchmark::State& state)
{
    const int mode = (int)state.range (0);
    const int n = (int)state.range (1);
    const bool newSeedEachTime = state.range (2) != 0;
    juce::AudioBuffer<float> wave (1, n), result;
    for (int i = 0; i < n; ++i)
        wave.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * (float)i / (float)n));
    PrismAuditionPreview preview;
    PrismAuditionPreview::Settings settings;
    settings.warpAspect = mode < 0;
    settings.itemIndex = juce::jmax (0, mode);
    settings.amount = 0.6f;
    settings.satellites = {0.5f, 0.5f, 0.5f};
    settings.seed = 4711;
    for (auto _ : state)
    {
        if (newSeedEachTime)
            ++settings.seed;
        preview.render (wave, settings, result);
        benchmark::DoNotOptimize (result.getSample (0, 0));
    }
    state.SetLabel (juce::String (mode < 0 ? "warp bend" : "mutate item " + juce::String (mode)).toStdString() + ", "
                    + std::to_string (n) + " samples" + (newSeedEachTime ? ", new seed each" : ""));
}
BENCHMARK (BM_PrismAuditionPreview)
    ->ArgsProduct ({{-1, 0, 1, 2, 3, 4, 5, 6, 7}, {256}, {0}})
    ->Args ({4, 2048, 0})
    ->Args ({4, 2048, 1})
    ->Unit (benchmark::kMillisecond);
