/*
 * Drives the Key Seal page with synthetic mouse, drag and wheel events and with choices from its
 * menus, then checks the page's fields, the stored locks and the undo history. Presses are mostly
 * given as design points, which at() turns into pixels for the page's current size. Locks written
 * through the controller are unknown to the page until showLocks() or refreshFromController()
 * runs, so setup has to refresh before it presses. Undo checks take soundKey() after the setup and
 * before the edit, then compare it with newestStep(). Menus are caught by a RecordedMenus object
 * declared before the press, and calling onResult plays the user's choice.
 */
#include "core/StateAuthorityTransactionKind.h"
#include "keyseal/ValueCodec.h"
#include "ui/keyseal/KeysealPageFixture.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"

#include <gtest/gtest.h>

namespace
{
class KeysealPageTest : public KeysealPageFixture
{
protected:
    // Leaf items of a menu and its submenus (separators and headers not counted).
    static int countTargetItems (const juce::PopupMenu& menu)
    {
        int count = 0;
        // The iterator stays on one level because the recursion below already enters each submenu;
        // a recursive iterator would count nested items twice. A menu with one plain item and a
        // submenu of three gives 1 + 3 = 4.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                count += countTargetItems (*item.subMenu);
            else if (item.itemID != 0)
                ++count;
        }
        return count;
    }

    // The item of a menu (searched through its submenus) with the given id.
    static const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, int id)
    {
        // This iterator does descend into submenus, so one loop is enough. An entry that opens a
        // submenu is passed over even when its id matches. The result points into the menu itself
        // and must not outlive it; a null result means no such item, which callers assert before
        // they read it.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id && it.getItem().subMenu == nullptr)
                return &it.getItem();
        return nullptr;
    }

    // Opens and finishes a preset load transaction with nothing in between. The locks and values
    // stay as they were, so a test can tell an edit cancelled by the replacement from one whose
    // lock has simply gone.
    void simulateStateReplacement()
    {
        const auto token = processor->beginStateAuthorityTransaction (orlune::state::StateAuthorityTransactionKind::PresetLoad);
        processor->finishStateAuthorityTransaction (token);
    }
};

TEST_F (KeysealPageTest, HitRegionsFollowTheCanvasAtTwoScales)
{
    // Seven locks fill the five visible rows and leave two below them, which makes the scroll
    // position of 2 used at the end a legal one (7 - 5).
    lockTargets (60, {"FILTER1_CUTOFF", "OSC1_LEVEL", "OSC1_FINE", "OSC1_PW", "PAN", "MIX", "SUB_LEVEL"});
    // The table expects a region for the jump button, which exists only while the jump is
    // available, so this has to hold before the cases run.
    ASSERT_TRUE (page().isJumpToControlAvailable()) << "the editor offers the cutoff's control";

    struct Case
    {
        float x, y;
        Region region;
        int index;
    };
    // Distance from one row's top to the next. A row is 66.2 high, so row 0 covers 253 to 319.2
    // and a gap of 7 follows before row 1 starts at 326.2.
    const float row = 73.2f;
    // Many points sit just inside or just outside an edge. Left and top edges belong to a region,
    // right and bottom edges do not: on the note map x = 277 and 916.9 hit, while 917 misses. The
    // last row point is 253 + 4 * 73.2 + 66 = 611.8, just short of row 4's end at 612.
    const Case cases[] = {
        {277, 78, Region::noteMap, -1},       {916.9f, 151.9f, Region::noteMap, -1},
        {917, 100, Region::none, -1},         {33, 93, Region::previousNote, -1},
        {221, 93, Region::nextNote, -1},      {255, 100, Region::none, -1},
        {930, 77, Region::writeToggle, -1},   {1150, 150, Region::writeToggle, -1},
        {29, 253, Region::lockRow, 0},        {785.9f, 319.1f, Region::lockRow, 0},
        {29, 252.9f, Region::none, -1},       {100, 253 + 66.2f, Region::none, -1},
        {100, 253 + row + 0.01f, Region::lockRow, 1}, {100, 253 + 4 * row + 66, Region::lockRow, 4},
        {786, 300, Region::none, -1},         {29, 633, Region::addLock, -1},
        {212.5f, 650, Region::addLock, -1},   {221.6f, 650, Region::copyNote, -1},
        {372, 650, Region::pasteNote, -1},    {530, 650, Region::clearNote, -1},
        {661.9f, 681.9f, Region::clearNote, -1}, {834, 262, Region::relativeMode, -1},
        {834, 257, Region::none, -1},      {1008, 262, Region::absoluteMode, -1},
        {873, 330, Region::valueDial, -1},    {835, 651, Region::jumpToControl, -1},
        {1012, 651, Region::removeLock, -1},  {1180.9f, 699.9f, Region::removeLock, -1},
        {5, 5, Region::none, -1},
    };
    for (const auto size : {juce::Point<int> (1217, 770), juce::Point<int> (2434, 1540)})
    {
        // The size must be set before at() is called, because at() reads the layout of the current
        // size. The same design points then land on doubled pixels in the second round.
        page().setSize (size.x, size.y);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (size.x) + ": " + juce::String (c.x) + ", " + juce::String (c.y));
            const auto hit = page().hitTestPanel (at (c.x, c.y));
            EXPECT_EQ ((int)hit.region, (int)c.region);
            EXPECT_EQ (hit.index, c.index);
        }
    }

    // Rows show the locks from the scroll position on; without the jump the button is no region.
    page().listScroll = 2;
    // The point lies in the topmost visible row, so its index is the scroll position itself: the
    // hit gives the lock's index and not the row's place on screen.
    EXPECT_EQ (page().hitTestPanel (at (100, 260)).index, 2);
    page().canJumpToControl = nullptr;
    EXPECT_EQ ((int)page().hitTestPanel (at (835, 651)).region, (int)Region::none);
}

