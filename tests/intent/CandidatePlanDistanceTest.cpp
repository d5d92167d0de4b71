/*
 * Pins the measures that tell how far apart two candidate plans are: a weighted distance between
 * filter stages, the Jaccard distance between string sets, and the collection of role and route
 * keys from macros. The two helpers build plans that differ from the defaults only in the fields a
 * case sets, so each expected number can be traced to a single term.
 */
#include <gtest/gtest.h>

#include "intent/CandidatePlanDistance.h"

#include <cmath>
#include <limits>

using namespace orlune::intent;

namespace
{
VelmiraFilterStagePlan stageAt (float cutoffHz)
{
    VelmiraFilterStagePlan stage;
    stage.active = true;
    stage.cutoffHz = cutoffHz;
    return stage;
}

// An appliedIndex of 0 stands for a macro that was not placed; the collector accepts 1 to 8.
VelmiraMacroPlan macro (int appliedIndex, const char* role,
                        std::initializer_list<std::tuple<const char*, float, bool>> routes)
{
    VelmiraMacroPlan plan;
    plan.appliedMacroIndex = appliedIndex;
    plan.role = role;
    for (const auto& [destination, depth, applied] : routes)
    {
        VelmiraMacroRoutePlan route;
        route.destination = destination;
        route.depth = depth;
        route.applied = applied;
        plan.routes.add (route);
    }
    return plan;
}
} // namespace

TEST (CandidatePlanDistance, StageDistanceWeighsCutoffMostAndSkipsWhatALinkZeroes)
{
    const auto low = stageAt (100.0f);
    const auto high = stageAt (1000.0f);
    // The cutoff term is logarithmic over 20 Hz to 20 kHz, a ratio of 1000. From 100 to 1000 Hz is
    // one decade of three, so a third of the 0.4 weight.
    EXPECT_NEAR (stageControlDistance (low, high, false, false), 0.4 * std::log (10.0) / std::log (1000.0), 1e-5);
    EXPECT_NEAR (stageControlDistance (low, high, false, false), 0.1333, 1e-4);
    EXPECT_FLOAT_EQ (stageControlDistance (low, low, false, false), 0.0f);
    // Out-of-range cutoffs are clamped first: 1 Hz counts as 20 Hz, three decades from 20 kHz.
    EXPECT_NEAR (stageControlDistance (stageAt (1.0f), stageAt (40000.0f), false, false), 0.4, 1e-5);

    auto other = high;
    other.cutoffSemantic = " LINKED_OFFSET_SEMITONES";
    // Stages whose semantics differ pay at least the whole cutoff weight, however close their
    // frequencies are. Semantics are compared without regard to case or outer spaces, as the next
    // case shows by matching the default.
    EXPECT_GE (stageControlDistance (low, other, false, false), 0.4f);
    other = low;
    other.cutoffSemantic = "Absolute_Hz ";
    EXPECT_FLOAT_EQ (stageControlDistance (low, other, false, false), 0.0f);

    auto a = low;
    auto b = low;
    a.cutoffSemantic = b.cutoffSemantic = "linked_offset_semitones";
    a.linkedOffsetSemitones = -48.0f;
    b.linkedOffsetSemitones = 48.0f;
    // Offsets 96 semitones apart reach the full 0.4, with equal cutoffs in Hz.
    EXPECT_NEAR (stageControlDistance (a, b, false, false), 0.4, 1e-6);
    a.cutoffSemantic = b.cutoffSemantic = "linked_spread_semitones";
    b.linkedSpreadSemitones = 30.0f;
    // Only the field that the semantic names is compared: the offsets are still 96 apart here, yet
    // the result is the 0.2 of the spread alone.
    EXPECT_NEAR (stageControlDistance (a, b, false, false), 0.2, 1e-6);
    a.cutoffSemantic = b.cutoffSemantic = "made_up";
    // A semantic the function does not know costs 0.4 even when both stages share it and both
    // cutoffs are 100 Hz.
    EXPECT_NEAR (stageControlDistance (a, b, false, false), 0.4, 1e-6);

    // Resonance 0.5 apart, envelope 10000 apart, drive 1 apart, character 3 apart.
    a = low;
    b = low;
    b.resonance = 0.5f;
    b.envAmount = 10000.0f;
    b.drive = 1.0f;
    b.character = 3;
    EXPECT_NEAR (stageControlDistance (a, b, false, false), 0.1 + 0.075 + 0.15 + 0.1, 1e-6);
    // The third argument drops the envelope's 0.075, the fourth the resonance's 0.1.
    EXPECT_NEAR (stageControlDistance (a, b, true, false), 0.1 + 0.15 + 0.1, 1e-6);
    EXPECT_NEAR (stageControlDistance (a, b, false, true), 0.075 + 0.15 + 0.1, 1e-6);
    b.model = "morph";
    // With different models the character numbers are not compared, and the model itself adds
    // nothing, so just the drive's 0.15 is left.
    EXPECT_NEAR (stageControlDistance (a, b, true, true), 0.15, 1e-6);
    b.model = "unknown";
    EXPECT_NEAR (stageControlDistance (a, b, true, true), 0.15, 1e-6);
}

TEST (CandidatePlanDistance, JaccardDistance)
{
    using Set = std::set<std::string>;
    // Two empty sets have an empty union, so the ratio of shared to total is undefined; they count
    // as identical.
    EXPECT_FLOAT_EQ (jaccardDistance (Set{}, Set{}), 0.0f);
    EXPECT_FLOAT_EQ (jaccardDistance (Set{"a"}, Set{}), 1.0f);
    EXPECT_NEAR (jaccardDistance (Set{"a", "b"}, Set{"a", "c"}), 2.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ (jaccardDistance (Set{"a", "b"}, Set{"b", "a"}), 0.0f);
    EXPECT_FLOAT_EQ (jaccardDistance (Set{"A"}, Set{"a"}), 1.0f);
    // Shared are b and d, the union has five members: 1 - 2/5 = 0.6.
    EXPECT_NEAR (jaccardDistance (Set{"a", "b", "c", "d"}, Set{"b", "d", "e"}), 1.0 - 2.0 / 5.0, 1e-6);
}

TEST (CandidatePlanDistance, KeysComeFromAppliedRoutesOfPlacedMacros)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Roles and destinations are trimmed and lower-cased, so macros 1 and 8 share the role body
    // and their SubLevel routes fall on one key, where -0.3 replaces 0.2. A role is collected only
    // if at least one of its routes qualifies, which is why tone is absent.
    const VelmiraMacroPlan macros[] = {
        macro (1, " Body ", {{"SubLevel ", 0.2f, true}, {"Filter1Drive", 0.1f, false}}),
        macro (0, "air", {{"NoiseLevel", 0.12f, true}}),                      // not placed
        macro (9, "edge", {{"DistDrive", 0.12f, true}}),                      // outside 1..8
        macro (2, "tone", {{"  ", 0.1f, true}, {"Cutoff1", nan, true}}),      // no route qualifies
        macro (8, "BODY", {{"subLevel", -0.3f, true}, {"Osc1Level", 0.1f, true}}), // later depth wins
    };
    PerformanceRouteKeys keys;
    // The second argument is the length of the array above and must change with it.
    collectPerformanceRouteKeys (macros, 5, keys);
    EXPECT_EQ (keys.roles, (std::set<std::string>{"body"}));
    EXPECT_EQ (keys.routes, (std::set<std::string>{"body#sublevel", "body#osc1level"}));
    EXPECT_FLOAT_EQ (keys.depths.at ("body#sublevel"), -0.3f);
    EXPECT_EQ (keys.depths.size(), 2u);
}
