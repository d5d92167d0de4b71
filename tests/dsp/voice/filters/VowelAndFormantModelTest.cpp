#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "dsp/voice/filters/AdvancedVowelFilterModel.h"
#include "dsp/voice/filters/FormantFilterModel.h"

using namespace orlune::test;
using ORLUNEFilters::AdvancedVowelFilterModel;
using ORLUNEFilters::FormantFilterModel;

namespace
{
constexpr double kRate = 48000.0;
// The cutoff at which the formant scale is exactly 1.
constexpr float kUnscaledCutoff = 6680.0f;

TEST (VowelModel, SweepModeSelectsEachTableRowAtQuarterSteps)
{
    const float expectedQ[] = { 2.0f, 6.5f, 11.0f, 15.5f, 20.0f };
    for (int row = 0; row < 5; ++row)
    {
        SCOPED_TRACE (row);
        const auto shape = AdvancedVowelFilterModel::shapeFor (1, 0.25f * static_cast<float> (row));
        EXPECT_FLOAT_EQ (shape.q, expectedQ[row]);

        const auto frequencies = AdvancedVowelFilterModel::formantFrequencies (shape.position, kUnscaledCutoff, kRate);
        for (size_t k = 0; k < frequencies.size(); ++k)
            EXPECT_FLOAT_EQ (frequencies[k], ORLUNEFilters::formantFreqs[row][k]);
    }
}

TEST (VowelModel, CutoffScalesTheFormantsAnOctaveEachWayWithinNyquist)
{
    EXPECT_FLOAT_EQ (AdvancedVowelFilterModel::formantFrequencies (0.0f, 20.0f, kRate)[0], 340.0f);
    EXPECT_FLOAT_EQ (AdvancedVowelFilterModel::formantFrequencies (0.0f, 20000.0f, kRate)[4], 6800.0f);
    // At 8 kHz the doubled upper formants are held below Nyquist.
    EXPECT_FLOAT_EQ (AdvancedVowelFilterModel::formantFrequencies (0.0f, 20000.0f, 8000.0)[4], 3840.0f);
}

TEST (VowelModel, LastVowelResonatesAtItsFormants)
{
    // Character 1 at resonance 1: row 4 (320, 750 Hz ...) with Q 20; the sum of both sides peaks
    // at its formants rather than at the neighbouring rows' ones.
    auto model = makePreparedModel (9, kRate);
    const auto response = impulseResponse (*model, { kUnscaledCutoff, 1.0f, 0.0f, 1 }, 16384);
    EXPECT_NEAR (peakFrequency (response, 250.0, 400.0, kRate), 320.0, 4.0);
    EXPECT_NEAR (peakFrequency (response, 650.0, 900.0, kRate), 750.0, 6.0);
}

TEST (VowelModel, CleanModeDoublesAndClipsTheBandSum)
{
    // Character 0 with drive and resonance 0 skips the saturator: a loud input clips at 0.95.
    auto model = makePreparedModel (9, kRate);
    juce::AudioBuffer<float> buffer (2, 4096);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, 4.0f * std::sin (0.0942f * static_cast<float> (i))); // ~720 Hz
    processInChunks (*model, buffer, { kUnscaledCutoff, 0.0f, 0.0f, 0 });

    const auto range = buffer.findMinMax (0, 0, buffer.getNumSamples());
    EXPECT_FLOAT_EQ (range.getEnd(), 0.95f);
    EXPECT_FLOAT_EQ (range.getStart(), -0.95f);
}

TEST (FormantModel, CentresFollowTheCutoff)
{
    struct Case
    {
        float cutoff;
        std::array<float, 3> centres;
    };
    for (const auto& c : { Case { 20.0f, { 400.0f, 575.0f, 1450.0f } }, Case { 20000.0f, { 1600.0f, 2300.0f, 5800.0f } } })
    {
        SCOPED_TRACE (c.cutoff);
        const auto centres = FormantFilterModel::centreFrequencies (c.cutoff, kRate);
        for (size_t k = 0; k < centres.size(); ++k)
            EXPECT_NEAR (centres[k], c.centres[k], 0.01f);

        // At full resonance (Q 25) the bands ring at those centres.
        auto model = makePreparedModel (6, kRate);
        const auto response = impulseResponse (*model, { c.cutoff, 1.0f, 0.0f, 0 }, 16384);
        for (const float centre : c.centres)
            EXPECT_NEAR (peakFrequency (response, centre * 0.9, centre * 1.1, kRate), centre, centre * 0.01);
    }
}

TEST (FormantModel, DriveActsOnlyFromCharacterOne)
{
    juce::AudioBuffer<float> loud (1, 4096);
    const auto run = [&] (int character, float drive)
    {
        auto model = makePreparedModel (6, kRate, 1);
        for (int i = 0; i < loud.getNumSamples(); ++i)
            loud.setSample (0, i, std::sin (0.13f * static_cast<float> (i))); // ~1 kHz
        processInChunks (*model, loud, { 20000.0f, 0.5f, drive, character });
        return loud.getMagnitude (0, 0, loud.getNumSamples());
    };

    // Character 0 ignores drive entirely.
    EXPECT_FLOAT_EQ (run (0, 1.0f), run (0, 0.0f));
    // Character 3 at drive 1: ten times the input, clipped at 1, then scaled by 1 / sqrt(10).
    EXPECT_NEAR (run (3, 1.0f), 1.0f / std::sqrt (10.0f), 1.0e-6f);
}
} // namespace
