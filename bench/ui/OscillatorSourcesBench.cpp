#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableCatalog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// A processor whose catalog holds 4096 entries (user tables in 64 folders filling the slots
// the built-in and factory tables leave, all naming one file that is never read) and its
// editor, the panels' timers stopped.
struct OscillatorSourcesBench
{
    OscillatorSourcesBench()
    {
        file.replaceWithText ("stands in for a table");
        for (int i = 0; (int)processor.getWavetableCatalogEntries().size() < 4096; ++i)
        {
            ORLUNE::WavetableCatalog::Entry entry;
            entry.stableId = "user:wavetable:/bench/Table" + juce::String (i) + ".wav";
            entry.name = "Group " + juce::String (i % 64) + "/Table " + juce::String (i);
            entry.kind = ORLUNE::WavetableCatalog::UserWavetable;
            entry.categoryPath = {"User", "Folder " + juce::String (i % 64)};
            entry.file = file;
            if (processor.addOrRefreshFileBackedWavetableCatalogEntry (entry) == 0)
                break;
        }
        editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        for (auto& panel : PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels)
        {
            panel->stopTimer();
            panel->setSize (230, 380);
        }
    }

    ~OscillatorSourcesBench() { file.deleteFile(); }

    OscillatorPanel& panel() { return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0]; }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File file =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("OrluneBenchTable.wav");
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// One rebuild of an oscillator's table and recipe menus from a full catalog.
void BM_WavetableChoicesRebuild (benchmark::State& state)
{
    OscillatorSourcesBench bench;
    for (auto _ : state)
        bench.panel().updateWavetableChoices();
    state.SetLabel (juce::String ((int)bench.processor.getWavetableCatalogEntries().size()).toStdString() + " entries");
}
BENCHMARK (BM_WavetableChoicesRebuild)->Unit (benchmark::kMillisecond);

// One refresh of the sample slot's front panel, as the sample engine's timer tick makes it.
void BM_SampleSlotRefresh (benchmark::State& state)
{
    OscillatorSourcesBench bench;
    auto* engine = bench.processor.getValueTreeState().getParameter ("OSC1_ENGINE_TYPE");
    engine->setValueNotifyingHost (engine->convertTo0to1 (2.0f));
    for (auto _ : state)
        bench.panel().updateSampleFrontPanelState();
}
BENCHMARK (BM_SampleSlotRefresh)->Unit (benchmark::kMicrosecond);

