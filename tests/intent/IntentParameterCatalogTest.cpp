/*
 * Pins the catalogue of parameters that intent code may use, so that a changed, moved or lost row
 * fails a test. One test fixes row positions, counts and the rules that every row must keep; the
 * second looks rows up by id and lists ids that must stay unknown; the third loads the golden
 * parameter layout and holds each row against it. Each test builds its own catalogue, and
 * expectRow does the field comparison for the first two.
 */
#include <gtest/gtest.h>

#include "intent/IntentParameterCatalog.h"
#include "support/GoldenParameterLayout.h"

#include <cmath>
#include <map>
#include <set>

using namespace orlune::intent;

namespace
{
// Uses EXPECT checks throughout, so one wrong row reports all its differing fields, and the trace
// puts the row's id beside each. The description need only be non-empty here.
void expectRow (const IntentApprovedParameter& row, const juce::String& id, float min, float max, float def,
                bool discrete, bool toggle)
{
    SCOPED_TRACE (row.id.toStdString());
    EXPECT_EQ (row.id, id);
    EXPECT_FLOAT_EQ (row.minValue, min);
    EXPECT_FLOAT_EQ (row.maxValue, max);
    EXPECT_FLOAT_EQ (row.defaultValue, def);
    EXPECT_EQ (row.discrete, discrete);
    EXPECT_EQ (row.toggle, toggle);
    EXPECT_TRUE (row.description.isNotEmpty());
}
} // namespace

TEST (IntentParameterCatalog, RowsRunFromAttackToTheAmpEnvelopeModeWithTheRouteSlotsInTheMiddle)
{
    const IntentParameterCatalog catalog;
    const auto& rows = catalog.rows();
    // Must stop the test on a mismatch, because fixed indexes up to 185 follow.
    ASSERT_EQ (rows.size(), 187u);

    expectRow (rows.front(), "ATTACK", 0.0005f, 4.0f, 0.005f, false, false);
    EXPECT_EQ (rows.front().description, "Amp envelope attack seconds.");
    expectRow (rows[91], "LFO4_ENVELOPE", 0.0f, 1.0f, 0.0f, false, true);
    expectRow (rows[185], "OSC2_WT_TABLE", 1.0f, 34.0f, 1.0f, true, false);
    // A Transform's envelope words switch the amplitude from the start-up gate MSEG to its DAHDSR.
    expectRow (rows.back(), "AMP_MODE_SWITCH", 0.0f, 1.0f, 1.0f, true, false);

    // Rows 93..140: MOD1..MOD8 (the planner's routes), then MOD9..MOD16 (performance routes).
    for (int slot = 1; slot <= 16; ++slot)
    {
        // Each slot takes three rows in the order SRC, DST, DEPTH: slot 1 gives 92, so indexes 92
        // to 94, and slot 16 gives 137, so 137 to 139. That is why index 140 below is the first
        // row after these routes.
        const auto base = static_cast<std::size_t> (92 + (slot - 1) * 3);
        const auto prefix = "MOD" + juce::String (slot) + "_";
        expectRow (rows[base], prefix + "SRC", 0.0f, 25.0f, 0.0f, true, false);
        expectRow (rows[base + 1], prefix + "DST", 0.0f, 246.0f, 0.0f, true, false);
        expectRow (rows[base + 2], prefix + "DEPTH", -1.0f, 1.0f, 0.0f, false, false);
        const auto* purpose = slot <= 8 ? "R3.2 P0 modulation" : "Velmira semantic performance";
        EXPECT_EQ (rows[base + 1].description, juce::String (purpose) + " route destination.");
    }
    EXPECT_EQ (rows[140].id, "OSC2_LEVEL");

    std::set<juce::String> ids;
    int discrete = 0, toggles = 0;
    for (const auto& row : rows)
    {
        EXPECT_TRUE (ids.insert (row.id).second) << "duplicate " << row.id;
        EXPECT_LE (row.minValue, row.defaultValue) << row.id;
        EXPECT_GE (row.maxValue, row.defaultValue) << row.id;
        // A toggle may not also be discrete, as checked below, so the two counts never overlap: 73
        // and 18 leave 96 of the 187 rows continuous.
        discrete += row.discrete ? 1 : 0;
        toggles += row.toggle ? 1 : 0;
        if (row.toggle)
        {
            EXPECT_TRUE (row.minValue == 0.0f && row.maxValue == 1.0f && !row.discrete) << row.id;
        }
        if (row.discrete)
        {
            EXPECT_TRUE (std::floor (row.minValue) == row.minValue && std::floor (row.maxValue) == row.maxValue)
                << row.id;
        }
    }
    EXPECT_EQ (discrete, 73);
    EXPECT_EQ (toggles, 18);
}

