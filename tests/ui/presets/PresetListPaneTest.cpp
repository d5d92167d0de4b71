/*
 * Drives the preset list without a real mouse or window: rows go in through setResults, gestures
 * go in as hand-made events, and callbacks come out as lines of a log whose order is compared.
 * Column layout and row heights are checked as plain numbers, and row contents by recording the
 * text a paint draws or by comparing pixels. The browser palette is shared state outside the pane,
 * so each rig sets it on construction and a test that wants another theme must assign it
 * afterwards.
 */
#include "ui/presets/PresetListPane.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/MissingGlyphBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The path is only named here, no file is created. Without a file name stateFile stays at its
// default, which makes the selection key fall back to pack and name.
orlune::PresetInfo listRow (const juce::String& name, const juce::String& file = {})
{
    orlune::PresetInfo p;
    p.name = name;
    if (file.isNotEmpty())
        p.stateFile = juce::File ("/tmp/list-pane").getChildFile (file);
    return p;
}

// A pane of the browser's list size; the list box is 722 wide and does not scroll.
struct ListPaneRig
{
    // The callbacks capture this rig's address and write into its log, so the rig must stay where
    // it was built for as long as the pane can call back.
    ListPaneRig()
    {
        // This overwrites the palette for the whole process, including one that a test assigned
        // before building the rig.
        orlune::activeBrowserPalette() = orlune::makeLegacyDarkBrowserPalette();
        // The expected list box follows from this size: 734 less 6 on either side is 722, and 587
        // less 38 above and 6 below is 543.
        pane.setBounds (0, 0, 734, 587);
        pane.onSelectionChanged = [this] (const orlune::PresetInfo& p) { log.add ("selected " + p.name); };
        pane.onPresetActivated = [this] (const orlune::PresetInfo& p) { log.add ("activated " + p.name); };
        pane.onPresetConfirmed = [this] (const orlune::PresetInfo& p) { log.add ("confirmed " + p.name); };
        pane.onToggleFavorite = [this] (const orlune::PresetInfo& p) { log.add ("heart " + p.name); };
        // The area is logged as "x y width height", so a test can check the rectangle together
        // with the preset.
        pane.onShowIngredients = [this] (const orlune::PresetInfo& p, juce::Rectangle<int> area)
        { log.add ("info " + p.name + " " + area.toString()); };
    }

    // Builds the event a row would receive. `x` counts from the row's left edge and picks the
    // column, y stays at 10, and `clicks` is the running click count, so 2 stands for the second
    // press of a double click.
    juce::MouseEvent clickOnRow (int row, int x, int clicks, bool right = false)
    {
        auto* rowComponent = pane.listBox.getComponentForRowNumber (row);
        // A row may have no component, for instance when it is out of view; the list box then
        // serves as the event's component, since the event needs one.
        auto& target = rowComponent != nullptr ? *rowComponent : (juce::Component&) pane.listBox;
        const auto mods = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return { source, juce::Point<float> ((float) x, 10.0f), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                 juce::Time::getCurrentTime(), juce::Point<float> ((float) x, 10.0f), juce::Time::getCurrentTime(), clicks, false };
    }

    orlune::PresetListPane pane;
    juce::StringArray log;
};
} // namespace

