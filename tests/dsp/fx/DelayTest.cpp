/*
 * Checks the delay effect through FXModuleHarness: a test fills the harness's parameters, renders
 * a signal and reads the output or what the module reports about its taps. setLane gives most
 * tests their starting echo and has to run before a test's own changes, because it overwrites rows
 * that those changes touch. noise supplies an input that depends on the sample index alone, so an
 * expected value can be recomputed at any point. The later tests treat the feedback loop as a
 * whole: it has to stay finite, keep its level bounded or die away, and run without allocating
 * memory.
 */
#include <gtest/gtest.h>

#include "dsp/fx/Delay.h"
#include "dsp/fx/FXModuleHarness.h"
#include "support/AllocationCounter.h"

#include <functional>

using orlune::test::FXModuleHarness;

namespace
{
// These sum to 4.82, and 1 / 4.82 = 0.2074689 is the normaliser that the first row of
// LaneSettingsTakeEffect expects. Changing an entry means changing that number too.
constexpr std::array<float, Delay::kNumTaps> kDefaultFeedbacks { 1.0f, 0.85f, 0.72f, 0.61f, 0.52f, 0.44f, 0.37f, 0.31f };

// Lane 0: a 250 ms echo, full mix, tap 1 alone audible, moderate feedback.
void setLane (ProcessorParams& params)
{
    auto& rows = params.fxLanes.delay;
    rows.time[0] = 250.0f;
    rows.feedback[0] = 0.5f;
    rows.mix[0] = 1.0f;
    rows.tone[0] = 0.5f;
    rows.modRate[0] = 0.5f;
    rows.modDepth[0] = 0.0f;
    // The first index is the tap and the second the lane. The other tap levels are not written
    // here, so they keep the value the harness's parameters start with.
    rows.tapLevel[0][0] = 1.0f;
    // One tap feedback has to stay above zero: with a whole column of zeros the module falls back
    // to its default pattern, and the echo would no longer repeat through tap 1 alone.
    for (size_t tap = 0; tap < (size_t) Delay::kNumTaps; ++tap)
        rows.tapFeedback[tap][0] = tap == 0 ? 1.0f : 0.0f;
    // At 120 BPM a beat lasts 0.5 s, or 24000 samples at 48 kHz, which the synced rows below rely
    // on.
    params.hostBpm = 120.0;
}

// A product of two sines at unrelated rates, held within -0.5..0.5. It has no state, so two
// harnesses can be fed the same signal and an output can be compared with noise (i) directly.
float noise (int i)
{
    return 0.5f * (float) std::sin (0.37 * i) * (float) std::cos (0.011 * i);
}
} // namespace

