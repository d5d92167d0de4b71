/*
 * Tests single filter models without the two-slot wrapper, on two sides: the sound, from impulse
 * responses and rendered sines, and the magnitude a model reports for display. Gains are read from
 * an impulse response at chosen frequencies, which describes a model only while it behaves
 * linearly, so these cases use no drive. The display checks call the model directly and need
 * prepare and setParams before the magnitude is read.
 */
#include <gtest/gtest.h>

#include "FilterTestSupport.h"

using namespace orlune::test;

namespace
{
constexpr double kRate = 48000.0;

// Small-signal gain of a model at one frequency, in dB, measured on its impulse response.
struct GainCase
{
    // Also becomes part of the test's name once everything but letters and digits is removed, so
    // names have to stay distinct after that.
    const char* name;
    int type;
    int character;
    // For type 8 this sets the morph position, not a resonance.
    float resonance;
    float cutoff;
    double frequency;
    double expectedDb;
    double toleranceDb;
};

const GainCase kGainCases[] = {
    // State-variable outputs at Q 0.5 (resonance 0) and Q 25 (resonance 1), cutoff 1 kHz.
    { "LP12 passes lows", 1, 0, 0.0f, 1000.0f, 100.0, 0.0, 0.2 },
    { "LP12 at cutoff is Q", 1, 0, 0.0f, 1000.0f, 1000.0, -6.02, 0.1 },
    { "LP12 rejects highs", 1, 0, 0.0f, 1000.0f, 10000.0, -42.8, 1.0 },
    { "HP12 passes highs", 2, 0, 0.0f, 1000.0f, 10000.0, 0.0, 0.2 },
    { "HP12 rejects lows", 2, 0, 0.0f, 1000.0f, 100.0, -40.0, 1.0 },
    { "BP12 resonates", 3, 0, 1.0f, 1000.0f, 1000.0, 27.96, 0.2 },
    { "Notch dips towards the cutoff", 4, 0, 0.0f, 1000.0f, 900.0, -19.6, 0.3 },
    { "Notch passes lows", 4, 0, 0.0f, 1000.0f, 100.0, 0.0, 0.2 },
    { "Peak rises with Q", 5, 0, 1.0f, 1000.0f, 1000.0, 33.98, 0.2 },
    { "Peak passes lows at unity", 5, 0, 1.0f, 1000.0f, 50.0, 0.0, 0.2 },
    // Morph: resonance argument 0 low-pass, 0.5 band-pass, 1 high-pass (Q 0.707).
    { "Morph 0 passes lows", 8, 0, 0.0f, 1000.0f, 100.0, 0.0, 0.2 },
    { "Morph 0 rejects highs", 8, 0, 0.0f, 1000.0f, 10000.0, -42.0, 2.0 },
    { "Morph 0.5 peaks at cutoff", 8, 0, 0.5f, 1000.0f, 1000.0, -3.0, 0.1 },
    { "Morph 0.5 rejects lows", 8, 0, 0.5f, 1000.0f, 50.0, -26.0, 0.5 },
    { "Morph 0.5 rejects highs", 8, 0, 0.5f, 1000.0f, 15000.0, -28.0, 2.0 },
    { "Morph 1 passes highs", 8, 0, 1.0f, 1000.0f, 10000.0, 0.0, 0.2 },
    { "Morph 1 rejects lows", 8, 0, 1.0f, 1000.0f, 100.0, -40.0, 1.0 },
    // SEM: Character 0 a low-pass, Character 3 a band-pass of Q 24.5 r + 0.5.
    { "SEM Character 0 passes lows", 11, 0, 0.0f, 1000.0f, 100.0, 0.0, 0.2 },
    { "SEM Character 0 rejects highs", 11, 0, 0.0f, 1000.0f, 10000.0, -42.8, 1.0 },
    { "SEM Character 3 resonates", 11, 3, 1.0f, 1000.0f, 1000.0, 27.96, 0.2 },
    { "SEM Character 3 rejects lows", 11, 3, 0.0f, 1000.0f, 50.0, -26.0, 1.0 },
};

class ModelGain : public testing::TestWithParam<GainCase>
{
};

TEST_P (ModelGain, MatchesTheFilterShape)
{
    const auto& c = GetParam();
    auto model = makePreparedModel (c.type, kRate);
    const ModelParams params { c.cutoff, c.resonance, 0.0f, c.character };
    // The response has to be long enough to decay. At Q 25 and 1 kHz the ring falls with a time
    // constant of about 8 ms, and 16384 samples last 341 ms.
    const auto response = impulseResponse (*model, params, 16384);
    EXPECT_NEAR (toDecibels (magnitudeAt (response, c.frequency, kRate)), c.expectedDb, c.toleranceDb);
}

INSTANTIATE_TEST_SUITE_P (Models, ModelGain, testing::ValuesIn (kGainCases),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest rejects parameter names with spaces or dots, so "Morph
                              // 0.5 peaks at cutoff" becomes "Morph05peaksatcutoff".
                              auto name = juce::String (testInfo.param.name).retainCharacters (
                                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                              return name.toStdString();
                          });

// Fall-off between 1.6 and 3.2 kHz, an octave well above a 100 Hz cutoff.
struct SlopeCase
{
    int type;
    int character;
    double expectedDbPerOctave;
    double tolerance;
};

// Each pole adds about 6 dB per octave far above the cutoff, so Characters 0 to 3 of type 12 give
// 6, 12, 18 and 24. Type 0 is the ladder, with four poles.
TEST (LowPassSlopes, VarislopeCharacterSetsThePoleCountAndTheLadderHasFour)
{
    const SlopeCase cases[] = {
        { 12, 0, 6.0, 0.3 }, { 12, 1, 12.0, 0.5 }, { 12, 2, 18.0, 0.7 }, { 12, 3, 24.0, 0.8 }, { 0, 0, 24.0, 1.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " Character " << c.character);
        auto model = makePreparedModel (c.type, kRate);
        const auto response = impulseResponse (*model, { 100.0f, 0.0f, 0.0f, c.character }, 16384);
        // The gain ratio across one octave, in decibels, is the slope itself. The absolute level
        // cancels out.
        const double slope = toDecibels (magnitudeAt (response, 1600.0, kRate) / magnitudeAt (response, 3200.0, kRate));
        EXPECT_NEAR (slope, c.expectedDbPerOctave, c.tolerance);
    }
}

TEST (VarislopeModel, CharacterChangeGlidesOverFiveMilliseconds)
{
    // The stages evolve the same whatever the slope, so a model switched from one pole to four
    // joins one that ran with four poles all along exactly when the 220-step glide ends.
    constexpr double rate = 44100.0;
    // A sine at about 2.1 kHz, far above the 200 Hz cutoff, where one and four poles differ
    // strongly. The offset continues the phase, so the second buffer joins the first without a
    // jump.
    const auto sine = [] (int length, int offset)
    {
        juce::AudioBuffer<float> buffer (1, length);
        for (int i = 0; i < length; ++i)
            buffer.setSample (0, i, 0.1f * std::sin (0.3f * static_cast<float> (i + offset)));
        return buffer;
    };

    auto switched = makePreparedModel (12, rate, 1);
    auto steady = makePreparedModel (12, rate, 1);
    auto before = sine (4096, 0), beforeSteady = sine (4096, 0);
    // Both models hear the same input and differ only in the Character, 0 against 3, long enough
    // to settle.
    processInChunks (*switched, before, { 200.0f, 0.0f, 0.0f, 0 });
    processInChunks (*steady, beforeSteady, { 200.0f, 0.0f, 0.0f, 3 });

    auto after = sine (1024, 4096), afterSteady = sine (1024, 4096);
    processInChunks (*switched, after, { 200.0f, 0.0f, 0.0f, 3 });
    processInChunks (*steady, afterSteady, { 200.0f, 0.0f, 0.0f, 3 });

    // Stays -1 if the outputs never differ, and the lower bound below then fails, so a switch
    // without a glide is caught.
    int lastDifferent = -1;
    for (int i = 0; i < after.getNumSamples(); ++i)
        if (after.getSample (0, i) != afterSteady.getSample (0, i))
            lastDifferent = i;
    // Five milliseconds at 44.1 kHz are 220.5 samples, cut to 220 steps. Step 220 lands on index
    // 219, so from index 220 on the outputs must be identical. The lower bound leaves a few
    // samples of room, as the last steps may already round to the same value.
    EXPECT_GE (lastDifferent, 215);
    EXPECT_LT (lastDifferent, 220);
}

// The displayed gain at the cutoff shows the law in use. A biquad of Q 0.707 gives 0.707 there;
// squared for the four-pole ladder that is 0.5, and its square root for one pole is about 0.841.
TEST (DisplayMagnitude, LadderIsSquaredBiquadAndVariantsFollowTheirLaws)
{
    auto ladder = ORLUNEFilters::createFilterModel (0);
    ladder->prepare ({ kRate, 512, 2 });
    ladder->setParams (1000.0f, 0.0f, 0.0f, 0, 261.63f);
    EXPECT_NEAR (ladder->getMagnitudeForFrequency (1000.0, kRate), 0.5, 1.0e-3);
    EXPECT_NEAR (ladder->getMagnitudeForFrequency (20.0, kRate), 1.0, 1.0e-3);

    // One-pole display of the varislope: the square root of the biquad magnitude.
    auto varislope = ORLUNEFilters::createFilterModel (12);
    varislope->prepare ({ kRate, 512, 2 });
    varislope->setParams (1000.0f, 0.0f, 0.0f, 0, 261.63f);
    EXPECT_NEAR (varislope->getMagnitudeForFrequency (1000.0, kRate), std::sqrt (0.707), 1.0e-3);

    auto notch = ORLUNEFilters::createFilterModel (4);
    notch->prepare ({ kRate, 512, 2 });
    notch->setParams (1000.0f, 0.0f, 0.0f, 0, 261.63f);
    EXPECT_LT (notch->getMagnitudeForFrequency (1000.0, kRate), 1.0e-6);

    // Morph display follows its position like the audio.
    auto morph = ORLUNEFilters::createFilterModel (8);
    morph->prepare ({ kRate, 512, 2 });
    // Probes both ends of the spectrum: a low-pass keeps only the low one, a high-pass only the
    // high one, and the band-pass in the middle neither. The tolerance of 0.03 allows for the
    // little that leaks through at 20 Hz and 22 kHz.
    for (const auto& [position, lowGain, highGain] :
         { std::tuple { 0.0f, 1.0, 0.0 }, std::tuple { 0.5f, 0.0, 0.0 }, std::tuple { 1.0f, 0.0, 1.0 } })
    {
        morph->setParams (1000.0f, position, 0.0f, 0, 261.63f);
        EXPECT_NEAR (morph->getMagnitudeForFrequency (20.0, kRate), lowGain, 0.03) << position;
        EXPECT_NEAR (morph->getMagnitudeForFrequency (22000.0, kRate), highGain, 0.03) << position;
    }
}
} // namespace