TEST (PresetListPane, ColumnsFollowTheWidth)
{
    ListPaneRig rig;
    EXPECT_EQ (rig.pane.listBox.getBounds(), juce::Rectangle<int> (6, 38, 722, 543));
    // The right-hand columns adjoin without gaps: category 368 to 464, author to 588, date to 664,
    // info to 686, heart to 722. The name takes what is left, from 94 to 360, with 8 px before the
    // category. The glyph is a square of 34 centred in the row: (40 - 34) / 2 = 3.
    const auto c = rig.pane.layoutColumns (722, 40);
    EXPECT_EQ (c.infoColumn, juce::Rectangle<int> (664, 0, 22, 40));
    EXPECT_EQ (c.favoriteColumn, juce::Rectangle<int> (686, 0, 36, 40));
    EXPECT_EQ (c.indexColumn, juce::Rectangle<int> (10, 0, 36, 40));
    EXPECT_EQ (c.glyphColumn, juce::Rectangle<int> (46, 3, 34, 34));
    EXPECT_EQ (c.nameColumn, juce::Rectangle<int> (94, 0, 266, 40));
    EXPECT_EQ (c.categoryColumn, juce::Rectangle<int> (368, 0, 96, 40));
    EXPECT_EQ (c.authorColumn, juce::Rectangle<int> (464, 0, 124, 40));
    EXPECT_EQ (c.dateColumn, juce::Rectangle<int> (588, 0, 76, 40));

    struct Case
    {
        int width;
        bool index, category, author, date;
    };
    // Columns come back one at a time as the width grows: index, category, author, date. The pair
    // 419 and 420 pins the exact width at which the index appears; the other widths only show that
    // their column is there.
    for (const auto& w : { Case { 419, false, false, false, false }, Case { 420, true, false, false, false },
                           Case { 500, true, true, false, false }, Case { 590, true, true, true, false },
                           Case { 680, true, true, true, true } })
    {
        const auto l = rig.pane.layoutColumns (w.width, 40);
        EXPECT_EQ (! l.indexColumn.isEmpty(), w.index) << w.width;
        EXPECT_EQ (! l.categoryColumn.isEmpty(), w.category) << w.width;
        EXPECT_EQ (! l.authorColumn.isEmpty(), w.author) << w.width;
        EXPECT_EQ (! l.dateColumn.isEmpty(), w.date) << w.width;
    }
}

TEST (PresetListPane, RowsKeysAndWhatARowShows)
{
    ListPaneRig rig;
    auto& pane = rig.pane;
    // With a file the key holds the path and leaves the name out, so a renamed preset in the same
    // file stays the same entry. Without one, pack and name have to identify it.
    EXPECT_EQ (orlune::PresetListPane::makePresetSelectionKey (listRow ("A", "a.orlpreset")), "1|file|/tmp/list-pane/a.orlpreset");
    EXPECT_EQ (orlune::PresetListPane::makePresetSelectionKey (listRow ("A")), "1|pack|User|name|A");

    std::vector<orlune::PresetInfo> rows;
    // A thousand rows let the printed index pass three digits: row 0 shows "001", row 999 shows
    // "1000".
    for (int i = 0; i < 1000; ++i)
        rows.push_back (listRow ("Row " + juce::String (i), "r" + juce::String (i) + ".orlpreset"));
    // The blank first tag must be passed over, so the category shown comes from "stab".
    rows[0].tags.type = { " ", "stab" };
    rows[0].scanStatus = 3;
    pane.setResults (rows);
    EXPECT_EQ (pane.listBox.getRowHeight(), 40);
    pane.setCompact (true);
    EXPECT_EQ (pane.listBox.getRowHeight(), 32);
    pane.setCompact (false);

    // Calls the row painter directly at the list's full width, which makes the date and author
    // columns part of the drawing and needs no scrolling to reach row 999.
    const auto drawRow = [&pane] (int row)
    {
        return orlune::test::ui::recordText (722, 40, [&pane, row] (juce::Graphics& g) { pane.paintListBoxItem (row, g, 722, 40, false); });
    };
    const auto first = drawRow (0);
    EXPECT_TRUE (first.contains ("001"));
    // These two checks are ASSERTs because the lines after them dereference what find returns.
    ASSERT_TRUE (first.contains ("Stab"));
    // The category text is the category's accent moved 35 % towards white, not the plain accent.
    EXPECT_EQ (first.find ("Stab")->colour, juce::Colour (0xffd8608a).interpolatedWith (juce::Colours::white, 0.35f));
    ASSERT_TRUE (first.contains ("NEEDSREPAIR"));
    EXPECT_EQ (first.find ("NEEDSREPAIR")->colour, juce::Colours::orange.withAlpha ((juce::uint8) 0xdb));
    EXPECT_TRUE (drawRow (999).contains ("1000"));

    // An Installed row anywhere makes every row tall; the first one carries the band.
    rows[1].source = orlune::PresetSourceType::Installed;
    pane.setResults (rows);
    // The band adds 14 px in both densities: 40 becomes 54, and the compact 32 becomes 46.
    EXPECT_EQ (pane.listBox.getRowHeight(), 54);
    pane.setCompact (true);
    EXPECT_EQ (pane.listBox.getRowHeight(), 46);
}

