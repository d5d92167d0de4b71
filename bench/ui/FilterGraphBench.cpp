#include "processor/PluginProcessor.h"
#include "ui/filter/AdvancedFilterGraph.h"
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>

namespace
{
// One measurement (three paths, pre-roll and impulse, two FFTs each) on the calling thread.
// Arguments: the filter type of both slots 0..12, and the sample rate in kHz.
void BM_FilterResponseMeasurement (benchmark::State& state)
{
    AdvancedFilterGraph::ResponseWorker worker (false);
    AdvancedFilterGraph::ResponseRequest request;
    request.sampleRate = 1000.0 * (double)state.range (1);
    request.typeA = request.typeB = (int)state.range (0);
    request.cutoffA = 1000.0f;
    request.cutoffB = 3000.0f;
    request.resonanceA = request.resonanceB = 0.5f;
    AdvancedFilterGraph::ResponseResult result;
    worker.measure (request, result); // prepares once
    for (auto _ : state)
    {
        worker.measure (request, result);
        benchmark::DoNotOptimize (result);
    }
}
BENCHMARK (BM_FilterResponseMeasurement)
    ->ArgsProduct ({benchmark::CreateDenseRange (0, 12, 1), {48, 192}})
    ->Unit (benchmark::kMillisecond);

// One tick and one paint of an active 1060 x 254 graph with its response shown and the
// spectrum drawn, nothing changing.
void BM_FilterGraphTickAndPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    AdvancedFilterGraph graph (processor, processor.getValueTreeState());
    graph.setSize (1060, 254);
    graph.setRuntimeActive (true);
    for (int i = 0; i < 20000 && !graph.hasResponse; ++i)
    {
        graph.timerCallback();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    graph.spectrum.fill (-40.0f);
    graph.spectrumValid = graph.analyzerGateOpen = true;
    graph.resized();
    juce::Image image (juce::Image::ARGB, 1060, 254, true);
    juce::Graphics g (image);
    for (auto _ : state)
    {
        graph.timerCallback();
        graph.paintEntireComponent (g, false);
    }
    graph.analyzerGateOpen = false;
}
BENCHMARK (BM_FilterGraphTickAndPaint)->Unit (benchmark::kMillisecond);
} // namespace
