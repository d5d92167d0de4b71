#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Opening and closing the window: one editor built and destroyed per iteration for a
// processor that lives throughout, as in the app. Note: the editor writes "uiScaleGlobal" to
// the UI settings of the user running the benchmark.
void BM_EditorConstruction (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;

    for (auto _ : state)
    {
        auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        benchmark::DoNotOptimize (editor.get());
        editor.reset();
    }
    state.SetLabel ("construction and teardown");
}
BENCHMARK (BM_EditorConstruction)->Unit (benchmark::kMillisecond);
