#include "processor/feeds/VisualizerTelemetry.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// One paint of an oscillator picture into a 170 x 170 ARGB image, after 60 frames of a saw
// cycle and a busy record (7 voices, FM, a transient), as the oscillator panel shows them.
ORLUNE::Visualization::VisualizerTelemetry benchRecord()
{
    ORLUNE::Visualization::VisualizerTelemetry t;
    t.level = 0.8f;
    t.unisonVoices = 7;
    t.unisonSpread = 0.6f;
    t.fmAmount = 0.5f;
    t.fmMagnitude = 0.5f;
    t.cutoffHz = 2000.0f;
    t.resonance = 0.3f;
    t.warpAmount = 0.3f;
    t.transient = 1.0f;
    return t;
}

juce::AudioBuffer<float> benchSaw()
{
    juce::AudioBuffer<float> saw (1, 256);
    for (int i = 0; i < 256; ++i)
        saw.setSample (0, i, 1.0f - 2.0f * (float)i / 255.0f);
    return saw;
}

template <typename Feed>
void paintLoop (benchmark::State& state, juce::Component& picture, Feed&& feedOneFrame)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 170, 170);
    window.addAndMakeVisible (picture);
    picture.setBounds (0, 0, 170, 170);
    window.addToDesktop (0);
    window.setVisible (true);
    for (int i = 0; i < 60; ++i)
        feedOneFrame();

    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        picture.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}

void BM_MandalaPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MandalaVisualizer mandala;
    mandala.setQuality (state.range (0) == 1 ? MandalaVisualizer::High : MandalaVisualizer::Standard);
    mandala.setFrameMode (1);
    const auto saw = benchSaw();
    paintLoop (state, mandala, [&] { mandala.setWaveformToDisplay (saw); });
}
BENCHMARK (BM_MandalaPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_HexMandalaPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Rozevorozu_V2 hexMandala;
    const auto saw = benchSaw();
    auto record = benchRecord();
    record.unisonVoices = (int)state.range (0); // one flower layer per voice, up to 8
    paintLoop (state, hexMandala, [&] {
        hexMandala.updateWith (record, saw);
        hexMandala.getAnimationTimer().timerCallback();
    });
}
BENCHMARK (BM_HexMandalaPaint)->Arg (1)->Arg (7)->Unit (benchmark::kMillisecond);

void BM_OrreryPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    double now = 1000.0;
    OrreryVAModeVisualizer orrery ([&now] { return now; });
    const auto saw = benchSaw();
    const auto record = benchRecord();
    paintLoop (state, orrery, [&] {
        now += 16.0;
        orrery.pushTelemetry (record, saw);
        orrery.timerCallback();
    });
}
BENCHMARK (BM_OrreryPaint)->Unit (benchmark::kMillisecond);

void BM_UnisonSwarmPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    HyperUnisonViz swarm;
    const auto record = benchRecord();
    paintLoop (state, swarm, [&] {
        swarm.pushTelemetry (record);
        swarm.getAnimationTimer().timerCallback();
    });
}
BENCHMARK (BM_UnisonSwarmPaint)->Unit (benchmark::kMillisecond);

void BM_CompassPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    AlienCompassViz compass;
    const auto saw = benchSaw();
    const auto record = benchRecord();
    paintLoop (state, compass, [&] {
        compass.pushTelemetry (record, saw);
        compass.getAnimationTimer().timerCallback();
    });
}
BENCHMARK (BM_CompassPaint)->Unit (benchmark::kMillisecond);
} // namespace
