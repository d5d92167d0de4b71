/*
 * Runs the Parallax module in a harness and checks its output samples, its stereo image, its
 * telemetry and its heap use. The tests write lane 0 through setLane, override single rows where
 * needed, then let the harness process a buffer in place or render a generator. Telemetry and
 * audio snapshots wait in rings until they are read, so a test that looks at a later stretch of
 * signal first has to drain what an earlier run left behind.
 */
#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/Parallax.h"
#include "support/AllocationCounter.h"

using orlune::test::FXModuleHarness;
using ORLUNE::Visualization::ParallaxTelemetry;

namespace
{
// Lane 0 at the module's own defaults, with the given mix and skew.
void setLane (ProcessorParams& params, float mix, float skew = 0.0f)
{
    auto& rows = params.fxLanes.parallax;
    rows.width[0] = 1.2f;
    rows.depth[0] = 0.24f;
    rows.bloom[0] = 0.22f;
    rows.centerLock[0] = 0.72f;
    rows.skew[0] = skew;
    rows.precedence[0] = 6.0f;
    rows.air[0] = 0.18f;
    rows.anchor[0] = 140.0f;
    rows.mix[0] = mix;
}

// The channels carry different waveforms, so swapped or summed channels show up in a comparison.
// The peaks stay within 0.5 on the left and 0.3 on the right.
float left (int i) { return 0.4f * (float) std::sin (0.05 * i) + 0.1f * (float) std::sin (0.71 * i); }
float right (int i) { return 0.3f * (float) std::cos (0.031 * i); }

juce::AudioBuffer<float> stereoInput (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, left (i));
        buffer.setSample (1, i, right (i));
    }
    return buffer;
}

// Empties the ring from the oldest record on, so last ends up holding the newest one. When nothing
// was waiting, the count is 0 and last keeps its old contents.
int drainTelemetry (Parallax& parallax, ParallaxTelemetry* last = nullptr)
{
    int count = 0;
    while (parallax.getTelemetrySnapshots().readOldest ([&] (const ParallaxTelemetry& t) { if (last != nullptr) *last = t; }))
        ++count;
    return count;
}
} // namespace

TEST (Parallax, MixZeroReturnsTheInputExactly)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Parallax parallax;
        FXModuleHarness harness (parallax, 48000.0, 512, channels);
        // A skew of 0.7 keeps the wet path away from neutral, so any wet signal leaking through at
        // mix 0 would break the exact comparison.
        setLane (harness.params, 0.0f, 0.7f);

        auto buffer = stereoInput (24000);
        // Keeps the existing samples and drops the second channel, leaving the left waveform as
        // the mono input.
        if (channels == 1)
            buffer.setSize (1, buffer.getNumSamples(), true);
        // Processing overwrites the buffer, so the reference copy has to be taken first.
        const auto input = buffer;
        harness.process (buffer);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << ch << ", " << i;
    }
}

TEST (Parallax, FullMixIsNotTheInput)
{
    // Neutral field settings still diffuse and add the 0.2 wet part.
    Parallax parallax;
    FXModuleHarness harness (parallax);
    auto& rows = harness.params.fxLanes.parallax;
    setLane (harness.params, 1.0f);
    // These overrides must follow setLane, which would put width back to 1.2 and centerLock to
    // 0.72.
    rows.width[0] = 1.0f;
    rows.centerLock[0] = 1.0f;
    rows.depth[0] = rows.bloom[0] = rows.air[0] = 0.0f;

    auto buffer = stereoInput (9600);
    const auto input = buffer;
    harness.process (buffer);
    float difference = 0.0f;
    // Only the second half counts, so a difference confined to the start-up cannot satisfy the
    // test.
    for (int i = 4800; i < 9600; ++i)
        difference = std::max (difference, std::abs (buffer.getSample (0, i) - input.getSample (0, i)));
    EXPECT_GT (difference, 0.01f);
}

// A small constant input settles through every stage unchanged in shape (all-passes,
// delays and the anchor split pass it, the air stage adds nothing), so the two outputs
// differ only by the skew's lean.
TEST (Parallax, SkewLeansTheImage)
{
    // Renders half a second of a constant and returns the last left and right samples, where the
    // start-up transient has died away.
    auto settled = [] (float skew)
    {
        Parallax parallax;
        FXModuleHarness harness (parallax);
        setLane (harness.params, 1.0f, skew);
        const auto output = harness.render (0.5, [] (int) { return 0.01f; });
        return std::pair { output.getSample (0, output.getNumSamples() - 1), output.getSample (1, output.getNumSamples() - 1) };
    };

    const auto centre = settled (0.0f);
    const auto leaning = settled (1.0f);
    EXPECT_NEAR (centre.first, centre.second, 1.0e-7f);
    // Dividing by the centred result cancels any gain common to both runs. Full skew then leaves 1
    // - 0.22 on the left and 1 + 0.22 on the right.
    EXPECT_NEAR (leaning.first / centre.first, 0.78f, 1.0e-3f);
    EXPECT_NEAR (leaning.second / centre.second, 1.22f, 1.0e-3f);
}

