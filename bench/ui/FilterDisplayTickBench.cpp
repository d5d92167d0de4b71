#include "processor/PluginProcessor.h"
#include "ui/filter/FilterDisplay.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// A 200 x 200 curve display on screen over a processor prepared at 48 kHz, both filters of the
// type `type`, the link on or off.
struct ShowingFilterDisplay
{
    ShowingFilterDisplay (int type, bool linked)
    {
        processor.prepareToPlay (48000.0, 256);
        auto& tree = processor.getValueTreeState();
        for (const char* id : {"FILTER1_TYPE", "FILTER2_TYPE"})
            if (auto* p = tree.getParameter (id))
                p->setValueNotifyingHost (p->convertTo0to1 ((float)type));
        if (auto* link = tree.getParameter ("FILTER_LINK"))
            link->setValueNotifyingHost (linked ? 1.0f : 0.0f);
        window.setBounds (0, 0, 240, 240);
        display = std::make_unique<FilterDisplay> (processor, 0);
        display->setBounds (20, 20, 200, 200);
        window.addAndMakeVisible (*display);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~ShowingFilterDisplay() { window.removeChildComponent (display.get()); }

    MirewhelpAudioProcessor processor;
    orlune::test::ui::HeadlessWindow window;
    std::unique_ptr<FilterDisplay> display;
};

// One 33 ms tick of a showing display: both curves rebuilt from the processor's response query
// (157 columns each). Argument: the filter type 0..12.
void BM_FilterDisplayTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ShowingFilterDisplay showing ((int)state.range (0), true);
    for (auto _ : state)
        showing.display->timerCallback();
}
BENCHMARK (BM_FilterDisplayTick)->DenseRange (0, 12)->Unit (benchmark::kMicrosecond);

// One paint of the linked 200 x 200 display: the kept screen image and the two curves.
void BM_FilterDisplayPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ShowingFilterDisplay showing (0, true);
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    for (auto _ : state)
        showing.display->paintEntireComponent (g, false);
}
BENCHMARK (BM_FilterDisplayPaint)->Unit (benchmark::kMicrosecond);
} // namespace
