#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/synth/SynthPanel.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// An editor whose second oscillator plays a wavetable with three unison voices, in a mode.
struct OscillatorBenchRig
{
    explicit OscillatorBenchRig (int mode)
    {
        auto& tree = processor.getValueTreeState();
        const auto set = [&] (const char* id, float value)
        {
            auto* p = tree.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        };
        set ("OSC2_ENGINE_TYPE", 1.0f);
        set ("osc2_forge_mode", 0.0f);
        set ("OSC2_UNISON_VOICES", 3.0f);
        set ("OSC2_UNISON_MODE", 1.0f);
        set ("VISUALIZATION_MODE", (float)mode);
        editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
        for (auto& p : PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels)
        {
            p->stopTimer(); // the benchmark drives the ticks
            p->setSize (230, 380);
            OscillatorPanelTestAccess::updateControlVisibility (*p);
        }
    }
    OscillatorPanel& panel() { return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[1]; }

    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};
} // namespace

// One refresh tick's feed in the orrery mode: waveform copy, the wavetable display's 1024
// samples, the telemetry record and the orrery host's update.
void BM_OscillatorOrreryModeTick (benchmark::State& state)
{
    OscillatorBenchRig rig (3);
    auto& panel = rig.panel();
    for (auto _ : state)
        panel.feedVisualizers();
    state.SetLabel ("mode 3, wavetable, one tick");
}
BENCHMARK (BM_OscillatorOrreryModeTick)->Unit (benchmark::kMillisecond);

// The same tick followed by a paint of the whole panel, host and strip included: the cost of
// one frame of the oscillator's picture.
void BM_OscillatorOrreryModeFrame (benchmark::State& state)
{
    OscillatorBenchRig rig (3);
    auto& panel = rig.panel();
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    for (auto _ : state)
    {
        panel.feedVisualizers();
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (110, 170));
    }
    state.SetLabel ("mode 3, wavetable, tick + 230 x 380 paint");
}
BENCHMARK (BM_OscillatorOrreryModeFrame)->Unit (benchmark::kMillisecond);

// One paint of the unison mode strip at its 122 x 24, three voices, mid-glide.
void BM_UnisonModeStripPaint (benchmark::State& state)
{
    OscillatorBenchRig rig (0);
    auto& strip = OscillatorPanelTestAccess::unisonModeStrip (rig.panel());
    strip.displayedPosition = 1.5f;
    strip.pulse = 0.6f;
    juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        strip.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (30, 10));
    }
    state.SetLabel ("122 x 24");
}
BENCHMARK (BM_UnisonModeStripPaint)->Unit (benchmark::kMillisecond);

// One paint of the head-up overlay at 170 x 170 with every element on.
void BM_AdvancedOverlayPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    AdvancedOverlayLayer layer;
    layer.stopTimer();
    layer.setSize (170, 170);
    layer.ringEnabled = layer.coreEnabled = layer.spiralEnabled = layer.cutoffArcEnabled = true;
    layer.constellationEnabled = layer.warpRingEnabled = layer.mutateRingEnabled = true;
    layer.swarmEnabled = layer.lfoTrailsEnabled = true;
    layer.activity = 1.0f;
    layer.level = 0.7f;
    layer.fmAmount = 1.0f;
    layer.cutoffHz = 2400.0f;
    layer.resonance = 0.4f;
    layer.unisonVoices = 16;
    layer.unisonSpread = 0.8f;
    juce::Image image (juce::Image::ARGB, 170, 170, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        layer.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (85, 85));
    }
    state.SetLabel ("head-up style, 170 x 170, 64 constellation dots, 16 voices");
}
BENCHMARK (BM_AdvancedOverlayPaint)->Unit (benchmark::kMillisecond);
