#include <gtest/gtest.h>

#include "dsp/fx/Chorus.h"
#include "dsp/fx/FXModuleHarness.h"

using orlune::test::FXModuleHarness;

namespace
{
void setLane (ProcessorParams& params, float rate, float depth, float feedback, float centreMs, float mix)
{
    auto& rows = params.fxLanes.chorus;
    rows.rate[0] = rate;
    rows.depth[0] = depth;
    rows.feedback[0] = feedback;
    rows.centreDelay[0] = centreMs;
    rows.mix[0] = mix;
}
} // namespace

TEST (Chorus, MixZeroPassesTheInputExactly)
{
    Chorus chorus;
    FXModuleHarness harness (chorus);
    setLane (harness.params, 3.0f, 1.0f, 0.9f, 20.0f, 0.0f);

    juce::Random random (5);
    std::vector<float> input (24000);
    for (auto& x : input)
        x = random.nextFloat() - 0.5f;

    const auto output = harness.render (0.5, [&] (int i) { return input[(size_t) i]; });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (ch, i), input[(size_t) i]);
}

TEST (Chorus, DepthZeroIsAFixedDelayOfTheCentreTime)
{
    Chorus chorus;
    FXModuleHarness harness (chorus);
    setLane (harness.params, 5.0f, 0.0f, 0.0f, 7.0f, 1.0f);

    const auto output = harness.render (0.05, [] (int i) { return i == 100 ? 1.0f : 0.0f; });
    const auto delaySamples = 7 * 48; // 7 ms at 48 kHz

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (output.getSample (ch, i), i == 100 + delaySamples ? 1.0f : 0.0f) << "channel " << ch << ", sample " << i;
}

TEST (Chorus, ChannelsAreSweptInQuadrature)
{
    // A 1 Hz sweep of +-10 ms around 20 ms: a click every 100 ms comes back after the
    // delay the channel's LFO gives at that moment, 20 - 10 sin(2 pi t) ms on the left and
    // 20 - 10 cos(2 pi t) ms on the right (within the LFO's travel while the echo flies).
    // The LFO steps every 64 samples, so a click can fall between two read positions
    // when the delay jumps; such a click has no echo and is left out.
    Chorus chorus;
    FXModuleHarness harness (chorus, 48000.0, 480);
    setLane (harness.params, 1.0f, 1.0f, 0.0f, 20.0f, 1.0f);

    constexpr int clickSpacing = 4800;
    const auto output = harness.render (1.0, [] (int i) { return i % clickSpacing == 0 ? 1.0f : 0.0f; });

    int measured[2] = {};

    for (int click = 0; click < 10; ++click)
    {
        const auto t = click * 0.1;
        const double expectedMs[] = { 20.0 - 10.0 * std::sin (juce::MathConstants<double>::twoPi * t),
                                      20.0 - 10.0 * std::cos (juce::MathConstants<double>::twoPi * t) };

        for (int ch = 0; ch < 2; ++ch)
        {
            double weighted = 0.0, total = 0.0;
            for (int i = 0; i < clickSpacing; ++i)
            {
                const auto y = (double) output.getSample (ch, click * clickSpacing + i);
                weighted += y * i;
                total += y;
            }

            if (total < 0.5)
                continue;

            ++measured[ch];
            EXPECT_NEAR (weighted / total / 48.0, expectedMs[ch], 2.0) << "click " << click << ", channel " << ch;
        }
    }

    EXPECT_GE (measured[0], 8);
    EXPECT_GE (measured[1], 8);
}

TEST (Chorus, SnapshotsStopWhileThePanelDoesNotReadAndResumeAfter)
{
    Chorus chorus;
    FXModuleHarness harness (chorus, 48000.0, 300); // snapshots span block boundaries
    setLane (harness.params, 2.0f, 0.5f, 0.25f, 10.0f, 0.75f);

    juce::AudioBuffer<float> output (2, 10 * 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            output.setSample (ch, i, std::sin ((float) i * 0.01f + (float) ch));

    auto expected = output;
    harness.process (output);
    expected.makeCopyOf (output);

    auto& audioRing = chorus.getSnapshots().getAudioRing();
    auto& telemetryRing = chorus.getSnapshots().getTelemetryRing();

    // Three snapshots fit; the later ones were not kept.
    for (int snapshot = 0; snapshot < 3; ++snapshot)
    {
        ASSERT_TRUE (audioRing.readOldest ([&] (const juce::AudioBuffer<float>& b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (b.getSample (ch, i), expected.getSample (ch, snapshot * 512 + i));
        }));

        ASSERT_TRUE (telemetryRing.readOldest ([] (const ORLUNE::Visualization::FXVisualizerTelemetry& t)
        {
            EXPECT_FLOAT_EQ (t.rateHz.load(), 2.0f);
            EXPECT_FLOAT_EQ (t.depth.load(), 0.5f);
            EXPECT_FLOAT_EQ (t.feedback.load(), 0.25f);
            EXPECT_FLOAT_EQ (t.mix.load(), 0.75f);
        }));
    }
    EXPECT_FALSE (audioRing.readOldest ([] (const auto&) {}));
    EXPECT_FALSE (telemetryRing.readOldest ([] (const auto&) {}));

    // With room again, the next complete snapshot is recorded.
    juce::AudioBuffer<float> more (2, 1024);
    more.clear();
    harness.process (more);
    EXPECT_TRUE (audioRing.readOldest ([] (const auto&) {}));
}
