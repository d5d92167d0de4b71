#include "support/MessagePump.h"
#include "EditorOnWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A frame of the synth page at rest, as the window's repaint draws it: the areas the page's
// pictures that move by themselves repaint (each oscillator's picture, the Delta section's
// glow), painted from the window down (a window filling its background, as the app's does).
// What it measures beyond the pictures' own paint is what lies under and beside them: the
// window, editor, page, group outlines, captions and knobs their areas reach.
// A fixed 100 frames, painted through paintSynthPageFrame, so that callgrind's
// --toggle-collect counts them apart from the first paints, which make the cached layers.
// With cold:1 each frame starts from cold caches, as in the app, where the 33 ms between two
// frames (the window system, the audio thread, other programs) leave little of the pictures'
// layers in them: 64 MB are written between frames, outside the timing. With asleep:1 the
// bench sleeps 33 ms before each frame (outside the timing too), as the app's thread does
// between two: what a core left idle that long costs the frame shows, alone and on top of the
// written memory.
// Note: the editor writes "uiScaleGlobal" to the UI settings of the user running the benchmark.
namespace
{
__attribute__ ((noinline)) void paintSynthPageFrame (juce::Component& window, juce::Image& image,
                                                    const juce::RectangleList<int>& area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    window.paintEntireComponent (g, true);
}
} // namespace

void BM_SynthPageRestRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }
    } window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);
    editor->setPage (0);

    juce::RectangleList<int> area;
    for (auto& oscillator : PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels)
        for (auto* child : oscillator->getChildren())
            if (dynamic_cast<PrismOrreryHybrid*> (child) != nullptr)
                area.add (window.getLocalArea (oscillator.get(), child->getBounds()));
    if (auto* delta = PluginEditorTestAccess::synthPanel (*editor)->deltaCore.get())
        area.add (window.getLocalArea (delta, delta->glowBox));

    state.counters["areas"] = (double)area.getNumRectangles();
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    for (int i = 0; i < 3; ++i)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        window.paintEntireComponent (g, true);
    }
    const bool cold = state.range (0) != 0;
    const bool asleep = state.range (1) != 0;
    std::vector<char> elsewhere (cold ? (size_t (64) << 20) : 0);
    for (auto _ : state)
    {
        if (cold || asleep)
        {
            state.PauseTiming();
            for (size_t i = 0; i < elsewhere.size(); i += 64)
                elsewhere[i] = (char)(elsewhere[i] + 1);
            if (asleep)
                juce::Thread::sleep (33);
            state.ResumeTiming();
        }
        paintSynthPageFrame (window, image, area);
        benchmark::ClobberMemory();
    }
    window.removeChildComponent (editor.get());
    editor.reset();
}
BENCHMARK (BM_SynthPageRestRepaint)
    ->ArgNames ({"cold", "asleep"})
    ->Args ({0, 0})
    ->Args ({1, 0})
    ->Args ({0, 1})
    ->Args ({1, 1})
    ->Iterations (100)
    ->Unit (benchmark::kMillisecond);

// The synth page at rest as the app runs it, a frame at a time: its timers run for 33 ms
// (the pictures' ticks and the oscillators' feeds), then the window paints what they asked
// for, as the screen's repaint does (each rectangle cleared, then painted from the window
// down). The CPU time of a frame, over 33 ms, is the share of a core the page's ticks and
// paints take at rest, without the display's own costs; areas and pixels count what a frame
// repaints. With callgrind, --toggle-collect='*synthPageRestFrame*' counts the frames alone.
namespace
{
__attribute__ ((noinline)) void synthPageRestFrame (orlune::test::ui::HeadlessWindow& window, juce::Image& image)
{
    window.clearRepaintedArea();
    orlune::test::pumpMessagesFor (33);
    window.paintRepaintedAreaInto (image);
}
} // namespace

void BM_SynthPageRestFrames (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::bench::EditorOnWindow shown;
    shown.editor->setPage (0);
    auto& window = shown.window;
    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
    }
    for (int i = 0; i < 30; ++i) // the pictures take their feeds and make their layers
        synthPageRestFrame (window, image);
    double areas = 0.0, pixels = 0.0;
    for (auto _ : state)
    {
        synthPageRestFrame (window, image);
        areas += window.getRepaintedArea().getNumRectangles();
        for (const auto& r : window.getRepaintedArea())
            pixels += (double)r.getWidth() * r.getHeight();
        benchmark::ClobberMemory();
    }
    state.counters["areas"] = benchmark::Counter (areas, benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_SynthPageRestFrames)->Iterations (60)->Unit (benchmark::kMillisecond);