TEST_F (KeysealPageTest, TheNoteMapPicksNotesUpToItsMargins)
{
    const struct
    {
        // The scale runs from x = 290 over 614 units for 128 notes, about 4.8 units a note. For x
        // = 600 that gives (600 - 290) / 614 * 128 = 64.6, so note 64. Points in the side margins,
        // such as 277 and 916.9, are clamped to notes 0 and 127.
        float x;
        int note;
    } cases[] = {{277, 0}, {289.9f, 0}, {290, 0}, {290 + 1.5f * 614.0f / 128.0f, 1}, {600, 64}, {903.9f, 127}, {916.9f, 127}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        // Both fields are given leftovers of another note, so the checks below show that picking a
        // note resets them. Note 0 is tried several times in a row, so the reset also holds when
        // the picked note is already selected.
        page().selectedTargetId = "stale";
        page().listScroll = 3;
        press (at (c.x, 120));
        EXPECT_EQ (service->selectedNote, c.note);
        EXPECT_EQ (page().pageNote(), c.note);
        EXPECT_TRUE (page().selectedTargetId.isEmpty());
        EXPECT_EQ (page().listScroll, 0);
    }
}

TEST_F (KeysealPageTest, TheValueEditorScalesWithThePage)
{
    lockTargets (60, {"FILTER1_CUTOFF"});
    const struct
    {
        int width, height;
        // Only the width and height are compared below; the position is judged by the distance of
        // the centres. At half size the width halves to 113, but the height stays at 26 where half
        // of 42 would be 21.
        juce::Rectangle<int> bounds;
    } cases[] = {
        {1217, 770, {1008 - 113, 419 - 21, 227, 42}},
        {2434, 1540, {2016 - 227, 837 - 42, 454, 85}},
        {609, 385, {0, 0, 113, 26}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        page().setSize (c.width, c.height);
        page().showValueTextEditor();
        const auto bounds = page().valueEditor.getBounds();
        EXPECT_EQ (bounds.getWidth(), c.bounds.getWidth());
        EXPECT_EQ (bounds.getHeight(), c.bounds.getHeight());
        // The editor has whole-pixel bounds while the dial's are fractional, so rounding may move
        // the centres apart by a pixel.
        EXPECT_LE (bounds.getCentre().getDistanceFrom (page().computeLayout().valueDial.getCentre().roundToInt()), 1);
        // Calling the handler directly plays the Escape key, and the editor must be hidden again
        // before the next size is tried.
        page().valueEditor.onEscapeKey();
        EXPECT_FALSE (page().valueEditor.isVisible());
    }
}

TEST_F (KeysealPageTest, APressClearsTheToastAndAnInactivePageIgnoresIt)
{
    page().showOperationError ("COPY NOTE", "Nothing to copy on this note.");
    EXPECT_EQ (page().statusText, juce::String::fromUTF8 ("COPY NOTE \xc2\xb7 Nothing to copy on this note."));
    // This point is in no hit region, so the toast is cleared by the press itself and not by a
    // command.
    press (at (5, 5));
    EXPECT_TRUE (page().statusText.isEmpty());
    EXPECT_FALSE (page().statusIsError);

    // The press runs its command after clearing: copying an empty note says so again.
    press (at (300, 650));
    EXPECT_TRUE (page().statusIsError);

    // From here on the error of the failed copy must survive, since an inactive page drops the
    // press before it clears anything. The second point would pick note 64 on an active page.
    page().setPageActive (false);
    press (at (5, 5));
    EXPECT_TRUE (page().statusText.isNotEmpty());
    press (at (600, 120));
    EXPECT_NE (page().pageNote(), 64);
}

TEST_F (KeysealPageTest, ChevronsStepThroughOccupiedNotesWrapping)
{
    // No note holds a lock: nothing happens.
    service->selectNoteFromUi (0);
    // The left chevron, with note 0 selected. With no occupied note to go to, the selection has to
    // stay instead of wrapping to 127.
    press (at (40, 100));
    EXPECT_EQ (page().pageNote(), 0);

    lockTargets (10, {"OSC1_LEVEL"});
    lockTargets (100, {"OSC1_LEVEL"});
    const struct
    {
        int from;
        float chevronX;
        // x = 40 is the left chevron and x = 230 the right one, with locks on notes 10 and 100.
        // Going left from 0 wraps to 100, and going right from 127 wraps to 10. The starting note
        // need not hold a lock: left from 50 finds 10.
        int to;
    } cases[] = {{0, 40, 100}, {127, 230, 10}, {10, 230, 100}, {100, 40, 10}, {50, 40, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from);
        service->selectNoteFromUi (c.from);
        press (at (c.chevronX, 100));
        EXPECT_EQ (page().pageNote(), c.to);
        // Arriving on a note also selects its first lock, so the dial has something to show at
        // once.
        EXPECT_EQ (page().selectedTargetId, "OSC1_LEVEL");
    }
}

TEST_F (KeysealPageTest, TheWheelScrollsOnlyALongList)
{
    lockFirstTargets (60, 5);
    page().mouseWheelMove (orlune::test::ui::mouseEventAt (page(), at (300, 400)), {0.0f, -1.0f, false, false, false});
    EXPECT_EQ (page().listScroll, 0) << "five locks fit";

    // Starts again from an empty note, so the list is exactly eight long. Five rows are visible,
    // which leaves 8 - 5 = 3 as the furthest scroll position.
    ASSERT_TRUE (controller().clearAllLocks());
    lockFirstTargets (60, 8);
    const auto wheel = [this] (float deltaY, juce::Point<float> where = {300, 400})
    {
        page().mouseWheelMove (orlune::test::ui::mouseEventAt (page(), at (where.x, where.y)),
                               {0.0f, deltaY, false, false, false});
        return page().listScroll;
    };
    // The steps below depend on each other, since the scroll position carries over from call to
    // call. Each event moves the list by one row whatever its size, and stops at 3 and at 0.
    EXPECT_EQ (wheel (0.0f), 1) << "no vertical delta scrolls down";
    EXPECT_EQ (wheel (-1.0f), 2);
    EXPECT_EQ (wheel (-1.0f), 3);
    EXPECT_EQ (wheel (-1.0f), 3);
    EXPECT_EQ (wheel (-1.0f, {1000, 400}), 3) << "outside the list card";
    EXPECT_EQ (wheel (1.0f), 2);
    EXPECT_EQ (wheel (1.0f), 1);
    EXPECT_EQ (wheel (1.0f), 0);
    EXPECT_EQ (wheel (1.0f), 0);
}

TEST_F (KeysealPageTest, SelectingAHiddenRowScrollsItIntoView)
{
    lockFirstTargets (60, 10);
    // A fresh list selects its first row without a click.
    EXPECT_EQ (page().selectedTargetId, page().locks[0].persistentTargetId);
    page().selectRow (7);
    // The list scrolls just far enough: row 7 becomes the last of the five visible rows, so the
    // first is 7 - 4 = 3. Going up works the other way round, with row 1 becoming the top row.
    EXPECT_EQ (page().listScroll, 3);
    EXPECT_EQ (page().hitTestPanel (at (100, 253 + 4 * 73.2f + 10)).index, 7);
    page().selectRow (1);
    EXPECT_EQ (page().listScroll, 1);
    page().selectRow (9);
    // Row 9 is the last of ten, so 9 - 4 = 5 is also the furthest scroll position.
    EXPECT_EQ (page().listScroll, 5);

    // A refresh keeps the selection and the rule; a removed row hands it to the first one.
    const auto removed = page().locks[9].targetId;
    page().refreshFromController (false);
    EXPECT_EQ (page().listScroll, 5);
    ASSERT_TRUE (controller().removeLock (60, removed));
    page().refreshFromController (false);
    EXPECT_EQ (page().selectedTargetId, page().locks[0].persistentTargetId);
    EXPECT_EQ (page().listScroll, 0);
}

TEST_F (KeysealPageTest, ADragOnTheDialMovesTheLockAsOneUndoStep)
{
    const struct
    {
        juce::ModifierKeys mods;
        // Starting at 0.25, a full sweep of the dial takes 220 pixels, so 110 pixels add 0.5 and
        // give 0.75. With Shift the same way counts 0.18 times as much: 0.25 + 0.5 * 0.18 = 0.34.
        // The 400-pixel drags overshoot both ends and are clamped to 1 and 0.
        float pixelsUp, unit;
    } cases[] = {{{}, 110, 0.75f}, {juce::ModifierKeys::shiftModifier, 110, 0.34f}, {{}, 400, 1.0f}, {{}, -400, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unit);
        // Each case starts from the same value again. This write changes the sound too, so the key
        // for the undo check is taken after it.
        ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), Mode::Absolute, 0.25f));
        showLocks();
        const auto before = soundKey();
        const auto start = at (1009, 414);
        press (start);
        ASSERT_TRUE (page().valueDragActive);
        // The drag moves twice on purpose. If each move made its own undo step, the newest one
        // would hold the sound after the first move, and the comparison with the key taken before
        // the press would fail.
        page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -c.pixelsUp * 0.5f), start, c.mods));
        page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -c.pixelsUp), start, c.mods));
        page().mouseUp (orlune::test::ui::mouseEventAt (page(), start.translated (0, -c.pixelsUp), c.mods));
        EXPECT_FALSE (page().valueDragActive);
        EXPECT_NEAR (storedValue (60, "OSC1_LEVEL"), c.unit, 1.0e-4f);
        EXPECT_EQ (newestStep(), before) << "one step for the whole drag";
        // A gesture left open, or the edit flag left set, would leak into the next case and into
        // later edits.
        EXPECT_EQ (controller().getGestureDepth(), 0);
        EXPECT_FALSE (service->fullPanelEditActive);
    }

    // A press and release without movement leaves nothing behind.
    const auto newest = newestStep();
    const auto steps = undoSteps();
    press (at (1009, 414));
    page().mouseUp (orlune::test::ui::mouseEventAt (page(), at (1009, 414)));
    EXPECT_EQ (newestStep(), newest);
    EXPECT_EQ (undoSteps(), steps);
    EXPECT_EQ (controller().getGestureDepth(), 0);
}

