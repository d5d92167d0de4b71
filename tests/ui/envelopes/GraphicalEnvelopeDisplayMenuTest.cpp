/*
 * Drives the envelope display through its context menu and checks the effect on points, segments,
 * selection, history and published text. Tests build the menu with true for a segment or false for
 * a point, pick an item by its path of texts, and then read the display's fields. An edit of the
 * shape is expected to push one undo entry and publish one text, while tools and view settings do
 * neither. Item states are worked out when the menu is built, so the tests build a fresh menu
 * after a change before reading ticks or enabled flags.
 */
#include "ui/envelopes/EnvelopeDisplayFixture.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::EnvelopeDisplayTest;
using orlune::test::ui::FakeClipboard;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

class DisplayMenu : public EnvelopeDisplayTest
{
protected:
    // Six points at 0, 0.2 .. 1 with distinct levels and shapes.
    void loadSix()
    {
        load ({{0.0, 0.1, 0.0f}, {0.2, 0.9, 0.2f}, {0.4, 0.3, 0.0f}, {0.6, 0.7, 0.0f}, {0.8, 0.5, 0.4f}, {1.0, 0.2, 0.0f}},
              {Shape::ExpUp, Shape::Bounce, Shape::Chaos, Shape::Triangle, Shape::LogDown});
        // The shape list carries no tensions, so this one is set afterwards. It marks segment 0,
        // which lets later checks tell whether an edit kept, moved or cleared it.
        display.segments[0].tension = 0.25f;
    }
};

TEST_F (DisplayMenu, TheSegmentMenuOffersShapesAndNoPointItems)
{
    loadSix();
    // Ranges are half open: {2, 3} selects segment 2 alone.
    display.selectedSegments.addRange ({2, 3});
    const auto menu = display.buildContextMenu (true);
    EXPECT_EQ (topLevelTexts (menu), (std::vector<std::string>{"Undo", "Redo", "Copy Shape", "Paste Shape", "Reset Envelope",
                                                               "Segment Shape", "Show Status Badge", "Set Snap Grid"}));
    // Loading a shape for the test leaves no history, so there is nothing to undo yet.
    EXPECT_FALSE (findItem (menu, {"Undo"})->isEnabled);

    // Full screen and step visuals join when their conditions hold.
    display.compactMode = true;
    display.onFullScreenRequested = [] {};
    display.syncMode = 1;
    display.stepGridEnabled = true;
    const auto compact = topLevelTexts (display.buildContextMenu (true));
    EXPECT_EQ (compact.front(), "Full Screen Editor");
    EXPECT_NE (std::find (compact.begin(), compact.end(), "Step Visuals"), compact.end());

    choose (true, {"Segment Shape", "Sine"});
    EXPECT_EQ (display.segments[2].shape, Shape::Sine);
    // This adds to the selection, so the next two choices act on segments 0 and 2. The Sine choice
    // above did not touch segment 0.
    display.selectedSegments.addRange ({0, 1});
    choose (true, {"Segment Shape", "Custom Curve"});
    EXPECT_FLOAT_EQ (display.segments[0].tension, 0.25f); // a custom curve keeps its tension
    choose (true, {"Segment Shape", "Stair"});
    // Any other shape than the custom curve has no use for the old value here: Stair resets 0.25
    // to 0.
    EXPECT_FLOAT_EQ (display.segments[0].tension, 0.0f);
    // Three choices give three entries and three texts, however many segments each of them
    // changed.
    EXPECT_EQ (display.undoStack.size(), 3u);
    EXPECT_EQ (published.size(), 3u);
}

TEST_F (DisplayMenu, PointMenusOfferToolsInSyncModeAndTransformsOtherwise)
{
    loadSix();
    const auto free = topLevelTexts (display.buildContextMenu (false));
    EXPECT_EQ (free, (std::vector<std::string>{"Undo", "Redo", "Copy Shape", "Paste Shape", "Reset Envelope", "Insert Point",
                                               "Delete Selected Points", "Insert Shape", "Convert to Step Sequencer",
                                               "Mirror Vertically", "Reverse Horizontally", "Flatten Levels",
                                               "Flatten Tension (Linear)", "Distribute Times Horizontally",
                                               "Show Status Badge", "Set Snap Grid"}));

    display.syncMode = 1;
    const auto sync = display.buildContextMenu (false);
    EXPECT_EQ (topLevelTexts (sync),
               (std::vector<std::string>{"Undo", "Redo", "Copy Shape", "Paste Shape", "Reset Envelope", "Tools", "Insert Point",
                                         "Delete Selected Points", "Insert Shape", "Convert to Step Sequencer",
                                         "Show Status Badge", "Set Snap Grid"}));
    // The selection tool is active until another one is chosen.
    EXPECT_TRUE (findItem (sync, {"Tools", "Selection Tool"})->isTicked);

    // Picking a brush shape sets two things at once, the active tool and the shape that it draws.
    choose (false, {"Tools", "Shape Brush", "Triangle Brush"});
    EXPECT_EQ (display.activeTool, 1);
    EXPECT_EQ (display.brushShape, (int)Display::Triangle);
    EXPECT_TRUE (findItem (display.buildContextMenu (false), {"Tools", "Shape Brush", "Triangle Brush"})->isTicked);
    choose (false, {"Tools", "Step Brush"});
    EXPECT_EQ (display.activeTool, 2);
    // Switching tools changes how the mouse edits, not the shape, so nothing is recorded or
    // published.
    EXPECT_TRUE (display.undoStack.empty());
    EXPECT_TRUE (published.empty());
}

