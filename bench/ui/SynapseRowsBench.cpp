/*
 * Times one frame of 32 modulation rows in the software renderer, with their values hidden or
 * shown. The routes go into the processor's parameters and one audio block runs before a page
 * builds a row per slot, bound to those parameters by ID. The processor must outlive the page,
 * whose rows work on its parameter tree.
 */
#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/modulation/SynapseComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
void setSynapseBenchRoute (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    // Slots count from 0 but the IDs from 1, so slot 0 writes MOD1. The value arrives in the
    // parameter's own units and is normalised, because setValueNotifyingHost takes 0 to 1.
    auto* parameter = processor.getValueTreeState().getParameter ("MOD" + juce::String (slot + 1) + suffix);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// All 32 slots routed from sources of every kind (LFOs, envelopes, macros, the mod wheel,
// velocity) to plain destinations, every fourth slot's depth modulated by the next slot.
void fillSynapseBenchRoutes (MirewhelpAudioProcessor& processor)
{
    const int sources[] = {1, 2, 5, 9, 13, 16, 3, 25, 6, 12, 17, 4};
    const int destinations[] = {8, 9, 2, 15, 16, 88, 120, 124, 57, 21};
    for (int slot = 0; slot < 32; ++slot)
    {
        // True for slots 1, 5, 9 and so on up to 29, which target the depth of the slot before:
        // slot 5 gets 191 + 5 - 1 = 195, the depth of slot 4.
        const bool depthRoute = slot % 4 == 1;
        setSynapseBenchRoute (processor, slot, "_DST", depthRoute ? (float)(191 + slot - 1) : (float)destinations[slot % 10]);
        // Even slots run from 0.6 (slot 0) down to 0.2 (slot 4); odd ones, the depth routes among
        // them, are negative.
        setSynapseBenchRoute (processor, slot, "_DEPTH", slot % 2 == 0 ? 0.6f - 0.1f * (float)(slot % 5) : -0.45f);
        setSynapseBenchRoute (processor, slot, "_SRC", (float)sources[slot % 12]);
    }
}

// The 32 rows under a themed parent, as the matrix page holds them.
class SynapseBenchPage : public juce::Component
{
public:
    explicit SynapseBenchPage (MirewhelpAudioProcessor& processor)
    {
        setLookAndFeel (&look);
        for (int slot = 0; slot < 32; ++slot)
        {
            const auto prefix = "MOD" + juce::String (slot + 1);
            auto row = std::make_unique<SynapseComponent> (processor.getValueTreeState(), prefix + "_SRC",
                                                           prefix + "_DST", prefix + "_DEPTH");
            // With its own timer stopped, a row ticks only when the timed loop calls
            // timerCallback.
            row->stopTimer();
            row->setBounds ((slot % 2) * 226, (slot / 2) * 90, 216, 84);
            // The slot is captured by value because the callback outlives the loop variable.
            row->tracerHistoryProvider = [slot] (juce::AudioBuffer<float>& history)
            {
                for (int i = 0; i < history.getNumSamples(); ++i)
                    history.setSample (0, i, std::sin (0.05f * (float)(i * (slot + 1))));
            };
            addAndMakeVisible (*row);
            rows.push_back (std::move (row));
        }
        setSize (452, 16 * 90);
    }

    ~SynapseBenchPage() override
    {
        // The rows go while the look-and-feel is still attached, and it is detached before the
        // member itself is destroyed.
        rows.clear();
        setLookAndFeel (nullptr);
    }

    CustomLookAndFeel look;
    std::vector<std::unique_ptr<SynapseComponent>> rows;
};
} // namespace

// One 60 Hz frame of the matrix page's rows: every row's tick, then every row painted
// (children included) into its own 216 x 84 image. Values on doubles the texts.
void BM_SynapseRowsFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    fillSynapseBenchRoutes (processor);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    SynapseComponent::globalSynapseValuesEnabled = state.range (0) != 0;
    SynapseBenchPage page (processor);
    std::vector<juce::Image> images;
    for (size_t i = 0; i < page.rows.size(); ++i)
        images.emplace_back (juce::Image::ARGB, 216, 84, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        for (size_t i = 0; i < page.rows.size(); ++i)
        {
            auto& row = *page.rows[i];
            row.timerCallback();
            juce::Graphics g (images[i]);
            row.paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (images.front().getPixelAt (4, 74));
    }
    // The flag is shared by all rows, so it is put back for whatever runs next in this process.
    SynapseComponent::globalSynapseValuesEnabled = false;
    state.SetLabel (state.range (0) != 0 ? "32 rows, values on" : "32 rows, values off");
}
BENCHMARK (BM_SynapseRowsFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
