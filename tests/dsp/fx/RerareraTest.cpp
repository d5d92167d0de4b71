#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/Rerarera.h"
#include "support/AllocationCounter.h"
#include "support/SeededSystemRandom.h"

#include <functional>
#include <vector>

using orlune::test::FXModuleHarness;
using ORLUNE::Visualization::RerareraTelemetry;

namespace
{
constexpr juce::int64 kSeed = 29;

// One lane's settings; the defaults fire every step and play only the wet signal.
struct Lane
{
    float rate = 0.42f;
    bool sync = false;
    float swing = 50.0f;
    float slice = 72.0f;
    int repeat = 0;
    float gate = 1.0f;
    float chance = 1.0f;
    float jitter = 0.0f;
    float reverse = 0.0f;
    float spread = 0.0f;
    float mix = 1.0f;
};

void setLane (ProcessorParams& params, const Lane& lane)
{
    auto& rows = params.fxLanes.rerarera;
    rows.rate[0] = lane.rate;
    rows.sync[0] = lane.sync;
    rows.swing[0] = lane.swing;
    rows.slice[0] = lane.slice;
    rows.repeat[0] = lane.repeat;
    rows.gate[0] = lane.gate;
    rows.chance[0] = lane.chance;
    rows.jitter[0] = lane.jitter;
    rows.reverse[0] = lane.reverse;
    rows.spread[0] = lane.spread;
    rows.mix[0] = lane.mix;
}

// A host playing at a tempo from song position 0.
void setHostPlaying (ProcessorParams& params, double tempo)
{
    params.transport.tempo = tempo;
    params.transport.running = true;
    params.transport.runningWithTempo = true;
}

bool takeTelemetry (Rerarera& module, RerareraTelemetry& record)
{
    auto taken = false;
    while (module.getTelemetrySnapshots().readOldest ([&] (const RerareraTelemetry& t) { record = t; }))
        taken = true;
    return taken;
}

float sine (int i, double frequency, double rate, float amplitude)
{
    return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
}

// Runs one sample per block and returns the lengths of the steps that started and ended
// inside the run once the settings' 20 ms glides are over. A host that plays advances its
// song position with the samples.
struct ClockRun
{
    std::vector<int> stepLengths;
    RerareraTelemetry last;
};

ClockRun runClock (const Lane& lane, bool hostPlaying, double sampleRate, int numSamples)
{
    Rerarera module (kSeed);
    FXModuleHarness harness (module, sampleRate, 1, 2);
    setLane (harness.params, lane);
    if (hostPlaying)
        setHostPlaying (harness.params, 120.0);

    ClockRun run;
    std::vector<int> starts;
    auto previous = 2.0f;
    juce::AudioBuffer<float> one (2, 1);
    for (int i = 0; i < numSamples; ++i)
    {
        harness.params.transport.ppqPosition = i * 2.0 / sampleRate;
        one.setSample (0, 0, 0.3f);
        one.setSample (1, 0, 0.3f);
        harness.process (one);
        if (! takeTelemetry (module, run.last))
            ADD_FAILURE() << "no telemetry at " << i;
        if (run.last.stepProgress < previous && i > 200)
            starts.push_back (i);
        previous = run.last.stepProgress;
    }

    for (size_t s = 1; s < starts.size(); ++s)
        run.stepLengths.push_back (starts[s] - starts[s - 1]);
    return run;
}
} // namespace

