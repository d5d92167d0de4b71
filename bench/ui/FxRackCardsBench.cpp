#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/mutation/RD_Panel2.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The FX rack rebuilding its cards from a full rack of eight modules (a restore, undo or
// redo changed the chain): every card and its panel made again, laid out and the chain
// trees written. Should stay well under 50 ms.
void BM_FxRackRebuildEightCards (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    rack.setBounds (0, 0, 1060, 670);
    for (const auto type : {Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb,
                            Zuzorudiv::Chorus, Zuzorudiv::Phaser, Zuzorudiv::Prism, Zuzorudiv::OrluneEQ})
        rack.createModuleAt (type, rack.cards.size());

    for (auto _ : state)
    {
        rack.syncUIFromEngineState();
        benchmark::DoNotOptimize (rack.cards.size());
    }
    state.SetLabel (juce::String (rack.cards.size()).toStdString() + " cards");
    editor.reset();
}
BENCHMARK (BM_FxRackRebuildEightCards)->Unit (benchmark::kMillisecond);
