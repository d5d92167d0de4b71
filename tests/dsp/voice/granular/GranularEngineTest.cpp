#include "dsp/voice/granular/GranularEngine.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using ORLUNE::Granular::DeterministicNoteContext;
using ORLUNE::Granular::GranularEngine;
using ORLUNE::Granular::GrainTelemetryFrame;
using ORLUNE::Granular::ModOffsets;
using ORLUNE::Granular::Params;

namespace
{
const float kMiddleC = 440.0f * std::exp2 (-9.0f / 12.0f);

std::shared_ptr<ORLUNE::Sampling::SampleAsset> noiseAsset (double rate)
{
    return orlune::test::makeSampleAsset (2, (int)rate, rate,
                                          [] (int c, int i) { return (float)std::sin (0.37 * i + c) * 0.5f; });
}

// An engine prepared at a rate with a note started on a noise sample.
struct PlayingEngine
{
    explicit PlayingEngine (double rate, const DeterministicNoteContext& context = {}, float seed = 0.5f)
        : asset (noiseAsset (rate))
    {
        engine.prepare (rate);
        engine.beginNoteWithAsset (asset.get(), context, seed);
    }

    std::shared_ptr<ORLUNE::Sampling::SampleAsset> asset;
    GranularEngine engine;
};

// Renders n samples of one engine, interleaved left and right.
std::vector<float> render (GranularEngine& engine, const Params& params, int n, double rate, float regionA = 0.0f,
                           float regionB = 1.0f)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
    {
        float l, r;
        engine.process (kMiddleC, regionA, regionB, 60, params, {}, l, r, rate);
        out.push_back (l);
        out.push_back (r);
    }
    return out;
}

Params busyParams()
{
    Params p;
    p.density = 80.0f;
    p.sizeMs = 60.0f;
    p.spray = 0.6f;
    p.pitchSpread = 7.0f;
    p.coherence = 0.2f;
    p.stereoField = 1.0f;
    p.scanRate = 0.3f;
    p.direction = 3; // Random
    return p;
}
} // namespace

// The first sample of a note spawns a grain whose length is the size in samples, halves taken
// away from zero, never more than half a second.
TEST (GranularEngine, FirstSampleSpawnsAGrainOfTheGivenSize)
{
    struct Case
    {
        float sizeMs;
        double rate;
        int length;
    };
    for (const auto c : {Case{5.0f, 44100.0, 221}, Case{5.0f, 48000.0, 240}, Case{500.0f, 44100.0, 22050},
                         Case{900.0f, 44100.0, 22050}})
    {
        SCOPED_TRACE (testing::Message() << c.sizeMs << " ms at " << c.rate);
        PlayingEngine playing (c.rate);
        auto& engine = playing.engine;
        Params p;
        p.sizeMs = c.sizeMs;
        render (engine, p, 1, c.rate);
        EXPECT_TRUE (engine.getGrain (0).active);
        EXPECT_EQ (engine.getGrain (0).length, c.length);
        EXPECT_EQ (engine.getSpawnedCount(), 1u);
    }
}