// The step lengths of both clocks: swing pairs (shorter first), the synced divisions the
// rate selects, and the local clock's rate while sync is on but the host is stopped.
TEST (Rerarera, ClockStepLengths)
{
    struct Case
    {
        const char* name;
        Lane lane;
        bool hostPlaying;
        std::vector<int> lengths; // of the first steps after the glides, at 8 kHz and 120 BPM
        int divisionIndex;
    };

    Lane swingLocal;
    swingLocal.rate = 0.6f; // 4 steps per second: 2000 samples
    swingLocal.swing = 75.0f;
    Lane swingHost = swingLocal;
    swingHost.sync = true; // rate 0.6 selects "1/8": 0.5 beats, 2000 samples
    Lane fastestSynced;
    fastestSynced.sync = true;
    fastestSynced.rate = 1.0f; // "1/32": 0.125 beats, 500 samples
    Lane hostStopped;
    hostStopped.sync = true;
    hostStopped.rate = 0.2f; // 0.5 x 2^1 = 1 step per second
    Lane slowestLocal;
    slowestLocal.rate = 0.0f; // 0.5 steps per second

    const Case cases[] = {
        { "swing 75, local clock", swingLocal, false, { 2500, 1500, 2500, 1500 }, 9 },
        { "swing 75, host clock", swingHost, true, { 2500, 1500, 2500, 1500 }, 9 },
        { "rate 1 in sync", fastestSynced, true, { 500, 500, 500 }, 15 },
        { "sync on, host stopped", hostStopped, false, { 8000, 8000 }, 3 },
        { "rate 0, local clock", slowestLocal, false, { 16000 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int total = 0;
        for (auto length : c.lengths)
            total += length;
        const auto run = runClock (c.lane, c.hostPlaying, 8000.0, 24000 + total);

        ASSERT_GE (run.stepLengths.size(), c.lengths.size());
        for (size_t s = 0; s < c.lengths.size(); ++s)
            EXPECT_EQ (run.stepLengths[s], c.lengths[s]) << "step " << s + 1;
        EXPECT_EQ (run.last.divisionIndex, c.divisionIndex);
        EXPECT_EQ (run.last.hostLocked, c.hostPlaying ? 1 : 0);
    }
}

TEST (Rerarera, RateZeroInSyncSelectsFourBars)
{
    Lane lane;
    lane.sync = true;
    lane.rate = 0.0f;
    Rerarera module (kSeed);
    FXModuleHarness harness (module, 8000.0, 500, 2);
    setLane (harness.params, lane);
    setHostPlaying (harness.params, 120.0);
    harness.params.transport.ppqPosition = 4.0; // a quarter into the 16-beat step
    harness.render (500.0 / 8000.0, [] (int) { return 0.2f; });

    RerareraTelemetry record;
    ASSERT_TRUE (takeTelemetry (module, record));
    EXPECT_EQ (record.divisionIndex, 0);
    EXPECT_NEAR (record.stepProgress, (16000.0f + 499.0f) / 64000.0f, 1.0e-6f); // at the block's last sample
}

// A position jump or a restart of the host starts the step again, at the new position,
// even when the position stays inside the step that was playing.
TEST (Rerarera, HostJumpOrRestartRestartsTheStep)
{
    for (const auto flag : { 0, 1, 2 })
    {
        SCOPED_TRACE (flag);
        Lane lane;
        lane.sync = true;
        lane.rate = 0.6f; // "1/8": 2000 samples at 8 kHz and 120 BPM
        Rerarera module (kSeed);
        FXModuleHarness harness (module, 8000.0, 64, 2);
        setLane (harness.params, lane);
        setHostPlaying (harness.params, 120.0);

        const auto loud = [] (int i) { return sine (i, 330.0, 8000.0, 0.8f); };
        juce::AudioBuffer<float> block (2, 64);
        RerareraTelemetry record;
        for (int b = 0; b < 10; ++b)
        {
            harness.params.transport.ppqPosition = b * 64 * 2.0 / 8000.0;
            for (int i = 0; i < 64; ++i)
                block.setSample (0, i, loud (b * 64 + i)), block.setSample (1, i, loud (b * 64 + i));
            harness.process (block);
        }
        ASSERT_TRUE (takeTelemetry (module, record));
        const auto capturesBefore = record.captureCount; // the first step began on silence
        EXPECT_EQ (capturesBefore, 0);

        harness.params.transport.ppqPosition = 0.25; // 1000 samples into the same step
        harness.params.transport.positionJump = flag == 1;
        harness.params.transport.started = flag == 2;
        harness.process (block);
        ASSERT_TRUE (takeTelemetry (module, record));

        EXPECT_EQ (record.captureCount, capturesBefore + (flag == 0 ? 0 : 1));
        EXPECT_NEAR (record.stepProgress, (1000.0f + 63.0f) / 2000.0f, 1.0e-6f);
    }
}

TEST (Rerarera, ChanceZeroStaysDryAndRecordsEveryStep)
{
    Lane lane;
    lane.chance = 0.0f;
    lane.rate = 1.0f; // 16 steps per second
    Rerarera module (kSeed);
    FXModuleHarness harness (module, 8000.0, 1, 2);
    setLane (harness.params, lane);
    juce::AudioBuffer<float> one (2, 1);

    int steps = 0;
    auto previous = 2.0f;
    RerareraTelemetry record;
    for (int i = 0; i < 8000; ++i)
    {
        const auto x = sine (i, 440.0, 8000.0, 0.8f);
        one.setSample (0, 0, x);
        one.setSample (1, 0, -x);
        harness.process (one);
        ASSERT_EQ (one.getSample (0, 0), x);
        ASSERT_EQ (one.getSample (1, 0), -x);

        ASSERT_TRUE (takeTelemetry (module, record));
        if (record.stepProgress < previous)
            ++steps;
        previous = record.stepProgress;
    }

    ASSERT_GE (steps, 4);
    ASSERT_LE (steps, 16);
    EXPECT_EQ (record.captureCount, 0);
    for (int h = 0; h < RerareraTelemetry::kHistoryLength; ++h)
    {
        const auto& entry = record.history[(size_t) h];
        EXPECT_EQ (entry.fired, 0);
        EXPECT_EQ (entry.intensity, 0.0f);
        // One entry per step; the rest are still empty.
        EXPECT_EQ (entry.gate > 0.0f, h < steps) << h;
    }
}

TEST (Rerarera, SilentCaptureIsWeakAndDoesNotFire)
{
    Rerarera module (kSeed);
    FXModuleHarness harness (module, 48000.0, 512, 2);
    Lane lane;
    lane.rate = 1.0f;
    setLane (harness.params, lane);
    const auto output = harness.render (1.0, [] (int) { return 0.0f; });

    RerareraTelemetry record;
    ASSERT_TRUE (takeTelemetry (module, record));
    EXPECT_EQ (record.weakCapture, 1);
    EXPECT_EQ (record.eventActive, 0);
    EXPECT_EQ (record.captureCount, 0);
    EXPECT_EQ (record.history[0].fired, 0);
    EXPECT_GT (record.history[0].gate, 0.0f);
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

namespace
{
// The first step meets an empty ring and stays dry; the first sample that differs from the
// input starts the second step.
int secondStepStart (const juce::AudioBuffer<float>& output, const std::function<float (int)>& input)
{
    int i = 1;
    while (i < output.getNumSamples() && output.getSample (0, i) == input (i))
        ++i;
    return i;
}
} // namespace

// Wet only, gate open for the whole step: the step's playback spans the first pass (the
// whole slice) plus, for each later pass, the slice after the loop cross-fade's share.
TEST (Rerarera, RepeatSetsTheNumberOfPasses)
{
    struct Case
    {
        int repeat;
        int passes;
    };
    const Case cases[] = { { -1, 1 }, { 0, 1 }, { 3, 4 }, { 7, 8 }, { 9, 8 } };

    constexpr int sliceLength = 960; // 20 ms at 48 kHz
    constexpr int loopFade = 72;     // 1.5 ms
    constexpr int stepLength = 22393; // rate 0.42: 2.14 steps per second

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.repeat);
        Rerarera module (kSeed);
        FXModuleHarness harness (module, 48000.0, 512, 2);
        Lane lane;
        lane.slice = 20.0f;
        lane.repeat = c.repeat;
        setLane (harness.params, lane);
        const auto wave = [] (int i) { return sine (i, 330.0, 48000.0, 0.8f); };
        const auto output = harness.render (1.2, wave);

        const auto start = secondStepStart (output, wave);
        ASSERT_LT (start + stepLength, output.getNumSamples());
        int first = -1, last = -1;
        for (int i = start; i < start + stepLength; ++i)
            if (std::abs (output.getSample (0, i)) > 1.0e-4f)
                last = i, first = first < 0 ? i : first;

        // Passes differ by 888 samples; the fades blur the ends by a few hundred at most.
        const auto span = sliceLength + (c.passes - 1) * (sliceLength - loopFade);
        EXPECT_NEAR (last - first, span, 300);
    }
}

// Gate 0.1 on a 250 ms step: 25 ms of the repeated slice, then the dry signal at
// (1 - mix) for the rest of the step.
TEST (Rerarera, GateEndsTheWetPartOfTheStep)
{
    constexpr double rate = 48000.0;
    constexpr int stepLength = 12000;
    constexpr int gateLength = 1200;

    Rerarera module (kSeed);
    FXModuleHarness harness (module, rate, 512, 2);
    Lane lane;
    lane.rate = 0.6f; // 4 steps per second
    lane.gate = 0.1f;
    lane.mix = 0.5f;
    lane.repeat = 2;
    setLane (harness.params, lane);

    const auto input = [] (int i) { return sine (i, 330.0, rate, 0.8f) + 0.1f * sine (i, 2900.0, rate, 1.0f); };
    const auto output = harness.render (1.4, input);
    const auto start = secondStepStart (output, input);

    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE (step);
        const auto stepStart = start + step * stepLength;
        ASSERT_LE (stepStart + stepLength, output.getNumSamples());

        int wet = 0, lateWet = 0;
        for (int i = 0; i < gateLength; ++i)
        {
            const auto away = std::abs (output.getSample (0, stepStart + i) - 0.5f * input (stepStart + i)) > 1.0e-3f;
            wet += away ? 1 : 0;
            lateWet += away && i >= gateLength - 200 ? 1 : 0;
        }
        EXPECT_GT (wet, gateLength / 2);
        EXPECT_GT (lateWet, 0);

        for (int i = gateLength; i < stepLength; ++i)
            ASSERT_EQ (output.getSample (0, stepStart + i), 0.5f * input (stepStart + i)) << i;
    }
}

