/*
 * Measures the timer callback of a dynamics panel by calling it directly. The rack is filled
 * before the editor and panel are built, and the panel is bound to the lane the engine reports for
 * its module. Setup and teardown stay outside the timed loop.
 */
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One tick of the dynamics card with eight modules in the rack (its own in the last slot):
// strips, readouts, the display's snapshot and the module walk. Should stay at or under 0.1 ms.
void BM_DynamicsPanelTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto* engine = processor.getZuzorudivEngine();
    // Inserting at the current count appends, so the list order becomes the rack order.
    for (const char* type : {"Distortion", "Delay", "Chorus", "Reverb", "Phaser", "Parallax", "Prism", "Dynamics"})
        engine->insertModuleAt (engine->getMirrorCount(), type);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    // The lane is read from the entry, not taken from its index; with several matches the last
    // would win.
    int lane = 0;
    for (int i = 0; i < engine->getMirrorCount(); ++i)
        if (engine->getMirrorEntry (i).type == "Dynamics")
            lane = engine->getMirrorEntry (i).lane;
    auto panel = std::make_unique<Zuzorudiv::ZuzorudivDynamicsPanel> (*editor, processor, processor.getValueTreeState(),
                                                                     lane, sliders, combos, buttons);
    panel->setSize (400, 300);
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    for (auto _ : state)
    {
        panel->timerCallback();
        benchmark::DoNotOptimize (panel->visualizer->params.thresholdDb);
    }
    // The window holds only a plain pointer to its child, so the panel is detached before it is
    // destroyed, and the editor it references goes last.
    window.removeChildComponent (panel.get());
    panel.reset();
    buttons.clear();
    combos.clear();
    editor.reset();
}
BENCHMARK (BM_DynamicsPanelTick)->Unit (benchmark::kMicrosecond);
