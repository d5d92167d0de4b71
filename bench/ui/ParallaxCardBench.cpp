/*
 * Measures the CPU cost of two effect pictures and of one tick of a lane card. The paint
 * benchmarks share a shape: a telemetry record goes in, with an audio block for the stereo field,
 * then 60 timer callbacks are made by hand, and each iteration paints into an image and steps the
 * timer once. The card benchmark builds a processor, an editor and a lane module instead, and
 * hands data over through the module's snapshot rings by claim and publish before each timed tick.
 */
#include "dsp/fx/Parallax.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/fx/parallax/ZuzorudivParallaxPanel.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Both channels carry a sine with a period of 100 samples, the right one quieter and 1.1 radians
// ahead, so the pair is neither mono nor silent on one side. At i = 25 the left is at its peak of
// 0.7 and the right is at 0.4 * sin (2.67), about 0.18.
juce::AudioBuffer<float> benchStereoBlock()
{
    juce::AudioBuffer<float> block (2, Parallax::kSnapshotLength);
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const float phase = juce::MathConstants<float>::twoPi * (float)i / 100.0f;
        block.setSample (0, i, 0.7f * std::sin (phase));
        block.setSample (1, i, 0.4f * std::sin (phase + 1.1f));
    }
    return block;
}

// midEnergy and sideEnergy are left alone here; the live benchmark sets them itself before each
// timed paint.
ORLUNE::Visualization::ParallaxTelemetry benchRecord()
{
    ORLUNE::Visualization::ParallaxTelemetry record;
    record.width = 0.8f;
    record.depth = 0.6f;
    record.bloom = 0.4f;
    record.mix = 0.7f;
    record.precedence = 0.8f;
    record.air = 0.5f;
    record.correlation = 0.4f;
    return record;
}
} // namespace

// One paint of the stereo-field picture in its expanded view at 900 x 360, fed a stereo block
// and a full record: should stay at or under 4 ms median.
void BM_ParallaxFieldPaintExpanded (benchmark::State& state)
{
    // Declared first so that it is destroyed last: the component and the image need JUCE's GUI
    // setup for their whole life.
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (900, 360);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    field.setTelemetry (benchRecord());
    field.pushAudioSnapshot (benchStereoBlock());
    // No message loop runs here, so the timer is stepped by hand. The 60 steps give the picture
    // time to move from its starting state towards the input before timing begins.
    for (int i = 0; i < 60; ++i)
        field.timerCallback();
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        field.paint (g);
        // The step is inside the timed loop, so the result is one paint plus one timer callback.
        field.timerCallback();
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_ParallaxFieldPaintExpanded)->Unit (benchmark::kMillisecond);

