#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/panels/ModulatableKnob.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// Ten destinations of different depth contracts (travel, cutoff, semitone travel, rate,
// seconds, FM, linear, ratio, route depth), three routes each.
constexpr std::array<int, 10> kDestinations{9, 8, 2, 57, 84, 124, 15, 18, 120, 191};

void setRouteParameter (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter ("MOD" + juce::String (slot + 1) + suffix);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void fillRoutes (MirewhelpAudioProcessor& processor)
{
    const int sources[] = {1, 2, 5, 9, 13, 16, 3, 25, 6, 12};
    for (int slot = 0; slot < 30; ++slot)
    {
        setRouteParameter (processor, slot, "_DST", (float)kDestinations[(size_t)(slot / 3)]);
        setRouteParameter (processor, slot, "_DEPTH", slot % 2 == 0 ? 0.6f - 0.1f * (float)(slot % 5) : -0.45f);
        setRouteParameter (processor, slot, "_SRC", (float)sources[slot % 10]);
    }
    // Two of the LFOs swing -1..1, so some rings draw both halves of their band.
    for (const char* id : {"LFO2_BIPOLAR", "LFO5_BIPOLAR"})
        processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (1.0f);
}

// 64 knobs of 72 px in an 8 x 8 grid over 1600 x 1000, in the themed look-and-feel.
class KnobGrid : public juce::Component
{
public:
    explicit KnobGrid (MirewhelpAudioProcessorEditor& editor)
    {
        setLookAndFeel (&look);
        for (int i = 0; i < 64; ++i)
        {
            auto knob = std::make_unique<ModulatableKnob> (editor, kDestinations[(size_t)(i % 10)], -1, juce::String(),
                                                           "Knob", 0);
            knob->setRange (0.0, 1.0);
            knob->setValue (0.15 + 0.7 * (double)(i % 7) / 6.0, juce::dontSendNotification);
            knob->setBounds ((i % 8) * 200 + 64, (i / 8) * 125 + 26, 72, 72);
            addAndMakeVisible (*knob);
            knobs.push_back (std::move (knob));
        }
        setSize (1600, 1000);
    }

    ~KnobGrid() override
    {
        knobs.clear();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (look.theme.background); }

    CustomLookAndFeel look;
    std::vector<std::unique_ptr<ModulatableKnob>> knobs;
};
} // namespace

// One frame of 64 knobs with three routes each (rings, bands, arcs, live dots, handles),
// and the same knobs without routes.
void BM_KnobRoutesPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    const bool routed = state.range (0) != 0;
    if (routed)
        fillRoutes (processor);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    PluginEditorTestAccess::modulationManager (*editor)->rebuildMap();
    KnobGrid grid (*editor);
    for (auto& knob : grid.knobs)
        knob->refreshActiveModulationCache();

    juce::Image frame (juce::Image::ARGB, 1600, 1000, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        grid.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (100, 100));
    }
    state.SetLabel (routed ? "64 knobs, 3 routes each" : "64 knobs, no routes");
}
BENCHMARK (BM_KnobRoutesPaint)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);
