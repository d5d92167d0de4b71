/*
 * Times two parts of the delay's interface without a running message loop: the tap display painted
 * alone into an image, and the whole panel built on a real processor and editor. Both call
 * timerCallback by hand, so each iteration makes exactly one tick of its own.
 */
#include "processor/PluginProcessor.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/delay/DelayVisualizer.h"
#include "ui/fx/delay/ZuzorudivDelayPanel.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One paint of the delay's tap display at 900 x 360 (card, plot, trace, tempo grid, eight
// taps, the flash): should stay at or under 2 ms median.
void BM_DelayDisplayPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::DelayVisualizer display;
    display.setSize (900, 360);
    std::vector<Zuzorudiv::DelayVisualizer::TapInfo> taps;
    // The first value runs from 0.11 to 0.88, the second falls from 1.0 to 0.23, and the third
    // cycles through -1, 0 and 1.
    for (int t = 0; t < 8; ++t)
        taps.push_back ({0.11 * (t + 1), 1.0f - 0.11f * (float)t, (float)(t % 3) - 1.0f});
    display.setTaps (taps);
    display.setTiming (120.0, true, 1.0, 0.3f);
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    for (auto _ : state)
    {
        // Set again on each pass so that every paint starts from the same flash, whatever the tick
        // below does to it.
        display.onsetFlash = 0.6f;
        juce::Graphics g (image);
        display.paint (g);
        // This tick is inside the timed loop, so its cost counts towards the reported paint time.
        display.timerCallback();
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_DelayDisplayPaint)->Unit (benchmark::kMillisecond);

// One tick of the delay card copying its lane's record into the display: should stay at or
// under 0.1 ms.
void BM_DelayPanelTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    processor.insertModuleAt (0, "Delay");
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // One block runs before the loop and none inside it, so audio processing is not timed.
    processor.processBlock (buffer, midi);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    auto panel = std::make_unique<Zuzorudiv::ZuzorudivDelayPanel> (*editor, processor, processor.getValueTreeState(), 0,
                                                                   sliders, combos, buttons);
    panel->setSize (400, 300);
    orlune::test::ui::HeadlessWindow window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*panel);
    // JUCE counts a component as showing only if its top-level parent is visible and on the
    // desktop.
    window.addToDesktop (0);
    window.setVisible (true);
    for (auto _ : state)
    {
        panel->timerCallback();
        benchmark::DoNotOptimize (panel->visualizer->taps.data());
    }
    // Taken down in reverse order of dependence: the panel leaves the window and goes before the
    // editor it was built with, and the editor before the processor.
    window.removeChildComponent (panel.get());
    panel.reset();
    editor.reset();
    processor.releaseResources();
}
BENCHMARK (BM_DelayPanelTick)->Unit (benchmark::kMicrosecond);
