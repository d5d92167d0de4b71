/*
 * Runs the migration on small hand-built states and reads the result back through the tree's
 * children and their "value" properties. The states come from makeState, which gives each PARAM
 * the value 0.5. The first test covers the order, the defaults, the entries already present and a
 * second pass. The second covers how narrowly containsParameter matches an id.
 */
#include "presets/HistoricalGrainMigration.h"

#include "presets/PresetFixtures.h"

#include <gtest/gtest.h>

using namespace ORLUNE::Granular;

TEST (HistoricalGrainMigration, AddsEveryMissingGrainEntryInTableOrderAndKeepsPresentOnes)
{
    // Two of the three starting ids are grain entries. They get values other than 0.5 below, so an
    // overwrite or a reset would show.
    auto state = orlune::test::makeState ({"MASTER_LEVEL", "OSC2_GRAIN_SEED", "MOD7_GRAIN_DST"});
    state.getChildWithProperty ("id", "OSC2_GRAIN_SEED").setProperty ("value", 0.9, nullptr);
    state.getChildWithProperty ("id", "MOD7_GRAIN_DST").setProperty ("value", 4.0, nullptr);

    migrateHistoricalStateInPlace (state);

    // The three given children keep positions 0 to 2 and the missing ones follow. The oscillator
    // entries fill 3 to 29, which is 27 because OSC2_GRAIN_SEED is already there. The modulation
    // entries fill 30 to 60, which is 31 of 32 because MOD7_GRAIN_DST is there.
    ASSERT_EQ (state.getNumChildren(), 3 + 27 + 31);
    const auto idAt = [&] (int i) { return state.getChild (i).getProperty ("id").toString(); };
    EXPECT_EQ (idAt (3), "OSC1_GRAINFIELD_ENABLE");
    EXPECT_EQ (idAt (4), "OSC1_GRAIN_POSITION");
    EXPECT_EQ (idAt (29), "OSC2_GRAIN_FREEZE");
    EXPECT_EQ (idAt (30), "MOD1_GRAIN_DST");
    EXPECT_EQ (idAt (60), "MOD32_GRAIN_DST");

    // The comparison is exact. The f suffix matters, since 0.08f widened to double is not equal to
    // 0.08.
    const std::pair<const char*, double> values[] = {{"OSC1_GRAIN_SIZE_MS", 90.0},  {"OSC1_GRAIN_DENSITY", 12.0},
                                                     {"OSC2_GRAIN_SPRAY", 0.08f},   {"OSC2_GRAIN_COHERENCE", 0.72f},
                                                     {"OSC1_GRAIN_STEREO_FIELD", 0.55f}, {"MOD1_GRAIN_DST", 0.0},
                                                     {"OSC2_GRAIN_SEED", 0.9},      {"MOD7_GRAIN_DST", 4.0}};
    for (const auto& [id, value] : values)
        EXPECT_EQ ((double)state.getChildWithProperty ("id", id).getProperty ("value"), value) << id;

    // A second pass finds nothing missing; an invalid tree stays invalid.
    migrateHistoricalStateInPlace (state);
    EXPECT_EQ (state.getNumChildren(), 61);
    juce::ValueTree invalid;
    migrateHistoricalStateInPlace (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST (HistoricalGrainMigration, LooksOnlyAtDirectParameterChildrenByExactId)
{
    auto state = orlune::test::makeState ({"osc1_grain_seed"});
    juce::ValueTree nested ("Group");
    // A tree node has one parent at a time, so the PARAM is copied out of its temporary state
    // before it goes into the group.
    nested.appendChild (orlune::test::makeState ({"OSC1_GRAIN_SEED"}).getChild (0).createCopy(), nullptr);
    state.appendChild (nested, nullptr);
    juce::ValueTree notAParameter ("NOTE");
    notAParameter.setProperty ("id", "OSC1_GRAIN_POSITION", nullptr);
    state.appendChild (notAParameter, nullptr);

    EXPECT_FALSE (containsParameter (state, "OSC1_GRAIN_SEED"));
    EXPECT_FALSE (containsParameter (state, "OSC1_GRAIN_POSITION"));
    EXPECT_TRUE (containsParameter (state, "osc1_grain_seed"));
}