TEST_F (KeysealPageTest, ADragOnASteppedTargetKeepsWholeSteps)
{
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_SEMITONE"), Mode::Relative, 0.0f));
    showLocks();
    const auto start = at (1009, 414);
    press (start);
    // The distances are chosen to fall between steps. Each move is checked while the drag is still
    // running, so a value that is rounded only on release would fail here.
    for (float dy : {3.0f, 7.5f, 13.0f, 21.7f})
    {
        page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -dy), start, {}));
        const auto sounding = controller().readEffectiveNoteBase (60, target ("OSC1_SEMITONE"));
        EXPECT_FLOAT_EQ (sounding, std::round (sounding)) << dy;
    }
    page().mouseUp (orlune::test::ui::mouseEventAt (page(), start));
}

TEST_F (KeysealPageTest, ARefusedDragWriteRestoresTheLockAndSaysWhy)
{
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), Mode::Absolute, 0.25f));
    showLocks();
    const auto newest = newestStep();
    const auto start = at (1009, 414);
    press (start);
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -20), start, {}));
    // 20 pixels add 20 / 220 = 0.09 to 0.25, giving about 0.34. The first move has to be stored,
    // or the restore checked below would prove nothing.
    ASSERT_GT (storedValue (60, "OSC1_LEVEL"), 0.3f);

    int spoiled = 0;
    // Empties the prepared data of the first publication only. The page's next write, which puts
    // the old value back, has to get through, so later calls leave their data alone. The lambda
    // refers to a local counter and is therefore removed right after the drag.
    controller().setPublishFaultInjector ([&spoiled] (ORLUNE::KeySeal::RuntimePublication::PreparedPublish& prepared)
                                          {
                                              if (spoiled++ == 0)
                                                  prepared = {};
                                          });
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -60), start, {}));
    controller().setPublishFaultInjector (nullptr);

    EXPECT_FALSE (page().valueDragActive);
    EXPECT_FLOAT_EQ (storedValue (60, "OSC1_LEVEL"), 0.25f) << "the lock as the drag found it";
    EXPECT_TRUE (page().statusIsError);
    EXPECT_EQ (page().statusText,
               juce::String::fromUTF8 ("VALUE EDIT \xc2\xb7 Prepared Key Seal publication commit failed."));
    EXPECT_EQ (controller().getGestureDepth(), 0);
    // The drag had already stored one value before it was refused, yet neither that value nor the
    // restore may leave an undo step. The late release below finds no drag and adds nothing
    // either.
    EXPECT_EQ (newestStep(), newest);
    page().mouseUp (orlune::test::ui::mouseEventAt (page(), start));
    EXPECT_EQ (newestStep(), newest);
}

