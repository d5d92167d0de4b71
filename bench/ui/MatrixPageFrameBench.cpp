#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/OrbCluster.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace
{
// A frame of the footer bench as one symbol, for callgrind (--toggle-collect='*timedFooterFrame*').
[[gnu::noinline]] void timedFooterFrame (const std::function<void()>& frame)
{
    frame();
}

void setMatrixBenchRoute (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter ("MOD" + juce::String (slot + 1) + suffix);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

// One frame of the open matrix page with all 32 slots routed (LFOs, envelopes, performance
// sources and macros to footer destinations, one lane destination), at scale 1: the part of the
// editor a page tick repaints while the living cables show (the page and the macro overlay,
// with the cables over them; argument 1), the same part with the cables hidden (0), the page
// alone (2) and the whole editor with its cables (3).
// Note: the editor writes "uiScaleGlobal" to the UI settings of the user running the benchmark.
void BM_MatrixPageFrame (benchmark::State& state)
{
    const int mode = (int)state.range (0);
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const int sources[] = {1, 2, 3, 4, 5, 6, 9, 13, 16, 18, 25};
    const int destinations[] = {8, 9, 12, 2, 21, 49, 134, 112, 41, 67, 88, 15};
    for (int slot = 0; slot < 32; ++slot)
    {
        setMatrixBenchRoute (processor, slot, "_DST", (float)destinations[slot % 12]);
        setMatrixBenchRoute (processor, slot, "_DEPTH", slot % 2 == 0 ? 0.5f : -0.3f);
        setMatrixBenchRoute (processor, slot, "_SRC", (float)sources[slot % 11]);
    }
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    editor->setPage (1);
    auto& page = *PluginEditorTestAccess::livingMatrixPanel (*editor);
    page.rebuildSynapsesFromState();
    page.showLivingCables = mode == 1 || mode == 3;
    const auto tickArea = page.cableArea (*editor);

    juce::Component& painted = mode == 2 ? static_cast<juce::Component&> (page) : *editor;
    juce::Image image (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        if (mode <= 1)
            g.reduceClipRegion (tickArea);
        painted.paintEntireComponent (g, true);
    }
    state.counters["cables"] = (double)page.computeCables (*editor).size();
    editor.reset();
    state.SetLabel (mode == 3   ? "whole editor paint, 32 routes, cables shown"
                    : mode == 2 ? "matrix page paint per frame"
                    : mode == 1 ? "editor paint per frame, 32 routes, cables shown"
                                : "editor paint per frame, 32 routes, cables hidden");
}
BENCHMARK (BM_MatrixPageFrame)->Arg (1)->Arg (0)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);

// One 16 ms frame of the matrix page's footer at rest (five clusters of 224 x 242, no routes):
// every cluster's tick, then the paint of what they asked to repaint, cleared first as the
// window does. The glyphs went through a whole turn first, so their images are made; 300
// frames (a callgrind count divided by 300 is a frame's).
void BM_MatrixFooterRestFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1200, 300);
    ModulationFooter footer (processor);
    footer.setBounds (0, 0, 1176, 266);
    window.addAndMakeVisible (footer);
    window.addToDesktop (0);
    window.setVisible (true);
    for (auto* cluster : footer.clusters)
        cluster->stopTimer();

    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    const std::function<void()> frame = [&]
    {
        for (auto* cluster : footer.clusters)
            cluster->timerCallback();
        window.paintRepaintedAreaInto (image);
    };
    for (int warm = 0; warm < 600; ++warm)
    {
        window.clearRepaintedArea();
        frame();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        window.clearRepaintedArea();
        state.ResumeTiming();
        timedFooterFrame (frame);
    }
    window.removeAllChildren();
}
BENCHMARK (BM_MatrixFooterRestFrame)->Iterations (300)->Unit (benchmark::kMicrosecond);
