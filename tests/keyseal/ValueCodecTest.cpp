/*
 * Tests the conversion between a native value, the 0..1 position on a range and the number stored
 * in a lock. encodeStored and decodeNative form the pair under test; both need the target's row,
 * the base value and the lock mode, and the same base has to be given to both for a relative lock
 * to come back. Hand-made rows cover shapes that are easier to trace than the registry's, and the
 * last test sends every continuous registry target through the pair.
 */
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <climits>
#include <cmath>

using namespace ORLUNE::KeySeal;

namespace
{
// A missing id fails the test but still yields a valid row, so callers may keep the reference.
const TargetDefinition& target (const char* persistentId)
{
    const auto* definition = TargetRegistry::findByPersistentId (persistentId);
    EXPECT_NE (definition, nullptr) << persistentId;
    return definition != nullptr ? *definition : kDefinitions[0];
}

// A stepped target over 0..10 in whole steps, and a discrete one with a single index.
TargetDefinition steppedZeroToTen()
{
    // The members are filled by position, so this and the row below depend on the field order of
    // TargetDefinition.
    return {0, "STEPPED", "Stepped", TargetKind::Stepped, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always,
            true, true, juce::NormalisableRange<float> (0.0f, 10.0f, 1.0f), false, 0, 0};
}

TargetDefinition singleIndex()
{
    // Lowest and highest index are both 3, so there is no span to divide by, and the only valid
    // index is not 0.
    return {0, "SINGLE", "Single", TargetKind::Discrete, TargetGroup::Osc1, ApplyTiming::Live, TargetContext::Always,
            false, true, juce::NormalisableRange<float> (0.0f, 1.0f), true, 3, 3};
}

constexpr auto Rel = LockMode::Relative;
constexpr auto Abs = LockMode::Absolute;
} // namespace

