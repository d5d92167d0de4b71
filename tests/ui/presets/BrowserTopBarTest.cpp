/*
 * Checks the browser's top bar on its own: its chips, sort box, search field, clear button and
 * layout. TopBarCalls takes over the bar's callbacks and writes each one down as a short text, so
 * a test can compare exactly what was reported and in which order. Simulated clicks and search
 * text changes are delivered through the message loop, so a test must pump messages before it
 * looks at the record.
 */
#include "ui/presets/BrowserTopBar.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Records every callback of a bar, in order.
struct TopBarCalls
{
    // The callbacks capture this, so the recorder must not be copied or moved and must live as
    // long as the bar can still report.
    explicit TopBarCalls (orlune::BrowserTopBar& bar)
    {
        bar.onSearchTextChanged = [this] (const juce::String& text) { calls.add ("text " + text); };
        bar.onTagsChanged = [this] (orlune::TagSet tags)
        {
            sets.push_back (tags);
            // Only the number of tags goes into the text, so an empty set reads "tags 0"; the set
            // itself is kept in sets.
            calls.add ("tags " + juce::String ((int) tags.flattenAll().size()));
        };
        bar.onSortChanged = [this] (orlune::QuerySort sort) { calls.add ("sort " + juce::String ((int) sort)); };
        bar.onClearAll = [this] { calls.add ("clear"); };
    }
    juce::StringArray calls;
    std::vector<orlune::TagSet> sets;
};

// Finds the first chip with exactly this label, or returns nullptr. The tests use the result
// unchecked, so the label must belong to the bar's current mode, and a chip should be looked up
// again after setMode.
orlune::TagChip* topBarChip (orlune::BrowserTopBar& bar, const juce::String& label)
{
    for (auto* chip : bar.chips)
        if (chip->label == label)
            return chip;
    return nullptr;
}
} // namespace

TEST (BrowserTopBar, ModesBuildTheirChipsSortsAndPlaceholders)
{
    orlune::BrowserTopBar bar;
    TopBarCalls record (bar);
    EXPECT_EQ (bar.mode, orlune::BrowserMode::Local);
    ASSERT_EQ (bar.chips.size(), 20);
    EXPECT_EQ (bar.chips[0]->label, "Bass");
    EXPECT_EQ (bar.chips[19]->label, "Hybrid");
    EXPECT_EQ (bar.searchBox.getTextToShowWhenEmpty(), "Search Presets...");
    EXPECT_EQ (bar.sortBox.getNumItems(), 5);
    EXPECT_EQ (bar.sortBox.getText(), "Name A-Z");
    for (auto* chip : bar.chips)
        EXPECT_FALSE (chip->getToggleState() || chip->getWantsKeyboardFocus()) << chip->label;

    // Switched on silently, so any recorded call would have to come from the mode changes. The
    // state must be gone in Community and must not return with Local.
    bar.chips[0]->setToggleState (true, juce::dontSendNotification);
    bar.setMode (orlune::BrowserMode::Community);
    ASSERT_EQ (bar.chips.size(), 12);
    EXPECT_EQ (bar.sortBox.getNumItems(), 3);
    EXPECT_EQ (bar.sortBox.getSelectedId(), 1);
    EXPECT_EQ (bar.searchBox.getTextToShowWhenEmpty(), "Search Community...");
    for (auto* chip : bar.chips)
        EXPECT_FALSE (chip->getToggleState()) << chip->label;
    bar.setMode (orlune::BrowserMode::Local);
    EXPECT_EQ (bar.chips.size(), 20);
    EXPECT_TRUE (std::none_of (bar.chips.begin(), bar.chips.end(), [] (auto* c) { return c->getToggleState(); }));
    // Delivers whatever the mode changes may have posted, so the empty record also rules out late
    // callbacks.
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_TRUE (record.calls.isEmpty()) << record.calls.joinIntoString (", ");
}

