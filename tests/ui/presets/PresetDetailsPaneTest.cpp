/*
 * Drives a preset details pane directly, without a running application, and checks its layout,
 * button rules, star rating, description commits, tag menu and painted text. A rig owns the pane
 * and turns its callbacks into two records: a list of short words and a list of the edited presets
 * the pane reported. Tests hand the pane a preset, call its handlers or menu actions by hand, then
 * compare those records and the pane's own copy of the preset. The preset's state file matters
 * throughout: the pane refuses actions when it is missing, and two presets with the same file
 * count as copies of one another.
 */
#include "core/DisplayText.h"
#include "presets/PresetFixtures.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/PresetDetailsPane.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A details pane of the browser's size over presets whose state files exist.
struct DetailsPaneRig
{
    // The callbacks capture `this`, so a rig has to stay where it was built; the tests keep it as
    // a local and hand out references to its pane.
    DetailsPaneRig()
    {
        // The palette is shared state reached through a reference. Setting it here gives every rig
        // the same starting palette, whatever ran before, and the value stays set after the rig is
        // gone.
        orlune::activeBrowserPalette() = orlune::makeLegacyDarkBrowserPalette();
        // The expected rectangles depend on this size: a width of 286 less two margins of 16
        // leaves the content width of 254.
        pane.setBounds (0, 0, 286, 587);
        pane.onLoadRequested = [this] (const orlune::PresetInfo& p) { log.add ("load " + p.name); };
        pane.onOverwriteRequested = [this] (const orlune::PresetInfo& p) { log.add ("save " + p.name); };
        // The slot letter is part of the word, so a swap of A and B shows up in the log as "slotB
        // Mine" where "slotA Mine" is expected.
        pane.onAssignToSlot = [this] (const orlune::PresetInfo& p, orlune::ABSlot s)
        { log.add ("slot" + juce::String (s == orlune::ABSlot::A ? "A " : "B ") + p.name); };
        pane.onMoreLikeThis = [this] (const orlune::PresetInfo& p) { log.add ("like " + p.name); };
        pane.onSurpriseMe = [this] { log.add ("surprise"); };
        pane.onExportRequested = [this] (const orlune::PresetInfo& p) { log.add ("export " + p.name); };
        pane.onShareRequested = [this] (const orlune::PresetInfo& p) { log.add ("share " + p.name); };
        pane.onMetadataChanged = [this] (orlune::PresetInfo p)
        {
            log.add ("meta " + p.name);
            // The name is logged before this move, because `p` may be left empty by it. The stored
            // copy lets a test inspect the rating, tags or description exactly as reported.
            edits.push_back (std::move (p));
        };
    }

    // Builds a preset whose state file path follows from its name, so two calls with one name
    // describe the same file. With `writeFile` false the path is still set but nothing is written
    // there, which is how the tests get a preset with a missing file.
    orlune::PresetInfo preset (const juce::String& name, orlune::PresetSourceType source = orlune::PresetSourceType::User,
                               bool writeFile = true)
    {
        orlune::PresetInfo p;
        p.name = name;
        p.source = source;
        p.packId = source == orlune::PresetSourceType::Pack ? "Alpha" : "User";
        p.stateFile = folder / ("Presets/" + name + ".orlpreset");
        if (writeFile)
            orlune::test::writeStateFile (p.stateFile);
        return p;
    }

    // Calls the click handler directly, so hidden and disabled buttons are reached too. That makes
    // the handler's own checks the thing under test, not the fact that a user could not click. The
    // order here is the order the log is expected in.
    void clickAll()
    {
        for (auto* b : { &pane.loadButton, &pane.overwriteButton, &pane.slotAButton, &pane.slotBButton,
                         &pane.moreLikeThisButton, &pane.surpriseButton, &pane.exportButton, &pane.shareButton })
            pane.buttonClicked (b);
    }

