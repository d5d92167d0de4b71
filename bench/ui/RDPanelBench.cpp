#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One repaint of the editor's mutation page at the editor's page size in the software
// renderer: background, lane frames and every lane control, with the two lane visualizers
// (argument 1) or without them (0: the page's own drawing and its controls).
void BM_RDPanelPaint (benchmark::State& state)
{
    const bool withVisualizers = state.range (0) != 0;
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    {
        auto& page = *PluginEditorTestAccess::rdPanel (*editor);
        page.stopTimer(); // the benchmark drives it
        page.setBounds (0, 0, 1060, 670);
        for (auto& visualizer : page.visualizers)
            visualizer->setVisible (withVisualizers);
        juce::Image image (juce::Image::ARGB, 1060, 670, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            page.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (400, 620));
        }
        state.SetLabel (withVisualizers ? "1060 x 670, visualizers" : "1060 x 670, page and controls");
    }
    editor.reset();
}
BENCHMARK (BM_RDPanelPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