TEST (BrowserTopBar, ChipsFilterTheirOwnListAndCommunityChipsGiveTokens)
{
    orlune::BrowserTopBar bar;
    TopBarCalls record (bar);
    bar.setMode (orlune::BrowserMode::Community);
    // The clicks run in a different order from the expected tokens, which shows that the set
    // follows the chips' order and not the clicks'.
    for (const auto* label : { "Has Preview", "Synth", "Darkpsy" })
        topBarChip (bar, label)->triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_EQ (record.sets.size(), 3u);
    const auto community = record.sets.back();
    EXPECT_TRUE (community.type.empty() && community.genre.empty() && community.character.empty() && community.engine.empty());
    EXPECT_EQ (community.freeform, (std::vector<juce::String> { "class:pure_synth", "genre:darkpsy", "preview:1" }))
        << "in chip order";

    bar.setMode (orlune::BrowserMode::Local);
    record.sets.clear();
    for (const auto* label : { "Hybrid", "FX", "Ambient", "Warm" })
        topBarChip (bar, label)->triggerClick();
    topBarChip (bar, "FX")->triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // Four clicks and a second one on FX give five reports, each holding the whole selection.
    // Index 3 is therefore the state with all four chips on, and index 4 the state without FX.
    ASSERT_EQ (record.sets.size(), 5u);
    EXPECT_EQ (record.sets[3].engine, (std::vector<juce::String> { "Hybrid" }));
    EXPECT_EQ (record.sets[3].type, (std::vector<juce::String> { "FX" }));
    EXPECT_EQ (record.sets[3].genre, (std::vector<juce::String> { "Ambient" }));
    EXPECT_EQ (record.sets[3].character, (std::vector<juce::String> { "Warm" }));
    EXPECT_TRUE (record.sets[3].freeform.empty());
    EXPECT_TRUE (record.sets[4].type.empty()) << "the second click takes FX out again";
}

TEST (BrowserTopBar, ClearSortAndTheSearchField)
{
    orlune::BrowserTopBar bar;
    bar.setBounds (0, 0, 1208, 90);
    TopBarCalls record (bar);

    // Item ids start at 1 and the sort values at 0, so id 4 is recorded as "sort 3".
    bar.sortBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (record.calls, juce::StringArray ({ "sort 3" })) << "Most used";

    bar.searchBox.setText ("pad", true);
    // Waits for two calls because the sort above is already in the record.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&record] { return record.calls.size() == 2; }));
    EXPECT_EQ (record.calls[1], "text pad");
    topBarChip (bar, "Warm")->setToggleState (true, juce::dontSendNotification);

    record.calls.clear();
    bar.clearButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // Clearing also resets the field and the sort, but silently: neither a "text" nor a "sort"
    // call may appear.
    EXPECT_EQ (record.calls, juce::StringArray ({ "tags 0", "clear" }));
    EXPECT_TRUE (bar.searchBox.isEmpty());
    EXPECT_EQ (bar.sortBox.getSelectedId(), 1);
    EXPECT_FALSE (topBarChip (bar, "Warm")->getToggleState());

    // The field takes 256 characters at most.
    bar.searchBox.grabKeyboardFocus();
    bar.searchBox.insertTextAtCaret (juce::String::repeatedString ("x", 300));
    EXPECT_EQ (bar.searchBox.getText().length(), 256);
}

TEST (BrowserTopBar, LaysOutTheTopRowAndTheChipRows)
{
    orlune::BrowserTopBar bar;
    bar.setBounds (0, 0, 1208, 90);
    // Right edges: 1132 + 62 = 1194, which leaves the margin of 14 in 1208. The sort box ends at
    // 976 + 150 = 1126, 6 before the button.
    EXPECT_EQ (bar.clearButton.getBounds(), juce::Rectangle<int> (1132, 12, 62, 34));
    EXPECT_EQ (bar.sortBox.getBounds(), juce::Rectangle<int> (976, 12, 150, 34));
    EXPECT_EQ (bar.titleArea.getX(), 14);
    EXPECT_GE (bar.titleArea.getWidth(), 252);
    EXPECT_LE (bar.searchArea.getWidth(), 470);
    EXPECT_EQ (bar.chips[0]->getBounds().getTopLeft(), juce::Point<int> (14, 60));
    for (auto* chip : bar.chips)
        EXPECT_LE (chip->getRight(), 1208 - 14) << chip->label;

    // Narrower than the margins: nothing left for the title and the field; chips still at 14.
    bar.setBounds (0, 0, 20, 90);
    // The two margins need 28 of the 20 available, so the widths must stop at zero and not turn
    // negative.
    EXPECT_TRUE (bar.titleArea.getWidth() == 0 && bar.searchArea.getWidth() == 0);
    EXPECT_EQ (bar.chips[1]->getX(), 14) << "a chip wider than the row stands alone";

    bar.setBounds (0, 0, 1208, 72);
    bar.setCompact (true);
    // Compact uses a margin of 12: 1138 + 58 = 1196 = 1208 - 12. The chips start at 8 + 30 + 8 =
    // 46.
    EXPECT_EQ (bar.clearButton.getBounds(), juce::Rectangle<int> (1138, 8, 58, 30));
    EXPECT_EQ (bar.chips[0]->getBounds(), juce::Rectangle<int> (12, 46, bar.chips[0]->getBestWidthForHeight (20), 20));
}