// The same picture as live audio feeds it: a new block and a moving record before every
// paint, so nothing settles and every part is drawn anew.
void BM_ParallaxFieldPaintLive (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (900, 360);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    auto record = benchRecord();
    std::vector<juce::AudioBuffer<float>> blocks;
    for (int i = 0; i < 8; ++i)
    {
        auto block = benchStereoBlock();
        // Gains fall from 1.0 to 0.65 over the eight blocks, so the left peak goes from 0.7 to
        // about 0.455. They are built ahead so that the loop does not time the sine synthesis.
        block.applyGain (1.0f - 0.05f * (float)i);
        blocks.push_back (std::move (block));
    }
    field.setTelemetry (record);
    field.pushAudioSnapshot (blocks[0]);
    for (int i = 0; i < 60; ++i)
        field.timerCallback();
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    int n = 0;
    for (auto _ : state)
    {
        ++n;
        // The three values swing by 0.1 at different rates, repeating after about 21, 31 and 63
        // frames, so they do not move in step.
        record.midEnergy = 0.5f + 0.1f * std::sin ((float)n * 0.3f);
        record.sideEnergy = 0.4f + 0.1f * std::sin ((float)n * 0.2f);
        record.correlation = 0.5f + 0.1f * std::sin ((float)n * 0.1f);
        field.setTelemetry (record);
        // n is raised before its first use, so the first timed push takes block 1. Block 0 went in
        // before the warm-up and returns at n = 8, which means no push repeats the block before
        // it.
        field.pushAudioSnapshot (blocks[(size_t)(n % 8)]);
        juce::Graphics g (image);
        field.paint (g);
        field.timerCallback();
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_ParallaxFieldPaintLive)->Unit (benchmark::kMillisecond);

// One paint of the Rerarera step monitor in its expanded view at 900 x 360 with 16 steps and a
// capture shape: should stay at or under 4 ms median.
void BM_RerareraMonitorPaintExpanded (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::RerareraVisualizer monitor;
    monitor.setSize (900, 360);
    monitor.setViewMode (1);
    ORLUNE::Visualization::RerareraTelemetry record;
    record.syncEnabled = record.hostRunning = record.hostLocked = record.eventActive = 1;
    record.gate = 0.6f;
    record.sliceMs = 120.0f;
    record.captureQuality = 0.8f;
    record.spread = 0.5f;
    for (int i = 0; i < 16; ++i)
    {
        record.history[(size_t)i].fired = 1;
        // Steps 1, 5, 9 and 13 are reversed, so both kinds of step are in the picture.
        record.history[(size_t)i].reversed = i % 4 == 1;
        record.history[(size_t)i].gate = 0.5f;
        record.history[(size_t)i].intensity = 0.9f;
    }
    // At 0.3 radians per point the 128 points hold about six cycles.
    for (int i = 0; i < 128; ++i)
        record.slicePicture[(size_t)i] = std::sin ((float)i * 0.3f);
    monitor.setTelemetry (record);
    for (int i = 0; i < 60; ++i)
        monitor.timerCallback();
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        monitor.paint (g);
        monitor.timerCallback();
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_RerareraMonitorPaintExpanded)->Unit (benchmark::kMillisecond);

// One tick of the Parallax card with a block and a record waiting in its lane's rings: should
// stay at or under 0.1 ms.
void BM_ParallaxPanelTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    auto& rack = *processor.getZuzorudivEngine();
    // Lane 3 is named here, in the lookup below and in the panel's constructor. The three must
    // agree, or the card would not be reading the module that the loop feeds.
    rack.insertModuleAtWithLane (0, "Parallax", 3);
    auto* module = Zuzorudiv::findLaneModule<Parallax> (&rack, 3);
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    auto panel = std::make_unique<Zuzorudiv::ZuzorudivParallaxPanel> (*editor, processor, processor.getValueTreeState(),
                                                                     3, sliders, combos, buttons);
    panel->setSize (300, 250);
    orlune::test::ui::HeadlessWindow window;
    window.setSize (300, 250);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    const auto block = benchStereoBlock();
    for (auto _ : state)
    {
        // Filling the rings is kept out of the measurement; the card's timer callback is what gets
        // timed.
        state.PauseTiming();
        // With no module found the feed is skipped and the number stands for a tick without new
        // data.
        if (module != nullptr)
        {
            if (const int slot = module->getAudioSnapshots().claim(); slot >= 0)
            {
                // The true argument lets the slot keep its allocation when it is already large
                // enough.
                module->getAudioSnapshots().slot (slot).makeCopyOf (block, true);
                module->getAudioSnapshots().publish (slot);
            }
            // The record is published with whatever its slot already holds, since the tick needs a
            // waiting record and not particular values.
            if (const int slot = module->getTelemetrySnapshots().claim(); slot >= 0)
                module->getTelemetrySnapshots().publish (slot);
        }
        state.ResumeTiming();
        panel->timerCallback();
        benchmark::DoNotOptimize (panel->fieldVisualizer->level);
    }
    // Teardown runs from the inside out: the card leaves the window, then it is destroyed, then
    // the editor it was built with. The processor lives until the function returns.
    window.removeChildComponent (panel.get());
    panel.reset();
    editor.reset();
}
BENCHMARK (BM_ParallaxPanelTick)->Unit (benchmark::kMicrosecond);
