#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/synth/SynthPanel.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// One 33 ms tick of all six envelope panels (the envelope page's four and the synth page's
// two) with the editor on a window showing the synth page: amplitude and filter as shape
// editors, the modulation envelopes as DAHDSR pictures, nothing changing. Note: the editor
// writes "uiScaleGlobal" to the UI settings of the user running the benchmark.
void BM_EnvelopePanelsTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    orlune::test::ui::HeadlessWindow window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);

    std::vector<AdvancedEnvelopePanel*> panels;
    for (auto& panel : editor->envelopePage->envelopePanels)
        panels.push_back (panel.get());
    for (auto& panel : editor->synthPanel->envelopePanels)
        panels.push_back (panel.get());
    for (auto* panel : panels)
    {
        panel->stopTimer();
        panel->timerCallback();
        panel->timerCallback();
    }

    for (auto _ : state)
        for (auto* panel : panels)
            panel->timerCallback();

    window.removeChildComponent (editor.get());
    editor.reset();
    state.SetLabel ("six panels per tick");
}
BENCHMARK (BM_EnvelopePanelsTick)->Unit (benchmark::kMicrosecond);