TEST_F (DisplayMenu, DeletingKeepsTheEndsAndNeedsThreePoints)
{
    load ({{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}}, {Shape::Linear});
    select ({0, 1});
    // Both points are selected, yet the item is disabled: with only two points there is no inner
    // point to remove.
    EXPECT_FALSE (findItem (display.buildContextMenu (false), {"Delete Selected Points"})->isEnabled);

    load ({{0.0, 0.0, 0.0f}, {0.25, 0.5, 0.0f}, {0.5, 0.2, 0.0f}, {0.75, 0.8, 0.0f}, {1.0, 1.0, 0.0f}},
          {Shape::Sine, Shape::Linear, Shape::Linear, Shape::Linear});
    // Every point is selected, ends included. Only the three inner ones may go, so that the shape
    // keeps its start and its end.
    select ({0, 1, 2, 3, 4});
    display.selectedSegments.addRange ({1, 2});
    choose (false, {"Delete Selected Points"});
    EXPECT_EQ (times(), (std::vector<double>{0.0, 1.0}));
    // Two points leave room for one segment, and the gap that now spans everything keeps the shape
    // of the first gap.
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Sine}));
    EXPECT_TRUE (display.selectedPoints.isEmpty());
    // Deleting clears the point selection only and does not empty the segment selection.
    EXPECT_FALSE (display.selectedSegments.isEmpty());
    EXPECT_EQ (published.size(), 1u);
}

TEST_F (DisplayMenu, ResetGivesTheDefaultOfTheMode)
{
    loadSix();
    display.stepGridEnabled = true;
    display.stepGridSteps = 5;
    choose (false, {"Reset Envelope"});
    // Without sync the times are in seconds: a rise within 1 ms, then a hold at full level up to
    // 0.5. The grid set above must go as well, since these points are not equal steps.
    EXPECT_EQ (times(), (std::vector<double>{0.0, 0.001, 0.5}));
    EXPECT_EQ (levels(), (std::vector<double>{0.0, 1.0, 1.0}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Linear, Shape::Linear}));
    EXPECT_FALSE (display.stepGridEnabled);
    EXPECT_FLOAT_EQ (display.timeExtent, 0.5f);

    display.syncMode = 1;
    choose (false, {"Reset Envelope"});
    // In sync mode the default is one cycle over 0 to 1 that starts and ends at 0.5, so its two
    // ends meet.
    EXPECT_EQ (times(), (std::vector<double>{0.0, 0.25, 0.75, 1.0}));
    EXPECT_EQ (levels(), (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Linear, Shape::Linear, Shape::Linear}));
    EXPECT_EQ (display.undoStack.size(), 2u);
    EXPECT_EQ (published.size(), 2u);
}

TEST_F (DisplayMenu, ConvertingToStepsSamplesTheStraightShape)
{
    // A made-up redo entry shows that a new edit discards the redo stack; otherwise Redo could
    // bring back a state from before the edit.
    display.redoStack = {"stale"};
    choose (false, {"Convert to Step Sequencer", "8 Steps"});
    // Eight steps need nine points, because the last point closes the last step. The starting
    // shape is the fixture's straight line, where level equals time, so point 3 must have 0.375
    // for both.
    ASSERT_EQ (display.points.size(), 9u);
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_DOUBLE_EQ (display.points[i].time, i / 8.0);
        EXPECT_DOUBLE_EQ (display.points[i].level, i / 8.0);
    }
    EXPECT_EQ (shapes(), std::vector<Shape> (8, Shape::Step));
    EXPECT_TRUE (display.stepGridEnabled);
    EXPECT_EQ (display.stepGridSteps, 8);
    EXPECT_EQ (display.stepVisualStyle, 0);
    EXPECT_TRUE (display.redoStack.empty());
    // The tick follows the current step count, so it shows up only in a menu built after the
    // conversion.
    EXPECT_TRUE (findItem (display.buildContextMenu (false), {"Convert to Step Sequencer", "8 Steps"})->isTicked);
}