    // Chooses the item of `word` in the tag menu's sub-menu `title`; its ticked state before.
    bool chooseTag (const juce::String& title, const juce::String& label)
    {
        // The menu is kept in a local because the sub-menus walked below belong to it. It is built
        // anew on each call, so its ticks reflect the pane's present tags.
        auto menu = pane.makeTagMenu();
        // The iterator does not descend into sub-menus by default, hence the second loop over the
        // sub-menu with the wanted title.
        for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
            if (top.getItem().text == title && top.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator it (*top.getItem().subMenu); it.next();)
                    if (it.getItem().text == label)
                    {
                        // Read before the action runs, since the action toggles the very tag the
                        // tick stands for.
                        const bool ticked = it.getItem().isTicked;
                        it.getItem().action();
                        return ticked;
                    }
        // Reports the failure without stopping the test. A caller expecting false therefore still
        // fails when the item does not exist, instead of passing by accident.
        ADD_FAILURE() << "no item " << label;
        return false;
    }

    // Declared before the pane, so the folder is destroyed after it and the state files exist for
    // the pane's whole life.
    orlune::test::TempFolder folder;
    orlune::PresetDetailsPane pane;
    juce::StringArray log;
    // Reported presets, oldest first. The list grows through a whole test, so the expected sizes
    // are running totals.
    std::vector<orlune::PresetInfo> edits;
};
} // namespace

// Pins exact pixels, so a changed margin, gap or row height fails here first. The steps share one
// pane, which also shows that a new size, source or compact flag replaces the earlier layout
// completely.
TEST (PresetDetailsPane, LaysOutAUserPresetInRegularAndCompactMetrics)
{
    DetailsPaneRig rig;
    rig.pane.setPreset (rig.preset ("Bass One"));
    auto& p = rig.pane;
    // The rows stack downwards from the top margin: the title ends at 16 + 34 = 50 and the
    // subtitle starts 2 below it, at 52. The subtitle ends at 69, and after a gap of 12 the
    // identity block starts at 81 and ends at 256, with the stars at 268.
    EXPECT_EQ (p.titleArea, juce::Rectangle<int> (16, 16, 254, 34));
    EXPECT_EQ (p.subtitleArea, juce::Rectangle<int> (16, 52, 254, 17));
    EXPECT_EQ (p.identityArea, juce::Rectangle<int> (16, 81, 254, 175));
    EXPECT_EQ (p.starRating.getBounds(), juce::Rectangle<int> (16, 268, 108, 18));
    EXPECT_EQ (p.descriptionEditor.getBounds(), juce::Rectangle<int> (16, 294, 254, 84));
    EXPECT_EQ (p.tagsHeaderArea, juce::Rectangle<int> (16, 386, 254, 18));
    EXPECT_EQ (p.editTagsButton.getBounds(), juce::Rectangle<int> (198, 386, 72, 18));
    EXPECT_EQ (p.tagArea, juce::Rectangle<int> (16, 408, 254, 49));
    // The first button row fills the content width exactly: 80 + 3 x 52 + 3 gaps of 6 = 254. The
    // rows below are halves of (254 - 6) / 2 = 124, so the right half starts at 16 + 124 + 6 =
    // 146.
    EXPECT_EQ (p.loadButton.getBounds(), juce::Rectangle<int> (16, 473, 80, 32));
    EXPECT_EQ (p.overwriteButton.getBounds(), juce::Rectangle<int> (102, 473, 52, 32));
    EXPECT_EQ (p.slotAButton.getBounds(), juce::Rectangle<int> (160, 473, 52, 32));
    EXPECT_EQ (p.slotBButton.getBounds(), juce::Rectangle<int> (218, 473, 52, 32));
    EXPECT_EQ (p.moreLikeThisButton.getBounds(), juce::Rectangle<int> (16, 511, 124, 28));
    EXPECT_EQ (p.surpriseButton.getBounds(), juce::Rectangle<int> (146, 511, 124, 28));
    // The last row ends at 545 + 26 = 571, which is the height of 587 less the bottom margin of
    // 16.
    EXPECT_EQ (p.exportButton.getBounds(), juce::Rectangle<int> (16, 545, 124, 26));
    EXPECT_EQ (p.shareButton.getBounds(), juce::Rectangle<int> (146, 545, 124, 26));

    // Content width 300: LOAD 96 and three buttons of 62 with 6-pixel gaps.
    p.setSize (332, 587);
    EXPECT_EQ (p.loadButton.getWidth(), 96);
    for (auto* b : { &p.overwriteButton, &p.slotAButton, &p.slotBButton })
        EXPECT_EQ (b->getWidth(), 62);
    EXPECT_EQ (p.slotBButton.getRight(), 316);

    // A Factory preset has no export row: the MORE LIKE THIS row sits at the bottom.
    p.setSize (286, 587);
    p.setPreset (rig.preset ("Factory One", orlune::PresetSourceType::Factory));
    // Without the export row of 26 and its gap of 6 the buttons move down by 32, from 511 to 543,
    // and end at the same bottom edge: 543 + 28 = 571.
    EXPECT_EQ (p.moreLikeThisButton.getBounds(), juce::Rectangle<int> (16, 543, 124, 28));
    EXPECT_TRUE (p.exportButton.getBounds().isEmpty());

    // The flag is a plain field, so setting it lays out nothing by itself; the preset and the new
    // size that follow do. Compact margins are 12, which leaves 252 - 24 = 228 for the content.
    p.compact = true;
    p.setPreset (rig.preset ("Bass One"));
    p.setSize (252, 557);
    EXPECT_EQ (p.titleArea, juce::Rectangle<int> (12, 12, 228, 28));
    EXPECT_EQ (p.identityArea, juce::Rectangle<int> (12, 63, 228, 120));
    EXPECT_EQ (p.starRating.getBounds().getWidth(), 92);

    // Empty: the bare card, no editor, rating or EDIT TAGS.
    p.clearPreset();
    for (const auto& r : { p.titleArea, p.subtitleArea, p.identityArea, p.tagsHeaderArea, p.tagArea,
                           p.descriptionEditor.getBounds(), p.starRating.getBounds(), p.editTagsButton.getBounds() })
        EXPECT_TRUE (r.isEmpty()) << r.toString();
    // Painting into a recorder shows that the empty card draws no text whatsoever, not even a
    // placeholder. The size matches the one set just above.
    const auto text = orlune::test::ui::recordText (252, 557, [&p] (juce::Graphics& g) { p.paint (g); });
    EXPECT_TRUE (text.glyphs.empty());
}

