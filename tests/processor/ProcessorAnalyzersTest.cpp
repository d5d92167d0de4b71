#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using orlune::test::setRaw;
using ORLUNE::Visualization::AnalyzerFrame;

void waitUntilAnalysing (ORLUNE::Visualization::AdvancedFilterAnalyzer& analyzer)
{
    const auto end = Clock::now() + std::chrono::seconds (2);
    while (!analyzer.isAnalysing() && Clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}
} // namespace

// Both analyzers exist from construction with their threads running. Preparation sets their
// rate (the EQ lanes start a new generation, the filter analyzer goes inactive); while the
// filter view keeps it active, every block hands it the voices' dry output, before the FX rack
// and the master level, without allocating; releasing the resources switches it off.
TEST (ProcessorAnalyzers, FilterAnalyzerSeesTheDryVoicesWhileActive)
{
    MirewhelpAudioProcessor processor;
    auto& filterAnalyzer = processor.getFilterAnalyzer();
    auto& eqAnalyzer = processor.getOrluneEQAnalyzer();
    EXPECT_TRUE (filterAnalyzer.isAnalyserThreadRunning());
    EXPECT_TRUE (eqAnalyzer.isAnalyserThreadRunning());
    EXPECT_EQ (filterAnalyzer.getThreadName(), juce::String ("ORLUNE Filter Core Analyzer"));
    EXPECT_EQ (eqAnalyzer.getThreadName(), juce::String ("ORLUNE EQ Analyzer"));

    filterAnalyzer.activateForView();
    const auto generation = eqAnalyzer.getLaneGeneration (0);
    processor.prepareToPlay (32000.0, 256);
    EXPECT_FALSE (filterAnalyzer.isActive());
    EXPECT_EQ (eqAnalyzer.getLaneGeneration (0), generation + 1);

    orlune::test::useAnalogueEngines (processor);
    setRaw (processor, "MASTER_LEVEL", -48.0f); // the output is quiet, the dry voices are not
    filterAnalyzer.activateForView();
    waitUntilAnalysing (filterAnalyzer);

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8)100), 0);
    processor.processBlock (block, midi);
    midi.clear();
    {
        orlune::test::ScopedAllocationCount allocations;
        for (int b = 0; b < 16; ++b)
            processor.processBlock (block, midi);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_LT (block.getMagnitude (0, 0, 256), 0.01f);

    AnalyzerFrame frame;
    bool got = false;
    for (const auto end = Clock::now() + std::chrono::seconds (2); !got && Clock::now() < end;)
    {
        got = filterAnalyzer.readNewestFrame (frame);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    ASSERT_TRUE (got);
    EXPECT_EQ (frame.sampleRate, 32000.0);
    EXPECT_GT (*std::max_element (frame.bandDb.begin(), frame.bandDb.end()), -30.0f);

    processor.releaseResources();
    EXPECT_FALSE (filterAnalyzer.isActive());
}

// The audio thread renders while the message thread switches the filter analyzer, rebinds and
// toggles an EQ lane and reads both analyzers (run under ThreadSanitizer). Destruction then
// returns well within the analyzers' 1500 ms stop time-outs.
TEST (ProcessorAnalyzers, AudioAndViewsRaceThenTeardownIsPrompt)
{
    auto processor = std::make_unique<MirewhelpAudioProcessor>();
    orlune::test::useAnalogueEngines (*processor);
    processor->prepareToPlay (48000.0, 256);
    auto& filterAnalyzer = processor->getFilterAnalyzer();
    auto& eqAnalyzer = processor->getOrluneEQAnalyzer();

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
            while (!stop.load())
            {
                processor->processBlock (block, midi);
                midi.clear();
                for (int i = 0; i < 256; ++i)
                    eqAnalyzer.pushPairedSample (4, 9, 9, block.getSample (0, i), 0.0f, 0.0f, 0.0f);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });

    const auto end = Clock::now() + std::chrono::milliseconds (400);
    for (int i = 0; Clock::now() < end; ++i)
    {
        if (i % 20 == 0)
            filterAnalyzer.activateForView();
        if (i % 20 == 15)
            filterAnalyzer.setActive (false);
        eqAnalyzer.bindIdentity (4, 9, 9);
        eqAnalyzer.setAnalyzerEnabled (4, 9, 9, i % 2 == 0);
        eqAnalyzer.setVisibleCount (4, 9, 9, 1);
        AnalyzerFrame frame;
        filterAnalyzer.readNewestFrame (frame);
        ORLUNE::DSP::OrluneEQSpectrumFrame spectrum;
        eqAnalyzer.readLatestSpectrum (4, spectrum);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    filterAnalyzer.activateForView();
    stop.store (true);
    audio.join();

    const auto start = Clock::now();
    processor.reset();
    EXPECT_LT (Clock::now() - start, std::chrono::seconds (10)) << "both analyzer threads ended";
}