TEST (IntentParameterCatalog, FindMatchesTrimmedIdsExactly)
{
    const IntentParameterCatalog catalog;

    ASSERT_TRUE (catalog.find (" ATTACK ").has_value());
    // Spaces, tabs and line ends around the id are ignored, but the row returned carries the clean
    // id.
    EXPECT_EQ (catalog.find ("\tATTACK\n")->id, "ATTACK");
    for (const auto* miss : {"attack", "Attack", "", "ATTACK_", "OSC3_LEVEL"})
        EXPECT_FALSE (catalog.find (miss).has_value()) << miss;

    // Only slots 1..16 and 30..32 of the 32 route slots are approved.
    for (int slot = 17; slot <= 29; ++slot)
        for (const auto* suffix : {"_SRC", "_DST", "_DEPTH"})
            EXPECT_FALSE (catalog.find ("MOD" + juce::String (slot) + suffix).has_value()) << slot << suffix;

    expectRow (*catalog.find ("MOD16_DEPTH"), "MOD16_DEPTH", -1.0f, 1.0f, 0.0f, false, false);
    // Slot 30 accepts destinations up to 12 only, against 246 for slots 1 to 16.
    expectRow (*catalog.find ("MOD30_DST"), "MOD30_DST", 0.0f, 12.0f, 0.0f, true, false);
    expectRow (*catalog.find ("MOD8_DST"), "MOD8_DST", 0.0f, 246.0f, 0.0f, true, false);
    // A generated write can never pick the sample engine (2).
    expectRow (*catalog.find ("OSC1_ENGINE_TYPE"), "OSC1_ENGINE_TYPE", 0.0f, 1.0f, 1.0f, true, false);
    expectRow (*catalog.find ("OSC2_ENGINE_TYPE"), "OSC2_ENGINE_TYPE", 0.0f, 1.0f, 1.0f, true, false);
    // Defaults assumed for a parameter missing from a seed, not the layout's defaults.
    expectRow (*catalog.find ("FILTER1_TYPE"), "FILTER1_TYPE", 0.0f, 12.0f, 1.0f, true, false);
    expectRow (*catalog.find ("MOD1_DEPTH"), "MOD1_DEPTH", -1.0f, 1.0f, 0.0f, false, false);
    expectRow (*catalog.find ("FILTER_LINK"), "FILTER_LINK", 0.0f, 1.0f, 0.0f, false, true);
    expectRow (*catalog.find ("VISUALIZATION_MODE"), "VISUALIZATION_MODE", 0.0f, 5.0f, 3.0f, true, false);
}

TEST (IntentParameterCatalog, EveryRowIsALayoutParameterWithinItsRange)
{
    std::map<juce::String, orlune::test::GoldenParameter> layout;
    for (const auto& p : orlune::test::loadGoldenParameterLayout())
        layout[p.id] = p;
    // An empty layout would otherwise show up as a missing parameter on the first row.
    ASSERT_FALSE (layout.empty());

    const IntentParameterCatalog catalog;
    for (const auto& row : catalog.rows())
    {
        const auto it = layout.find (row.id);
        ASSERT_NE (it, layout.end()) << row.id << " is not a parameter";
        // The approved range may be narrower than the layout's but may not reach outside it.
        EXPECT_GE (row.minValue, it->second.start) << row.id;
        EXPECT_LE (row.maxValue, it->second.end) << row.id;
    }
}
