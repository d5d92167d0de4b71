#pragma once

#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace orlune::test
{
// Renders blocks on its own thread until destroyed, as a host's audio callback does, with the
// allocation counter armed there; keeps the longest block time.
class RenderThread
{
public:
    explicit RenderThread (MirewhelpAudioProcessor& p)
        : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~RenderThread()
    {
        running.store (false);
        thread.join();
        processor.releaseResources();
    }

    void waitForBlocks (int count)
    {
        const auto target = blocks.load() + count;
        while (blocks.load() < target)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    std::atomic<std::size_t> allocations{0};
    std::atomic<double> worstBlockMs{0.0};
    std::atomic<int> blocks{0};

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer notes, none;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 67, 0.8f), 0);
        processor.processBlock (buffer, notes);
        // The first blocks may set up what a sound needs once; the counter starts after them.
        for (int i = 0; i < 8; ++i)
            processor.processBlock (buffer, none);

        const ScopedAllocationCount counter;
        while (running.load())
        {
            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (buffer, none);
            const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            if (ms > worstBlockMs.load())
                worstBlockMs.store (ms);
            allocations.store (counter.count());
            ++blocks;
        }
    }

    MirewhelpAudioProcessor& processor;
    std::atomic<bool> running{true};
    std::thread thread;
};
} // namespace orlune::test