// Density 120 with 500 ms grains overlaps 60 grains: each has amplitude level / sqrt(60), and
// the pool of 48 saturates: due grains are dropped and counted while the grain counter and the
// next interval carry on.
TEST (GranularEngine, SaturatedPoolDropsAndCountsDueGrains)
{
    PlayingEngine playing (44100.0);
    auto& engine = playing.engine;
    Params p;
    p.density = 120.0f;
    p.sizeMs = 500.0f;
    render (engine, p, 1, 44100.0);
    EXPECT_NEAR (engine.getGrain (0).amplitude, 1.0f / std::sqrt (60.0f), 1.0e-6f);

    {
        orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 44100 / 2; ++i)
        {
            float l, r;
            engine.process (kMiddleC, 0.0f, 1.0f, 60, p, {}, l, r, 44100.0);
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (engine.getMaxActive(), GranularEngine::kMaxGrains);
    EXPECT_GT (engine.getDroppedCount(), 0u);
    EXPECT_EQ (engine.getGrainCounter(), engine.getSpawnedCount() + engine.getDroppedCount());

    // The sample that drops a grain still draws the next interval.
    const auto dropped = engine.getDroppedCount();
    while (engine.getDroppedCount() == dropped)
        render (engine, p, 1, 44100.0);
    EXPECT_EQ (engine.getDroppedCount(), dropped + 1);
    EXPECT_GE (engine.getCountdown(), 1.0);
}

// The same note context, seed and settings give the same grains, sample for sample; another
// seed or another note serial gives others.
TEST (GranularEngine, SameNoteContextAndSeedRepeatExactly)
{
    const auto asset = noiseAsset (48000.0);
    auto play = [&] (const DeterministicNoteContext& context, float seed)
    {
        GranularEngine engine;
        engine.prepare (48000.0);
        engine.setVoiceCount (4);
        engine.setShape (0.4f, 0.8f, 0.3f, 0.5f, 0.0f, 4);
        engine.beginNoteWithAsset (asset.get(), context, seed);
        return render (engine, busyParams(), 24000, 48000.0);
    };
    const DeterministicNoteContext context{3, 17, 64, 2};
    const auto first = play (context, 0.25f);
    EXPECT_EQ (first, play (context, 0.25f));
    EXPECT_NE (first, play (context, 0.75f));
    EXPECT_NE (first, play ({3, 18, 64, 2}, 0.25f));
}

// A region given backwards plays like the region given forwards; an empty region is silent.
TEST (GranularEngine, RegionOrderDoesNotMatterAndAnEmptyRegionIsSilent)
{
    auto play = [] (float a, float b)
    {
        PlayingEngine playing (48000.0, {1, 1, 60, 1});
        return render (playing.engine, busyParams(), 9600, 48000.0, a, b);
    };
    EXPECT_EQ (play (0.8f, 0.2f), play (0.2f, 0.8f));
    const auto empty = play (0.5f, 0.5f);
    EXPECT_TRUE (std::all_of (empty.begin(), empty.end(), [] (float v) { return v == 0.0f; }));
}

// Doubling the rate mid-note keeps every running grain at its pitch and duration: increments
// halve, lengths, remaining counts and the wait for the next grain double.
TEST (GranularEngine, RateChangeKeepsRunningGrainsInTime)
{
    PlayingEngine playing (44100.0);
    auto& engine = playing.engine;
    Params p;
    p.density = 40.0f;
    p.sizeMs = 200.0f;
    render (engine, p, 3000, 44100.0);

    std::vector<GranularEngine::Grain> before;
    for (int g = 0; g < GranularEngine::kMaxGrains; ++g)
        before.push_back (engine.getGrain (g));
    const double countdown = engine.getCountdown();
    ASSERT_GT (countdown, 0.0);

    engine.transitionRenderRate (88200.0);
    EXPECT_EQ (engine.getSampleRate(), 88200.0);
    EXPECT_DOUBLE_EQ (engine.getCountdown(), countdown * 2.0);
    int running = 0;
    for (int g = 0; g < GranularEngine::kMaxGrains; ++g)
    {
        const auto& was = before[(size_t)g];
        const auto& now = engine.getGrain (g);
        if (!was.active)
            continue;
        ++running;
        EXPECT_DOUBLE_EQ (now.increment, was.increment * 0.5);
        EXPECT_EQ (now.length, was.length * 2);
        EXPECT_EQ (now.remaining, was.remaining * 2);
        EXPECT_EQ (now.age, now.length - now.remaining);
    }
    EXPECT_GT (running, 1);
}

// Every 128 samples an engine with telemetry on publishes a frame of its grains; a reader on
// another thread only ever copies whole frames (run under ThreadSanitizer).
TEST (GranularEngine, TelemetryFramesAreWholeAcrossThreads)
{
    PlayingEngine playing (48000.0);
    auto& engine = playing.engine;
    GrainTelemetryFrame frame;
    render (engine, busyParams(), 256, 48000.0);
    EXPECT_FALSE (engine.readTelemetry (frame)) << "telemetry is off by default";

    engine.setTelemetryEnabled (true);
    engine.setStatus (1, 0, 1);
    render (engine, busyParams(), 256, 48000.0);
    ASSERT_TRUE (engine.readTelemetry (frame));
    EXPECT_EQ (frame.publication, 2u);
    EXPECT_EQ (frame.sampleCounter, 512u);
    EXPECT_EQ (frame.grainCount, std::min (frame.activeCount, GrainTelemetryFrame::kMaxGrains));
    EXPECT_EQ (frame.status[0], 1);
    EXPECT_EQ (frame.status[2], 1);

    std::atomic<bool> stop{false};
    std::thread reader (
        [&]
        {
            GrainTelemetryFrame copy;
            while (!stop.load())
                if (engine.readTelemetry (copy))
                {
                    // A frame is whole: its counters and its grain list agree.
                    EXPECT_EQ (copy.sampleCounter % 128, 0u);
                    EXPECT_EQ (copy.grainCount, std::min (copy.activeCount, GrainTelemetryFrame::kMaxGrains));
                }
        });
    render (engine, busyParams(), 48000, 48000.0);
    stop.store (true);
    reader.join();
}