TEST_F (KeysealPageTest, AStateReplacedMidDragCancelsIt)
{
    // The dragged lock is deliberately not the first row, because a cancelled edit moves the
    // selection back to the first row and that has to be visible.
    lockTargets (60, {"OSC1_PW", "OSC1_LEVEL"});
    selectLock ("OSC1_LEVEL");
    const auto start = at (1009, 414);
    press (start);
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -20), start, {}));
    // The replacement changes no values, so the value reached by the first move is what must
    // remain. Had the second move been written, 80 pixels would have raised it further.
    const auto written = storedValue (60, "OSC1_LEVEL");

    simulateStateReplacement();
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -80), start, {}));
    EXPECT_FALSE (page().valueDragActive);
    EXPECT_FLOAT_EQ (storedValue (60, "OSC1_LEVEL"), written) << "nothing written after the replacement";
    EXPECT_EQ (page().statusText, juce::String::fromUTF8 ("STATE REPLACED \xc2\xb7 EDIT CANCELLED"));
    EXPECT_TRUE (page().statusIsError);
    EXPECT_EQ (page().selectedTargetId, "OSC1_PW") << "the note's first row";
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_FALSE (service->fullPanelEditActive);

    // A refresh notices the replacement as well.
    press (start);
    ASSERT_TRUE (page().valueDragActive);
    simulateStateReplacement();
    page().refreshFromController (true);
    EXPECT_FALSE (page().valueDragActive);
    EXPECT_EQ (page().statusText, juce::String::fromUTF8 ("STATE REPLACED \xc2\xb7 EDIT CANCELLED"));
}

TEST_F (KeysealPageTest, HidingThePageMidDragKeepsTheDragAsOneStep)
{
    lockTargets (60, {"OSC1_LEVEL"});
    const auto before = soundKey();
    const auto start = at (1009, 414);
    press (start);
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -20), start, {}));
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -40), start, {}));
    // Leaving the page comes in place of the mouse release, so hiding has to close the gesture and
    // record the step itself.
    editor->setPage (0);
    EXPECT_FALSE (page().pageActive);
    EXPECT_FALSE (page().valueDragActive);
    EXPECT_EQ (newestStep(), before);
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_FALSE (page().isTimerRunning());
}

TEST_F (KeysealPageTest, ClosingTheEditorMidDragKeepsTheDragAsOneStep)
{
    lockTargets (60, {"OSC1_LEVEL"});
    const auto before = soundKey();
    const auto start = at (1009, 414);
    press (start);
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -20), start, {}));
    page().mouseDrag (orlune::test::ui::dragEventAt (page(), start.translated (0, -40), start, {}));
    // Read while the editor still exists, to be compared after it has gone.
    const auto written = storedValue (60, "OSC1_LEVEL");
    // Destroys the page in the middle of the drag. From here page() must not be called, since it
    // goes through the editor; the checks use the controller and the processor's history instead.
    editor.reset();
    EXPECT_EQ (controller().getGestureDepth(), 0);
    EXPECT_EQ (newestStep(), before);
    EXPECT_FLOAT_EQ (storedValue (60, "OSC1_LEVEL"), written);
}