TEST (PresetListPane, ARefreshKeepsTheSelectedPresetAndReportsItsNewCopy)
{
    ListPaneRig rig;
    auto& pane = rig.pane;
    std::vector<orlune::PresetInfo> rows { listRow ("A", "a.orlpreset"), listRow ("B", "b.orlpreset") };
    pane.setResults (rows);
    pane.listBox.selectRow (1);
    // Selecting B has already logged a report; clearing it leaves only what the refreshes cause.
    rig.log.clear();

    // The same row again, now a favourite: the details hear its new copy once.
    rows[1].favorite = true;
    juce::StringArray favourites;
    // Replaces the rig's own handler, so from here on reports go to `favourites` and not to the
    // log. The " fav" suffix shows whether the new copy or the old one was handed over.
    pane.onSelectionChanged = [&favourites] (const orlune::PresetInfo& p) { favourites.add (p.name + (p.favorite ? " fav" : "")); };
    pane.setResults (rows);
    EXPECT_EQ (favourites, juce::StringArray ({ "B fav" }));
    EXPECT_EQ (pane.listBox.getSelectedRow(), 1);

    // Moved by a new row in front: selected at its new index, reported once.
    favourites.clear();
    rows.insert (rows.begin(), listRow ("0", "0.orlpreset"));
    pane.setResults (rows);
    // B moved from index 1 to 2. The selection follows the preset's key, not its row number.
    EXPECT_EQ (pane.listBox.getSelectedRow(), 2);
    EXPECT_EQ (favourites, juce::StringArray ({ "B fav" }));

    // Its file moved: nothing selected.
    rows[2].stateFile = juce::File ("/tmp/list-pane/elsewhere/b.orlpreset");
    // The key is built from the path, so the moved B counts as another preset although its name is
    // unchanged.
    pane.setResults (rows);
    EXPECT_EQ (pane.listBox.getNumSelectedRows(), 0);
}

TEST (PresetListPane, GesturesReportWhatTheUserDid)
{
    ListPaneRig rig;
    auto& pane = rig.pane;
    // The x values below choose the column at a width of 722: 200 lies in the name (94 to 360),
    // 670 in the info column (664 to 686) and 700 in the heart (686 to 722).
    pane.setResults ({ listRow ("A", "a.orlpreset"), listRow ("B", "b.orlpreset"), listRow ("C", "c.orlpreset") });

    // Body: a click activates; the double click's second click does not, its double click confirms.
    pane.listBoxItemClicked (0, rig.clickOnRow (0, 200, 1));
    pane.listBoxItemClicked (0, rig.clickOnRow (0, 200, 2));
    pane.listBoxItemDoubleClicked (0, rig.clickOnRow (0, 200, 2));
    // The heart toggles on the first click only; its double click confirms nothing.
    pane.listBoxItemClicked (1, rig.clickOnRow (1, 700, 1));
    pane.listBoxItemClicked (1, rig.clickOnRow (1, 700, 2));
    pane.listBoxItemDoubleClicked (1, rig.clickOnRow (1, 700, 2));
    // The right button on the heart toggles, elsewhere nothing.
    pane.listBoxItemClicked (2, rig.clickOnRow (2, 700, 1, true));
    pane.listBoxItemClicked (2, rig.clickOnRow (2, 200, 1, true));
    // Return confirms the row, as a double click does, without an activation first.
    pane.returnKeyPressed (2);
    EXPECT_EQ (rig.log, juce::StringArray ({ "activated A", "confirmed A", "heart B", "heart C", "confirmed C" }));

    // The "i" button hands its area in the pane's coordinates.
    rig.log.clear();
    pane.listBoxItemClicked (1, rig.clickOnRow (1, 670, 1));
    // Column and row offsets are added to the list box's origin: x = 6 + 664 = 670, y = 38 + 1 *
    // 40 = 78.
    EXPECT_EQ (rig.log, juce::StringArray ({ "info B 670 78 22 40" }));

    // Plain arrows load; with shift, and page keys, only the selection moves.
    pane.listBox.selectRow (0);
    rig.log.clear();
    pane.listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    pane.listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    pane.listBox.selectRow (0);
    pane.listBox.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey));
    // Step by step: Down selects and activates B, Shift+Down only selects C, selectRow (0) only
    // selects A, and Page Down runs to the last of the three rows and only selects C.
    EXPECT_EQ (rig.log.joinIntoString (","), "selected B,activated B,selected C,selected A,selected C");
}

