#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "dsp/voice/filters/PhaseFilterModel.h"

#include <limits>

using namespace orlune::test;

namespace
{
constexpr double kRate = 48000.0;
// The middle of the cutoff range tunes the comb to the note itself.
constexpr float kNoteCutoff = 10010.0f;

// Ratio of the response at `frequency` to the lowest point half a step either side.
double peakContrast (const std::vector<float>& response, double frequency, double step)
{
    const double trough = juce::jmin (magnitudeAt (response, frequency - 0.5 * step, kRate),
                                      magnitudeAt (response, frequency + 0.5 * step, kRate));
    const double peak = magnitudeAt (response, peakFrequency (response, frequency - 0.1 * step, frequency + 0.1 * step, kRate), kRate);
    return peak / trough;
}

TEST (CombModel, PositivePolarityPeaksAtMultiplesOfTheNote)
{
    // Drive 0.5: positive feedback, no diffusion. The impulse arrives after the first call,
    // which sets the delay.
    auto model = makePreparedModel (7, kRate);
    const ModelParams params { kNoteCutoff, 0.9f, 0.5f, 0, 440.0f };
    const auto response = impulseResponse (*model, params, 16384, 1.0e-3f, kChunk);

    for (int harmonic = 1; harmonic <= 4; ++harmonic)
    {
        SCOPED_TRACE (harmonic);
        const double expected = 440.0 * harmonic;
        EXPECT_NEAR (peakFrequency (response, expected - 100.0, expected + 100.0, kRate), expected, 0.015 * expected);
        EXPECT_GT (peakContrast (response, expected, 440.0), 4.0);
    }
}

TEST (CombModel, NegativePolarityPeaksAtOddMultiplesOfHalfTheNote)
{
    auto model = makePreparedModel (7, kRate);
    const ModelParams params { kNoteCutoff, 0.9f, 0.2f, 0, 440.0f };
    const auto response = impulseResponse (*model, params, 16384, 1.0e-3f, kChunk);

    for (const double expected : { 220.0, 660.0, 1100.0 })
    {
        SCOPED_TRACE (expected);
        EXPECT_NEAR (peakFrequency (response, expected - 100.0, expected + 100.0, kRate), expected, 0.03 * expected);
        // Even multiples of 220 Hz are troughs.
        EXPECT_GT (magnitudeAt (response, expected, kRate), 3.0 * magnitudeAt (response, expected + 220.0, kRate));
    }
}

TEST (CombModel, DisplayCombTracksTheNoteAndHoldsTwentyHertzAtTheBottom)
{
    auto model = ORLUNEFilters::createFilterModel (7);
    model->prepare ({ kRate, 512, 2 });

    model->setParams (kNoteCutoff, 1.0f, 0.5f, 0, 440.0f);
    EXPECT_NEAR (model->getMagnitudeForFrequency (880.0, kRate), 100.0, 1.0e-6);
    EXPECT_NEAR (model->getMagnitudeForFrequency (660.0, kRate), 1.0 / 1.99, 1.0e-6);

    // Two octaves below a 30 Hz note is 7.5 Hz, raised to the 20 Hz floor.
    model->setParams (20.0f, 1.0f, 0.5f, 0, 30.0f);
    EXPECT_NEAR (model->getMagnitudeForFrequency (40.0, kRate), 100.0, 1.0e-6);
}

TEST (CombModel, NonFiniteNoteFrequencyKeepsTheDelayInRange)
{
    auto model = makePreparedModel (7, kRate);
    juce::AudioBuffer<float> buffer (2, 256);
    fillNoise (buffer, 0.3f);
    processInChunks (*model, buffer, { kNoteCutoff, 0.9f, 0.5f, 0, std::numeric_limits<float>::quiet_NaN() });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
}

TEST (PhaseModel, CharacterSetsStagesAndFeedbackCeiling)
{
    // At full resonance the display peaks at 1 / (1 - ceiling): 0.98 with 2 stages, 0.94 with 8.
    // More stages put more peaks below 20 kHz.
    auto model = ORLUNEFilters::createFilterModel (10);
    model->prepare ({ kRate, 512, 2 });

    struct Case
    {
        int character;
        double peak;
        int peaks;
    };
    for (const auto& c : { Case { 0, 50.0, 1 }, Case { 3, 1.0 / 0.06, 3 } })
    {
        SCOPED_TRACE (c.character);
        model->setParams (1000.0f, 1.0f, 0.0f, c.character, 0.0f);
        double highest = 0.0;
        int peaks = 0;
        double previous = 0.0, beforePrevious = 0.0;
        for (double f = 20.0; f < 20000.0; f *= 1.001)
        {
            const double m = model->getMagnitudeForFrequency (f, kRate);
            highest = juce::jmax (highest, m);
            peaks += (previous > m && previous > beforePrevious && previous > 10.0) ? 1 : 0;
            beforePrevious = previous;
            previous = m;
        }
        EXPECT_NEAR (highest, c.peak, 0.01 * c.peak);
        EXPECT_EQ (peaks, c.peaks);
    }
}

TEST (PhaseModel, StageChangeCrossFadesForThirtyMilliseconds)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto model = makePreparedModel (10, rate);
        auto& phase = static_cast<ORLUNEFilters::PhaseFilterModel&> (*model);
        juce::AudioBuffer<float> buffer (2, 4096);
        fillNoise (buffer, 0.1f);
        processInChunks (*model, buffer, { 1000.0f, 0.5f, 0.0f, 0 });
        EXPECT_FALSE (phase.isCrossfading());

        // Switch to 8 stages and count the samples until the old chain is gone. A switch back
        // half-way restarts the fade from the chain that was playing.
        juce::AudioBuffer<float> sample (2, 1);
        int fadeLength = 0;
        int character = 3;
        while (true)
        {
            fillNoise (sample, 0.1f, fadeLength + 1);
            juce::dsp::AudioBlock<float> block (sample);
            model->setParams (1000.0f, 0.5f, 0.0f, character, 0.0f);
            model->process (block);
            ++fadeLength;
            if (! phase.isCrossfading() || fadeLength > 10 * static_cast<int> (rate))
                break;
            if (fadeLength == 100 && character == 3)
            {
                character = 1;
                fadeLength = 0;
            }
        }
        EXPECT_EQ (fadeLength, static_cast<int> (std::floor (0.03 * rate)));
        EXPECT_TRUE (std::isfinite (sample.getSample (0, 0)));
    }
}
} // namespace