TEST_F (KeysealPageTest, TheTargetPickerListsTheRegistryByGroup)
{
    lockTargets (60, {"OSC1_LEVEL"});
    orlune::test::ui::RecordedMenus menus;
    press (at (100, 650));
    ASSERT_EQ (menus.menus.size(), 1u);
    const auto& menu = menus.menus.front().menu;

    std::vector<std::pair<juce::String, int>> groups;
    juce::String header;
    // Stays on the top level, where the header and the groups are. Each group's entries are
    // counted through its submenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            header = item.text;
        else if (item.subMenu != nullptr)
            groups.emplace_back (item.text, countTargetItems (*item.subMenu));
    }
    EXPECT_EQ (header, juce::String::fromUTF8 ("ADD KEY SEAL LOCK \xc2\xb7 296-TARGET REGISTRY"));
    // The order matters as well as the counts, since the two vectors are compared whole. The
    // counts add up to 296, the number in the header.
    const std::vector<std::pair<juce::String, int>> expected{
        {"OSC 1", 40},     {"OSC 2", 40},      {"VOICE / MIX", 6},  {"FILTER", 14},
        {"DELTA / ROUTING", 11}, {"AMP ENV", 11}, {"FILTER ENV", 12}, {"MOD ENV 1", 12},
        {"MOD ENV 2", 12}, {"MSEG GLOBAL", 1}, {"MOD / ROUTING", 129}, {"MACROS", 8}};
    EXPECT_EQ (groups, expected);

    // Ids are target ids + 1; a locked target is greyed; a dormant one is marked.
    const auto* fine = findItem (menu, target ("OSC1_FINE") + 1);
    ASSERT_NE (fine, nullptr);
    EXPECT_EQ (fine->text, "Osc 1 Fine");
    EXPECT_TRUE (fine->isEnabled);
    const auto* level = findItem (menu, target ("OSC1_LEVEL") + 1);
    ASSERT_NE (level, nullptr);
    EXPECT_FALSE (level->isEnabled);
    const auto* grain = findItem (menu, target ("OSC1_GRAIN_SIZE_MS") + 1);
    ASSERT_NE (grain, nullptr);
    EXPECT_EQ (grain->text, juce::String::fromUTF8 ("Osc 1 Grain Size  \xc2\xb7  Dormant"));
    EXPECT_TRUE (grain->isEnabled);
    // By the rule above, adding 3 instead of 1 asks for the target two places after the first
    // route depth.
    const auto* depth = findItem (menu, ORLUNE::KeySeal::KnownTargets::firstRouteDepth + 3);
    ASSERT_NE (depth, nullptr);
    EXPECT_TRUE (depth->text.startsWith ("Depth"));
}

TEST_F (KeysealPageTest, AddingALockKeepsTheSoundAndSelectsIt)
{
    // Gives the sound a wave choice of its own, which the discrete lock further down has to pick
    // up. It comes before the key is taken, so that it is not part of the edit under test.
    setPlainValue ("OSC1_WAVE", 2.0f);
    orlune::test::ui::RecordedMenus menus;
    const auto before = soundKey();

    press (at (100, 650));
    ASSERT_EQ (menus.menus.size(), 1u);
    menus.menus.back().onResult (target ("FILTER1_CUTOFF") + 1);
    const auto listed = controller().listLocks (60);
    const auto* cutoff = lockOf (listed, "FILTER1_CUTOFF");
    ASSERT_NE (cutoff, nullptr);
    // A relative lock with offset 0 leaves the note sounding as it did, whatever the cutoff is.
    EXPECT_EQ (cutoff->mode, Mode::Relative);
    EXPECT_FLOAT_EQ (cutoff->value, 0.0f);
    EXPECT_EQ (page().selectedTargetId, "FILTER1_CUTOFF");
    EXPECT_EQ (page().statusText, "LOCK ADDED");
    EXPECT_FALSE (page().statusIsError);
    EXPECT_EQ (newestStep(), before);
    EXPECT_TRUE (service->notesWithLocks.test (60));

    // A discrete target takes the sound's own choice; a dismissed menu or a stale id does nothing.
    press (at (100, 650));
    menus.menus.back().onResult (target ("OSC1_WAVE") + 1);
    EXPECT_EQ (controller().readEffectiveDiscreteIndex (60, target ("OSC1_WAVE")), 2);
    EXPECT_EQ (page().selectedTargetId, "OSC1_WAVE");
    // 0 is the result of a dismissed menu, and 297 lies one past the last item, since 296 targets
    // have the ids 1 to 296. The choice after the loop names a target that is locked by now, so
    // the count stays at two.
    for (int dropped : {0, 297})
        menus.menus.back().onResult (dropped);
    menus.menus.back().onResult (target ("FILTER1_CUTOFF") + 1);
    EXPECT_EQ (controller().listLocks (60).size(), 2u);

    // With sixteen locks ADD does nothing, and a late choice is ignored.
    lockFirstTargets (60, 14);
    ASSERT_EQ (page().locks.size(), 16u);
    const auto shown = menus.menus.size();
    press (at (100, 650));
    // No new menu was recorded, so the call below answers the menu opened earlier, as if it had
    // been left open while the note filled up.
    EXPECT_EQ (menus.menus.size(), shown);
    menus.menus.back().onResult (target ("MACRO1") + 1);
    EXPECT_EQ (controller().listLocks (60).size(), 16u);
}

TEST_F (KeysealPageTest, ADiscreteTargetWithoutALegalValueIsRefused)
{
    // A processor of its own, whose discrete values are all refused.
    MirewhelpAudioProcessor own;
    std::unique_ptr<juce::AudioProcessorEditor> created (own.createEditor());
    auto* ownEditor = dynamic_cast<MirewhelpAudioProcessorEditor*> (created.get());
    ASSERT_NE (ownEditor, nullptr);
    ORLUNE::KeySeal::Controller::Callbacks callbacks;
    callbacks.discreteValueAllowed = [] (auto, int, int) { return false; };
    own.getKeySealController().setCallbacks (callbacks);
    auto& ownPage = *PluginEditorTestAccess::keysealPanel (*ownEditor);
    ownEditor->setPage (6);
    // Takes the target id itself, without the 1 that menu items add, because no menu is involved.
    ownPage.addLockForTarget (target ("OSC1_WAVE"));
    EXPECT_TRUE (own.getKeySealController().listLocks (60).empty());
    EXPECT_EQ (ownPage.statusText, juce::String::fromUTF8 ("ADD LOCK \xc2\xb7 No legal value is available for this "
                                                           "target in the current context."));
    EXPECT_TRUE (ownPage.statusIsError);
}

