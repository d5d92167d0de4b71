/*
 * Checks the EQ module's three bands by ear-like measurement: a test writes lane settings,
 * FXModuleHarness plays noise or steady sines through the module, and the output level in dB is
 * held against a fixed figure or a JUCE reference curve. Every case builds a new EQ and harness,
 * so no filter state passes from one setting to the next.
 */
#include <gtest/gtest.h>

#include "dsp/fx/EQ.h"
#include "dsp/fx/FXModuleHarness.h"

using orlune::test::FXModuleHarness;

namespace
{
constexpr double kRate = 48000.0;

void setFlat (ProcessorParams& params, int lane = 0)
{
    auto& rows = params.fxLanes.eq;
    rows.lowGain[(size_t) lane] = 0.5f;
    rows.midFreq[(size_t) lane] = 0.5f;
    rows.midGain[(size_t) lane] = 0.5f;
    // Q is written as itself, while the gains and the frequency are 0..1 settings with 0.5 in the
    // middle.
    rows.midQ[(size_t) lane] = 1.0f;
    rows.highGain[(size_t) lane] = 0.5f;
}

double decibels (const juce::dsp::IIR::Coefficients<float>::Ptr& c, double hz)
{
    // kRate must equal the harness's rate, or the reference curve and the measured filter would
    // belong to different frequencies.
    return juce::Decibels::gainToDecibels (c->getMagnitudeForFrequency (hz, kRate));
}
} // namespace

TEST (EQ, DefaultsPassTheSignalUnchanged)
{
    EQ eq;
    FXModuleHarness harness (eq);
    setFlat (harness.params);

    juce::Random random (11);
    // 9600 samples are exactly the 0.2 s rendered below at 48 kHz; the generator indexes this
    // vector without a bounds check.
    std::vector<float> input (9600);
    for (auto& x : input)
        x = random.nextFloat() * 2.0f - 1.0f;

    const auto output = harness.render (0.2, [&] (int i) { return input[(size_t) i]; });
    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (1, i), input[(size_t) i], 1.0e-5f) << i;
}

TEST (EQ, ShelvesReachTwelveDecibels)
{
    for (const auto& [lowGain, expectedDb] : { std::pair { 1.0f, 12.0 }, std::pair { 0.0f, -12.0 } })
    {
        EQ eq;
        FXModuleHarness harness (eq);
        setFlat (harness.params);
        harness.params.fxLanes.eq.lowGain[0] = lowGain;
        // The shelves are pushed in opposite directions, so swapped or shared gains would show up.
        harness.params.fxLanes.eq.highGain[0] = 1.0f - lowGain;

        const auto low = juce::dsp::IIR::Coefficients<float>::makeLowShelf (kRate, 150.0f, 0.707f, juce::Decibels::decibelsToGain ((float) expectedDb));
        EXPECT_NEAR (harness.sineGainDb (40.0), decibels (low, 40.0), 0.05);
        EXPECT_NEAR (harness.sineGainDb (40.0), expectedDb, 0.5);
        EXPECT_NEAR (harness.sineGainDb (16000.0), -expectedDb, 0.5);
        EXPECT_NEAR (harness.sineGainDb (1000.0), 0.0, 0.3);
    }
}

TEST (EQ, MidFrequencySpansTwoHundredToFiveThousandHertz)
{
    // The middle setting is the geometric mean, sqrt (200 * 5000) = 1000 Hz; a linear travel would
    // give 2600 Hz.
    for (const auto& [setting, centreHz] : { std::pair { 0.0f, 200.0 }, std::pair { 0.5f, 1000.0 }, std::pair { 1.0f, 5000.0 } })
    {
        EQ eq;
        FXModuleHarness harness (eq);
        setFlat (harness.params);
        harness.params.fxLanes.eq.midFreq[0] = setting;
        harness.params.fxLanes.eq.midGain[0] = 1.0f;
        harness.params.fxLanes.eq.midQ[0] = 4.0f;

        // A peaking band reaches its full gain exactly at its centre.
        EXPECT_NEAR (harness.sineGainDb (centreHz), 12.0, 0.1) << "setting " << setting;
        EXPECT_LT (harness.sineGainDb (centreHz * 1.5), 9.0) << "setting " << setting;
    }
}

TEST (EQ, MidQTravelsOnItsSkewedRange)
{
    // A straight travel from Q 1 to 18 would give 9.5 at half modulation, not 6.807.
    for (const auto& [amount, expectedQ] : { std::pair { 0.5f, 6.807f }, std::pair { 1.0f, 18.0f } })
    {
        EQ eq;
        FXModuleHarness harness (eq);
        harness.lane = 3;
        setFlat (harness.params, 3);
        harness.params.fxLanes.eq.midGain[3] = 1.0f;
        harness.targets.mxEqMidQ[3] = amount;

        const auto reference = juce::dsp::IIR::Coefficients<float>::makePeakFilter (kRate, 1000.0f, expectedQ, 4.0f);
        // Both tones lie off the centre, because a peak's gain at its centre is the same for every
        // Q.
        for (const auto hz : { 1030.0, 1100.0 })
            EXPECT_NEAR (harness.sineGainDb (hz), decibels (reference, hz), 0.05) << "amount " << amount << ", " << hz << " Hz";
    }
}

TEST (EQ, GlobalAndLaneModulationAddBeforeTheTravel)
{
    EQ eq;
    FXModuleHarness harness (eq);
    setFlat (harness.params);
    harness.params.fxLanes.eq.lowGain[0] = 0.0f; // -12 dB before modulation
    harness.targets.eqLow = 0.5f;
    // The sum is 0 + 0.5 + 0.7 = 1.2, past the top of the range, and still has to read as full
    // boost; either offset alone stops short of it.
    harness.targets.mxEqLow[0] = 0.7f;

    EXPECT_NEAR (harness.sineGainDb (30.0), 12.0, 0.5);
}