// The input is a sawtooth whose value encodes the sample index, so every slice taken from
// audio already captured is a ramp of slope 1 / period (or the sawtooth's own reset). A
// read at or past the write head finds audio a ring length old, or the ring's initial
// silence, and breaks the ramp. Transients at each reset give transient-led slices.
TEST (Rerarera, SlicesTakeOnlyAudioAlreadyCaptured)
{
    constexpr double rate = 48000.0;
    constexpr int period = 4800;
    const auto saw = [] (int i) { return (float) (i % period) / (float) period; };

    struct Case
    {
        float slice, spread, jitter;
    };
    const Case cases[] = { { 10.0f, 0.0f, 1.0f }, { 40.0f, 1.0f, 0.0f }, { 72.0f, 1.0f, 1.0f },
                           { 150.0f, 0.5f, 1.0f }, { 220.0f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slice);
        Rerarera module (kSeed);
        FXModuleHarness harness (module, rate, 256, 2);
        Lane lane;
        lane.rate = 1.0f;
        lane.slice = c.slice;
        lane.spread = c.spread;
        lane.jitter = c.jitter;
        setLane (harness.params, lane);

        juce::AudioBuffer<float> block (2, 256);
        int checked = 0;
        int captures = 0;
        for (int b = 0; b < 600; ++b)
        {
            for (int i = 0; i < 256; ++i)
                block.setSample (0, i, saw (b * 256 + i)), block.setSample (1, i, saw (b * 256 + i));
            harness.process (block);

            RerareraTelemetry record;
            ASSERT_TRUE (takeTelemetry (module, record));
            if (record.captureCount == captures)
                continue;
            captures = record.captureCount;

            // The edge fades cover at most 128 samples at either end.
            const auto length = module.getSliceLength();
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* slice = module.getSliceBuffer().getReadPointer (ch);
                for (int i = 128; i + 1 < length - 128; ++i)
                {
                    const auto step = (slice[i + 1] - slice[i]) * (float) period;
                    const auto ramp = std::abs (step - 1.0f) < 0.02f;
                    const auto reset = std::abs (step + (float) (period - 1)) < 0.02f * period;
                    ASSERT_TRUE (ramp || reset) << "channel " << ch << ", index " << i << ", step " << step;
                }
            }
            ++checked;
        }
        EXPECT_GE (checked, 20);
    }
}

