/*
 * A worker thread sleeps until notified, then empties the job queues and hands each job back as
 * completed or dropped. Exactly one of these two reports follows every job taken, which clears the
 * queues' busy flags. Two signals cut work short: the generation counter makes Dedav jobs stale,
 * and the exit signal stops both kinds. The static render functions hold the actual work and touch
 * only the job they are given.
 */
#include "processor/forge/ForgeGenerationThread.h"

#include "dsp/generators/ForgeTableRenderer.h"
#include "dsp/generators/MutatorEngine.h"
#include "processor/mutation/MutationControls.h"
#include "processor/mutation/MutationSeeds.h"

#include <new>

namespace ORLUNE
{
ForgeGenerationThread::ForgeGenerationThread (ForgeJobQueues& queuesToServe,
                                              const std::atomic<uint32_t>& currentGeneration)
    : juce::Thread ("ORLUNE Dedav Generator")
    , queues (queuesToServe)
    , forgeGeneration (currentGeneration)
{
    // Listening to itself is what turns the thread's exit signal into exitRequested, the plain
    // flag the mutation engine can poll.
    addListener (this);
}

ForgeGenerationThread::~ForgeGenerationThread()
{
    // Stops first: the listener must still be registered when the exit signal is sent, or a
    // running mutation would not see the abort.
    stop();
    removeListener (this);
}

void ForgeGenerationThread::start()
{
    // Resets the flag left by an earlier stop(), which would otherwise abort every mutation of the
    // restarted worker.
    exitRequested.store (false);
    startThread (juce::Thread::Priority::normal);
}

void ForgeGenerationThread::stop()
{
    signalThreadShouldExit();
    // The exit signal alone does not end the endless wait in run(); this wakes it so that it sees
    // the signal.
    notify();
    waitForThreadToExit (-1);
}

void ForgeGenerationThread::exitSignalSent()
{
    exitRequested.store (true);
}

void ForgeGenerationThread::run()
{
    while (!threadShouldExit())
    {
        // Queueing a job does not wake the worker by itself; notify() has to follow.
        wait (-1);

        // Everything queued is served before the next wait, so a wake-up that arrives while
        // a job renders is never lost.
        while (!threadShouldExit())
        {
            auto next = queues.takeNextJob();
            if (auto* forgeJob = std::get_if<ForgeGenerationJob> (&next))
                renderForge (std::move (*forgeJob));
            else if (auto* zozFluxJob = std::get_if<ZOZFluxJob> (&next))
                renderZOZFlux (std::move (*zozFluxJob));
            else
                break;
        }
    }
}

void ForgeGenerationThread::renderForge (ForgeGenerationJob job)
{
    // A job queued at generation 4 is stale as soon as the counter reads 5.
    const auto current = [this, &job] { return job.generation == forgeGeneration.load(); };
    bool done = false;
    try
    {
        // Checked before the render to save the work, during it to stop early, and after it
        // because the counter may move while the table is built.
        done = current() && renderForgeJob (job, [this, &current] { return !threadShouldExit() && current(); })
               && current();
    }
    catch (const std::bad_alloc&)
    {
        // The job is lost; the worker stays for the next one.
    }

    if (done)
        queues.completeForgeJob (std::move (job));
    else
        queues.jobDropped();
}

void ForgeGenerationThread::renderZOZFlux (ZOZFluxJob job)
{
    try
    {
        renderZOZFluxJob (job, &exitRequested);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory still completes the job, with a null result, so the timer sees that the
        // request ended.
        job.result.reset();
    }

    if (exitRequested.load())
        queues.jobDropped();
    else
        queues.completeZOZFluxJob (std::move (job));
}

bool ForgeGenerationThread::renderForgeJob (ForgeGenerationJob& job, const std::function<bool()>& keepGoing)
{
    job.result.reset();
    if (!DSP::ForgeTableRenderer::render (job.preset, job.output, true, keepGoing))
        return false;
    // Asked again before the table is built, as the answer may have changed since the render's
    // last check. An empty function means keep going.
    if (keepGoing && !keepGoing())
        return false;

    const auto* samples = job.output.getReadPointer (0);
    const std::vector<float> flat (samples, samples + job.output.getNumSamples());
    const char* name = job.target == ForgeGenerationJob::kTargetOsc1   ? "Live Dedav 1"
                       : job.target == ForgeGenerationJob::kTargetOsc2 ? "Live Dedav 2"
                                                                       : "Live Dedav Both";
    auto table = std::make_shared<WavetableSet>();
    if (!table->loadFromFloatVector (flat, std::string (name)))
        return false;
    job.result = std::move (table);
    return true;
}

void ForgeGenerationThread::renderZOZFluxJob (ZOZFluxJob& job, const std::atomic<bool>* abort)
{
    job.result.reset();
    if (job.source == nullptr)
        return;

    const auto& s = job.settings;
    // A nonzero seed repeats the same random sequence; 0 cannot be used as a fixed seed.
    juce::Random random (s.seed != 0 ? s.seed : drawZOZFluxRenderSeed());
    job.result = MutatorEngine::generate (*job.source, (MutatorEngine::MutatorMode)s.mode, s.amount, random,
                                          mapSmfControl (s.smfDensity), mapSmfControl (s.smfDecay),
                                          mapSmfControl (s.smfGain), abort);
}
} // namespace ORLUNE
