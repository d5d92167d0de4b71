#include "ui/support/PluginEditorTestAccess.h"
#include "EditorOnWindow.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

#include <vector>

// One 33 ms tick of all six envelope panels (the envelope page's four and the synth page's
// two) with the editor on a window showing the synth page: amplitude and filter as shape
// editors, the modulation envelopes as DAHDSR pictures, nothing changing.
void BM_EnvelopePanelsTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::bench::EditorOnWindow showing;
    auto& editor = *showing.editor;

    std::vector<AdvancedEnvelopePanel*> panels;
    for (auto& panel : PluginEditorTestAccess::envelopePage (editor)->envelopePanels)
        panels.push_back (panel.get());
    for (auto& panel : PluginEditorTestAccess::synthPanel (editor)->envelopePanels)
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

    state.SetLabel ("six panels per tick");
}
BENCHMARK (BM_EnvelopePanelsTick)->Unit (benchmark::kMicrosecond);
