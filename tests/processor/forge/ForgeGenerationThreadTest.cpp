#include "processor/forge/ForgeGenerationThread.h"
#include "support/ProcessCpuTime.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using ORLUNE::ForgeGenerationJob;
using ORLUNE::ForgeGenerationThread;
using ORLUNE::ForgeJobQueues;
using ORLUNE::ZOZFluxJob;

namespace
{
constexpr int N = WavetableSet::kFrameSize;

std::shared_ptr<const WavetableSet> tableOf (int frames)
{
    std::vector<float> flat ((size_t)frames * N);
    for (size_t i = 0; i < flat.size(); ++i)
        flat[i] = 0.7f * std::sin (6.2831855f * (float)(i % N) / N) + 0.2f * std::sin ((float)i * 0.001f);
    auto table = std::make_shared<WavetableSet>();
    table->loadFromFloatVector (flat, std::string ("Source"));
    return table;
}

bool waitFor (const std::function<bool()>& done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

ForgeGenerationJob forgeJob (int target, uint32_t generation)
{
    ForgeGenerationJob job;
    job.target = target;
    job.requestId = target;
    job.generation = generation;
    return job;
}
} // namespace

// Queued jobs are rendered and parked: a Dedav table of 256 frames named by its target, a
// ZOZ-flux mutation of the captured source; a Dedav job of an older generation is dropped.
TEST (ForgeGenerationThread, RendersBothKindsAndDropsStaleRenders)
{
    ForgeJobQueues queues;
    std::atomic<uint32_t> generation{5};
    ForgeGenerationThread worker (queues, generation);

    queues.queueForgeJob (forgeJob (3, 5));
    queues.queueForgeJob (forgeJob (0, 4)); // an older generation
    queues.queueZOZFluxJob ({2, {}, tableOf (4), nullptr});
    worker.start();
    worker.notify();

    ASSERT_TRUE (waitFor ([&] {
        const auto c = queues.getCounts();
        return c.completedZOZFlux == 1 && !c.workerBusy;
    }));
    std::optional<ForgeGenerationJob> forge;
    std::optional<ZOZFluxJob> flux;
    queues.takeCompleted (forge, flux);
    ASSERT_TRUE (forge.has_value());
    ASSERT_NE (forge->result, nullptr);
    EXPECT_EQ (forge->result->name, "Live Dedav Both");
    EXPECT_EQ (forge->result->frames.size(), 256u);
    EXPECT_EQ (forge->output.getNumSamples(), 256 * N);
    ASSERT_TRUE (flux.has_value());
    ASSERT_NE (flux->result, nullptr);
    EXPECT_EQ (flux->result->frames.size(), 4u);
    EXPECT_EQ (queues.getCounts().completedForge, 0);
}

// The live table of a design held at one Z, in the gentle and the standard finish, plays at
// one level from its first frame: it used to start about 7.5 dB above the rest.
TEST (ForgeGenerationThread, ALiveTableHeldAtOneZHasOneLevelFromItsFirstFrame)
{
    for (const auto finish : {ORLUNE::ForgeFinishMode::Gentle, ORLUNE::ForgeFinishMode::Standard})
    {
        SCOPED_TRACE ((int)finish);
        ForgeJobQueues queues;
        std::atomic<uint32_t> generation{1};
        ForgeGenerationThread worker (queues, generation);
        auto job = forgeJob (0, 1);
        const char* recipes[] = {"Classic Saw", "Dirty Sub", "FM Growl", "Glassy Pad"};
        for (size_t k = 0; k < 4; ++k)
            job.preset.corners[k].recipe = recipes[k];
        job.preset.zStart = job.preset.zEnd = 0.4f;
        job.preset.finishMode = finish;
        queues.queueForgeJob (std::move (job));
        worker.start();
        worker.notify();

        std::optional<ForgeGenerationJob> forge;
        std::optional<ZOZFluxJob> flux;
        ASSERT_TRUE (waitFor ([&] {
            queues.takeCompleted (forge, flux);
            return forge.has_value();
        }));
        ASSERT_NE (forge->result, nullptr);
        const auto& frames = forge->result->frames;
        ASSERT_EQ (frames.size(), 256u);
        const auto rms = [] (const std::vector<float>& frame)
        {
            double sum = 0.0;
            for (const float x : frame)
                sum += (double)x * x;
            return std::sqrt (sum / (double)frame.size());
        };
        const auto first = rms (frames[0]);
        ASSERT_GT (first, 0.01);
        for (size_t f = 1; f < frames.size(); ++f)
            ASSERT_NEAR (rms (frames[f]) / first, 1.0, 0.01) << "frame " << f;
    }
}

// A ZOZ-flux job asked for with seed 0 draws its seed when it renders: two such jobs differ,
// while a stored seed repeats its table.
TEST (ForgeGenerationThread, AZeroSeedIsDrawnAtRenderTime)
{
    // Three frames: the middle one is folded hardest, by a drive drawn from the seed (the last
    // frame depends on a single drawn bit only).
    const auto source = tableOf (3);
    const auto mutate = [&source] (int64_t seed)
    {
        ZOZFluxJob job {1, {}, source, nullptr};
        job.settings.mode = 2; // wavefold: two draws
        job.settings.seed = seed;
        ForgeGenerationThread::renderZOZFluxJob (job, nullptr);
        return job.result;
    };
    const auto sameFrames = [] (const WavetableSet& a, const WavetableSet& b)
    { return std::memcmp (a.frames[1].data(), b.frames[1].data(), sizeof (float) * N) == 0; };

    EXPECT_FALSE (sameFrames (*mutate (0), *mutate (0)));
    EXPECT_TRUE (sameFrames (*mutate (77), *mutate (77)));

    ZOZFluxJob empty {1, {}, nullptr, nullptr};
    ForgeGenerationThread::renderZOZFluxJob (empty, nullptr);
    EXPECT_EQ (empty.result, nullptr);
}

// Told to exit while a long mutation renders, the worker leaves it between frames and joins:
// the job is dropped, the next one never starts, nothing is killed.
TEST (ForgeGenerationThread, StopsInsideARenderAndJoins)
{
    ForgeJobQueues queues;
    std::atomic<uint32_t> generation{1};
    auto worker = std::make_unique<ForgeGenerationThread> (queues, generation);

    ZOZFluxJob job {1, {}, tableOf (1024), nullptr};
    job.settings.mode = 3; // spectral resonator, about a second for 1024 frames
    job.settings.seed = 9;
    queues.queueZOZFluxJob (job);
    queues.queueForgeJob (forgeJob (1, 1));
    queues.queueZOZFluxJob ({2, job.settings, job.source, nullptr});
    worker->start();
    worker->notify();

    // Wait until the Dedav job is done and the mutation has begun.
    ASSERT_TRUE (waitFor ([&] {
        const auto c = queues.getCounts();
        return c.completedForge == 1 && c.pendingZOZFlux == 1 && c.workerBusy;
    }));
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto cpuStart = orlune::test::processCpuMilliseconds();
    worker->stop();
    // A mutation that ran on would spend CPU time too, which a loaded machine cannot stretch.
    const auto stopMs = std::min (juce::Time::getMillisecondCounterHiRes() - start,
                                  orlune::test::processCpuMilliseconds() - cpuStart);

    EXPECT_FALSE (worker->isThreadRunning());
    const auto counts = queues.getCounts();
    EXPECT_EQ (counts.completedZOZFlux, 0);
    EXPECT_EQ (counts.pendingZOZFlux, 1);
    EXPECT_FALSE (counts.workerBusy);
    EXPECT_LT (stopMs, 1000.0 * orlune::test::wallClockLimit (0.5));
    worker.reset();
}

// A Dedav render whose generation moves on stops at the next frame and parks nothing.
TEST (ForgeGenerationThread, ARestoreAbandonsTheRenderInFlight)
{
    ForgeGenerationJob job = forgeJob (1, 1);
    std::atomic<uint32_t> generation{1};
    int frames = 0;
    const bool done = ForgeGenerationThread::renderForgeJob (job,
                                                             [&]
                                                             {
                                                                 if (++frames == 20)
                                                                     generation.store (2);
                                                                 return generation.load() == job.generation;
                                                             });
    EXPECT_FALSE (done);
    EXPECT_EQ (frames, 20);
    EXPECT_EQ (job.result, nullptr);
}