// One table row per combination of source and file presence. The pane is reused from row to row,
// so a button left visible by an earlier preset would be caught by a later one.
TEST (PresetDetailsPane, ShowsTheButtonsItsSourceAllows)
{
    DetailsPaneRig rig;
    auto& p = rig.pane;
    struct Case
    {
        // The columns after `writeFile` are expectations. `save` is about visibility and
        // `saveEnabled` about whether the visible button can be used, because a Factory preset
        // shows the button dimmed. The last row has a User source but no file, and there nothing
        // is offered.
        orlune::PresetSourceType source;
        bool writeFile;
        bool load, save, saveEnabled, slots, more, tags, exportShare, stars;
    };
    using S = orlune::PresetSourceType;
    const Case cases[] = {
        { S::Factory, true, true, true, false, true, true, true, false, true },
        { S::User, true, true, true, true, true, true, true, true, true },
        { S::Installed, true, true, false, false, false, false, false, false, true },
        { S::Pack, true, true, true, true, true, true, true, false, true },
        { S::User, false, false, false, false, false, false, false, false, false },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The trace text is made at this point, so it keeps the row's number even though `n` is
        // incremented in the next statement.
        SCOPED_TRACE (n);
        p.setPreset (rig.preset ("Preset " + juce::String (n++), c.source, c.writeFile));
        EXPECT_EQ (p.loadButton.isVisible(), c.load);
        EXPECT_EQ (p.overwriteButton.isVisible(), c.save);
        if (c.save)
        {
            EXPECT_EQ (p.overwriteButton.isEnabled(), c.saveEnabled);
            // JUCE holds a component's alpha in eight bits, so 0.3 comes back as roughly 0.298 or
            // 0.302. The tolerance covers that rounding while still telling 0.3 from 1.0.
            EXPECT_NEAR (p.overwriteButton.getAlpha(), c.saveEnabled ? 1.0f : 0.3f, 0.005f);
        }
        EXPECT_EQ (p.slotAButton.isVisible(), c.slots);
        EXPECT_EQ (p.slotBButton.isVisible(), c.slots);
        EXPECT_EQ (p.moreLikeThisButton.isVisible(), c.more);
        EXPECT_EQ (p.surpriseButton.isVisible(), c.more);
        EXPECT_EQ (p.editTagsButton.isVisible(), c.tags);
        EXPECT_EQ (p.exportButton.isVisible(), c.exportShare);
        EXPECT_EQ (p.shareButton.isVisible(), c.exportShare);
        EXPECT_EQ (p.starRating.isVisible(), c.stars);
        if (c.exportShare)
        {
            EXPECT_EQ (p.shareButton.getTooltip(), "Prepare this User preset for Community sharing");
            EXPECT_NEAR (p.exportButton.getAlpha(), 1.0f, 0.005f);
            EXPECT_NEAR (p.shareButton.getAlpha(), 1.0f, 0.005f);
        }
        // Editing depends on the source alone. In the last row the stars are hidden, yet they
        // still accept clicks and the description is not read-only, because the source is User.
        EXPECT_EQ (p.descriptionEditor.isReadOnly(), c.source == S::Installed);
        bool self = false, children = false;
        p.starRating.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, c.source != S::Installed);
    }

    // The missing file's preset ignores every click; so does an emptied pane.
    rig.log.clear();
    // The pane still holds the loop's last preset, the one whose file was not written.
    rig.clickAll();
    EXPECT_TRUE (rig.log.isEmpty());
    p.setPreset (rig.preset ("Mine"));
    rig.clickAll();
    EXPECT_EQ (rig.log.joinIntoString (","), "load Mine,save Mine,slotA Mine,slotB Mine,like Mine,surprise,export Mine,share Mine");
    rig.log.clear();
    p.clearPreset();
    rig.clickAll();
    EXPECT_TRUE (rig.log.isEmpty());
}