// A name in letters Rajdhani lacks draws its letters, not the missing-glyph box the face draws
// for a character no face has, in the dark and the light theme.
TEST (PresetListPane, ANameInOtherLettersIsDrawnNotBoxed)
{
    // Without a face for this character the name itself would be drawn as the box, and the
    // comparison below could not tell the two apart.
    if (orlune::test::ui::charactersNoInstalledFaceHas (juce::String::fromUTF8 ("\xe5\xa4\x9c")).isNotEmpty())
        GTEST_SKIP() << "no installed face has \xe5\xa4\x9c (make deps installs one)";
    using orlune::test::ui::inkBetween;
    const auto night = juce::String::fromUTF8 ("\xe5\xa4\x9c");
    juce::Image gallery (juce::Image::ARGB, 722, 80, true, juce::SoftwareImageType());
    int row = 0;
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* theme = ThemeManager::findThemeByKey (key);
        ASSERT_NE (theme, nullptr);
        // The rig comes before the palette assignment, because its constructor puts the legacy
        // dark palette back.
        ListPaneRig rig;
        orlune::activeBrowserPalette() = orlune::makeBrowserPalette (buildMaterialsForDescriptor (*theme));
        // Paints a list of one row, so three images that differ only in the name can be compared.
        // The panel colour is made opaque first, giving the text the same solid ground each time.
        const auto paintRowNamed = [&rig] (const juce::String& name)
        {
            rig.pane.setResults ({ listRow (name) });
            auto image = orlune::test::ui::blankImage (722, 40);
            juce::Graphics g (image);
            g.fillAll (orlune::activeBrowserPalette().panelFill.withAlpha (1.0f));
            rig.pane.paintListBoxItem (0, g, 722, 40, false);
            return image;
        };
        const auto names = rig.pane.layoutColumns (722, 40).nameColumn;
        // The baseline: the same row with an empty name. Comparing against it leaves just the ink
        // of the name, and limiting the area to the name column keeps the other columns out.
        const auto blank = paintRowNamed ({});
        const auto drawn = inkBetween (paintRowNamed (night), blank, names);
        const auto boxed = inkBetween (paintRowNamed (juce::String::charToString (orlune::test::ui::characterNoFaceHas)),
                                       blank, names);
        // Both drawings must contain ink before their shapes are compared, or an empty result
        // would pass as "not the box".
        EXPECT_GT (drawn.pixels, 12);
        EXPECT_GT (boxed.pixels, 0);
        EXPECT_FALSE (orlune::test::ui::sameShape (drawn, boxed))
            << "drawn " << drawn.bounds.toString() << ", box " << boxed.bounds.toString();
        // For viewing only, nothing is asserted on it: one name mixing accents, a dash, the other
        // letters and a symbol, one strip of 40 px per theme.
        juce::Graphics (gallery).drawImageAt (paintRowNamed (juce::String::fromUTF8 ("Glas S\xc3\xa4ule \xe2\x80\x93 \xe5\xa4\x9c pad \xe2\x9c\xa6")),
                                              0, 40 * row++);
    }
    // Puts the shared palette back, so tests that run later and build no rig do not inherit the
    // last theme.
    orlune::activeBrowserPalette() = orlune::makeLegacyDarkBrowserPalette();
    orlune::test::ui::writeToGallery (gallery, "browser-row-other-letters.png");
}
