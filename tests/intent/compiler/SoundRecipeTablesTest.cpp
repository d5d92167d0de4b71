/*
 * Pins the contents of the archetype and instrument recipe tables: their sizes, sample rows, the
 * encodings of their columns and the cutoff conversion. A shared check then walks each table whole
 * and ties its ids to the lexicon's descriptor entries. Some rows are reached by index, so
 * inserting or moving a row means updating the indexes here as well as the size.
 */
#include "intent/compiler/SoundRecipeTables.h"
#include "intent/lexicon/LexiconTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace
{
using namespace orlune::intent;

// Shared checks of both tables: unique ids, built-in slots, and no row the lexicon can never
// select (each id is the canonical intent of a descriptor row).
template <typename Table> void expectSelectableRows (const Table& table)
{
    std::set<std::string_view> intents;
    for (const auto& entry : lexicon::kDescriptorEntries)
        intents.insert (entry.canonicalIntent);

    std::set<std::string_view> ids;
    for (const auto& row : table)
    {
        // insert reports false in its second member when the id is already in the set, so
        // collecting the ids and finding duplicates is one step.
        EXPECT_TRUE (ids.insert (row.id).second) << "duplicate " << row.id;
        EXPECT_TRUE (intents.count (row.id) == 1) << row.id << " is no descriptor's canonical intent";
        for (const auto slot : {row.osc1Table, row.osc2Table})
            EXPECT_TRUE (slot >= 1 && slot <= 34) << row.id;
    }
}

TEST (SoundRecipeTables, ArchetypesAreCompleteAndSelectable)
{
    // Stops the test on a wrong size, because the fixed indexes below, up to 44, would otherwise
    // read past the end of a shorter table.
    ASSERT_EQ (kArchetypeRecipes.size(), 70u);
    const auto& first = kArchetypeRecipes.front();
    EXPECT_EQ (first.id, "clean_sub");
    EXPECT_EQ (first.soundType, SoundType::bass);
    EXPECT_EQ (first.osc1Table, 1);
    EXPECT_EQ (first.osc2Table, 6);
    EXPECT_FLOAT_EQ (first.cutoff, 0.28f);
    EXPECT_FLOAT_EQ (first.subLevel, 0.7f);
    EXPECT_FLOAT_EQ (first.glide, 0.02f);
    // Three ways to say that a row leaves a field alone: kKeep for the amount columns, 0 for the
    // unison voices and -1 for the warp mode. None of them is a value to write.
    EXPECT_EQ (first.fmAmount, kKeep);
    EXPECT_EQ (first.unisonVoices, 0);
    EXPECT_EQ (first.warpMode, -1);

    const auto& last = kArchetypeRecipes.back();
    EXPECT_EQ (last.id, "dub_stab");
    EXPECT_EQ (last.soundType, SoundType::stab);
    EXPECT_EQ (last.osc1Table, 2);
    EXPECT_EQ (last.osc2Table, 5);
    EXPECT_FLOAT_EQ (last.release, 0.38f);
    EXPECT_FLOAT_EQ (last.delayMix, 0.28f);
    EXPECT_FLOAT_EQ (last.reverbMix, 0.22f);
    EXPECT_EQ (last.chorusMix, kKeep);

    // The encodings of the warp and unison columns.
    const auto& acidLine = kArchetypeRecipes[3];
    EXPECT_EQ (acidLine.id, "acid_line_bass");
    // A row can set a warp in two ways. Here it names mode 7 with its own amount in warpModeAmount
    // and keeps warpAmount; the rubber row below has no mode and fills warpAmount instead.
    EXPECT_EQ (acidLine.warpMode, 7);
    EXPECT_FLOAT_EQ (acidLine.warpModeAmount, 0.18f);
    EXPECT_EQ (acidLine.warpAmount, kKeep);
    const auto& rubber = kArchetypeRecipes[10];
    EXPECT_EQ (rubber.warpMode, -1);
    EXPECT_FLOAT_EQ (rubber.warpAmount, 0.12f);
    const auto& warmPad = kArchetypeRecipes[22];
    EXPECT_EQ (warmPad.unisonVoices, 5);
    // The unison columns are independent: this row sets five voices and a spread while its detune
    // stays as the seed has it.
    EXPECT_EQ (warmPad.unisonDetune, kKeep);
    EXPECT_FLOAT_EQ (warmPad.unisonSpread, 0.7f);
    EXPECT_EQ (kArchetypeRecipes[44].arpOn, 1);
    EXPECT_EQ (kArchetypeRecipes[43].arpOn, 0);

    expectSelectableRows (kArchetypeRecipes);
}

TEST (SoundRecipeTables, InstrumentsAreCompleteAndSelectable)
{
    ASSERT_EQ (kInstrumentRecipes.size(), 37u);
    const auto& first = kInstrumentRecipes.front();
    EXPECT_EQ (first.id, "electric_piano");
    EXPECT_EQ (first.soundType, SoundType::keys);
    EXPECT_EQ (first.osc1Table, 2);
    EXPECT_EQ (first.osc2Table, 4);
    EXPECT_FLOAT_EQ (first.chorusMix, 0.22f);
    EXPECT_FLOAT_EQ (first.reverbMix, 0.16f);
    EXPECT_EQ (first.delayMix, kKeep);

    const auto& last = kInstrumentRecipes.back();
    EXPECT_EQ (last.id, "sitar");
    EXPECT_EQ (last.soundType, SoundType::lead);
    EXPECT_EQ (last.osc2Table, 18);
    EXPECT_FLOAT_EQ (last.decay, 0.54f);
    EXPECT_FLOAT_EQ (last.resonance, 0.28f);
    EXPECT_EQ (last.fmAmount, kKeep);
    EXPECT_FLOAT_EQ (kInstrumentRecipes[27].fmAmount, 0.18f); // tubular_bells

    expectSelectableRows (kInstrumentRecipes);
}

TEST (SoundRecipeTables, CutoffScaleDependsOnTheBassType)
{
    // The same fraction means a lower cutoff for a bass: on the scale of the other types, 520 +
    // 6200 × fraction, 0.28 would give 2256 instead of 1524. A fraction of 0 still leaves a lead
    // at 520.
    EXPECT_FLOAT_EQ (recipeCutoffHz (0.28f, SoundType::bass), 1524.0f);
    EXPECT_FLOAT_EQ (recipeCutoffHz (0.78f, SoundType::pad), 5356.0f);
    EXPECT_FLOAT_EQ (recipeCutoffHz (0.0f, SoundType::lead), 520.0f);
}
} // namespace
