/*
 * Drives the Phaser module through a harness and checks its dry path, its notch at the centre
 * frequency and the settings it publishes. The tests fill one lane's rows with setLane, render a
 * signal or measure a sine's gain, and compare the result with the input, a level in dB or a
 * telemetry record.
 */
#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/Phaser.h"

using orlune::test::FXModuleHarness;

namespace
{
void setLane (ProcessorParams& params, int lane, float rate, float depth, float feedback, float centreHz, float mix)
{
    auto& rows = params.fxLanes.phaser;
    rows.rate[(size_t) lane] = rate;
    rows.depth[(size_t) lane] = depth;
    rows.feedback[(size_t) lane] = feedback;
    rows.centreFreq[(size_t) lane] = centreHz;
    rows.mix[(size_t) lane] = mix;
}
} // namespace

TEST (Phaser, MixZeroPassesTheDrySignal)
{
    Phaser phaser;
    FXModuleHarness harness (phaser);
    // Full depth and a feedback of 0.9 make the wet signal strong, so a remainder of it after the
    // ramp would exceed the tolerance.
    setLane (harness.params, 0, 4.0f, 1.0f, 0.9f, 800.0f, 0.0f);

    juce::Random random (9);
    std::vector<float> input (24000);
    for (auto& x : input)
        x = random.nextFloat() - 0.5f;

    const auto output = harness.render (0.5, [&] (int i) { return input[(size_t) i]; });
    for (int i = 4800; i < output.getNumSamples(); ++i) // after the 50 ms mix ramp
        ASSERT_NEAR (output.getSample (0, i), input[(size_t) i], 1.0e-7f) << i;
}

TEST (Phaser, HalfMixCancelsAtTheCentreFrequency)
{
    // Six first-order all-passes turn the phase by 540 degrees at their cutoff: mixed
    // half and half with the dry signal, the centre frequency cancels.
    Phaser phaser;
    FXModuleHarness harness (phaser);
    // Zero depth holds the cutoff at 1000 Hz, and zero feedback leaves the plain all-pass phase
    // that the cancellation relies on.
    setLane (harness.params, 0, 1.0f, 0.0f, 0.0f, 1000.0f, 0.5f);

    // 540 degrees is one full turn plus 180, so the halves oppose each other: 0.5 - 0.5 = 0. At 30
    // Hz the six stages turn only about 21 degrees together, which costs roughly 0.1 dB.
    EXPECT_LT (harness.sineGainDb (1000.0), -30.0);
    EXPECT_GT (harness.sineGainDb (30.0), -1.0);
}

TEST (Phaser, PublishesTheSettingsAfterModulationOnItsLane)
{
    Phaser phaser;
    FXModuleHarness harness (phaser);
    // The harness must point at lane 6 before rendering, since setLane fills only that lane's
    // rows.
    harness.lane = 6;
    setLane (harness.params, 6, 0.5f, 0.0f, 0.0f, 1000.0f, 0.5f);
    harness.targets.phaserMix = 0.4f;      // global and lane amounts add up to +1
    harness.targets.mxPhaserMix[6] = 0.6f;
    harness.targets.mxPhaserFeedback[6] = 0.5f;
    harness.targets.mxPhaserFeedback[0] = 1.0f; // another lane's amount is ignored

    harness.render (0.05, [] (int i) { return i % 2 == 0 ? 0.1f : -0.1f; });

    auto& telemetry = phaser.getSnapshots().getTelemetryRing();
    // The assertion fails if no record was published, so the checks inside cannot be skipped
    // unnoticed.
    ASSERT_TRUE (telemetry.readOldest ([] (const ORLUNE::Visualization::FXVisualizerTelemetry& t)
    {
        EXPECT_FLOAT_EQ (t.rateHz.load(), 0.5f);
        EXPECT_FLOAT_EQ (t.depth.load(), 0.0f);
        // An amount of 0.5 on a base of 0 gives 0.5 x 0.95 = 0.475.
        EXPECT_NEAR (t.feedback.load(), 0.475f, 1.0e-6f);
        // The base 0.5 plus 1 makes 1.5, which is held at 1.
        EXPECT_FLOAT_EQ (t.mix.load(), 1.0f);
    }));
}
