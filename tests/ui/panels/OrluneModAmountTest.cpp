/*
 * Checks how a modulation destination's id becomes a contract of domain, span and unit, and what
 * that contract then does with a depth. Each test starts from resolve or make and runs rows of
 * inputs and expected results through the contract: first its fields, then its depth texts, then
 * the conversion from depth to target value and back. The last test takes the snapping and signed
 * number formatting on their own. The tests share no state, so they can run in any order.
 */
#include "ui/panels/OrluneModAmount.h"

#include "core/OrluneModRouting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using OrluneModAmount::Domain;

// Joins domain, span and unit key into one string, so a failed comparison prints all three at
// once. Destination, lane and parameter id are left out and need checks of their own.
juce::String describe (const OrluneModAmount::Contract& c)
{
    return juce::String ((int)c.domain) + " " + juce::String (c.span) + " \"" + c.unitKey + "\"";
}

// A skew of 1.0 keeps the travel linear; any other value bends the relation between position and
// value, which the travel domains depend on.
std::unique_ptr<juce::Slider> slider (double lo, double hi, double skew = 1.0)
{
    auto s = std::make_unique<juce::Slider>();
    s->setRange (lo, hi);
    s->setSkewFactor (skew);
    return s;
}

TEST (OrluneModAmount, EveryDestinationResolvesToItsContract)
{
    struct Case
    {
        // Both ends are included, so a single destination repeats its id.
        int first, last;
        Domain domain;
        float span;
        const char* unitKey;
    };
    // The rows need not be in order or without gaps: ids 10 and 12, for example, are absent here
    // and are met only by the catalog loop at the end of this test. Ids without a contract,
    // negative ones included, expect None with a span of 0.
    const Case cases[] = {
        {1, 3, Domain::SemitoneTravel, 1.0f, "stTravel"},  {4, 4, Domain::Semitones, 1.0f, "st"},
        {5, 6, Domain::Cents, 100.0f, "ct"},               {7, 7, Domain::Linear, 1.0f, ""},
        {8, 8, Domain::CutoffTravel, 1.0f, "cutoffTravel"}, {11, 11, Domain::CutoffTravel, 1.0f, "cutoffTravel"},
        {9, 9, Domain::NormalisedTravel, 1.0f, "travel"},   {13, 13, Domain::Decibels, 1.0f, "dB"},
        {18, 40, Domain::Linear, 1.0f, ""},                {41, 53, Domain::NormalisedTravel, 1.0f, "travel"},
        {57, 64, Domain::RateHz, 20.0f, "Hz"},             {73, 74, Domain::SweepHz, 8000.0f, "Hz"},
        {75, 75, Domain::Linear, 2.0f, ""},                {76, 87, Domain::Seconds, 2.0f, "s"},
        {88, 88, Domain::NormalisedTravel, 1.0f, "travel"}, {89, 89, Domain::Seconds, 2.0f, "s"},
        {90, 90, Domain::Linear, 1.0f, ""},                {91, 94, Domain::Seconds, 2.0f, "s"},
        {109, 109, Domain::NormalisedTravel, 1.0f, "travel"}, {110, 110, Domain::Seconds, 2.0f, "s"},
        {111, 111, Domain::Linear, 1.0f, ""},              {112, 119, Domain::Linear, 1.0f, ""},
        {120, 120, Domain::RatioTravel, 1.0f, "ratioNorm"}, {124, 127, Domain::FmAmount, 4.0f, "FM"},
        {129, 182, Domain::NormalisedTravel, 1.0f, "travel"}, {184, 184, Domain::Decibels, 1.0f, "dB"},
        {185, 185, Domain::Linear, 1.0f, ""},              {187, 188, Domain::Linear, 200.0f, ""},
        {191, 222, Domain::RouteDepth, 1.0f, ""},          {223, 246, Domain::NormalisedTravel, 1.0f, "travel"},
        {0, 0, Domain::None, 0.0f, ""},                    {54, 56, Domain::None, 0.0f, ""},
        {247, 247, Domain::None, 0.0f, ""},                {-1, -1, Domain::None, 0.0f, ""},
    };
    for (const auto& c : cases)
        for (int id = c.first; id <= c.last; ++id)
            EXPECT_EQ (describe (OrluneModAmount::resolve (id, 3, "P")),
                       describe (OrluneModAmount::make (id, 3, "P", c.domain, c.span, c.unitKey)))
                << id;

    // Lane and parameter id are only carried; every destination of the catalog has a contract.
    const auto c = OrluneModAmount::resolve (134, 5, "FX_X");
    EXPECT_EQ (c.destination, 134);
    EXPECT_EQ (c.lane, 5);
    EXPECT_EQ (c.parameterId, "FX_X");
    // Compares two yes/no answers, so it fails both for a catalog entry without a contract and for
    // a contract without a catalog entry.
    for (int id = 1; id < OrluneModRouting::kNumModDestinationIds; ++id)
        EXPECT_EQ (OrluneModAmount::resolve (id, -1, {}).domain == Domain::None,
                   OrluneModRouting::findDestination (id) == nullptr)
            << id;
}

