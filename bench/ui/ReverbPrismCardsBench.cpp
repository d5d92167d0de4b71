#include "ui/fx/prism/PrismSpectralVisualizer.h"
#include "ui/fx/reverb/ReverbNebulaVisualizer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// One paint of the nebula in the expanded card at 568 x 138 with a full history (16 strands,
// 4 glows and the newest line, 128 points each): should stay at or under 5 ms median.
void BM_ReverbNebulaPaintExpanded (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::ReverbNebulaVisualizer display;
    display.setSize (568, 138);
    display.expanded = 1;
    display.mix = 0.7f;
    display.size = 0.8f;
    Zuzorudiv::ReverbNebulaVisualizer::Frame frame;
    for (int f = 0; f < Zuzorudiv::ReverbNebulaVisualizer::numFrames; ++f)
    {
        for (int k = 0; k < Zuzorudiv::ReverbNebulaVisualizer::numPoints; ++k)
        {
            frame.left[k] = -6.0f - 0.3f * (float)k + 4.0f * std::sin ((float)(k + f) * 0.2f);
            frame.right[k] = -12.0f - 0.25f * (float)k + 3.0f * std::sin ((float)(k - f) * 0.13f);
        }
        frame.sampleRate = 48000.0;
        display.pushFrame (frame);
    }
    juce::Image image (juce::Image::ARGB, 568, 138, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        display.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (284, 69));
    }
}
BENCHMARK (BM_ReverbNebulaPaintExpanded)->Unit (benchmark::kMillisecond);

// One paint of the Prism display in the expanded card at 572 x 137 (five traces and areas,
// grid, band, footer): should stay at or under 5 ms median.
void BM_PrismDisplayPaintExpanded (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::PrismSpectralVisualizer display;
    display.setSize (572, 137);
    display.setExpanded (true);
    SpectralPrismSnapshot target;
    for (int i = 0; i < SpectralPrismSnapshot::kNumBands; ++i)
    {
        target.inputBands[(size_t)i] = 0.3f + 0.3f * std::sin ((float)i * 0.2f);
        target.outputBands[(size_t)i] = 0.4f + 0.3f * std::sin ((float)i * 0.15f);
    }
    display.setTarget (target);
    for (int i = 0; i < 30; ++i)
        display.advance();
    juce::Image image (juce::Image::ARGB, 572, 137, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        display.advance();
        display.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (286, 68));
    }
}
BENCHMARK (BM_PrismDisplayPaintExpanded)->Unit (benchmark::kMillisecond);