// A full-scale sine repeated in slices of any length, with any spread: the passes join
// without a step, so no output step exceeds the sine's own largest.
TEST (Rerarera, RepeatedSlicesJoinWithoutSteps)
{
    constexpr double rate = 44100.0;
    constexpr double frequency = 330.0;
    const auto sineStep = 2.0f * (float) std::sin (juce::MathConstants<double>::pi * frequency / rate);

    for (const auto slice : { 10.0f, 25.0f, 40.0f, 72.0f, 150.0f, 220.0f })
        for (const auto spread : { 0.0f, 0.6f, 1.0f })
        {
            SCOPED_TRACE (juce::String (slice) + " ms, spread " + juce::String (spread));
            Rerarera module (kSeed);
            FXModuleHarness harness (module, rate, 512, 2);
            Lane lane;
            lane.slice = slice;
            lane.spread = spread;
            lane.repeat = 7;
            lane.jitter = 1.0f;
            lane.reverse = 0.5f;
            setLane (harness.params, lane);
            const auto wave = [] (int i) { return sine (i, frequency, rate, 1.0f); };
            const auto output = harness.render (2.0, wave);

            const auto start = secondStepStart (output, wave);
            ASSERT_LT (start, output.getNumSamples() / 2);

            for (int ch = 0; ch < 2; ++ch)
            {
                auto largest = 0.0f;
                int where = 0;
                for (int i = start; i + 1 < output.getNumSamples(); ++i)
                {
                    const auto step = std::abs (output.getSample (ch, i + 1) - output.getSample (ch, i));
                    if (step > largest)
                        largest = step, where = i;
                }
                EXPECT_LE (largest, sineStep) << "channel " << ch << " at " << where;
            }
        }
}

