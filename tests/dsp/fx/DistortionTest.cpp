/*
 * Checks the distortion effect by feeding it signals whose correct output can be worked out by
 * hand or from a reference filter. setNeutral reduces lane 0 to the bare algorithm, and a test
 * then changes the settings it measures. steadyOutput builds on it to read one point of a transfer
 * curve from a constant input. The last two tests cover which lane's rows and modulation amounts
 * the module uses.
 */
#include <gtest/gtest.h>

#include "dsp/fx/Distortion.h"
#include "dsp/fx/FXModuleHarness.h"

using orlune::test::FXModuleHarness;

namespace
{
// Lane 0 set to drive 0 dB, tone 0.5 (flat), mix 1, downsample 0.
void setNeutral (ProcessorParams& params, int algorithm, float bitDepth = 16.0f)
{
    auto& rows = params.fxLanes.dist;
    rows.algo[0] = algorithm;
    rows.drive[0] = 0.0f;
    rows.tone[0] = 0.5f;
    rows.mix[0] = 1.0f;
    rows.bitdepth[0] = bitDepth;
    rows.downsample[0] = 0.0f;
    rows.ratereduce[0] = 0.0f;
}

// A constant input held for 0.2 s outlasts the mixer's 50 ms ramp, so the last sample is the
// curve's value for that input. It is read from channel 1, while the other tests here read channel
// 0.
float steadyOutput (int algorithm, float input, float bitDepth = 16.0f)
{
    Distortion distortion;
    FXModuleHarness harness (distortion);
    setNeutral (harness.params, algorithm, bitDepth);
    const auto output = harness.render (0.2, [input] (int) { return input; });
    return output.getSample (1, output.getNumSamples() - 1);
}
} // namespace

