/*
 * Covers the rail on the browser's left: which entries it lists, how they are laid out, and how a
 * choice travels from a button through selectSource to onSourceSelected. Most tests use a bare
 * pane, which has the fixed entries alone; pack entries need the browser rig, whose library is
 * scanned for them. Button indices are part of the expectations, since fixed entries come first
 * and packs follow from index 6.
 */
#include "ui/presets/BrowserOverlayRig.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/SourceTreePane.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Reads what the user sees: displayText where it is set, otherwise the button's own text. A pack
// button needs this, as its own text is "Pack: Alpha" while the rail shows "Alpha".
juce::StringArray sourceRailTexts (const orlune::SourceTreePane& pane)
{
    juce::StringArray texts;
    for (auto* button : pane.buttons)
        texts.add (button->displayText.isNotEmpty() ? button->displayText : button->getButtonText());
    return texts;
}
} // namespace

TEST (SourceTreePane, AFreshRailListsTheSourcesUnderTheirHeadingsWithUserOn)
{
    orlune::SourceTreePane pane;
    pane.setSize (196, 587);
    EXPECT_EQ (sourceRailTexts (pane).joinIntoString (","), "Factory,User,Favorites,Recents,Installed,Community");
    for (int i = 0; i < pane.buttons.size(); ++i)
        EXPECT_EQ (pane.buttons[i]->getToggleState(), i == 1) << i;

    ASSERT_EQ (pane.sectionLabels.size(), 2u);
    EXPECT_EQ (pane.sectionLabels[0].second, "LIBRARY");
    EXPECT_EQ (pane.sectionLabels[0].first, juce::Rectangle<int> (8, 8, 180, 24));
    EXPECT_EQ (pane.sectionLabels[1].second, "ONLINE");
    // Headings are 24 high and entries 40: five entries from 32 end at 232, a gap of 4 puts this
    // heading at 236, and the sixth entry starts at 236 + 24 = 260.
    EXPECT_EQ (pane.sectionLabels[1].first.getY(), 236);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (pane.buttons[i]->getBounds(), juce::Rectangle<int> (8, 32 + 40 * i, 180, 40)) << i;
    EXPECT_EQ (pane.buttons[5]->getBounds(), juce::Rectangle<int> (8, 260, 180, 40));

    // Too short for every entry: each keeps its minimum until the height runs out.
    pane.setSize (196, 180);
    // At 180 px the entries shrink to 26. The fifth ends at 32 + 5 * 26 = 162, and the second
    // heading with its gap uses up the rest, so nothing remains for the sixth.
    EXPECT_EQ (pane.buttons[0]->getHeight(), 26);
    EXPECT_EQ (pane.buttons[4]->getBounds(), juce::Rectangle<int> (8, 32 + 26 * 4, 180, 26));
    EXPECT_EQ (pane.buttons[5]->getHeight(), 0) << "past the end";
}

TEST (SourceTreePane, SelectingFindsExactlyOneEntryAndReportsIt)
{
    orlune::SourceTreePane pane;
    std::vector<std::pair<orlune::PresetSourceType, juce::String>> reports;
    pane.onSourceSelected = [&reports] (orlune::PresetSourceType source, juce::String packId)
    { reports.emplace_back (source, packId); };

    // The callback is reached even with dontSendNotification, as the single report below shows.
    EXPECT_TRUE (pane.selectSource (orlune::PresetSourceType::Factory, "FactoryCore", juce::dontSendNotification));
    EXPECT_TRUE (pane.buttons[0]->getToggleState());
    EXPECT_FALSE (pane.buttons[1]->getToggleState());
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].first, orlune::PresetSourceType::Factory);
    EXPECT_EQ (reports[0].second, "FactoryCore");

    // Source and pack id must both match an entry. A miss returns false, reports nothing and
    // leaves the current choice alone.
    EXPECT_FALSE (pane.selectSource (orlune::PresetSourceType::Factory, "", juce::sendNotification));
    EXPECT_FALSE (pane.selectSource (orlune::PresetSourceType::Pack, "Nowhere", juce::sendNotification));
    EXPECT_EQ (reports.size(), 1u);
    EXPECT_TRUE (pane.buttons[0]->getToggleState()) << "the current entry stays on";

    // A click reports its entry, also when it is already on; the entry it turns off stays silent.
    pane.buttons[0]->triggerClick();
    pane.buttons[5]->triggerClick();
    // triggerClick only posts the click, so the messages have to be pumped before the reports are
    // counted.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_EQ (reports.size(), 3u);
    EXPECT_EQ (reports[1].first, orlune::PresetSourceType::Factory);
    EXPECT_EQ (reports[2].first, orlune::PresetSourceType::OnlineCatalog);
    EXPECT_TRUE (reports[2].second.isEmpty());
    EXPECT_TRUE (pane.buttons[5]->getToggleState() && ! pane.buttons[0]->getToggleState());
}

