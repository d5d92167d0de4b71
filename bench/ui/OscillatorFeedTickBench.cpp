#include "ui/support/PluginEditorTestAccess.h"
#include "EditorOnWindow.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

// One refresh tick's feed of both oscillator panels of the synth page, nothing changing: the
// waveform and telemetry reads, the atlas switch and the orrery host's telemetry.
void BM_OscillatorFeedTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::bench::EditorOnWindow showing;
    showing.editor->setPage (0);
    auto& panels = PluginEditorTestAccess::synthPanel (*showing.editor)->oscillatorPanels;
    for (auto& panel : panels)
    {
        panel->stopTimer();
        panel->feedVisualizers();
    }

    for (auto _ : state)
        for (auto& panel : panels)
            panel->feedVisualizers();

    state.SetLabel ("two panels per tick");
}
BENCHMARK (BM_OscillatorFeedTick)->Unit (benchmark::kMicrosecond);