// Checks both directions of the rating: a shown value is cut down to whole stars, and a chosen
// value is reported only when it differs from the current one.
TEST (PresetDetailsPane, StarsPickTheirZoneOnceAndTruncateTheRating)
{
    DetailsPaneRig rig;
    auto& stars = rig.pane.starRating;
    auto shown = rig.preset ("Rated");
    shown.rating = 3.9;
    rig.pane.setPreset (shown);
    // 3.9 gives 3, so the fraction is dropped and not rounded.
    EXPECT_EQ (stars.getRating(), 3);
    EXPECT_TRUE (rig.log.isEmpty()) << "showing a rating reports nothing";

    // The stars are 108 wide at this pane size, so a zone is 108 / 5 = 21.6 and x = 0.5 falls in
    // the first. The click goes from 3 to 1, hence one report.
    stars.mouseDown (orlune::test::ui::mouseEventAt (stars, { 0.5f, 9.0f }));
    EXPECT_EQ (stars.getRating(), 1);
    ASSERT_EQ (rig.edits.size(), 1u);
    EXPECT_DOUBLE_EQ (rig.edits[0].rating, 1.0);

    // Inside the control's left edge is still 1: no second report.
    stars.mouseDrag (orlune::test::ui::dragEventAt (stars, { -10.0f, 9.0f }, { 0.5f, 9.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (rig.edits.size(), 1u);
    // A fifth of the width past the left edge: none.
    const float fifth = (float) stars.getWidth() / 5.0f;
    // The drag ends at -2 x 21.6 - 1 = -44.2, well beyond the left edge, and this clears the
    // rating to 0. It is a change from 1, so it counts as the second report.
    stars.mouseDrag (orlune::test::ui::dragEventAt (stars, { -2.0f * fifth - 1.0f, 9.0f }, { 0.5f, 9.0f },
                                                     juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (stars.getRating(), 0);
    EXPECT_EQ (rig.edits.size(), 2u);
    // The far right zone twice: one report of 5.
    stars.mouseDown (orlune::test::ui::mouseEventAt (stars, { (float) stars.getWidth() - 1.0f, 9.0f }));
    // x is 107 and then 106, both in the last zone, which starts at 86.4. The second press finds
    // the rating already at 5 and reports nothing.
    stars.mouseDown (orlune::test::ui::mouseEventAt (stars, { (float) stars.getWidth() - 2.0f, 9.0f }));
    EXPECT_EQ (rig.edits.size(), 3u);
    EXPECT_DOUBLE_EQ (rig.pane.preset.rating, 5.0);
}

// Follows one editor through several presets. `onFocusLost` is called by hand to stand for the
// focus message, so a test can choose whether it arrives before or after the preset changes.
TEST (PresetDetailsPane, CommitsAChangedDescriptionOnceAndToItsOwnPreset)
{
    DetailsPaneRig rig;
    auto& editor = rig.pane.descriptionEditor;
    auto first = rig.preset ("First");
    first.description = "deep";
    rig.pane.setPreset (first);
    EXPECT_EQ (editor.getText(), "deep");

    editor.onFocusLost();
    EXPECT_TRUE (rig.edits.empty()) << "unchanged text";
    editor.setText ("deep ", false);
    // The trailing space counts as a change and is kept in the report. Afterwards "deep " is the
    // stored text, so a second focus loss finds no difference.
    editor.onFocusLost();
    ASSERT_EQ (rig.edits.size(), 1u);
    EXPECT_EQ (rig.edits[0].description, "deep ");
    editor.onFocusLost();
    EXPECT_EQ (rig.edits.size(), 1u);

    // Typed, then another row chosen before the posted focus loss arrives: the text goes to
    // the preset it was typed for, and the late focus loss writes nothing.
    editor.setText ("typed for first", false);
    auto second = rig.preset ("Second");
    second.description = "other";
    // The pending text has to be committed before the new preset takes the old one's place.
    // Otherwise it would be lost, or be written to Second.
    rig.pane.setPreset (second);
    ASSERT_EQ (rig.edits.size(), 2u);
    EXPECT_EQ (rig.edits[1].name, "First");
    EXPECT_EQ (rig.edits[1].description, "typed for first");
    EXPECT_EQ (editor.getText(), "other");
    editor.onFocusLost();
    EXPECT_EQ (rig.edits.size(), 2u);

    // The same when the pane is emptied.
    editor.setText ("typed for second", false);
    rig.pane.clearPreset();
    ASSERT_EQ (rig.edits.size(), 3u);
    EXPECT_EQ (rig.edits[2].name, "Second");

    // An Installed preset's description is read-only and never committed.
    auto installed = rig.preset ("Installed", orlune::PresetSourceType::Installed);
    rig.pane.setPreset (installed);
    // Setting text from code works on a read-only editor as well, so the text now differs from the
    // stored one. Neither the focus loss nor the emptying of the pane may report it.
    editor.setText ("changed", false);
    editor.onFocusLost();
    rig.pane.clearPreset();
    EXPECT_EQ (rig.edits.size(), 3u);
}

// Needs real keyboard focus, which JUCE gives only to a component that is showing in a window;
// hence the window the pane is placed in.
TEST (PresetDetailsPane, TypingSurvivesARescannedCopyOfTheSameFileWhileFocused)
{
    DetailsPaneRig rig;
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 286, 587);
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (rig.pane);
    auto& editor = rig.pane.descriptionEditor;
    auto shown = rig.preset ("Kept");
    rig.pane.setPreset (shown);
    editor.grabKeyboardFocus();
    ASSERT_TRUE (editor.hasKeyboardFocus (true));
    editor.setText ("half typed", false);
    editor.setCaretPosition (4);

    auto rescanned = shown;
    rescanned.favorite = true;
    // The copy has the same state file, so the pane takes over its data but leaves the text and
    // the caret alone. Nothing is committed yet, because the user is still typing.
    rig.pane.setPreset (rescanned);
    EXPECT_EQ (editor.getText(), "half typed");
    EXPECT_EQ (editor.getCaretPosition(), 4);
    EXPECT_TRUE (rig.edits.empty());
    EXPECT_TRUE (rig.pane.preset.favorite);
    editor.onFocusLost();
    // The edit is added to the rescanned copy. Had the pane kept the older one, this report would
    // carry `favorite` as false and undo the newer value.
    ASSERT_EQ (rig.edits.size(), 1u);
    EXPECT_TRUE (rig.edits[0].favorite) << "committed to the newer copy";
}

// The menu's actions are run without showing the menu. This allows time to pass between building
// it and choosing from it, the gap in which the preset or even the pane can change.
TEST (PresetDetailsPane, TagMenuTogglesTheFirstMatchOfThePresetItWasOpenedFor)
{
    DetailsPaneRig rig;
    auto shown = rig.preset ("Tagged");
    shown.tags.type = { "Bass" };
    shown.tags.genre = {};
    rig.pane.setPreset (shown);
    EXPECT_TRUE (rig.chooseTag ("Type", "Bass")) << "ticked ignoring case";
    EXPECT_TRUE (rig.pane.preset.tags.type.empty());
    ASSERT_EQ (rig.edits.size(), 1u);
    EXPECT_TRUE (rig.edits[0].tags.type.empty());

    shown.tags.type = { "pad", "Pad" };
    rig.pane.setPreset (shown);
    EXPECT_TRUE (rig.chooseTag ("Type", "Pad"));
    // Both stored spellings match the item "Pad". The first choice removes "pad" and leaves "Pad",
    // so the item is still ticked; the second choice removes that too.
    EXPECT_EQ (rig.pane.preset.tags.type, (std::vector<juce::String> { "Pad" })) << "only the first removed";
    EXPECT_TRUE (rig.chooseTag ("Type", "Pad")) << "still ticked";

    // "cinematic" is a genre and a character word: each sub-menu edits its own list.
    EXPECT_FALSE (rig.chooseTag ("Genre", "Cinematic"));
    // The menu shows "Cinematic" but the tag is stored in lower case.
    EXPECT_EQ (rig.pane.preset.tags.genre, (std::vector<juce::String> { "cinematic" }));
    EXPECT_TRUE (rig.pane.preset.tags.character.empty());

    // A menu answered after the pane moved on to another preset changes nothing; one answered
    // after a rescanned copy of the same file came in still toggles that copy.
    const auto edits = rig.edits.size();
    auto staleMenu = rig.pane.makeTagMenu();
    rig.pane.setPreset (rig.preset ("Other"));
    // Unlike `chooseTag`, this works on a menu built earlier, which is what makes a late answer
    // possible.
    const auto chooseIn = [] (juce::PopupMenu& menu, const juce::String& title, const juce::String& label)
    {
        for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
            if (top.getItem().text == title)
                for (juce::PopupMenu::MenuItemIterator it (*top.getItem().subMenu); it.next();)
                    if (it.getItem().text == label)
                        it.getItem().action();
    };
    chooseIn (staleMenu, "Character", "Dark");
    EXPECT_EQ (rig.edits.size(), edits);
    EXPECT_TRUE (rig.pane.preset.tags.character.empty());

    auto freshMenu = rig.pane.makeTagMenu();
    auto rescanned = rig.pane.preset;
    rescanned.rating = 2.0;
    rig.pane.setPreset (rescanned);
    chooseIn (freshMenu, "Character", "Dark");
    ASSERT_EQ (rig.edits.size(), edits + 1);
    EXPECT_EQ (rig.edits.back().tags.character, (std::vector<juce::String> { "dark" }));
    // The rating of 2.0 came in after the menu was built. Finding it in the report shows that the
    // action edits the pane's present copy, not one remembered by the menu.
    EXPECT_DOUBLE_EQ (rig.edits.back().rating, 2.0);

    // A pane that is gone drops the choice.
    {
        auto gone = std::make_unique<orlune::PresetDetailsPane>();
        gone->setPreset (rig.pane.preset);
        auto menu = gone->makeTagMenu();
        // The menu outlives the pane here, so its actions need a way to notice that the pane is
        // gone.
        gone.reset();
        chooseIn (menu, "Character", "Warm"); // must not touch freed memory
    }
    // Unbound: the pane still edits its own copy.
    rig.pane.onMetadataChanged = nullptr;
    EXPECT_FALSE (rig.chooseTag ("Character", "Warm"));
    // "dark" is still there from the previous choice and "warm" is appended after it. Calling an
    // empty `std::function` throws, so the pane has to check the callback first.
    EXPECT_EQ (rig.pane.preset.tags.character, (std::vector<juce::String> { "dark", "warm" }));
}

TEST (PresetDetailsPane, SanitisesDisplayTextAndDrawsTheSubtitleAndTags)
{
    using orlune::sanitizeForDisplay;
    // Control characters such as 0x07, 0x7f and 0x85 are dropped. Tab, line feed, carriage return,
    // the no-break space and a character beyond 16 bits are kept. The closing 0 ends the string
    // for the UTF-32 pointer.
    const juce::juce_wchar raw[] = { 'a', 0x07, 'b', 0x7f, 'c', 0x85, 'd', 0x09, 'e', 0x0a, 'f', 0x0d, 'g', 0xa0, 0x1F600, 0 };
    const juce::juce_wchar kept[] = { 'a', 'b', 'c', 'd', 0x09, 'e', 0x0a, 'f', 0x0d, 'g', 0xa0, 0x1F600, 0 };
    EXPECT_EQ (sanitizeForDisplay (juce::String (juce::CharPointer_UTF32 (raw))),
               juce::String (juce::CharPointer_UTF32 (kept)));
    EXPECT_EQ (sanitizeForDisplay (juce::String()), juce::String());

    DetailsPaneRig rig;
    struct Case
    {
        const char* author;
        const char* pack;
        const char* shown;
        const char* absent;
    };
    // Author and pack are joined by a bar only if both say something different. "Foo" and "foo"
    // are equal apart from case and appear once; an empty author leaves the pack alone.
    const Case cases[] = { { "Foo", "foo", "FOO", "|" }, { "A", "B", "A|B", nullptr }, { "", "Bar", "BAR", "|" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        auto shown = rig.preset ("Sub");
        shown.author = c.author;
        shown.packId = c.pack;
        rig.pane.setPreset (shown);
        const auto text = orlune::test::ui::recordText (286, 587, [&rig] (juce::Graphics& g) { rig.pane.paint (g); });
        EXPECT_TRUE (text.contains (c.shown)) << text.all();
        if (c.absent != nullptr)
        {
            EXPECT_FALSE (text.contains (c.absent)) << text.all();
        }
    }

    auto tagged = rig.preset ("Tags");
    tagged.tags.engine = { "forge" };
    tagged.tags.freeform = { "mine" };
    // A type of nothing but spaces does not count as a tag. Engine and freeform tags are not shown
    // in this area either, so the pane says that there are none.
    tagged.tags.type = { "  " };
    rig.pane.setPreset (tagged);
    auto text = orlune::test::ui::recordText (286, 587, [&rig] (juce::Graphics& g) { rig.pane.paint (g); });
    EXPECT_TRUE (text.contains ("No tags yet"));
    EXPECT_FALSE (text.contains ("FORGE"));

    tagged.tags.type = { "bass" };
    tagged.tags.genre = { "darkpsy" };
    rig.pane.setPreset (tagged);
    text = orlune::test::ui::recordText (286, 587, [&rig] (juce::Graphics& g) { rig.pane.paint (g); });
    EXPECT_TRUE (text.contains ("BASS"));
    // The stored word "darkpsy" is drawn as two words, so tags go through a display name and are
    // not merely put in upper case.
    EXPECT_TRUE (text.contains ("DARK PSY"));
    EXPECT_FALSE (text.contains ("No tags yet"));
}