// Each row sets lane 0 beyond setLane, processes one block and checks what the module made
// of it.
TEST (Delay, LaneSettingsTakeEffect)
{
    struct Case
    {
        const char* name;
        // Runs after setLane, so a row states just its differences from the common echo.
        std::function<void (ProcessorParams&)> configure;
        // Runs after the block, since the values it reads are worked out from the parameters
        // during processing.
        std::function<void (const Delay&)> check;
    };

    // The synced rows, traced at 48 kHz: 1/8 at 120 BPM is half a beat, 0.25 s or 12000 samples,
    // whereas the row's own 40 ms would give 1920. Tempo 0 has no beat length to divide by, so the
    // 250 ms time applies and gives 12000. Four bars of four beats at 60 BPM last 16 s, or 768000
    // samples, and end at the line's length less 2.
    const Case cases[] = {
        { "all tap feedbacks zero: the default pattern and its normaliser",
          [] (auto& p) { for (auto& row : p.fxLanes.delay.tapFeedback) row[0] = 0.0f; },
          [] (const Delay& d)
          {
              for (size_t i = 0; i < kDefaultFeedbacks.size(); ++i)
                  EXPECT_FLOAT_EQ (d.getTaps()[i].feedback, kDefaultFeedbacks[i]) << "tap " << i + 1;
              EXPECT_NEAR (d.getFeedbackNormaliser(), 0.20746887f, 1.0e-7f);
          } },
        { "tap feedbacks summing to 2: normaliser 0.5",
          [] (auto& p) { p.fxLanes.delay.tapFeedback[0][0] = p.fxLanes.delay.tapFeedback[5][0] = 1.0f; },
          [] (const Delay& d) { EXPECT_FLOAT_EQ (d.getFeedbackNormaliser(), 0.5f); } },
        { "sync with host tempo 0: the millisecond time",
          [] (auto& p) { p.fxLanes.delay.sync[0] = true; p.fxLanes.delay.rateSync[0] = 2; p.hostBpm = 0.0; },
          [] (const Delay& d) { EXPECT_NEAR (d.getBaseDelaySamples(), 0.25f * 48000.0f, 0.5f); } },
        { "sync at 120 BPM on 1/8: a quarter second",
          [] (auto& p) { p.fxLanes.delay.sync[0] = true; p.fxLanes.delay.rateSync[0] = 9; p.fxLanes.delay.time[0] = 40.0f; },
          [] (const Delay& d) { EXPECT_FLOAT_EQ (d.getBaseDelaySamples(), 12000.0f); } },
        { "rate-sync index above 15: one beat",
          [] (auto& p) { p.fxLanes.delay.sync[0] = true; p.fxLanes.delay.rateSync[0] = 16; },
          [] (const Delay& d) { EXPECT_FLOAT_EQ (d.getBaseDelaySamples(), 24000.0f); } },
        { "synced 4 bars at 60 BPM: clamped to the line",
          [] (auto& p) { p.fxLanes.delay.sync[0] = true; p.fxLanes.delay.rateSync[0] = 0; p.hostBpm = 60.0; },
          [] (const Delay& d) { EXPECT_FLOAT_EQ (d.getBaseDelaySamples(), (float) (d.getMaximumDelaySamples() - 2)); } },
        { "rhythm 0.2: pattern 0",
          [] (auto& p) { p.fxLanes.delay.rhythm[0] = 0.2f; },
          [] (const Delay& d)
          {
              EXPECT_EQ (d.getTapTimeMultiples(), (std::array<float, 8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
              // Tap 3 has the multiple 3 and the base is 250 ms, or 12000 samples, so it reads
              // 36000 samples back.
              EXPECT_NEAR (d.getTaps()[2].delaySamples, 3.0f * 12000.0f, 2.0f);
          } },
        { "rhythm 1: the gallop pattern 4",
          [] (auto& p) { p.fxLanes.delay.rhythm[0] = 1.0f; },
          [] (const Delay& d)
          { EXPECT_EQ (d.getTapTimeMultiples(), (std::array<float, 8> { 0.5f, 0.8f, 1.5f, 1.8f, 2.5f, 2.8f, 3.5f, 3.8f })); } },
        { "spread 1 with ping-pong: alternating pans",
          [] (auto& p) { p.fxLanes.delay.spread[0] = 1.0f; p.fxLanes.delay.pingPong[0] = true; },
          [] (const Delay& d)
          {
              // The size of each pan is |2i / 7 - 1| for index i, and ping-pong makes the sign
              // alternate from a negative start. Index 1 gives |2/7 - 1| = 5/7, index 4 gives
              // -1/7.
              const float expected[] = { -1.0f, 5.0f / 7, -3.0f / 7, 1.0f / 7, -1.0f / 7, 3.0f / 7, -5.0f / 7, 1.0f };
              for (size_t i = 0; i < 8; ++i)
              {
                  EXPECT_NEAR (d.getTaps()[i].pan, expected[i], 1.0e-6f) << "tap " << i + 1;
                  // The telemetry has to report the pan the tap really uses, so both are held to
                  // the same value.
                  EXPECT_NEAR (d.getTapTelemetry()[i].pan, expected[i], 1.0e-6f) << "tap " << i + 1;
              }
          } },
        { "spread 0: every pan centred",
          [] (auto& p) { p.fxLanes.delay.spread[0] = 0.0f; p.fxLanes.delay.tapPan[3][0] = 1.0f; },
          [] (const Delay& d)
          {
              // The row also sets tap 4's own pan to 1, so this shows that spread 0 overrides a
              // pan set for a single tap.
              for (const auto& tap : d.getTaps())
                  EXPECT_EQ (tap.pan, 0.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh module for each row, so no echo, glide or tap state from the row before can
        // reach this one.
        Delay delay;
        FXModuleHarness harness (delay);
        setLane (harness.params);
        c.configure (harness.params);
        harness.render (512.0 / 48000.0, noise);
        c.check (delay);
    }
}

TEST (Delay, MixZeroReturnsTheInputWhileTheEchoRuns)
{
    Delay delay;
    FXModuleHarness harness (delay);
    setLane (harness.params);
    harness.params.fxLanes.delay.mix[0] = 0.0f;
    // Full character drives the saturated echo, so the exact comparison below also shows that none
    // of it leaks into the output at mix 0.
    harness.params.fxLanes.delay.character[0] = 1.0f;

    const auto output = harness.render (0.6, noise);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), noise (i)) << "channel " << ch << ", sample " << i;

    // The line was fed: turning the mix up brings the echo of what came before.
    harness.params.fxLanes.delay.mix[0] = 1.0f;
    // The input is silent and 0.1 s is shorter than the 250 ms delay, so whatever sounds here was
    // written to the line during the first render, while the mix was 0.
    const auto echo = harness.render (0.1, [] (int) { return 0.0f; });
    EXPECT_GT (echo.getMagnitude (0, 0, echo.getNumSamples()), 0.01f);
}

TEST (Delay, TapTelemetryHoldsEightTapsAfterEveryBlock)
{
    Delay delay;
    // Blocks of one sample are the smallest case: even then the telemetry has to hold eight
    // complete entries.
    FXModuleHarness harness (delay, 48000.0, 1);
    setLane (harness.params);
    // Before the first block there is nothing to report, so a reader has to cope with an empty
    // result.
    EXPECT_TRUE (delay.getTapTelemetry().empty());

    harness.render (1.0 / 48000.0, noise);
    const auto telemetry = delay.getTapTelemetry();
    ASSERT_EQ (telemetry.size(), 8u);
    for (size_t i = 0; i < telemetry.size(); ++i)
        EXPECT_FLOAT_EQ (telemetry[i].timeSeconds, delay.getTaps()[i].delaySeconds);

    // Tap 1's meter rises with the echo, and the level stays within 0..1.
    harness.render (0.3, [] (int i) { return std::sin (0.13f * (float) i); });
    // The 0.3 s render outlasts the 250 ms delay by 50 ms, which gives the first echo time to
    // arrive and lift the meter.
    EXPECT_GT (delay.getTapTelemetry()[0].level, 0.5f);
    EXPECT_LE (delay.getTapTelemetry()[0].level, 1.0f);
}

TEST (Delay, EchoArrivesAtTheBaseTime)
{
    // 2000 ms at 192 kHz is 384000 samples: the line is long enough to play it.
    struct Case
    {
        double rate;
        float timeMs;
    };
    for (const auto c : { Case { 48000.0, 300.0f }, Case { 192000.0, 2000.0f } })
    {
        SCOPED_TRACE (c.rate);
        Delay delay;
        FXModuleHarness harness (delay, c.rate);
        setLane (harness.params);
        harness.params.fxLanes.delay.time[0] = c.timeMs;
        // Without feedback the impulse comes back once, so the largest sample marks the echo's
        // arrival.
        harness.params.fxLanes.delay.feedback[0] = 0.0f;

        // 300 ms at 48 kHz gives 14400 samples.
        const auto expected = (int) std::lround (c.timeMs * 0.001 * c.rate);
        EXPECT_GE (delay.getMaximumDelaySamples(), (int) std::ceil (2.01 * c.rate) + 2);
        EXPECT_GE (delay.getMaximumDelaySamples(), Delay::kMinimumLineSamples);

        // The 2000 extra samples leave room for an echo that comes late to show up as a wrong peak
        // instead of being cut off.
        const auto output = harness.render ((expected + 2000) / c.rate, [] (int i) { return i == 0 ? 1.0f : 0.0f; });
        int peak = 0;
        for (int i = 0; i < output.getNumSamples(); ++i)
            if (std::abs (output.getSample (0, i)) > std::abs (output.getSample (0, peak)))
                peak = i;
        EXPECT_NEAR (peak, expected, 4);
    }
}

// A loud input into a saturated echo with feedback 0.99 rings on at a bounded level
// instead of growing: the saturator's input is held to the rising part of its curve.
TEST (Delay, SaturatedFeedbackStaysBounded)
{
    Delay delay;
    FXModuleHarness harness (delay);
    auto& rows = harness.params.fxLanes.delay;
    rows.time[0] = 100.0f;
    rows.feedback[0] = 0.99f;
    rows.character[0] = 1.0f;
    rows.tone[0] = 0.5f;
    rows.mix[0] = 1.0f;
    rows.tapLevel[0][0] = 1.0f; // tap feedbacks stay 0: the default pattern

    // 9600 samples, or two lengths of the 100 ms echo.
    const auto burstLength = (int) (0.2 * 48000.0);
    const auto output = harness.render (3.0, [burstLength] (int i)
    { return i < burstLength ? (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / 48000.0) : 0.0f; });

    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (output.getSample (0, i))) << i;
    // This second starts 1.8 s after the burst has ended, so it holds just what the loop keeps
    // alive.
    const auto lastSecond = output.getMagnitude (0, 2 * 48000, 48000);
    // The two bounds work as a pair: the upper one catches a loop that grows, the lower one a loop
    // that has died, which would pass the upper one unnoticed.
    EXPECT_LT (lastSecond, 1.0f);
    EXPECT_GT (lastSecond, 0.3f); // still ringing
}

// The tone filters stay stable at every rate, also where 20 kHz is above half the rate.
TEST (Delay, EchoDecaysAtEveryRateAndTone)
{
    // Half of the first three rates is 4000, 11025 and 16000 Hz, each below 20 kHz; 192 kHz covers
    // the other end.
    for (const auto rate : { 8000.0, 22050.0, 32000.0, 192000.0 })
        for (const auto tone : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, tone " + juce::String (tone));
            Delay delay;
            FXModuleHarness harness (delay, rate);
            setLane (harness.params);
            // A 20 ms loop goes round 75 times in the 1.5 s render, and 0.9 to the power 75 is
            // about 0.0004, far below the 0.05 allowed at the end.
            harness.params.fxLanes.delay.time[0] = 20.0f;
            harness.params.fxLanes.delay.tone[0] = tone;
            harness.params.fxLanes.delay.feedback[0] = 0.9f;

            const auto output = harness.render (1.5, [] (int i) { return i == 0 ? 1.0f : 0.0f; });
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (0, i))) << i;
            EXPECT_LT (output.getMagnitude (0, output.getNumSamples() - (int) rate / 10, (int) rate / 10), 0.05f);
        }
}

