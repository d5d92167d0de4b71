#include "dsp/fx/OrluneEQResponseTopology.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/support/FakeOrluneEQAnalyzerLink.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Dynamic EQ panels on lane 0 fed by a fake analyzer whose spectrum frame moves on every
// tick, as it does while audio runs; every `responseEvery`-th tick the live response moves too
// (a band's dynamics acting).
struct EqBenchRig
{
    EqBenchRig (int panelCount, bool expanded)
    {
        auto& tree = processor.getValueTreeState();
        editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        orlune::test::ui::installOrluneEQInstance (tree, "eq-bench");
        const int width = expanded ? 1040 : 220, height = expanded ? 520 : 320;
        window.setSize (width * panelCount, height);
        for (int i = 0; i < panelCount; ++i)
        {
            auto panel = std::make_unique<Zuzorudiv::ZuzorudivOrluneEQPanel> (*editor, processor, tree, 0, sliders,
                                                                             combos, buttons);
            panel->stopTimer();
            auto fake = std::make_unique<orlune::test::ui::FakeOrluneEQAnalyzerLink>();
            fake->knownId = "eq-bench";
            fake->rate = 48000.0;
            links.push_back (fake.get());
            panel->analyzerLink = std::move (fake);
            panel->setExpandedView (expanded);
            panel->setBounds (width * i, 0, width, height);
            panel->setAnalyzerEnabled (true);
            window.addAndMakeVisible (*panel);
            panels.push_back (std::move (panel));
        }
        window.addToDesktop (0);
        window.setVisible (true);
        for (auto* link : links)
            publish (*link, 0);
    }

    ~EqBenchRig()
    {
        window.removeFromDesktop();
        buttons.clear();
        combos.clear();
        sliders.clear();
        for (auto& panel : panels)
            window.removeChildComponent (panel.get());
        panels.clear();
        editor.reset();
    }

    static void publish (orlune::test::ui::FakeOrluneEQAnalyzerLink& link, int step)
    {
        Zuzorudiv::OrluneEQLaneReading reading;
        reading.bands[0] = {2, true, 1, 90.0f, 0.8f, 5.0f, -12.0f, 0.0f};
        reading.bands[1] = {4, true, 1, 420.0f, 1.4f, -6.0f - 0.5f * (float)(step % 8), -18.0f, -0.4f};
        reading.bands[2] = {4, true, 1, 2200.0f, 1.2f, 7.0f, -12.0f, 0.0f};
        reading.bands[3] = {3, true, 1, 9000.0f, 0.7f, 3.5f, -12.0f, 0.0f};
        reading.bands[4] = {1, true, 2, 32.0f, 0.7f, 0.0f, -12.0f, 0.0f};
        reading.bands[5] = {0, true, 1, 17000.0f, 0.7f, 0.0f, -12.0f, 0.0f};
        link.response = Zuzorudiv::buildOrluneEQParameterResponse (reading, 48000.0);
        orlune::test::ui::stampOrluneEQPublications (link);
    }

    void tick (int step, int responseEvery)
    {
        for (size_t i = 0; i < panels.size(); ++i)
        {
            auto& link = *links[i];
            if (step % responseEvery == 0)
                publish (link, step / responseEvery);
            link.spectrum.frameSequence = (uint64_t)step;
            for (size_t b = 0; b < link.spectrum.inputDb.size(); ++b)
            {
                const float wobble = 4.0f * std::sin (0.37f * (float)b + 0.2f * (float)step);
                link.spectrum.inputDb[b] = -20.0f - 0.2f * (float)b + wobble;
                link.spectrum.outputDb[b] = link.spectrum.inputDb[b] + 2.0f;
            }
            panels[i]->timerCallback();
        }
    }

    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    orlune::test::ui::HeadlessWindow window;
    std::vector<std::unique_ptr<Zuzorudiv::ZuzorudivOrluneEQPanel>> panels;
    std::vector<orlune::test::ui::FakeOrluneEQAnalyzerLink*> links;
};

// Notes the areas of the window that repaints ask for, as its peer would.
struct EqDirtyAreas final : juce::CachedComponentImage
{
    explicit EqDirtyAreas (juce::RectangleList<int>& list, juce::Component& owner)
        : areas (list)
        , window (owner)
    {
    }
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return areas.add (window.getLocalBounds()), false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.add (area), false; }
    void releaseResources() override {}
    juce::RectangleList<int>& areas;
    juce::Component& window;
};

// One refresh tick of the panels and the paint it asks for at `scale`: the areas the tick
// invalidated, or (`wholePanels`) every panel in full.
void runEqBench (benchmark::State& state, int panelCount, bool expanded, float scale, int responseEvery,
                 bool wholePanels = false)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EqBenchRig rig (panelCount, expanded);
    const auto width = rig.window.getWidth(), height = rig.window.getHeight();
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)width * scale),
                       juce::roundToInt ((float)height * scale), true, juce::SoftwareImageType());
    juce::RectangleList<int> dirty;
    rig.window.setCachedComponentImage (new EqDirtyAreas (dirty, rig.window)); // owned by the window
    int step = 0;
    for (auto _ : state)
    {
        dirty.clear();
        rig.tick (++step, responseEvery);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        if (!wholePanels)
            g.reduceClipRegion (dirty);
        for (auto& panel : rig.panels)
        {
            if (!g.clipRegionIntersects (panel->getBounds()))
                continue;
            const juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (panel->getPosition());
            panel->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    rig.window.setCachedComponentImage (nullptr);
}
} // namespace

// The focused EQ at 1040 x 520: a tick and the repaint it asks for, its spectra moving every
// tick and its live response every fourth: should stay under 10 ms at scale 1 and at scale 2.
void BM_OrluneEQFocusedTickAndPaint (benchmark::State& state)
{
    runEqBench (state, 1, true, (float)state.range (0), 4);
}
BENCHMARK (BM_OrluneEQFocusedTickAndPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The same with the live response moving on every tick (curves and halo rebuilt each time),
// the worst case while dynamics act.
void BM_OrluneEQFocusedTickAndPaintMovingResponse (benchmark::State& state)
{
    runEqBench (state, 1, true, (float)state.range (0), 1);
}
BENCHMARK (BM_OrluneEQFocusedTickAndPaintMovingResponse)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// A tick and a full paint of the focused EQ, as after a resize or a theme change.
void BM_OrluneEQFocusedTickAndFullPaint (benchmark::State& state)
{
    runEqBench (state, 1, true, (float)state.range (0), 4, true);
}
BENCHMARK (BM_OrluneEQFocusedTickAndFullPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// Eight compact EQ cards, a tick each and the repaint it asks for: should stay under 16 ms.
void BM_OrluneEQEightCompactCardsTickAndPaint (benchmark::State& state)
{
    runEqBench (state, 8, false, 1.0f, 4);
}
BENCHMARK (BM_OrluneEQEightCompactCardsTickAndPaint)->Unit (benchmark::kMillisecond);

// Eight compact EQ cards, a tick each and a full paint of every card.
void BM_OrluneEQEightCompactCardsTickAndFullPaint (benchmark::State& state)
{
    runEqBench (state, 8, false, 1.0f, 4, true);
}
BENCHMARK (BM_OrluneEQEightCompactCardsTickAndFullPaint)->Unit (benchmark::kMillisecond);