TEST_F (KeysealPageTest, AStaleChoiceMenuDoesNothing)
{
    const auto wave = target ("OSC1_WAVE");
    for (int note : {60, 61})
        ASSERT_TRUE (controller().setDiscreteLock (note, wave, 1));
    service->selectNoteFromUi (60);
    showLocks();
    orlune::test::ui::RecordedMenus menus;
    const auto shownIndex = controller().readEffectiveDiscreteIndex (60, wave);
    // A choice that differs from the stored one, so that a write would show. With index 1 stored
    // this is 2, and its menu item has the id 3.
    const int other = shownIndex == 2 ? 1 : 2;

    // Left open while another note is chosen, or while a preset loads.
    press (at (1009, 414));
    ASSERT_EQ (menus.menus.size(), 1u);
    // Note 61 holds the same target, so a menu that wrote to whichever note is selected now would
    // change it without any error. Both notes are checked for that reason.
    service->selectNoteFromUi (61);
    page().refreshFromController (false);
    menus.menus.back().onResult (other + 1);
    EXPECT_EQ (controller().readEffectiveDiscreteIndex (61, wave), 1) << "the note changed meanwhile";
    EXPECT_EQ (controller().readEffectiveDiscreteIndex (60, wave), shownIndex);
    service->selectNoteFromUi (60);
    page().refreshFromController (false);

    // Back on note 60 a new menu is opened, so that the state replacement is the one thing that
    // makes its choice stale.
    press (at (1009, 414));
    simulateStateReplacement();
    menus.menus.back().onResult (other + 1);
    EXPECT_EQ (controller().readEffectiveDiscreteIndex (60, wave), shownIndex) << "the state was replaced meanwhile";

    // A fresh one writes the choice as one step.
    const auto before = soundKey();
    press (at (1009, 414));
    const auto lines = orlune::test::ui::describe (menus.menus.back().menu);
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.front(), juce::String::fromUTF8 ("0 OSC 1 WAVE  \xc2\xb7  ABS CHOICE (header)").toStdString());
    menus.menus.back().onResult (other + 1);
    EXPECT_EQ (controller().readEffectiveDiscreteIndex (60, wave), other);
    EXPECT_EQ (page().statusText, "ABS CHOICE UPDATED");
    EXPECT_EQ (newestStep(), before);
}

TEST_F (KeysealPageTest, TheRouteDestinationMenuGroupsDestinations)
{
    const auto destination = ORLUNE::KeySeal::KnownTargets::firstRouteDestination;
    // Choice 0 has the menu id 1, because ids are the choice index plus 1 and 0 is kept for a
    // dismissed menu. It is the ticked entry looked up below.
    ASSERT_TRUE (controller().setDiscreteLock (60, destination, 0));
    showLocks();
    orlune::test::ui::RecordedMenus menus;
    page().showDiscreteValueMenu();
    ASSERT_EQ (menus.menus.size(), 1u);
    const auto& menu = menus.menus.back().menu;
    const auto* off = findItem (menu, 1);
    ASSERT_NE (off, nullptr);
    EXPECT_EQ (off->text, "Off");
    EXPECT_TRUE (off->isTicked);
    juce::StringArray titles;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr)
            titles.add (it.getItem().text);
    EXPECT_TRUE (titles.contains ("Pitch & Osc"));
    EXPECT_TRUE (titles.contains ("Filter"));
    EXPECT_GT (countTargetItems (menu), 10);
}

TEST_F (KeysealPageTest, PasteReplacesTheNotesLocksAsOneStep)
{
    lockTargets (60, {"OSC1_LEVEL", "FILTER1_CUTOFF"});
    press (at (300, 650)); // COPY NOTE
    EXPECT_EQ (page().statusText, "NOTE COPIED");

    // Three other targets, so the result tells replacing from merging: a replaced note has two
    // locks, a merged one would have five.
    lockTargets (61, {"PAN", "MIX", "SUB_LEVEL"});
    service->selectNoteFromUi (61);
    page().refreshFromController (false);
    const auto before = soundKey();
    press (at (450, 650)); // PASTE NOTE
    EXPECT_EQ (page().statusText, "NOTE PASTED");
    EXPECT_EQ (newestStep(), before);
    const auto pasted = controller().listLocks (61);
    ASSERT_EQ (pasted.size(), 2u);
    EXPECT_EQ (pasted[0].persistentTargetId, "OSC1_LEVEL");
    EXPECT_EQ (pasted[1].persistentTargetId, "FILTER1_CUTOFF");
    EXPECT_EQ (page().selectedTargetId, "OSC1_LEVEL");

    // Copying a note without locks empties the clipboard.
    service->selectNoteFromUi (62);
    page().refreshFromController (false);
    press (at (300, 650));
    EXPECT_EQ (page().statusText, juce::String::fromUTF8 ("COPY NOTE \xc2\xb7 Nothing to copy on this note."));
    service->selectNoteFromUi (61);
    page().refreshFromController (false);
    press (at (450, 650));
    EXPECT_EQ (page().statusText, juce::String::fromUTF8 ("PASTE NOTE \xc2\xb7 No Key Seal note has been copied."));
    // The refused paste leaves the note's locks in place; they are not cleared before the
    // clipboard is checked.
    EXPECT_EQ (controller().listLocks (61).size(), 2u);
}