// A tone stepped by sample-and-hold modulation every 64 or 512 samples, at feedback 0.9: the
// filters glide to each new tone, so the echo stays at the level of its input and dies away
// once the input stops, as it does with a still tone. (Redesigning the filters at each step
// used to pump energy into the loop until the echo reached about 7e7.)
TEST (Delay, SteppedToneModulationDecaysAfterTheInputStops)
{
    for (const int step : { 64, 512 })
    {
        SCOPED_TRACE ("a new tone every " + juce::String (step) + " samples");
        Delay delay;
        FXModuleHarness harness (delay, 48000.0, 64);
        setLane (harness.params);
        auto& rows = harness.params.fxLanes.delay;
        rows.time[0] = 20.0f;
        rows.feedback[0] = 0.9f;

        // The fixed seed repeats the same tones and noise on every run, so a failure can be
        // reproduced.
        juce::Random random (83);
        const int inputLength = 24000, total = 48000 * 4;
        juce::AudioBuffer<float> chunk (2, step);
        float peak = 0.0f, tail = 0.0f;
        for (int start = 0; start < total; start += step)
        {
            // The tone goes on stepping after the input has stopped, so energy added by the steps
            // would show in the silent part.
            harness.targets.delayTone = 2.0f * random.nextFloat() - 1.0f;
            for (int i = 0; i < step; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    chunk.setSample (ch, i, start + i < inputLength ? 0.8f * (2.0f * random.nextFloat() - 1.0f) : 0.0f);

            harness.process (chunk);
            // Checked before the peaks are taken, because std::max keeps its first argument when
            // the second is NaN and would hide it.
            for (int i = 0; i < step; ++i)
                ASSERT_TRUE (std::isfinite (chunk.getSample (0, i))) << start + i;
            peak = std::max (peak, chunk.getMagnitude (0, 0, step));
            // The last 24000 samples begin at 168000, which is 144000 samples or 3 s after the
            // input ended.
            if (start >= total - 24000)
                tail = std::max (tail, chunk.getMagnitude (0, 0, step));
        }
        EXPECT_LT (peak, 4.0f);
        EXPECT_LT (tail, 1.0e-4f); // -80 dBFS 3 s after the input stopped
    }
}

// A one-channel block feeds the echo with its one channel as both inputs.
TEST (Delay, MonoBlockPlaysLikeTheLeftOfAStereoPair)
{
    Delay mono, stereo;
    // The fourth argument makes the first harness mono. render hands the same value to both
    // channels of the stereo one, so the two modules receive equal inputs and can be compared
    // sample for sample.
    FXModuleHarness monoHarness (mono, 48000.0, 512, 1), stereoHarness (stereo);
    for (auto* p : { &monoHarness.params, &stereoHarness.params })
    {
        setLane (*p);
        p->fxLanes.delay.time[0] = 10.0f;
        p->fxLanes.delay.spread[0] = 1.0f;
    }

    const auto monoOutput = monoHarness.render (0.1, noise);
    const auto stereoOutput = stereoHarness.render (0.1, noise);
    ASSERT_EQ (monoOutput.getNumChannels(), 1);
    for (int i = 0; i < monoOutput.getNumSamples(); ++i)
        ASSERT_EQ (monoOutput.getSample (0, i), stereoOutput.getSample (0, i)) << i;
}

TEST (Delay, ProcessingAllocatesNothing)
{
    Delay delay;
    FXModuleHarness harness (delay);
    setLane (harness.params);
    harness.params.fxLanes.delay.character[0] = 0.6f;
    harness.params.fxLanes.delay.modDepth[0] = 0.5f;
    // Allocated before the counter starts, so that the buffer's own memory is not counted.
    juce::AudioBuffer<float> buffer (2, 512);

    const orlune::test::ScopedAllocationCount allocations;
    // 50 blocks of 512 samples last about 0.53 s, longer than the 250 ms delay, so echoes are fed
    // back while the count runs.
    for (int block = 0; block < 50; ++block)
    {
        harness.targets.delayTone = 0.8f * std::sin (0.3f * (float) block); // a new tone every block
        // Moves the rhythm as well, so that changes of the tap times fall inside the counted
        // stretch.
        harness.targets.mxDelayRhythm[0] = 0.5f * std::cos (0.2f * (float) block);
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, noise (block * 512 + i));
        harness.process (buffer);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
