#pragma once

#include "processor/forge/ForgeJobQueues.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace ORLUNE
{
// The worker "ORLUNE Dedav Generator": renders the Dedav and ZOZ-flux jobs of its queues, one
// at a time, Dedav jobs first, and parks the finished ones for the processor's timer. It never
// touches the voices or the sound state: everything it needs travels inside the job.
//
// A Dedav job stops at the next frame once the Dedav generation moves on (a restore) or the
// worker is told to exit, and is then dropped; a ZOZ-flux mutation stops between frames when
// the worker is told to exit. So stop() never has to wait for a whole render and the thread is
// always joined, never killed.
class ForgeGenerationThread final : public juce::Thread, private juce::Thread::Listener
{
public:
    ForgeGenerationThread (ForgeJobQueues& queues, const std::atomic<uint32_t>& forgeGeneration);
    ~ForgeGenerationThread() override;

    // Starts the thread at normal priority. Message thread.
    void start();
    // Tells the thread to exit and waits until it has. Message thread.
    void stop();

    // Renders a Dedav job into its output and builds its table ("Live Dedav 1", "Live Dedav
    // 2" or "Live Dedav Both"). False, with no table, when `keepGoing` stopped it or the table
    // could not be built. Any thread.
    static bool renderForgeJob (ForgeGenerationJob& job, const std::function<bool()>& keepGoing);
    // Mutates a ZOZ-flux job's source into its result (left null without a source, when the
    // mutation gives nothing, or when `abort` becomes true). A seed of 0 draws one from the
    // clock and this thread's generator. Any thread.
    static void renderZOZFluxJob (ZOZFluxJob& job, const std::atomic<bool>* abort);

private:
    void run() override;
    void exitSignalSent() override;
    void renderForge (ForgeGenerationJob job);
    void renderZOZFlux (ZOZFluxJob job);

    ForgeJobQueues& queues;
    const std::atomic<uint32_t>& forgeGeneration;
    // Set with the thread's exit signal: the mutation engine's abort flag.
    std::atomic<bool> exitRequested{false};

    JUCE_DECLARE_NON_COPYABLE (ForgeGenerationThread)
};
} // namespace ORLUNE
