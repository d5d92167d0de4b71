#include "ui/fx/shared/PhaseWeaverVisualizer.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// One paint of a full phase-trace ring (32 trails of a 440 Hz stereo tone, 512-sample blocks
// at 48 kHz, the right channel a quarter cycle behind) at 270 x 130: should stay at or under
// 10 ms median.
void BM_PhaseWeaverFullRingPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::PhaseWeaverVisualizer weaver;
    weaver.setSize (270, 130);
    juce::AudioBuffer<float> block (2, 512);
    for (int trail = 0; trail < Zuzorudiv::PhaseWeaverVisualizer::maxTrails; ++trail)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * 440.0 * (double)(trail * 512 + i) / 48000.0;
            block.setSample (0, i, 0.6f * (float)std::sin (phase));
            block.setSample (1, i, 0.5f * (float)std::sin (phase - 0.5 * juce::MathConstants<double>::pi));
        }
        weaver.pushSnapshot (block);
    }
    juce::Image image (juce::Image::ARGB, 270, 130, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        weaver.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (135, 65));
    }
}
BENCHMARK (BM_PhaseWeaverFullRingPaint)->Unit (benchmark::kMillisecond);

// One trail added to a full ring at 270 x 130: the block's path and its three strokes,
// rasterised once for every later paint.
void BM_PhaseWeaverPushSnapshot (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Zuzorudiv::PhaseWeaverVisualizer weaver;
    weaver.setSize (270, 130);
    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * 440.0 * (double)i / 48000.0;
        block.setSample (0, i, 0.6f * (float)std::sin (phase));
        block.setSample (1, i, 0.5f * (float)std::sin (phase - 0.5 * juce::MathConstants<double>::pi));
    }
    for (auto _ : state)
    {
        weaver.pushSnapshot (block);
        benchmark::DoNotOptimize (weaver.getTrailCount());
    }
}
BENCHMARK (BM_PhaseWeaverPushSnapshot)->Unit (benchmark::kMillisecond);
