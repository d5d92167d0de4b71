/*
 * Writes the parameters of a ready-made sound over the state, taken from one row of a constant
 * table that a descriptor of the spec selects. Both public stages run the same template: it finds
 * the row, builds a guarded writer, writes the tables, envelope and filter common to both row
 * types, then calls the stage's own lambda for the remaining fields. The returned bool tells the
 * caller whether a row was applied.
 */
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/SoundRecipeTables.h"

#include <algorithm>

// The named-sound stages: the first archetype, else the first instrument, whose id is a
// descriptor of the spec is written over what the audible mapping left.
namespace orlune::intent
{
namespace
{
// Slot 4 is not a core table though its neighbours are, so a range check from 1 to 7 can't replace
// this list.
bool isCoreTableSlot (std::int32_t slot)
{
    return slot == 1 || slot == 2 || slot == 3 || slot == 5 || slot == 6 || slot == 7;
}

// The first candidate of a request keeps to the core tables; the others use the row's own.
std::pair<std::int32_t, std::int32_t> tableSlotsFor (std::int32_t osc1Table, std::int32_t osc2Table,
                                                     std::int32_t candidateIndex)
{
    if (candidateIndex != 0)
        return {osc1Table, osc2Table};
    // On candidate 0 a non-core first table borrows the second one before falling back to slot 1,
    // while a non-core second table goes straight to 1. Rows of 12 and 3 give 3 and 3, rows of 5
    // and 20 give 5 and 1, and rows of 12 and 20 give 1 and 1.
    const auto first = isCoreTableSlot (osc1Table) ? osc1Table : (isCoreTableSlot (osc2Table) ? osc2Table : 1);
    return {first, isCoreTableSlot (osc2Table) ? osc2Table : 1};
}

// Table order decides, not the order of the spec's descriptors: when two rows match, the earlier
// one wins, so moving rows can change the sound. The result points into the table itself, and is
// null when no id matches.
template <typename Row, std::size_t N>
const Row* firstDescribedRow (const std::array<Row, N>& table, const OrluneIntentSpec& spec)
{
    for (const auto& row : table)
        if (hasDescriptor (spec, juce::String (row.id.data(), row.id.size())))
            return &row;
    return nullptr;
}

// Writes through the recipe gate; a kept (negative) value writes nothing.
struct RecipeRowWriter
{
    GuardedParamWriter& writer;