TEST_F (DisplayMenu, InsertShapeRewritesTheSelectedRange)
{
    loadSix();
    // Points 1 to 4 span 0.2 to 0.8. The inner points 2 and 3 disappear and one Sine segment
    // replaces the three between them, so five segments become three.
    select ({1, 2, 3, 4});
    choose (false, {"Insert Shape", "Sine"});
    EXPECT_EQ (times(), (std::vector<double>{0.0, 0.2, 0.8, 1.0}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::ExpUp, Shape::Sine, Shape::LogDown}));
    EXPECT_FLOAT_EQ (display.segments[0].tension, 0.25f);
    // The end points of the range had curves 0.2 and 0.4, and both are cleared. The tension of
    // segment 0 lies outside the range and stays.
    EXPECT_FLOAT_EQ (display.points[1].curve, 0.0f);
    EXPECT_FLOAT_EQ (display.points[2].curve, 0.0f);
    // The selection is renumbered with the points: the former point 4 is now point 2.
    EXPECT_TRUE (display.selectedPoints.contains (1) && display.selectedPoints.contains (2));
    EXPECT_EQ (display.selectedPoints.size(), 2);

    // Equal levels: a falling shape runs from 1 to 0.
    load ({{0.0, 0.4, 0.0f}, {0.5, 0.4, 0.0f}, {1.0, 0.4, 0.0f}}, {Shape::Linear, Shape::Linear});
    select ({0, 1});
    display.insertShape (Display::RampDown);
    // Both selected points were at 0.4, which gives a ramp no height to fall through, so they are
    // moved to 1 and 0. The unselected third point keeps 0.4.
    EXPECT_EQ (levels(), (std::vector<double>{1.0, 0.0, 0.4}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::RampDown, Shape::Linear}));
}

TEST_F (DisplayMenu, CopyThenPasteReproducesTheShapeAsOneUndoStep)
{
    loadSix();
    display.stepVisualStyle = 1;
    choose (false, {"Copy Shape"});
    const auto copied = display.pointsToJson();
    EXPECT_EQ (clipboard.text, copied);

    // Both displays use the same clipboard object, so the paste reads exactly what the copy wrote.
    GraphicalEnvelopeDisplay other (clipboard);
    other.setInteractivity (true);
    other.setSize (500, 200);
    std::vector<juce::String> otherPublished;
    // The fixture's list does not receive texts from this second display, so it needs a callback
    // and a list of its own.
    other.onShapeChanged = [&otherPublished] (const juce::String& text) { otherPublished.push_back (text); };
    const auto menu = other.buildContextMenu (false);
    findItem (menu, {"Paste Shape"})->action();
    EXPECT_EQ (other.pointsToJson(), copied);
    EXPECT_EQ (other.undoStack.size(), 1u);
    EXPECT_EQ (otherPublished, std::vector<juce::String>{copied});

    // Text that is not a shape object leaves everything as it was.
    for (const auto* text : {R"([{"t":0},{"t":1}])", "   ", "nonsense"})
    {
        clipboard.text = text;
        findItem (other.buildContextMenu (false), {"Paste Shape"})->action();
    }
    EXPECT_EQ (other.pointsToJson(), copied);
    EXPECT_EQ (other.undoStack.size(), 1u);
    EXPECT_EQ (otherPublished.size(), 1u);

    // An object the loader refuses keeps the pushed entry and changes nothing else.
    clipboard.text = R"({"points":[]})";
    findItem (other.buildContextMenu (false), {"Paste Shape"})->action();
    EXPECT_EQ (other.pointsToJson(), copied);
    // The entry is pushed before the loader runs. The three texts above were turned away before
    // that point and left the count at 1.
    EXPECT_EQ (other.undoStack.size(), 2u);
}