TEST (Distortion, TransferCurves)
{
    struct Case
    {
        int algorithm;
        float bitDepth;
        float input;
        float expected;
    };

    // Where the numbers come from: tape is tanh (0.5). Both tube rows fit x / (x + 2), so 100
    // gives 100/102 = 50/51. Four bits leave 15 steps, and 0.5 x 15 = 7.5 goes to 8. The wavefold
    // rows lie close to sin (4 pi x) but up to 0.00016 away from it, more than the tolerance of
    // 0.00001, so replacing them with the exact sine would fail.
    const Case cases[] = {
        { Distortion::tape, 16, 0.5f, 0.46211716f },
        { Distortion::tube, 16, 1.0f, 1.0f / 3.0f },
        { Distortion::tube, 16, 100.0f, 50.0f / 51.0f },
        { Distortion::diode, 16, 1.0f, 0.8f },
        { Distortion::diode, 16, -1.0f, -0.8f },
        { Distortion::hardClip, 16, 2.0f, 1.0f },
        { Distortion::hardClip, 16, -0.7f, -0.7f },
        { Distortion::bitCrush, 4, 0.5f, 8.0f / 15.0f },   // 7.5 of 15 levels rounds away from zero
        { Distortion::bitCrush, 4, -0.5f, -8.0f / 15.0f },
        { Distortion::wavefold, 16, 0.1f, 0.95104f },
        { Distortion::wavefold, 16, 0.125f, 0.99984f },
        { Distortion::wavefold, 16, 0.25f, 0.0f },
        { Distortion::wavefold, 16, 0.375f, -0.99984f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (steadyOutput (c.algorithm, c.input, c.bitDepth), c.expected, 1.0e-5f)
            << "algorithm " << c.algorithm << ", input " << c.input;
}

TEST (Distortion, SampleAndHoldPeriods)
{
    struct Case
    {
        int algorithm;
        float downsample, rateReduce;
        int period;
    };

    // The expected periods fit 1 + 100 x amount: 0.05 gives 6 samples and 1 gives 101. bitCrush is
    // driven here by downsample, rateReduce by its own setting.
    for (const auto& c : { Case { Distortion::bitCrush, 0.0f, 0.0f, 1 },
                           Case { Distortion::bitCrush, 0.05f, 0.0f, 6 },
                           Case { Distortion::rateReduce, 0.0f, 1.0f, 101 } })
    {
        Distortion distortion;
        FXModuleHarness harness (distortion);
        setNeutral (harness.params, c.algorithm);
        harness.params.fxLanes.dist.downsample[0] = c.downsample;
        harness.params.fxLanes.dist.ratereduce[0] = c.rateReduce;

        // A ramp of exactly representable 16-bit levels.
        const auto ramp = [] (int i) { return (float) (i % 1000) / 65535.0f; };
        const auto output = harness.render (0.05, ramp);

        // The integer division finds the sample at which the current hold began: with period 6,
        // sample 10 gives 10 / 6 x 6 = 6, so samples 6 to 11 are all expected to equal ramp (6).
        for (int i = c.period; i < output.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (0, i), ramp (i / c.period * c.period), 1.0e-6f)
                << "period " << c.period << ", sample " << i;
    }
}

TEST (Distortion, ToneShelfTiltsAboveOneKilohertz)
{
    for (const auto& [tone, expectedDb] : { std::pair { 1.0f, 3.0 }, std::pair { 0.0f, -3.0 }, std::pair { 0.5f, 0.0 } })
    {
        Distortion distortion;
        FXModuleHarness harness (distortion);
        setNeutral (harness.params, Distortion::hardClip); // linear for small signals
        harness.params.fxLanes.dist.tone[0] = tone;

        // The reference is JUCE's own high shelf at 1 kHz, with +3 dB for tone 1, -3 dB for tone 0
        // and a flat 0 dB at 0.5.
        const auto reference = juce::dsp::IIR::Coefficients<float>::makeHighShelf (48000.0, 1000.0f, 0.707f, juce::Decibels::decibelsToGain ((float) expectedDb));
        const auto expectedAt = [&] (double hz) { return juce::Decibels::gainToDecibels (reference->getMagnitudeForFrequency (hz, 48000.0)); };

        // The tight check follows the exact shelf curve, the looser one below it the nominal gain,
        // which the shelf has nearly reached at 15 kHz.
        EXPECT_NEAR (harness.sineGainDb (15000.0), expectedAt (15000.0), 0.05) << "tone " << tone;
        EXPECT_NEAR (harness.sineGainDb (15000.0), expectedDb, 0.3) << "tone " << tone;
        EXPECT_NEAR (harness.sineGainDb (100.0), 0.0, 0.1) << "tone " << tone;
    }
}

TEST (Distortion, MixZeroReturnsTheDryInput)
{
    Distortion distortion;
    FXModuleHarness harness (distortion);
    setNeutral (harness.params, Distortion::tape);
    // 36 dB of drive makes the wet signal very unlike the input, so even a small leak at mix 0
    // would break the exact comparison.
    harness.params.fxLanes.dist.drive[0] = 36.0f;
    harness.params.fxLanes.dist.mix[0] = 0.0f;

    juce::Random random (3);
    // The random input is kept because, unlike a formula, it cannot be worked out again from the
    // index when the output is compared.
    std::vector<float> input (48000);
    for (auto& x : input)
        x = random.nextFloat() - 0.5f;

    const auto output = harness.render (1.0, [&] (int i) { return input[(size_t) i]; });
    for (int i = 4800; i < output.getNumSamples(); ++i) // after the mixer's 50 ms ramp
        ASSERT_EQ (output.getSample (0, i), input[(size_t) i]) << i;
}

TEST (Distortion, DriveModulationAddsGlobalAndLaneAmountsOnItsLane)
{
    Distortion distortion;
    FXModuleHarness harness (distortion);
    harness.lane = 2;
    // This fills lane 0 alone, so the rows of lane 2, which the harness now runs, have to be
    // written separately below.
    setNeutral (harness.params, Distortion::hardClip);
    auto& rows = harness.params.fxLanes.dist;
    rows.algo[2] = Distortion::hardClip;
    rows.tone[2] = 0.5f;
    rows.mix[2] = 1.0f;
    rows.drive[2] = 0.0f;
    rows.drive[0] = 0.0f;

    // 0.6 + 0.7 acts as +1: the full 36 dB, from a base of 0 dB.
    harness.targets.distDrive = 0.6f;
    harness.targets.mxDistDrive[2] = 0.7f;
    harness.targets.mxDistDrive[0] = -1.0f; // another lane's amount is ignored

    // 36 dB is a gain of about 63.1, so 0.01 becomes 0.631 and stays under the clip level of 1. An
    // unlimited sum of 1.3 would give 46.8 dB and run into the clip, so the small input is what
    // tells the two apart.
    const auto output = harness.render (0.1, [] (int) { return 0.01f; });
    EXPECT_NEAR (output.getSample (0, output.getNumSamples() - 1), 0.01f * juce::Decibels::decibelsToGain (36.0f), 1.0e-4f);
}

TEST (Distortion, ALaneOutsideTheEightReadsLaneZero)
{
    Distortion distortion;
    FXModuleHarness harness (distortion);
    harness.lane = 9;
    setNeutral (harness.params, Distortion::diode);
    // Lane 9 wrapped round the eight lanes would land on lane 1, whose hard clip turns 1.0 into
    // 1.0. Lane 0's diode gives 0.8, so the result shows which of the two was read.
    harness.params.fxLanes.dist.algo[1] = Distortion::hardClip;

    const auto output = harness.render (0.1, [] (int) { return 1.0f; });
    EXPECT_NEAR (output.getSample (0, output.getNumSamples() - 1), 0.8f, 1.0e-6f);
}
