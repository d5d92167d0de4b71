/*
 * Checks the text shown for a wavetable slot, first alone and then on the page. The first test
 * gives the text object a lookup into a local map and records the slots it asks for, so it can
 * tell an empty answer from a lookup that was not made. The second sets up a real processor and
 * page and follows one slot through capture, window and published cell.
 */
#include "processor/PluginProcessor.h"
#include "ui/performance/GenomeValueText.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
ORLUNE::WavetableCatalog::Entry genomeValueTextEntry (int slot, const char* name, const char* stableId, bool missing)
{
    ORLUNE::WavetableCatalog::Entry entry;
    entry.slot = slot;
    entry.name = name;
    entry.stableId = stableId;
    entry.missing = missing;
    return entry;
}
} // namespace

TEST (GenomeValueText, NamesTheTableOfAWavetableSlotAndNothingElse)
{
    // Names hold a folder and stray spaces on purpose: the text is the part after the last "/",
    // trimmed. Slots 2 and 3 differ in the missing flag alone, apart from their number.
    std::map<int, ORLUNE::WavetableCatalog::Entry> catalog{
        {2, genomeValueTextEntry (2, "Factory/Glass Bell ", "factory:glass-bell", false)},
        {3, genomeValueTextEntry (3, "Factory/Glass Bell ", "factory:glass-bell", true)},
        {4, genomeValueTextEntry (4, "", "user/Tables/ Dust", false)},
        {5, genomeValueTextEntry (5, "Factory/ ", "factory:blank", false)},
    };
    std::vector<int> asked;
    // The map is captured by reference, so the later edits to it reach the lookup. An unknown slot
    // gets a default entry.
    orlune::performance::GenomeValueText text ([&] (int slot)
    {
        asked.push_back (slot);
        const auto found = catalog.find (slot);
        return found != catalog.end() ? found->second : ORLUNE::WavetableCatalog::Entry{};
    });

    struct Case
    {
        const char* id;
        float value;
        const char* text;
        // The cases with 0 round to 0, are negative, are not a number, exceed an int or belong to
        // another parameter.
        int slotAsked; // 0: the catalog is not asked
    };
    const Case cases[] = {
        {"OSC1_WT_TABLE", 2.5f, "Glass Bell", 2}, // halves go to the even slot
        {"osc2_wt_table", 3.0f, "Missing: Glass Bell", 3},
        {"OSC1_WT_TABLE", 3.5f, "Dust", 4}, // no name: the stable id's last part
        {"OSC1_WT_TABLE", 5.0f, "", 5},     // nothing left after the last "/"
        {"OSC2_WT_TABLE", 9.0f, "", 9},     // no entry holds the slot
        {"OSC1_WT_TABLE", 0.4f, "", 0},
        {"OSC1_WT_TABLE", -3.0f, "", 0},
        {"OSC1_WT_TABLE", std::nanf (""), "", 0},
        {"OSC1_WT_TABLE", 1.0e12f, "", 0},
        {"OSC1_WT_POSITION", 2.0f, "", 0},
        {"FILTER1_CUTOFF", 2.0f, "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        // Cleared for each case, so the comparison also shows that the catalog was asked once at
        // most.
        asked.clear();
        EXPECT_EQ (text (c.id, c.value), c.text);
        EXPECT_EQ (asked, c.slotAsked == 0 ? std::vector<int>{} : std::vector<int>{c.slotAsked});
    }

    // The same slot follows its entry: a file gone, a table renamed.
    EXPECT_EQ (text ("OSC1_WT_TABLE", 2.0f), "Glass Bell");
    // The text object stays the same from here on, so a changed answer shows that it keeps no
    // earlier text.
    catalog[2].missing = true;
    EXPECT_EQ (text ("OSC1_WT_TABLE", 2.0f), "Missing: Glass Bell");
    catalog[2].name = "Factory/Glass Harp";
    EXPECT_EQ (text ("OSC1_WT_TABLE", 2.0f), "Missing: Glass Harp");
    catalog[2].missing = false;
    EXPECT_EQ (text ("OSC1_WT_TABLE", 2.0f), "Glass Harp");
}

TEST (GenomeValueText, ThePageGivesTheGenomeCellOfTheTableSlotItsTablesName)
{
    MirewhelpAudioProcessor processor;
    auto& tree = processor.getValueTreeState();
    auto* engine = tree.getParameter ("OSC1_ENGINE_TYPE");
    auto* table = tree.getParameter ("OSC1_WT_TABLE");
    // The table rung is on the strand only while the oscillator runs its wavetable engine, so this
    // precedes the capture.
    engine->setValueNotifyingHost (engine->convertTo0to1 (1.0f)); // wavetable
    const int slot = 2;
    table->setValueNotifyingHost (table->convertTo0to1 ((float)slot));
    const auto entry = processor.getWavetableCatalogEntryForSlot (slot);
    ASSERT_EQ (entry.slot, slot);
    // An empty name would let the final comparison pass with an empty cell.
    ASSERT_TRUE (entry.name.isNotEmpty());

    PerformancePagePanel page (processor, processor.getPresetManager());
    // Set before the capture, which depends on the page being enabled for it.
    PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive = true;
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (page);
    auto& model = PerformancePagePanelTestAccess::genomeModel (page);
    ASSERT_TRUE (model.ready) << model.lastError;
    const juce::Identifier handle ("OSC1_WT_TABLE");
    const int index = model.strandIndexOf (handle);
    ASSERT_GE (index, 0);
    // Cells exist for visible rungs only, so the window is moved to the table first and the values
    // are published afterwards. The result is ignored, as false can just mean that the window was
    // already in place.
    model.centerWindowOnIndex (index);
    model.publishVisibleValueSnapshot();
    const auto* cell = model.findValueCell (handle);
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->text, entry.name.fromLastOccurrenceOf ("/", false, false).trim());
    EXPECT_NE (cell->text, table->getText (table->getValue(), 96)) << "the name, not the slot number";
}