// The steps' random decisions (which fire, which play reversed, the channels' offset, the
// jitter) repeat whenever the module is prepared from the same seed: a module made as the rack
// makes it draws that seed from the process-wide generator, so a process that seeds it hears
// every playback again, and one made with a seed restarts that seed's sequence.
TEST (Rerarera, EveryPlaybackFromTheSameSeedDecidesTheSameSteps)
{
    constexpr double rate = 48000.0;
    const auto play = [] (Rerarera& module, juce::int64 systemSeed)
    {
        const orlune::test::SeededSystemRandom seeded (systemSeed);
        FXModuleHarness harness (module, rate, 512, 2);
        Lane lane;
        lane.rate = 0.8f;
        lane.chance = 0.5f;
        lane.reverse = 0.5f;
        lane.spread = 1.0f;
        lane.jitter = 1.0f;
        setLane (harness.params, lane);
        return harness.render (2.0, [] (int i) { return sine (i, 220.0, rate, 0.5f); });
    };
    const auto difference = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        auto largest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        return largest;
    };

    Rerarera module, other;
    const auto first = play (module, 2718);
    EXPECT_EQ (difference (first, play (module, 2718)), 0.0f) << "the same module, prepared again";
    EXPECT_EQ (difference (first, play (other, 2718)), 0.0f) << "another module";
    EXPECT_GT (difference (first, play (other, 31)), 0.1f) << "another seed decides other steps";

    Rerarera seeded (kSeed);
    const auto fromSeed = play (seeded, 1);
    EXPECT_EQ (difference (fromSeed, play (seeded, 2)), 0.0f) << "its own seed, whatever the process's";
}

TEST (Rerarera, TelemetryIsOneRecordPerBlockWhileTheRingHasRoom)
{
    Rerarera module (kSeed);
    FXModuleHarness harness (module, 48000.0, 100, 2);
    setLane (harness.params, Lane {});
    const auto loud = [] (int i) { return sine (i, 330.0, 48000.0, 0.8f); };

    harness.render (500.0 / 48000.0, loud); // five blocks: three kept, two dropped
    int records = 0;
    RerareraTelemetry record;
    while (module.getTelemetrySnapshots().readOldest ([&] (const RerareraTelemetry& t) { record = t; }))
        ++records;
    EXPECT_EQ (records, 3);

    harness.render (100.0 / 48000.0, loud);
    EXPECT_EQ (takeTelemetry (module, record), true);
    EXPECT_NEAR (record.mix, 600.0f / 960.0f, 1.0e-5f); // the mix glides over 20 ms
    EXPECT_EQ (record.syncEnabled, 0);
    EXPECT_EQ (record.repeats, 1);
}

TEST (Rerarera, ProcessingAllocatesNothing)
{
    Rerarera module (kSeed);
    FXModuleHarness harness (module, 48000.0, 256, 2);
    Lane lane;
    lane.rate = 1.0f;
    lane.repeat = 7;
    lane.jitter = 1.0f;
    lane.reverse = 0.5f;
    lane.spread = 1.0f;
    setLane (harness.params, lane);
    const auto loud = [] (int i) { return sine (i, 330.0, 48000.0, 0.8f) * (i % 4000 < 200 ? 1.0f : 0.3f); };
    harness.render (0.5, loud);
    RerareraTelemetry record;
    takeTelemetry (module, record);

    juce::AudioBuffer<float> buffer (2, 48000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, loud (i)), buffer.setSample (1, i, loud (i + 7));

    const auto capturesBefore = record.captureCount;
    {
        const orlune::test::ScopedAllocationCount allocations;
        harness.process (buffer);
        EXPECT_EQ (allocations.count(), 0u);
    }
    takeTelemetry (module, record);
    harness.render (256.0 / 48000.0, loud);
    ASSERT_TRUE (takeTelemetry (module, record));
    EXPECT_GE (record.captureCount, capturesBefore + 10); // a step every 3000 samples fired
}
