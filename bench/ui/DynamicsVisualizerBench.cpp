#include "ui/fx/dynamics/DynamicsVisualizer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// One paint of the dynamics display in its expanded look at 900 x 360 with three bands (two
// spectra of 96 bins, three band regions and waves, markers, handles, six chips): should stay
// at or under 2 ms median.
void BM_DynamicsVisualizerPaintExpandedThreeBands (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::DynamicsVisualizer viz;
    viz.setSize (900, 360);
    viz.viewMode = 1;
    viz.params.mode = 3;
    viz.params.bandMode = 2;
    viz.params.multiband = true;
    viz.smoothedMeters = {-12.0f, -6.0f, -4.0f, -1.0f};
    for (int i = 0; i < DynamicsTelemetry::kNumSpectrumBands; ++i)
    {
        viz.telemetry.inputSpectrum[(size_t)i] = -30.0f - 0.3f * (float)i + 6.0f * std::sin (0.1f * (float)i);
        viz.telemetry.outputSpectrum[(size_t)i] = -34.0f - 0.3f * (float)i;
    }
    viz.telemetry.bandLevel = {0.8f, 0.5f, 0.3f};
    viz.telemetry.bandGainDb = {-6.0f, -3.0f, 0.0f};
    juce::Image image (juce::Image::ARGB, 900, 360, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        viz.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (450, 180));
    }
}
BENCHMARK (BM_DynamicsVisualizerPaintExpandedThreeBands)->Unit (benchmark::kMillisecond);