TEST (OrluneModAmount, DepthTextsSpeakTheDestinationsUnits)
{
    struct Case
    {
        int destination;
        float depth;
        const char* text;
    };
    // Offsets are depth times span: -0.25 of 100 ct gives -25 ct. Snapping comes before the text,
    // so -0.99 on destination 84 reads as -100% and the full -2.00 s, not -1.98 s.
    const Case cases[] = {
        {1, 0.5f, "+50% / +24 st travel"},
        {5, -0.25f, "-25% / -25 ct"},
        {191, 0.985f, "+100%"},
        {191, 0.0004f, "0%"},
        {0, 0.5f, "-"},
        {300, 0.5f, "-"},
        {4, 0.25f, "+25% / +0.25 st"}, // 0 decimals is the stream's default form
        {7, 0.5f, "+50% / +0.50"},
        {8, 0.5f, "+50% / cutoff travel +50%"},
        {9, -1.0f, "-100% / travel -100%"},
        {10, 0.5f, "+50% / +0.5 dB"},
        {57, 0.5f, "+50% / +10.00 Hz"},
        {84, -0.99f, "-100% / -2.00 s"},
        {120, 0.3f, "+30% / ratio travel +30%"},
        {124, 0.5f, "+50% / +2.00 FM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (OrluneModAmount::resolve (c.destination, -1, {}).formatDepth (c.depth), c.text)
            << c.destination << " at " << c.depth;

    struct WithBase
    {
        int destination;
        float depth, base, start, end;
        const char* text;
    };
    // Travel domains take a share of the room left on the side the depth points to: ratio 3 in 1
    // to 5 sits at half travel, and half the room below leaves a quarter, which is ratio 2.
    // Destinations 191, 5 and 0 show no start and end pair even with a base.
    const WithBase withBase[] = {
        {18, 0.5f, 0.4f, 0.0f, 1.0f, "+50% / 0.40->0.90"},
        {18, 0.5f, 0.8f, 0.0f, 1.0f, "+50% / 0.80->1.00"}, // the range holds it
        {9, 0.5f, 0.5f, 0.0f, 1.0f, "+50% / 0.50->0.75"},
        {1, 0.25f, 0.0f, -48.0f, 48.0f, "+25% / 0->12 st"},
        {120, -0.5f, 3.0f, 1.0f, 5.0f, "-50% / ratio 3.00->2.00"},
        {124, 0.5f, 1.0f, 0.0f, 4.0f, "+50% / FM 1.00->3.00"},
        {8, 1.0f, 10.0f, 20.0f, 20000.0f, "+100% / 10->20000 Hz"},
        {191, 0.5f, 0.0f, 0.0f, 1.0f, "+50%"},
        {5, 0.5f, 0.0f, -100.0f, 100.0f, "+50% / +50 ct"},
        {0, 0.5f, 0.0f, 0.0f, 1.0f, "-"},
    };
    for (const auto& c : withBase)
        EXPECT_EQ (OrluneModAmount::resolve (c.destination, -1, {})
                       .formatDepthWithBase (c.depth, c.base, juce::NormalisableRange<float> (c.start, c.end)),
                   c.text)
            << c.destination << " at " << c.depth;
}

TEST (OrluneModAmount, DepthsAndTargetValuesConvertBothWays)
{
    const auto cutoff = OrluneModAmount::resolve (8, -1, {});
    auto hz = slider (20.0, 20000.0);
    // The slider itself is linear, and a quarter of its room above 1000 Hz would end at 5750 Hz;
    // 3294 Hz shows that cutoff travel follows a curve of its own.
    EXPECT_NEAR (cutoff.depthToTargetValue (1000.0f, 0.25f, *hz), 3294.0f, 1.0f);
    EXPECT_NEAR (cutoff.depthToTargetValue (1000.0f, -0.25f, *hz), 537.0f, 1.0f);
    EXPECT_EQ (cutoff.depthToTargetValue (1000.0f, 1.0f, *hz), 20000.0f);
    EXPECT_EQ (cutoff.depthToTargetValue (1000.0f, -0.99f, *hz), 20.0f) << "a full depth";
    EXPECT_EQ (cutoff.depthToTargetValue (5.0f, 0.0f, *hz), 20.0f) << "below 20 Hz sits at the bottom";
    EXPECT_NEAR (cutoff.targetValueToDepth (1000.0f, 3294.0f, *hz), 0.25f, 1.0e-3f);

    struct Case
    {
        int destination;
        double lo, hi, skew;
        float base, depth, target;
    };
    // In the skewed row, 0.25 sits at position 0.5 (its square root); half the room above leads to
    // 0.75, and squaring that gives 0.5625.
    const Case cases[] = {
        {9, 0.0, 1.0, 1.0, 0.5f, 0.5f, 0.75f},         // half the room above
        {9, 0.0, 1.0, 1.0, 0.5f, -0.5f, 0.25f},        // half the room below
        {9, 0.0, 1.0, 0.5, 0.25f, 0.5f, 0.5625f},      // along the slider's skewed travel
        {2, -48.0, 48.0, 1.0, 0.0f, 0.25f, 12.0f},     // semitone travel
        {5, -100.0, 100.0, 1.0, 10.0f, -0.25f, -15.0f}, // an offset in cents
        {57, 0.0, 30.0, 1.0, 5.0f, 0.5f, 15.0f},       // 20 Hz a full depth
        {18, 0.0, 1.0, 1.0, 0.9f, 0.5f, 1.0f},         // never beyond the range
        {124, 0.0, 4.0, 1.0, 1.0f, -0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination);
        const auto contract = OrluneModAmount::resolve (c.destination, -1, {});
        auto s = slider (c.lo, c.hi, c.skew);
        EXPECT_NEAR (contract.depthToTargetValue (c.base, c.depth, *s), c.target, 1.0e-4f);
        // From 0.9, a depth of 0.5 would reach 1.4 but stops at 1.0, so the target no longer tells
        // which depth led there.
        if (c.target > (float)c.lo && c.target < (float)c.hi) // clamped targets do not lead back
        {
            EXPECT_NEAR (contract.targetValueToDepth (c.base, c.target, *s), c.depth, 1.0e-4f);
        }
    }

    // No contract, no span or no room towards the target: no depth, and the base stays.
    auto unit = slider (0.0, 1.0);
    const auto none = OrluneModAmount::resolve (0, -1, {});
    EXPECT_EQ (none.depthToTargetValue (5.0f, 1.0f, *unit), 1.0f) << "the base, within the range";
    EXPECT_EQ (none.targetValueToDepth (0.2f, 0.8f, *unit), 0.0f);
    // Built by hand to pair a real domain with a span of 0, where dividing by the span would give
    // no usable depth.
    EXPECT_EQ (OrluneModAmount::make (18, -1, {}, Domain::Linear, 0.0f, {}).targetValueToDepth (0.2f, 0.8f, *unit),
               0.0f);
    // The base already sits at the top, so the room above is zero.
    EXPECT_EQ (OrluneModAmount::resolve (9, -1, {}).targetValueToDepth (1.0f, 2.0f, *unit), 0.0f);
    EXPECT_EQ (cutoff.targetValueToDepth (20000.0f, 20000.0f, *hz), 0.0f);
}

TEST (OrluneModAmount, DepthsSnapNearZeroAndTheEnds)
{
    // 0.98 itself snaps to the end while 0.979 stays. Depths beyond the ends are held at 1 or -1,
    // and NaN becomes 0, so it cannot spread into later sums.
    const std::pair<float, float> snaps[] = {
        {0.98f, 1.0f},   {-0.98f, -1.0f}, {0.979f, 0.979f}, {0.0004f, 0.0f}, {-0.0004f, 0.0f},
        {0.0006f, 0.0006f}, {3.0f, 1.0f},  {-3.0f, -1.0f},   {std::nanf (""), 0.0f},
    };
    for (const auto& [depth, snapped] : snaps)
        EXPECT_EQ (OrluneModAmount::snapDepth (depth), snapped) << depth;

    // A value that counts as zero loses its sign, and 0 decimals does not round to a whole number:
    // a third keeps six digits.
    const std::tuple<float, int, const char*> numbers[] = {
        {1.5f, 1, "+1.5"}, {-2.0f, 0, "-2"}, {0.0004f, 2, "0.00"}, {-0.0004f, 0, "0"}, {0.333333343f, 0, "+0.333333"},
    };
    for (const auto& [value, decimals, text] : numbers)
        EXPECT_EQ (OrluneModAmount::formatSigned (value, decimals), text) << value;
}
} // namespace
