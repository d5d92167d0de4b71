#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One step of the macro dock animation: the layout pass at a new dock progress, as every
// 16 ms tick runs it. Note: the editor writes "uiScaleGlobal" to the UI settings of the user
// running the benchmark.
void BM_EditorDockTickLayout (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);

    int step = 0;
    for (auto _ : state)
    {
        PluginEditorTestAccess::macroDockProgress (*editor) = (float)(step % 65) / 64.0f;
        editor->resized();
        ++step;
    }
    editor.reset();
    state.SetLabel ("resized per dock tick");
}
BENCHMARK (BM_EditorDockTickLayout)->Unit (benchmark::kMicrosecond);
