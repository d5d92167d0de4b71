#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/mutation/RD_Panel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One repaint of the editor's mutation page at the editor's page size in the software
// renderer: background, lane frames and every lane control (the visualizers draw their own).
void BM_RDPanelPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    {
        auto& page = *editor->rdPanel;
        page.stopTimer(); // the benchmark drives it
        page.setBounds (0, 0, 1060, 670);
        juce::Image image (juce::Image::ARGB, 1060, 670, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            page.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (400, 620));
        }
        state.SetLabel ("1060 x 670");
    }
    editor.reset();
}
BENCHMARK (BM_RDPanelPaint)->Unit (benchmark::kMillisecond);
