#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One repaint of both oscillator panels of the synth page at 230 x 380, oscillator 1 on VA
// and oscillator 2 on Dedav: the engine bay's chrome, the knobs, captions and the displays
// of the visualizer stack.
void BM_OscillatorPanelsPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    const auto set = [&] (const char* id, float value)
    {
        auto* p = tree.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    set ("OSC1_ENGINE_TYPE", 0.0f);
    set ("OSC2_ENGINE_TYPE", 1.0f);
    set ("osc2_forge_mode", 1.0f);
    set ("VISUALIZATION_MODE", 0.0f);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    auto& panels = PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels;
    for (auto& panel : panels)
    {
        panel->stopTimer(); // the benchmark paints on its own
        panel->setSize (230, 380);
        panel->updateButtonStates();
        OscillatorPanelTestAccess::updateControlVisibility (*panel);
    }
    juce::Image image (juce::Image::ARGB, 230, 380, true);

    for (auto _ : state)
    {
        for (auto& panel : panels)
        {
            juce::Graphics g (image);
            panel->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelAt (110, 40));
    }
    state.SetLabel ("two panels, 230 x 380, VA and Dedav");
}
BENCHMARK (BM_OscillatorPanelsPaint)->Unit (benchmark::kMillisecond);
