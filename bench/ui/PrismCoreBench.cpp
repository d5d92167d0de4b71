#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/PrismCoreComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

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