// roundIndex sends halves to the even neighbour, roundStep away from zero: 2.5 becomes 2 with one
// and 3 with the other, while 3.5 becomes 4 with both. NaN gives 0, and a value too large for an
// int stops at INT_MAX. Swapping the two functions would shift values that lie exactly between two
// steps.
TEST (KeySealValueCodec, TheTwoIntegerConversionsBreakTiesTheirOwnWay)
{
    struct Case
    {
        double value;
        int index, step;
    };
    const Case cases[] = {
        {2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {-3.5, -4, -4}, {0.49, 0, 0}, {7.0, 7, 7}, {NAN, 0, 0}, {1.0e12, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (ValueCodec::roundIndex (c.value), c.index);
        EXPECT_EQ (ValueCodec::roundStep (c.value), c.step);
    }
}

TEST (KeySealValueCodec, RelativeValuesAreFractionsOfTheWayToAnEnd)
{
    const auto& cutoff = target ("FILTER1_CUTOFF"); // a frequency target: the perceptual curve
    const auto& fine = target ("OSC1_FINE");        // -100..100, linear
    struct Case
    {
        const char* name;
        const TargetDefinition& definition;
        float base, native, stored;
    };
    // Encoding divides the move by the distance to the end it heads for: from 0 to -25 on
    // -100..100 is -25 / 100. A base of 500 counts as 100, so going to 0 is -100 / 200 = -0.5.
    // With the base already at an end and the value at or past it no distance is left, and 0 is
    // stored.
    const Case cases[] = {
        {"frequency, bottom to top", cutoff, 20.0f, 20000.0f, 1.0f},
        {"frequency, no move", cutoff, 1000.0f, 1000.0f, 0.0f},
        {"frequency, top to bottom", cutoff, 20000.0f, 20.0f, -1.0f},
        {"frequency, base below the curve reads as 20 Hz", cutoff, 5.0f, 20000.0f, 1.0f},
        {"linear, half way up", fine, 0.0f, 50.0f, 0.5f},
        {"linear, a quarter down", fine, 0.0f, -25.0f, -0.25f},
        {"linear, base at the top, value at it", fine, 100.0f, 100.0f, 0.0f},
        {"linear, base at the top, value beyond", fine, 100.0f, 400.0f, 0.0f},
        {"linear, base at the bottom, value below", fine, -100.0f, -300.0f, 0.0f},
        {"linear, base beyond the range counts as its end", fine, 500.0f, 0.0f, -0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (ValueCodec::encodeStored (c.definition, c.base, Rel, c.native), c.stored, 1.0e-5f);
    }

    // Stored -1, 0 and 1 decode to the bottom, the base itself and the top, for any base.
    for (const auto* id : {"FILTER1_CUTOFF", "OSC1_FINE", "DELTA_RATIO", "OSC1_SEMITONE", "PAN"})
    {
        const auto& definition = target (id);
        const auto& range = definition.range;
        // Both ends are included as bases. There one direction has no room, and the stored
        // extremes must still land on the ends.
        for (const float unitBase : {0.0f, 0.3f, 0.71f, 1.0f})
        {
            SCOPED_TRACE (juce::String (id) + " at " + juce::String (unitBase));
            // The base is snapped first because a stepped target decodes to whole steps: position
            // 0.3 on -48..48 is -19.2, and a stored 0 could only give back -19.
            const auto base = TargetRegistry::snapToTarget (definition, range.convertFrom0to1 (unitBase));
            // Scales with the width of the range, which allows about 0.2 Hz for the cutoff.
            const auto tolerance = (range.end - range.start) * 1.0e-5f;
            EXPECT_NEAR (ValueCodec::decodeNative (definition, base, Rel, -1.0f), range.start, tolerance);
            EXPECT_NEAR (ValueCodec::decodeNative (definition, base, Rel, 0.0f), base, tolerance);
            EXPECT_NEAR (ValueCodec::decodeNative (definition, base, Rel, 1.0f), range.end, tolerance);
        }
    }
}

TEST (KeySealValueCodec, SteppedTargetsEncodeAndDecodeWholeSteps)
{
    const auto stepped = steppedZeroToTen();
    // The value is snapped before it is encoded, so 3.4 and 3 store the identical number; in
    // relative mode from 5 that is (3 - 5) / 5 = -0.4.
    EXPECT_EQ (ValueCodec::encodeStored (stepped, 0.0f, Abs, 3.4f), ValueCodec::encodeStored (stepped, 0.0f, Abs, 3.0f));
    EXPECT_EQ (ValueCodec::encodeStored (stepped, 5.0f, Rel, 3.4f), ValueCodec::encodeStored (stepped, 5.0f, Rel, 3.0f));
    EXPECT_FLOAT_EQ (ValueCodec::nativeToUnit (stepped, 3.4f), 0.3f);
    EXPECT_FLOAT_EQ (ValueCodec::nativeToUnit (stepped, 2.5f), 0.3f) << "a half step goes away from the start";
    for (const float stored : {0.0f, 0.13f, 0.27f, 0.55f, 0.96f})
        for (const auto mode : {Abs, Rel})
        {
            // Relative mode shifts the list by -0.5, so the same numbers cover travel in both
            // directions. Most of them fall between steps and depend on the snap in decodeNative.
            const auto decoded = ValueCodec::decodeNative (stepped, 4.0f, mode, mode == Abs ? stored : stored - 0.5f);
            EXPECT_EQ (decoded, std::round (decoded)) << stored;
        }
    // Values outside the range give its end positions exactly.
    EXPECT_EQ (ValueCodec::nativeToUnit (stepped, -7.0f), 0.0f);
    EXPECT_EQ (ValueCodec::nativeToUnit (stepped, 99.0f), 1.0f);
}

TEST (KeySealValueCodec, DiscreteTargetsUseIndexPositionsWhateverTheMode)
{
    const auto& wave = target ("OSC1_WAVE"); // indices 0..3
    for (const auto mode : {Abs, Rel})
    {
        // Base and mode change between these calls while the result follows the index alone: 2 of
        // 0..3 is stored as 2/3.
        EXPECT_FLOAT_EQ (ValueCodec::encodeStored (wave, 0.0f, mode, 2.0f), 2.0f / 3.0f);
        EXPECT_FLOAT_EQ (ValueCodec::encodeStored (wave, 3.0f, mode, 2.5f), 2.0f / 3.0f) << "halves to even";
        EXPECT_FLOAT_EQ (ValueCodec::encodeStored (wave, 0.0f, mode, 9.0f), 1.0f);
        EXPECT_EQ (ValueCodec::decodeNative (wave, 3.0f, mode, 2.0f / 3.0f), 2.0f);
        EXPECT_EQ (ValueCodec::decodeNative (wave, 0.0f, mode, 0.5f), 2.0f) << "1.5 steps, halves to even";
    }
    EXPECT_FLOAT_EQ (ValueCodec::nativeToUnit (wave, 1.0f), 1.0f / 3.0f);
    EXPECT_EQ (ValueCodec::unitToDiscreteIndex (wave, 0.7f), 2);
    EXPECT_EQ (ValueCodec::unitToDiscreteIndex (wave, 7.0f), 3);
    // A continuous row has 0 as both its lowest and highest index, so any position gives 0.
    EXPECT_EQ (ValueCodec::unitToDiscreteIndex (target ("OSC1_LEVEL"), 0.7f), 0) << "continuous";

    const auto single = singleIndex();
    // Without a span, encoding stores position 0 and decoding returns index 3 from any position.
    // The stored number carries no information for such a row.
    EXPECT_EQ (ValueCodec::encodeStored (single, 0.0f, Abs, 3.0f), 0.0f);
    EXPECT_EQ (ValueCodec::decodeNative (single, 0.0f, Abs, 0.8f), 3.0f);
    EXPECT_EQ (ValueCodec::nativeToUnit (single, 3.0f), 0.0f);
    EXPECT_EQ (ValueCodec::unitToDiscreteIndex (single, 0.8f), 3);
}

TEST (KeySealValueCodec, ChoicesAreLabelledByTheirOwnTablesOrTheParameter)
{
    // Its letters match none of the built-in labels, so a result shows which source was used.
    juce::AudioParameterChoice character (juce::ParameterID {"FILTER1_CHARACTER", 1}, "Character",
                                          juce::StringArray {"A", "B", "C", "D"}, 0);
    struct Case
    {
        const char* id;
        int index;
        const juce::AudioProcessorParameter* parameter;
        // Selects the label table for a filter character; -1 stands for no known type.
        int filterType;
        const char* label;
    };
    // The order of sources shows in the rows: a built-in table first, then the parameter's
    // choices, then the bare number. Type 13 has no table, so the parameter answers with C. The
    // index is clamped before the lookup: -4 reads the first name, 7 on a row ending at 3 gives 3,
    // and a continuous row gives 0.
    const Case cases[] = {
        {"OSC1_UNISON_MODE", 9, nullptr, -1, "Fifth"},
        {"OSC2_UNISON_MODE", 2, nullptr, -1, "Diffused"},
        {"OSC1_UNISON_MODE", -4, nullptr, -1, "Classic"},
        {"FILTER1_CHARACTER", 2, nullptr, 11, "Notch / Band-Pass"},
        {"FILTER2_CHARACTER", 3, nullptr, 4, "Aggressive Tube / Diode"},
        {"FILTER1_CHARACTER", 0, nullptr, 12, "6 dB/oct"},
        {"FILTER1_CHARACTER", 2, &character, -1, "C"},
        {"FILTER1_CHARACTER", 2, &character, 13, "C"},
        {"FILTER1_CHARACTER", 2, nullptr, -1, "2"},
        {"FILTER1_CHARACTER", 7, nullptr, -1, "3"},
        {"OSC1_LEVEL", 5, nullptr, -1, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.index) + " type " + juce::String (c.filterType));
        EXPECT_EQ (ValueCodec::discreteIndexLabel (target (c.id), c.index, c.parameter, c.filterType),
                   juce::String (c.label));
    }
}

// decodeNative (encodeStored (n)) is n once snapped, on every continuous target and in both
// modes, wherever a relative base sits short of the end n moves towards.
TEST (KeySealValueCodec, EveryContinuousTargetRoundTripsInBothModes)
{
    int checked = 0;
    for (const auto& definition : kDefinitions)
    {
        if (definition.isDiscrete)
            continue;
        const auto& range = definition.range;
        // The lower limit keeps narrow ranges from demanding more precision than a float
        // calculation gives.
        const auto tolerance = juce::jmax (1.0e-6f, (range.end - range.start) * 1.0e-5f);
        for (const float unitBase : {0.2f, 0.5f, 0.8f})
            for (const float unitValue : {0.0f, 0.07f, 0.31f, 0.5f, 0.77f, 1.0f})
                for (const auto mode : {Abs, Rel})
                {
                    // Base and value are both snapped, since only values the target can hold can
                    // be expected back.
                    const auto base = TargetRegistry::snapToTarget (definition, range.convertFrom0to1 (unitBase));
                    const auto native = TargetRegistry::snapToTarget (definition, range.convertFrom0to1 (unitValue));
                    const auto stored = ValueCodec::encodeStored (definition, base, mode, native);
                    const auto decoded = ValueCodec::decodeNative (definition, base, mode, stored);
                    ASSERT_NEAR (decoded, native, tolerance)
                        << definition.persistentId << (mode == Abs ? " abs" : " rel") << " base " << base;
                    // Stepped values must come back exactly: the final snap removes whatever error
                    // the division left.
                    if (definition.kind == TargetKind::Stepped)
                    {
                        ASSERT_EQ (decoded, native) << definition.persistentId;
                    }
                    ++checked;
                }
    }
    // Guards against a loop that skips everything and passes. Each continuous target adds 3 * 6 *
    // 2 = 36 checks, so at least 28 targets must have been visited.
    EXPECT_GT (checked, 1000);
}
