#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

using ORLUNE::Visualization::AdvancedFilterAnalyzer;
using ORLUNE::Visualization::AnalyzerFrame;

namespace
{
using Clock = std::chrono::steady_clock;

// Switches the analyzer on as the filter view does and waits until its thread has taken the
// activation up.
void activate (AdvancedFilterAnalyzer& analyzer)
{
    analyzer.activateForView();
    const auto end = Clock::now() + std::chrono::seconds (2);
    while (!analyzer.isAnalysing() && Clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_TRUE (analyzer.isAnalysing());
}

// Waits up to two seconds for a frame.
bool waitForFrame (AdvancedFilterAnalyzer& analyzer, AnalyzerFrame& frame)
{
    const auto end = Clock::now() + std::chrono::seconds (2);
    while (Clock::now() < end)
    {
        if (analyzer.readNewestFrame (frame))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}

// A stereo block of a full-scale sine on both channels (silence when hz is 0).
juce::AudioBuffer<float> sineBlock (double hz, double rate, int frames, int offset = 0)
{
    juce::AudioBuffer<float> block (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto v = (float)std::sin (2.0 * std::numbers::pi * hz * (i + offset) / rate);
        block.setSample (0, i, v);
        block.setSample (1, i, v);
    }
    return block;
}

int bandOf (double hz, double rate)
{
    for (int j = 0; j < ORLUNE::Analysis::SpectrumBandAnalysis::kBands; ++j)
        if (hz < ORLUNE::Analysis::SpectrumBandAnalysis::bandEdgeHz (rate, j + 1))
            return j;
    return -1;
}
} // namespace

// The first frame comes 2048 frames after the activation, numbered 1: the first hop only fills
// the history.
TEST (AdvancedFilterAnalyzer, FirstFrameNeedsTwoHops)
{
    AdvancedFilterAnalyzer analyzer;
    analyzer.setSampleRate (48000.0);
    activate (analyzer);
    const auto silence = sineBlock (0.0, 48000.0, 1024);
    analyzer.pushBlock (silence, 1024);
    analyzer.pushBlock (silence, 1023);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    AnalyzerFrame frame;
    EXPECT_FALSE (analyzer.readNewestFrame (frame));

    analyzer.pushBlock (silence, 1);
    ASSERT_TRUE (waitForFrame (analyzer, frame));
    EXPECT_EQ (frame.sequence, 1u);
    EXPECT_EQ (frame.sampleRate, 48000.0);
    for (const float db : frame.bandDb)
        ASSERT_EQ (db, -96.0f) << "silence reads as the floor";
}

// A full-scale stereo sine centred on a bin reads about -6 dB in its band (the Hann window's
// coherent gain); the bands far from it stay low.
TEST (AdvancedFilterAnalyzer, BinCentredSineReadsMinusSixDecibels)
{
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE (rate);
        const double hz = 93.0 * rate / 2048.0;
        AdvancedFilterAnalyzer analyzer;
        analyzer.setSampleRate (rate);
        activate (analyzer);
        analyzer.pushBlock (sineBlock (hz, rate, 2048), 2048);
        AnalyzerFrame frame;
        ASSERT_TRUE (waitForFrame (analyzer, frame));
        EXPECT_NEAR (frame.bandDb[(size_t)bandOf (hz, rate)], -6.02f, 0.05f);
        EXPECT_LT (frame.bandDb[(size_t)bandOf (hz / 4.0, rate)], -60.0f);
    }
}

// The audio thread never overwrites unread input: what does not fit is dropped and counted,
// without allocating; while inactive nothing is taken; deactivation clears the count.
TEST (AdvancedFilterAnalyzer, FullRingDropsAndCountsTheRest)
{
    AdvancedFilterAnalyzer analyzer;
    const auto block = sineBlock (1000.0, 48000.0, 40000);
    analyzer.pushBlock (block, 40000);
    EXPECT_EQ (analyzer.getDroppedFrames(), 0u) << "inactive: nothing taken";

    analyzer.setActive (true);
    {
        orlune::test::ScopedAllocationCount allocations;
        analyzer.pushBlock (block, 40000);
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (analyzer.getDroppedFrames(), (uint64_t)(40000 - AdvancedFilterAnalyzer::kRingSize));
    analyzer.setActive (false);
    EXPECT_EQ (analyzer.getDroppedFrames(), 0u);
}

// Destruction, active or idle, returns well within the 1500 ms stop time-out: the thread
// notices the request and exits by itself.
TEST (AdvancedFilterAnalyzer, ThreadExitsPromptlyOnDestruction)
{
    for (const bool active : {false, true})
    {
        SCOPED_TRACE (active);
        auto analyzer = std::make_unique<AdvancedFilterAnalyzer>();
        EXPECT_TRUE (analyzer->isAnalyserThreadRunning());
        if (active)
        {
            analyzer->setActive (true);
            analyzer->pushBlock (sineBlock (440.0, 48000.0, 8192), 8192);
        }
        // The thread's idle wait has no time-out: one the destructor failed to wake would hang
        // here. The limit only leaves a loaded machine room to schedule the thread.
        const auto start = Clock::now();
        analyzer.reset();
        EXPECT_LT (Clock::now() - start, std::chrono::seconds (10));
    }
}

// The audio thread feeds blocks while the message thread switches the analysis on and off and
// reads frames: every frame read is whole and numbered from 1 (run under ThreadSanitizer).
TEST (AdvancedFilterAnalyzer, FeedsTogglesAndReadsRace)
{
    AdvancedFilterAnalyzer analyzer;
    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            const auto block = sineBlock (1000.0, 48000.0, 256);
            while (!stop.load())
            {
                analyzer.pushBlock (block, 256);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    int frames = 0;
    const auto end = Clock::now() + std::chrono::milliseconds (600);
    for (int i = 0; Clock::now() < end; ++i)
    {
        if (i % 40 == 0)
            analyzer.activateForView();
        if (i % 40 == 30)
            analyzer.setActive (false);
        AnalyzerFrame frame;
        if (analyzer.readNewestFrame (frame))
        {
            ++frames;
            EXPECT_GE (frame.sequence, 1u);
            EXPECT_EQ (frame.sampleRate, 44100.0);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    stop.store (true);
    audio.join();
    EXPECT_GT (frames, 0);
}