TEST_F (DisplayMenu, UndoAndRedoMoveBetweenTheStacks)
{
    loadSix();
    const auto original = display.pointsToJson();
    select ({1});
    choose (false, {"Mirror Vertically"});
    const auto mirrored = display.pointsToJson();
    // Mirroring replaces a level with 1 minus the level, so 0.9 becomes about 0.1. The expected
    // value is written as the same subtraction to share its rounding.
    EXPECT_DOUBLE_EQ (display.points[1].level, 1.0 - 0.9);

    // Undo moves the entry to the redo stack and Redo moves it back, so the undo count goes 1, 0,
    // 1.
    choose (false, {"Undo"});
    EXPECT_EQ (display.pointsToJson(), original);
    EXPECT_EQ (display.redoStack.size(), 1u);
    choose (false, {"Redo"});
    EXPECT_EQ (display.pointsToJson(), mirrored);
    EXPECT_EQ (display.undoStack.size(), 1u);
    // The edit, the undo and the redo each publish, so a listener always holds the shape on
    // display.
    EXPECT_EQ (published.size(), 3u);
}

TEST_F (DisplayMenu, TransformsActOnTheSelectedPoints)
{
    load ({{0.0, 0.2, 0.5f}, {0.1, 0.4, 0.5f}, {0.15, 0.9, 0.5f}, {0.9, 0.6, 0.5f}},
          {Shape::Linear, Shape::Linear, Shape::Linear});
    select ({0, 1, 2, 3});
    choose (false, {"Distribute Times Horizontally"});
    // The first and last selected points stay and the others are spaced evenly between them: (0.9
    // - 0) / 3 gives steps of 0.3.
    expectNear (times(), {0.0, 0.3, 0.6, 0.9});
    choose (false, {"Flatten Levels"});
    // Flattening uses the mean of the selected levels: (0.2 + 0.4 + 0.9 + 0.6) / 4 = 0.525.
    for (const auto level : levels())
        EXPECT_NEAR (level, 0.525, 1e-12);
    choose (false, {"Flatten Tension (Linear)"});
    for (const auto& p : display.points)
        EXPECT_FLOAT_EQ (p.curve, 0.0f);
    EXPECT_EQ (display.undoStack.size(), 3u);

    select ({});
    EXPECT_FALSE (findItem (display.buildContextMenu (false), {"Mirror Vertically"})->isEnabled);
    display.selectedSegments.addRange ({0, 1}); // enabled through a segment, but nothing to move
    choose (false, {"Mirror Vertically"});
    // The count is still 3 from the transforms above: an action that finds no selected point must
    // not leave an empty undo step.
    EXPECT_EQ (display.undoStack.size(), 3u);
}

// The published text, loaded into a second display of the same size and view, draws the
// same path as the display that published it.
void expectSamePathWhenReloaded (const GraphicalEnvelopeDisplay& display, const juce::String& text)
{
    FakeClipboard clipboard;
    GraphicalEnvelopeDisplay reloaded (clipboard);
    reloaded.setInteractivity (true);
    reloaded.setSize (display.getWidth(), display.getHeight());
    // A failed assertion returns from this helper only; the calling test carries on and is still
    // marked as failed.
    ASSERT_TRUE (reloaded.loadFromJsonString (text));
    // The view is copied after the load and resized() is called by hand, because assigning these
    // fields does not by itself rebuild the path. With another scale or centre, equal shapes would
    // give different paths.
    reloaded.secondsPerPixel = display.secondsPerPixel;
    reloaded.viewCentreTime = display.viewCentreTime;
    reloaded.resized();
    EXPECT_EQ (reloaded.envelopePath, display.envelopePath);
}

TEST_F (DisplayMenu, ReverseMirrorsARangeAndKeepsTheListInTimeOrder)
{
    loadSix();
    select ({1, 2, 3});
    choose (false, {"Reverse Horizontally"});

    // Points 1..3 swap places in time, keeping their levels and curves; the gaps between them
    // take their segments in reverse order, the others keep theirs.
    expectNear (times(), {0.0, 0.2, 0.4, 0.6, 0.8, 1.0});
    // Each selected time t becomes 0.2 + 0.6 - t. The point at 0.2 with level 0.9 lands on 0.6,
    // the one at 0.4 stays, and the curve 0.2 arrives at index 3.
    EXPECT_EQ (levels(), (std::vector<double>{0.1, 0.7, 0.3, 0.9, 0.5, 0.2}));
    EXPECT_FLOAT_EQ (display.points[3].curve, 0.2f);
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::ExpUp, Shape::Chaos, Shape::Bounce, Shape::Triangle, Shape::LogDown}));
    EXPECT_FLOAT_EQ (display.segments[0].tension, 0.25f);
    EXPECT_EQ (display.selectedPoints.size(), 3);
    // This check must stop the test, since back() on an empty list is undefined.
    ASSERT_EQ (published.size(), 1u);
    expectSamePathWhenReloaded (display, published.back());
}