TEST (Parallax, SilencePublishesZeroCorrelationAndEnergies)
{
    Parallax parallax;
    FXModuleHarness harness (parallax);
    setLane (harness.params, 1.0f);
    // 512 samples fill exactly one telemetry window, hence the single record expected below.
    harness.render (512.0 / 48000.0, [] (int) { return 0.0f; });

    ParallaxTelemetry t;
    // Starts from a value the test does not expect, so the zeros must come from the published
    // record.
    t.correlation = t.midEnergy = t.sideEnergy = -5.0f;
    ASSERT_EQ (drainTelemetry (parallax, &t), 1);
    EXPECT_EQ (t.correlation, 0.0f);
    EXPECT_EQ (t.midEnergy, 0.0f);
    EXPECT_EQ (t.sideEnergy, 0.0f);
}

TEST (Parallax, TelemetryDescribesTheWindow)
{
    Parallax parallax;
    FXModuleHarness harness (parallax);
    setLane (harness.params, 1.0f);
    harness.params.fxLanes.parallax.width[0] = 2.0f;
    harness.params.fxLanes.parallax.anchor[0] = 300.0f;
    harness.params.fxLanes.parallax.precedence[0] = 25.0f;

    // A constant on both channels comes out as pure mid once the all-passes have settled;
    // the last window ends after the 35 ms glides.
    const auto constant = [] (int) { return 0.01f; };
    harness.render (1024.0 / 48000.0, constant);
    // Makes room for the next two windows. Left undrained, the ring would fill at the third
    // window, which ends at sample 1536 (32 ms), before the glides are over; the fourth ends at
    // 2048 (about 43 ms).
    drainTelemetry (parallax);
    harness.render (1024.0 / 48000.0, constant);
    ParallaxTelemetry t;
    ASSERT_EQ (drainTelemetry (parallax, &t), 2);
    EXPECT_NEAR (t.correlation, 1.0f, 1.0e-5f);
    EXPECT_NEAR (t.midEnergy, 1.0f, 1.0e-5f);
    EXPECT_NEAR (t.sideEnergy, 0.0f, 1.0e-5f);
    // Telemetry carries these settings on a 0 to 1 scale: width 2, anchor 300 and precedence 25
    // each read as 1.
    EXPECT_FLOAT_EQ (t.width, 1.0f);
    EXPECT_FLOAT_EQ (t.anchor, 1.0f);
    EXPECT_FLOAT_EQ (t.precedence, 1.0f);
    EXPECT_FLOAT_EQ (t.mix, 1.0f);
}

TEST (Parallax, OneTelemetryRecordPerWindowWhileTheRingHasRoom)
{
    Parallax parallax;
    FXModuleHarness harness (parallax, 48000.0, 100); // windows run across blocks
    setLane (harness.params, 0.5f);

    // Four windows: the ring keeps three, the fourth starts while it is full.
    harness.render (4 * 512 / 48000.0, left);
    EXPECT_EQ (drainTelemetry (parallax), 3);

    int audioFrames = 0;
    // The audio ring is separate from the telemetry ring and must be emptied too; it keeps the
    // same three windows.
    while (parallax.getAudioSnapshots().readOldest ([&] (const juce::AudioBuffer<float>& b) { EXPECT_EQ (b.getNumSamples(), 512); }))
        ++audioFrames;
    EXPECT_EQ (audioFrames, 3);

    // With room again, the next complete window is published.
    harness.render (511 / 48000.0, left);
    EXPECT_EQ (drainTelemetry (parallax), 0);
    harness.render (1 / 48000.0, left);
    EXPECT_EQ (drainTelemetry (parallax), 1);
}

// A one-channel block runs both paths with the same input and writes their average.
TEST (Parallax, MonoBlockWritesTheAverageOfBothPaths)
{
    Parallax mono, stereo;
    FXModuleHarness monoHarness (mono, 48000.0, 512, 1), stereoHarness (stereo);
    // The skew makes the two paths differ, so writing just one of them to the mono block would not
    // match the average.
    setLane (monoHarness.params, 1.0f, 0.5f);
    setLane (stereoHarness.params, 1.0f, 0.5f);

    const auto monoOutput = monoHarness.render (0.2, left);
    const auto stereoOutput = stereoHarness.render (0.2, left);
    for (int i = 0; i < monoOutput.getNumSamples(); ++i)
        ASSERT_NEAR (monoOutput.getSample (0, i), 0.5f * (stereoOutput.getSample (0, i) + stereoOutput.getSample (1, i)), 1.0e-6f) << i;
}

TEST (Parallax, ProcessingAllocatesNothing)
{
    Parallax parallax;
    FXModuleHarness harness (parallax);
    setLane (harness.params, 0.8f);
    auto buffer = stereoInput (512);

    // Counting starts after the module, harness and input buffer exist, so their own allocations
    // stay out of the total.
    const orlune::test::ScopedAllocationCount allocations;
    for (int block = 0; block < 40; ++block)
    {
        // Moving both targets before each block makes the counted region cover changing settings
        // as well as steady ones. Nothing drains the rings here, so the blocks also run with full
        // rings.
        harness.targets.mxParallaxAnchor[0] = std::sin (0.4f * (float) block);
        harness.targets.mxParallaxSkew[0] = std::cos (0.3f * (float) block);
        harness.process (buffer);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