TEST_F (KeysealPageTest, ClearModeAndRemoveCommands)
{
    lockTargets (60, {"OSC1_LEVEL", "FILTER1_CUTOFF"});
    // This lock is in the stored state but has no entry in the registry, so the page must still
    // list it and let it be removed.
    addLegacyLock (60, "RETIRED_TARGET");
    ASSERT_EQ (page().locks.size(), 3u);

    // Mode switch keeps the sound.
    selectLock ("FILTER1_CUTOFF");
    // The lock starts as absolute at 0.5. Turning it relative has to recompute its value as an
    // offset from the sound's own cutoff, or the note would jump. The allowed difference is a
    // thousandth of the value, which covers float rounding.
    const auto sounding = controller().readEffectiveNoteBase (60, target ("FILTER1_CUTOFF"));
    press (at (900, 280));
    EXPECT_EQ (page().statusText, "REL MODE");
    EXPECT_EQ (page().selectedLock()->mode, Mode::Relative);
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("FILTER1_CUTOFF")), sounding, sounding * 1.0e-3f);
    press (at (1100, 280));
    EXPECT_EQ (page().statusText, "ABS MODE");

    // The legacy row is removed by its stored id; the next removal empties nothing else.
    selectLock ("RETIRED_TARGET");
    press (at (1100, 670));
    EXPECT_EQ (page().statusText, "LOCK REMOVED");
    EXPECT_EQ (controller().listLocks (60).size(), 2u);
    EXPECT_EQ (page().selectedTargetId, "OSC1_LEVEL");

    // Taken after the removal, so the newest step must be the one made by the clear and not an
    // earlier one.
    const auto before = soundKey();
    press (at (600, 650)); // CLEAR NOTE
    EXPECT_EQ (page().statusText, "NOTE CLEARED");
    EXPECT_TRUE (controller().listLocks (60).empty());
    EXPECT_FALSE (service->notesWithLocks.test (60));
    EXPECT_TRUE (page().selectedTargetId.isEmpty());
    EXPECT_EQ (newestStep(), before);
    page().statusText.clear();
    press (at (600, 650));
    EXPECT_TRUE (page().statusText.isEmpty()) << "CLEAR on an empty note does nothing";
}

TEST_F (KeysealPageTest, TypedValuesAreParsedInTheTargetsUnits)
{
    const struct
    {
        const char* id;
        const char* text;
        bool ok;
        // Values are in the target's own unit: the attack is kept in seconds, so "500ms" is 0.5,
        // and the grain size in milliseconds, so "0.2s" is 200. A comma counts as a decimal point.
        // Out-of-range numbers are clamped (500 to 100) and stepped targets rounded (3.5 to 4),
        // but infinite or unreadable text is refused. Percent suits the level and the pan, not the
        // fine tune.
        float value;
    } cases[] = {
        {"FILTER1_CUTOFF", "2 khz", true, 2000.0f},  {"FILTER1_CUTOFF", "1.2 kHz", true, 1200.0f},
        {"FILTER1_CUTOFF", "440 Hz", true, 440.0f},  {"ATTACK", "500ms", true, 0.5f},
        {"ATTACK", "1.5 s", true, 1.5f},             {"OSC1_GRAIN_SIZE_MS", "0.2s", true, 200.0f},
        {"OSC1_GRAIN_SIZE_MS", "0.2 sec", true, 200.0f}, {"OSC1_GRAIN_SIZE_MS", "20sec", true, 20.0f},
        {"OSC1_GRAIN_SIZE_MS", "250 ms", true, 250.0f}, {"OSC1_FINE", "12,5", true, 12.5f},
        {"OSC1_FINE", "+7 ct", true, 7.0f},          {"OSC1_LEVEL", "50%", true, 0.5f},
        {"PAN", "-25%", true, -0.25f},               {"OSC1_FINE", "50%", false, 0.0f},
        {"OSC1_FINE", "1e999", false, 0.0f},         {"OSC1_FINE", "inf", false, 0.0f},
        {"OSC1_FINE", "abc", false, 0.0f},           {"OSC1_FINE", "", false, 0.0f},
        {"OSC1_FINE", "ct", false, 0.0f},            {"OSC1_FINE", "7 7", false, 0.0f},
        {"OSC1_FINE", "500", true, 100.0f},          {"OSC1_SEMITONE", "3.5", true, 4.0f},
        {"OSC1_SEMITONE", "-12 st", true, -12.0f},   {"DELTA_RATIO", "1.25x", true, 1.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.text + "\"");
        float value = -1.0f;
        // The result is dereferenced without a check, so each id in the table has to be in the
        // registry.
        const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (c.id);
        EXPECT_EQ (KeysealPanel::parseNativeText (*definition, c.text, value), c.ok);
        if (c.ok)
        {
            // The tolerance grows with the value because float precision does: about 0.02 at 2000,
            // but barely above a millionth near zero.
            EXPECT_NEAR (value, c.value, std::abs (c.value) * 1.0e-5f + 1.0e-6f);
        }
    }
}

