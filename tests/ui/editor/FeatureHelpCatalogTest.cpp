/*
 * Pins the help catalogue's contents and its lookup by id. The first test walks the table in order
 * against a fixed id list and checks counts, filled slots and lookup for each record. The second
 * feeds near-miss ids to the lookup, and the third compares chosen texts word for word. Nothing is
 * built or changed here: the checks read the records that the catalogue's static functions hand
 * out, so a changed text, count or order shows up as a failure.
 */
#include "ui/editor/FeatureHelpCatalog.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
using orlune::help::FeatureHelpCatalog;
using orlune::help::FeatureHelpRecord;

// Decodes the catalogue's raw bytes as UTF-8, because juce::String's plain const char* constructor
// expects ASCII and would garble other characters.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

TEST (FeatureHelpCatalogTest, HoldsTheTwelveTopicsWithConsistentCounts)
{
    const char* const ids[] = {"help.synth",         "help.prism_core", "help.lfo",       "help.filter_core",
                               "help.forge",         "help.envelopes",  "help.macro_bay", "help.sample",
                               "help.living_matrix", "help.arp",        "help.zuzorudiv", "help.global"};
    // Runs parallel to ids, so a topic that is added or moved needs its change at the same index
    // in both arrays.
    const int tabCounts[] = {3, 3, 0, 3, 3, 2, 0, 3, 3, 3, 3, 2};

    const auto& records = FeatureHelpCatalog::records();
    // Has to be a fatal check: the loop below indexes ids and tabCounts with i, and a longer table
    // would read past their ends.
    ASSERT_EQ (records.size(), 12u);
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto& record = records[i];
        SCOPED_TRACE (ids[i]);
        EXPECT_EQ (utf8 (record.id), ids[i]);
        EXPECT_EQ (record.tabCount, tabCounts[i]);
        // Compares addresses, so the lookup must return the table's own record and not an equal
        // copy.
        EXPECT_EQ (FeatureHelpCatalog::find (ids[i]), &record);
        EXPECT_EQ (utf8 (record.learnMoreLabel), "Open Manual");
        EXPECT_TRUE (utf8 (record.title).isNotEmpty() && utf8 (record.headline).isNotEmpty() &&
                     utf8 (record.body).isNotEmpty());

        // Used bullets are texts, the rest null; so for every tab, and unused tabs are empty.
        auto checkBullets = [] (const std::array<const char*, 6>& bullets, int count)
        {
            // A fatal failure in here leaves just the lambda, and the caller's loop goes on with
            // the next tab.
            ASSERT_GE (count, 0);
            ASSERT_LE (count, 6);
            for (int b = 0; b < 6; ++b)
                EXPECT_EQ (bullets[(size_t)b] != nullptr, b < count) << "bullet " << b;
        };
        checkBullets (record.bullets, record.bulletCount);
        for (int t = 0; t < 3; ++t)
        {
            const auto& tab = record.tabs[(size_t)t];
            checkBullets (tab.bullets, tab.bulletCount);
            // Slots from tabCount up must have an empty key and label; with a count of 2, tabs 0
            // and 1 are filled and tab 2 is blank.
            EXPECT_EQ (utf8 (tab.key).isNotEmpty(), t < record.tabCount) << "tab " << t;
            EXPECT_EQ (utf8 (tab.label).isNotEmpty(), t < record.tabCount) << "tab " << t;
            EXPECT_FALSE (tab.hideLearnMore);
            EXPECT_TRUE (utf8 (tab.learnMoreUrl).isEmpty());
        }
    }
}

TEST (FeatureHelpCatalogTest, LookupIsExactAndCaseSensitive)
{
    // These cover the empty id, a bare prefix, changed case, a space at either end, and
    // "help.prism", which is a true prefix of help.prism_core.
    for (const char* id : {"", "help", "HELP.SYNTH", "help.Synth", " help.synth", "help.synth ", "help.prism"})
        EXPECT_EQ (FeatureHelpCatalog::find (id), nullptr) << "'" << id << "'";
}

TEST (FeatureHelpCatalogTest, GlobalTopicTextsAsWritten)
{
    const auto* global = FeatureHelpCatalog::find ("help.global");
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (utf8 (global->title), "GLOBAL");
    EXPECT_EQ (utf8 (global->headline), "Set instrument-wide quality and motion");
    EXPECT_EQ (utf8 (global->body), "GLOBAL contains controls that apply at instrument level rather than to one "
                                    "oscillator or one effect. The current page combines ORLUNE's global quality / "
                                    "oversampling selector with the QuadGrid LFO view.");
    // Four bullets make index 3 the last used slot; stopping here on a mismatch keeps a null
    // pointer out of the text comparison below.
    ASSERT_EQ (global->bulletCount, 4);
    EXPECT_EQ (utf8 (global->bullets[3]), "These controls are broader than a single SYNTH oscillator or FX module.");
    EXPECT_EQ (utf8 (global->tabs[0].key), "quality");
    EXPECT_EQ (utf8 (global->tabs[0].label), "Quality");
    EXPECT_EQ (utf8 (global->tabs[1].key), "global_lfos");
    EXPECT_EQ (utf8 (global->tabs[1].label), "Global LFOs");
    EXPECT_EQ (global->tabs[1].bulletCount, 0);

    const auto* synth = FeatureHelpCatalog::find ("help.synth");
    ASSERT_NE (synth, nullptr);
    EXPECT_EQ (utf8 (synth->tabs[1].label), "Unison");
    // Six bullets fill the whole array, so index 5 below is the final slot.
    EXPECT_EQ (synth->tabs[1].bulletCount, 6);
    EXPECT_EQ (utf8 (synth->tabs[1].bullets[5]), "Chaos (Random), Shadow (Octaves), Fifth (Power).");
}
} // namespace
