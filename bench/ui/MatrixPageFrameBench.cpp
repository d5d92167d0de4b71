#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/modulation/LivingMatrixPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
void setMatrixBenchRoute (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter ("MOD" + juce::String (slot + 1) + suffix);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

// One frame of the open matrix page with all 32 slots routed (LFOs, envelopes, performance
// sources and macros to footer destinations, one lane destination) and the living cables
// shown: the whole editor painted at scale 1, cables included. Note: the editor writes
// "uiScaleGlobal" to the UI settings of the user running the benchmark.
void BM_MatrixPageFrameWithCables (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const int sources[] = {1, 2, 3, 4, 5, 6, 9, 13, 16, 18, 25};
    const int destinations[] = {8, 9, 12, 2, 21, 49, 134, 112, 41, 67, 88, 15};
    for (int slot = 0; slot < 32; ++slot)
    {
        setMatrixBenchRoute (processor, slot, "_DST", (float)destinations[slot % 12]);
        setMatrixBenchRoute (processor, slot, "_DEPTH", slot % 2 == 0 ? 0.5f : -0.3f);
        setMatrixBenchRoute (processor, slot, "_SRC", (float)sources[slot % 11]);
    }
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    editor->setPage (1);
    auto& page = *editor->livingMatrixPanel;
    page.rebuildSynapsesFromState();
    page.showLivingCables = true;

    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }
    state.counters["cables"] = (double)page.computeCables (*editor).size();
    editor.reset();
    state.SetLabel ("editor paint per frame, matrix page with 32 routes and cables");
}
BENCHMARK (BM_MatrixPageFrameWithCables)->Unit (benchmark::kMillisecond);