TEST_F (KeysealPageTest, TypingCommitsAParsedValueAndKeepsTheEditorOpenOnAnError)
{
    lockTargets (60, {"FILTER1_CUTOFF"});
    const auto before = soundKey();
    const auto newest = newestStep();
    page().showValueTextEditor();
    auto& field = page().valueEditor;
    ASSERT_TRUE (field.isVisible());

    // The false keeps the text box from sending a change message, and the direct commit call takes
    // the place of the Enter key.
    field.setText ("abc", false);
    page().commitValueTextEditor();
    EXPECT_TRUE (field.isVisible());
    EXPECT_EQ (page().statusText,
               juce::String::fromUTF8 ("VALUE ENTRY \xc2\xb7 Enter a numeric native value. Hz, kHz, ms, s, st, ct, x, "
                                       "x/s, /s and % suffixes are accepted."));
    EXPECT_EQ (newestStep(), newest);

    // The same editor is used again, which works because the failed commit left it open.
    field.setText ("2 khz", false);
    page().commitValueTextEditor();
    EXPECT_FALSE (field.isVisible());
    // The lock stores a position from 0 to 1 and not the frequency, so the way there and back may
    // cost a fraction of a hertz.
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, target ("FILTER1_CUTOFF")), 2000.0f, 0.5f);
    EXPECT_EQ (newestStep(), before);
}

TEST_F (KeysealPageTest, AnUntouchedReadoutTextWritesNothing)
{
    // A cutoff of 1234 Hz opens as "1.2 kHz", a centred pan as "Center": neither may be written back.
    const auto cutoff = target ("FILTER1_CUTOFF");
    // A target id is also the index of its definition in the registry's table.
    const auto& definition = ORLUNE::KeySeal::kDefinitions[cutoff];
    ASSERT_TRUE (controller().setLock (60, cutoff, Mode::Absolute,
                                       ORLUNE::KeySeal::ValueCodec::nativeToUnit (definition, 1234.0f)));
    ASSERT_TRUE (controller().setLock (60, target ("PAN"), Mode::Absolute, 0.5f));
    showLocks();
    const auto newest = newestStep();

    selectLock ("FILTER1_CUTOFF");
    page().showValueTextEditor();
    EXPECT_EQ (page().valueEditor.getText(), "1.2 kHz");
    page().commitValueTextEditor();
    EXPECT_FALSE (page().valueEditor.isVisible());
    // Parsing the shown text would give 1200, 34 Hz away from the stored value and far outside
    // this tolerance, so an unwanted write cannot pass unnoticed.
    EXPECT_NEAR (controller().readEffectiveNoteBase (60, cutoff), 1234.0f, 0.5f);

    selectLock ("PAN");
    page().showValueTextEditor();
    EXPECT_EQ (page().valueEditor.getText(), "Center");
    // Losing the focus is the other way to close the editor. "Center" is not a number, so treating
    // it as typed input would show an error and keep the editor open.
    page().valueEditor.onFocusLost();
    EXPECT_FALSE (page().valueEditor.isVisible());
    EXPECT_TRUE (page().statusText.isEmpty());
    EXPECT_EQ (newestStep(), newest);
}

TEST_F (KeysealPageTest, NativeValuesReadInTheirTargetsUnits)
{
    const struct
    {
        const char* id;
        float value;
        // Times under a second read in milliseconds and trailing zeros are dropped. The fine tune
        // carries a plus sign, except when it rounds to zero: 0.0001 reads "0 ct". A value out of
        // range is clamped before it is shown, so 500 reads "+100 ct".
        const char* text;
    } cases[] = {
        {"ATTACK", 0.25f, "250 ms"},        {"ATTACK", 0.0125f, "12.5 ms"},   {"ATTACK", 1.5f, "1.5 s"},
        {"ATTACK", 2.0f, "2 s"},            {"AMP_DELAY", 0.000001f, "0 ms"}, {"OSC1_FINE", 7.0f, "+7 ct"},
        {"OSC1_FINE", 0.0001f, "0 ct"},     {"OSC1_FINE", -3.5f, "-3.5 ct"},  {"OSC1_PW", 0.5f, "50%"},
        {"DELTA_RATIO", 1.25f, "1.25x"},    {"DELTA_RATIO", 2.0f, "2x"},      {"OSC1_SEMITONE", -12.0f, "-12 st"},
        {"OSC1_UNISON_VOICES", 8.0f, "8 st"}, {"FILTER1_CUTOFF", 1234.0f, "1.2 kHz"},
        {"OSC1_FINE", 500.0f, "+100 ct"},   {"OSC1_GRAIN_SIZE_MS", 120.02f, "120 ms"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (page().formatNative (*ORLUNE::KeySeal::TargetRegistry::findByPersistentId (c.id), c.value), c.text);
    }
    // Note 60 is C4 here, so the octave is the note divided by 12, less 1: 60 / 12 - 1 = 4.
    EXPECT_EQ (page().selectedNoteName(), "C4") << "no note selected: the remembered one";
    service->selectNoteFromUi (61);
    EXPECT_EQ (page().selectedNoteName(), "C#4");
}

TEST_F (KeysealPageTest, TheTimerRunsOnlyWhileThePageIsActiveAndShowing)
{
    EXPECT_TRUE (page().pageActive);
    // Compared with isShowing() and not with true, because a component counts as showing only
    // inside a visible window, which a test run may not have.
    EXPECT_EQ (page().isTimerRunning(), page().isShowing());
    editor->setPage (0);
    EXPECT_FALSE (page().isTimerRunning());
    page().timerCallback(); // a stray tick only repaints
    editor->setPage (6);
    EXPECT_EQ (page().isTimerRunning(), page().isShowing());
    // Hiding the component stops the timer even though the page is still the editor's active one.
    page().setVisible (false);
    EXPECT_FALSE (page().isTimerRunning());
    page().setVisible (true);
}
} // namespace
