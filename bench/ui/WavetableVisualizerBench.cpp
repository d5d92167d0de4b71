#include "ui/foundation/widgets/WavetableVisualizer.h"

#include <benchmark/benchmark.h>

namespace
{
// One paint of an oscillator's wavetable visualizer at 140 x 140 with a 1024-point sine, as
// each oscillator panel asks for every 33 ms: six layers of 6 x 1024 points filled or
// stroked by the software renderer.
void BM_WavetableVisualizerPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    WavetableVisualizer visualizer;
    visualizer.setSize (140, 140);
    for (int i = 0; i < 1024; ++i)
        visualizer.waveform.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * (float)i / 1023.0f));
    visualizer.hasWaveform.exchange (true);

    juce::Image image (juce::Image::ARGB, 140, 140, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        visualizer.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_WavetableVisualizerPaint)->Unit (benchmark::kMillisecond);
} // namespace
