#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/synth/DeltaCoreComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// The Delta core over an editor, with the attachment lists the synth page would give it.
struct CoreOnEditor
{
    explicit CoreOnEditor (MirewhelpAudioProcessor& processor)
        : editor (std::make_unique<MirewhelpAudioProcessorEditor> (processor))
        , core (
              std::make_unique<DeltaCoreComponent> (processor, *editor, processor.getValueTreeState(), sliders, combos))
    {
        core->stopTimer(); // the benchmark drives it
        core->setSize (140, 140);
    }

    ~CoreOnEditor()
    {
        sliders.clear();
        core.reset();
        editor.reset();
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    std::unique_ptr<DeltaCoreComponent> core;
};
} // namespace

// One repaint of the whole 140 x 140 core at full energy (the chassis with its glow and
// spokes, the stepper and the three knobs), as its 33 ms timer asks for.
void BM_DeltaCorePaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    CoreOnEditor host (processor);
    auto& core = *host.core;
    juce::Image image (juce::Image::ARGB, 140, 140, true);

    for (auto _ : state)
    {
        core.energy = 1.0f;
        juce::Graphics g (image);
        core.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (70, 70));
    }
    state.SetLabel ("140 x 140, energy 1");
}
BENCHMARK (BM_DeltaCorePaint)->Unit (benchmark::kMillisecond);

// One repaint of the glow's box as a window paints it on a tick: a context the size of the
// box with the box's corner at its origin, the core and its children painted into it, at
// the default sound's energy.
void BM_DeltaGlowRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    CoreOnEditor host (processor);
    auto& core = *host.core;
    const auto box = core.glowBox;
    juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);

    for (auto _ : state)
    {
        core.energy = 0.5f;
        image.clear (image.getBounds());
        juce::LowLevelGraphicsSoftwareRenderer context (image, -box.getPosition(),
                                                        juce::RectangleList<int> (image.getBounds()));
        juce::Graphics g (context);
        g.reduceClipRegion (box);
        core.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (box.getWidth() / 2, box.getHeight() / 2));
    }
    state.SetLabel (box.toString().toStdString());
}
BENCHMARK (BM_DeltaGlowRepaint)->Unit (benchmark::kMicrosecond);

// One 33 ms tick of the core in a window without a native peer, showing and under a hidden
// page: the theme-key comparison, the Delta Wave lookup, two slider reads and a repaint
// request that a hidden page swallows.
void BM_DeltaCoreTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    CoreOnEditor host (processor);
    orlune::test::ui::HeadlessWindow window;
    juce::Component page;
    window.setBounds (0, 0, 200, 200);
    page.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (page);
    page.addAndMakeVisible (*host.core);
    window.addToDesktop (0);
    window.setVisible (true);
    const bool hidden = state.range (0) != 0;
    page.setVisible (!hidden);

    for (auto _ : state)
        host.core->timerCallback();

    page.removeChildComponent (host.core.get());
    state.counters["repaints_per_tick"] = (double)window.getRepaintRequests() / (double)state.iterations();
    state.SetLabel (hidden ? "page hidden" : "showing");
}
BENCHMARK (BM_DeltaCoreTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
