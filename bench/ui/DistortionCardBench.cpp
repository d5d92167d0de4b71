#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/distortion/DistortionScope.h"
#include "ui/fx/distortion/ZuzorudivDistortionPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One paint of the distortion scope in its expanded look at 900 x 360 (frame, shadow, grid,
// two curves of 160 points): should stay at or under 2 ms median.
void BM_DistortionScopePaintExpanded (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::DistortionScope scope;
    scope.setSize (900, 360);
    scope.viewMode = 1;
    scope.algorithmIndex = 4;
    scope.drive = 0.7f;
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        scope.paint (g);
        scope.phase += 0.015f;
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_DistortionScopePaintExpanded)->Unit (benchmark::kMillisecond);

// One tick of the distortion card feeding its scope (three knobs, the algorithm, bypass):
// should stay at or under 0.1 ms.
void BM_DistortionPanelTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    auto panel = std::make_unique<Zuzorudiv::ZuzorudivDistortionPanel> (*editor, processor.getValueTreeState(), 0,
                                                                       sliders, combos, buttons);
    panel->setSize (400, 300);
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    int step = 0;
    for (auto _ : state)
    {
        const auto range = panel->driveKnob->getRange();
        panel->driveKnob->setValue (range.getStart() + range.getLength() * (double)(++step % 2) * 0.5,
                                    juce::dontSendNotification);
        panel->timerCallback();
        benchmark::DoNotOptimize (panel->scope->drive);
    }
    window.removeChildComponent (panel.get());
    panel.reset();
    editor.reset();
}
BENCHMARK (BM_DistortionPanelTick)->Unit (benchmark::kMicrosecond);