TEST (SourceTreePane, PacksOfTheLibraryFollowTheFixedEntriesInCharacterOrder)
{
    // "Alpha" and "alpha" are separate packs. Character order puts capitals before small letters,
    // hence Alpha, Zed, alpha, beta.
    orlune::test::ui::BrowserOverlayRig rig ({ "Packs/Zed/Z.orlpreset", "Packs/alpha/a.orlpreset",
                                               "Packs/Alpha/A.orlpreset", "Packs/beta/b.orlpreset" });
    auto& rail = rig.browser->sourceTree;
    EXPECT_EQ (sourceRailTexts (rail).joinIntoString (","),
               "Factory,User,Favorites,Recents,Installed,Community,Alpha,Zed,alpha,beta");
    EXPECT_EQ (rail.buttons[6]->getButtonText(), "Pack: Alpha");
    EXPECT_EQ (rail.buttons[6]->iconKind, 7);
    for (int i = 6; i < rail.buttons.size(); ++i)
    {
        EXPECT_FALSE (rail.buttons[i]->getToggleState()) << i;
        EXPECT_EQ (rail.sourceOfButton[rail.buttons[i]], orlune::PresetSourceType::Pack);
    }
    ASSERT_EQ (rail.sectionLabels.size(), 3u);
    EXPECT_EQ (rail.sectionLabels[2].second, "PACKS");

    EXPECT_TRUE (rail.selectSource (orlune::PresetSourceType::Pack, "alpha", juce::dontSendNotification));
    // The choice has to arrive in the browser too, not only switch the button on.
    EXPECT_EQ (rig.browser->currentPackId, "alpha");

    // A rescan replaces the pack entries, all off again.
    rig.browser->updatePacksFromIndex();
    // Still 6 fixed entries plus 4 packs: the old pack buttons are removed, not added to. "alpha"
    // was on before the rescan and must now be off.
    EXPECT_EQ (rail.buttons.size(), 10);
    for (int i = 0; i < rail.buttons.size(); ++i)
        EXPECT_FALSE (rail.buttons[i]->getToggleState() && i >= 6) << i;
}

TEST (SourceTreePane, AnEntryWashesWhileHoveredAndPressed)
{
    const auto& palette = orlune::activeBrowserPalette();
    orlune::SourceRailButton button ("Recents", 3);
    button.setSize (180, 40);
    // Both rows paint with the hover flag set; pressing raises the alpha from 10 to 18.
    for (const auto& [down, alpha] : { std::pair { false, 0x0a }, { true, 0x12 } })
    {
        auto image = orlune::test::ui::blankImage (180, 40);
        juce::Graphics g (image);
        button.paintButton (g, true, down);
        // A spot near the upper right corner, where the wash lies alone on the blank image and its
        // alpha can be read directly.
        const auto wash = image.getPixelAt (170, 4);
        EXPECT_NEAR (wash.getAlpha(), alpha, 1) << down;
        // The colour check is loose because an ARGB image stores premultiplied colour: at alpha 10
        // a channel has only 11 levels, about 25 apart once read back.
        EXPECT_LT (orlune::test::ui::colourDistance (wash, palette.textPrimary), 24);
    }
    auto image = orlune::test::ui::blankImage (180, 40);
    juce::Graphics g (image);
    button.paintButton (g, false, false);
    EXPECT_EQ (image.getPixelAt (170, 4).getAlpha(), 0) << "no wash at rest";
}