    void operator() (const char* id, float value) const
    {
        // Zero is a real value and is written, so a row can take a mix or a sustain down to
        // nothing.
        if (value >= 0.0f)
            writer.writeRecipeParam (id, value);
    }
};

// The rows' shared head: tables, envelope and filter.
template <typename Row>
void writeRowBody (const RecipeRowWriter& write, GuardedParamWriter& writer, const Row& row,
                   std::int32_t candidateIndex)
{
    const auto [slot1, slot2] = tableSlotsFor (row.osc1Table, row.osc2Table, candidateIndex);
    // The tables have no keep value: both oscillators get one from any row that matches.
    writer.writeRecipeParam ("OSC1_WT_TABLE", (float)slot1);
    writer.writeRecipeParam ("OSC2_WT_TABLE", (float)slot2);
    write ("ATTACK", row.attack);
    write ("DECAY", row.decay);
    write ("SUSTAIN", row.sustain);
    write ("RELEASE", row.release);
    // The sign is tested on the raw row value, before the conversion, since the cutoff scale is
    // meant for 0..1 and not for the keep marker.
    if (row.cutoff >= 0.0f)
        writer.writeRecipeParam ("FILTER1_CUTOFF", recipeCutoffHz (row.cutoff, row.soundType));
    write ("FILTER1_RESONANCE", row.resonance);
    write ("FILTER1_DRIVE", row.drive);
    // An amount of 0.25 becomes 1600 Hz of envelope sweep.
    if (row.envAmount >= 0.0f)
        writer.writeRecipeParam ("FILTER1_ENV_AMOUNT", 6400.0f * row.envAmount);
}

void writeFmAmount (GuardedParamWriter& writer, float fmAmount)
{
    // A kept amount leaves the second oscillator's fine tune alone as well as the depth.
    if (fmAmount < 0.0f)
        return;
    // An amount of 0 still writes a depth of 1, so only a negative one means no change. 0.3 gives
    // 1.78, and from about 0.46 upwards the cap of 2.2 holds.
    writer.writeRecipeParam ("FM_DEPTH_A_B", std::min (2.2f, 1.0f + 2.6f * fmAmount));
    writer.writeRecipeParam ("OSC2_FINE", 0.0f);
}

// Has no keep check of its own, so callers must test the row's value first.
void writeBoth (GuardedParamWriter& writer, const char* osc1Id, const char* osc2Id, float value)
{
    writer.writeRecipeParam (osc1Id, value);
    writer.writeRecipeParam (osc2Id, value);
}
// Applies the first row of the table whose id is a descriptor of the spec: tables, envelope
// and filter, then the table's own fields, then the report line. False when no row matches.
template <typename Row, std::size_t N, typename WriteFields>
bool applyFirstDescribedRow (const OrlunePatchCompiler& compiler, const std::array<Row, N>& table, const char* kind,
                             juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                             const IntentParameterCatalog& catalog, OrluneCompileReport& report,
                             WriteFields writeFields)
{
    // The lookup comes before the writer is built, so a spec without a match returns with state
    // and report untouched here.
    const auto* row = firstDescribedRow (table, spec);
    if (row == nullptr)
        return false;

    // The writer takes the candidate's plan by pointer, which stays valid because the recipe
    // outlives this local writer.
    GuardedParamWriter writer (compiler, catalog, state, report, detectVelmiraSuppressors (spec),
                               &recipe.candidatePlan);
    const RecipeRowWriter write{writer};
    writeRowBody (write, writer, *row, recipe.candidateIndex);
    // Runs after the shared fields, so a parameter written in both places would end with the
    // lambda's value.
    writeFields (writer, write, *row);
    report.appliedActions.add (juce::String (kind) +
                               " recipe applied: " + juce::String (row->id.data(), row->id.size()) + " (variation " +
                               juce::String (recipe.candidateIndex) + ").");
    return true;
}
} // namespace

bool OrlunePatchCompiler::applyArchetypeRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                OrluneCompileReport& report) const
{
    return applyFirstDescribedRow (
        *this, kArchetypeRecipes, "Archetype", state, recipe, spec, catalog, report,
        [] (GuardedParamWriter& writer, const RecipeRowWriter& write, const ArchetypeRecipe& row)
        {
            write ("SUB_LEVEL", row.subLevel);
            // A glide of 0.5 becomes 90 ms.
            if (row.glide >= 0.0f)
                writer.writeRecipeParam ("GLIDE_TIME", 180.0f * row.glide);
            writeFmAmount (writer, row.fmAmount);
            if (row.unisonVoices > 0)
                writeBoth (writer, "OSC1_UNISON_VOICES", "OSC2_UNISON_VOICES", (float)row.unisonVoices);
            if (row.unisonDetune >= 0.0f)
                writeBoth (writer, "OSC1_UNISON_DETUNE", "OSC2_UNISON_DETUNE", row.unisonDetune);
            if (row.unisonSpread >= 0.0f)
                writeBoth (writer, "OSC1_UNISON_SPREAD", "OSC2_UNISON_SPREAD", row.unisonSpread);
            write ("CHORUS_MIX", row.chorusMix);
            write ("DELAY_MIX", row.delayMix);
            write ("REVERB_MIX", row.reverbMix);
            write ("NOISE_LEVEL", row.noiseLevel);
            write ("DIST_MIX", row.distMix);
            // An explicit mode wins and the row's warpAmount is then ignored. With mode 3 and a
            // kept warpModeAmount, the mode changes while the state's amount stays. With mode -1
            // and a warpAmount of 0.4, both oscillators get mode 6 at 0.4. When the mode and
            // warpAmount are both negative, nothing about the warp is written.
            if (row.warpMode >= 0)
            {
                writeBoth (writer, "OSC1_WARP_MODE", "OSC2_WARP_MODE", (float)row.warpMode);
                if (row.warpModeAmount >= 0.0f)
                    writeBoth (writer, "OSC1_WARP_AMOUNT", "OSC2_WARP_AMOUNT", row.warpModeAmount);
            }
            else if (row.warpAmount >= 0.0f)
            {
                writeBoth (writer, "OSC1_WARP_MODE", "OSC2_WARP_MODE", 6.0f);
                writeBoth (writer, "OSC1_WARP_AMOUNT", "OSC2_WARP_AMOUNT", row.warpAmount);
            }
            // This can only switch the arpeggiator on: a row with 0 leaves it as the state has it,
            // even if it is already running.
            if (row.arpOn != 0)
                writer.writeRecipeParam ("ARP_ON", 1.0f);
        });
}

bool OrlunePatchCompiler::applyInstrumentRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                 const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                 OrluneCompileReport& report) const
{
    return applyFirstDescribedRow (
        *this, kInstrumentRecipes, "Instrument", state, recipe, spec, catalog, report,
        [] (GuardedParamWriter& writer, const RecipeRowWriter& write, const InstrumentRecipe& row)
        {
            // An instrument never keeps a warp.
            writeBoth (writer, "OSC1_WARP_AMOUNT", "OSC2_WARP_AMOUNT", 0.0f);
            // Just the amount is cleared and the warp mode stays. Instrument rows have no fields
            // for sub, glide, unison, noise, distortion or arpeggiator, so this stage leaves those
            // as earlier stages set them.
            write ("CHORUS_MIX", row.chorusMix);
            write ("REVERB_MIX", row.reverbMix);
            write ("DELAY_MIX", row.delayMix);
            writeFmAmount (writer, row.fmAmount);
        });
}
} // namespace orlune::intent