TEST_F (DisplayMenu, ReverseOfAPartialSelectionLeavesEverySegmentOnItsGap)
{
    load ({{0.0, 0.1, 0.0f}, {0.1, 0.9, 0.0f}, {0.5, 0.3, 0.0f}, {0.7, 0.7, 0.0f}, {1.0, 0.5, 0.0f}},
          {Shape::ExpUp, Shape::Bounce, Shape::Chaos, Shape::Triangle});
    // Every second point is selected, so unselected points lie between the ones that move and no
    // unbroken run of gaps can be reversed.
    select ({0, 2, 4});
    choose (false, {"Reverse Horizontally"});

    // 0 -> 1 then back to 0 (the first point stays at 0), 0.5 stays, 1 -> 0.
    EXPECT_EQ (times(), (std::vector<double>{0.0, 0.0, 0.1, 0.5, 0.7}));
    EXPECT_EQ (levels(), (std::vector<double>{0.1, 0.5, 0.9, 0.3, 0.7}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::ExpUp, Shape::Bounce, Shape::Chaos, Shape::Triangle}));
    // The indices follow the re-sorted list: the selected points formerly at 0, 4 and 2 are now at
    // 0, 1 and 3.
    EXPECT_TRUE (display.selectedPoints.contains (0) && display.selectedPoints.contains (1) &&
                 display.selectedPoints.contains (3));
    expectSamePathWhenReloaded (display, published.back());
}

TEST_F (DisplayMenu, ViewSettingsChangeNeitherShapeNorHistory)
{
    choose (false, {"Set Snap Grid", "4 Bars"});
    // The grid is stored in beats, with four to a bar: 4 bars make 16.
    EXPECT_FLOAT_EQ (display.snapBeats, 16.0f);
    EXPECT_TRUE (findItem (display.buildContextMenu (false), {"Set Snap Grid", "4 Bars"})->isTicked);
    EXPECT_FALSE (findItem (display.buildContextMenu (false), {"Set Snap Grid", "1/16"})->isTicked);

    choose (false, {"Show Status Badge"});
    EXPECT_TRUE (display.showStatusBadge);
    EXPECT_TRUE (findItem (display.buildContextMenu (false), {"Show Status Badge"})->isTicked);
    EXPECT_TRUE (published.empty());

    // The step style is part of the shape: choosing the other one publishes without history.
    display.syncMode = 1;
    display.stepGridEnabled = true;
    display.stepGridSteps = 1;
    choose (false, {"Step Visuals", "Classic"});
    // Classic is already the current style, so choosing it again changes nothing and must not
    // publish.
    EXPECT_TRUE (published.empty());
    choose (false, {"Step Visuals", "Sequencer"});
    EXPECT_EQ (display.stepVisualStyle, 1);
    EXPECT_EQ (published.size(), 1u);
    EXPECT_TRUE (display.undoStack.empty());
}

TEST_F (DisplayMenu, InsertPointSplitsTheSegmentUnderThePosition)
{
    loadSix();
    display.redoStack = {"stale"};
    // Time 0.5 lies between the points at 0.4 and 0.6, which is segment 2. Both halves inherit its
    // Chaos shape, so the segment count keeps step with the point count.
    display.insertPointAt (at (0.5, 0.45).toInt());
    ASSERT_EQ (display.points.size(), 7u);
    // The position was rounded to whole pixels, so the time can only be expected to match to
    // within one pixel's worth.
    EXPECT_NEAR (display.points[3].time, 0.5, display.secondsPerPixel);
    EXPECT_NEAR (display.points[3].level, 0.45, 0.01);
    EXPECT_EQ (shapes(),
               (std::vector<Shape>{Shape::ExpUp, Shape::Bounce, Shape::Chaos, Shape::Chaos, Shape::Triangle, Shape::LogDown}));
    EXPECT_TRUE (display.redoStack.empty());
    EXPECT_EQ (published.size(), 1u);
}

TEST_F (DisplayMenu, ActionsOfAMenuOutlivingItsDisplayDoNothing)
{
    // The menu is declared outside the block so that its stored actions live longer than the
    // display they were built for.
    juce::PopupMenu menu;
    {
        GraphicalEnvelopeDisplay gone (clipboard);
        menu = gone.buildContextMenu (false);
    }
    // The display is already destroyed here. The actions have to notice that and return; there is
    // no state left to compare, so the test passes by getting through both calls, one for an edit
    // and one for a view setting.
    findItem (menu, {"Reset Envelope"})->action();
    findItem (menu, {"Set Snap Grid", "1 Bar"})->action();
}
} // namespace
