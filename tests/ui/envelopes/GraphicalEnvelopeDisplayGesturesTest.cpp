#include "ui/envelopes/EnvelopeDisplayFixture.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::EnvelopeDisplayTest;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int command = juce::ModifierKeys::commandModifier;

class DisplayGestures : public EnvelopeDisplayTest
{
protected:
    void loadThreePoints()
    {
        load ({{0.0, 0.0, 0.0f}, {0.5, 1.0, 0.0f}, {1.0, 0.2, 0.0f}}, {Shape::Sine, Shape::ExpDown});
    }
    void loadSteps()
    {
        load ({{0.0, 0.2, 0.0f}, {0.25, 0.8, 0.0f}, {0.5, 0.4, 0.0f}, {0.75, 0.6, 0.0f}, {1.0, 0.2, 0.0f}},
              std::vector<Shape> (4, Shape::Step));
        display.syncMode = 1;
    }
};

TEST_F (DisplayGestures, DoubleClickDeletesAnInnerPointAndInsertsEverywhereElse)
{
    loadThreePoints();
    doubleClick (atPoint (1));
    EXPECT_EQ (times(), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Sine})); // the segment before keeps its shape
    ASSERT_EQ (published.size(), 1u);
    EXPECT_EQ (display.undoStack.size(), 1u);

    // Within 9 px of the first point: a new point, both halves of the split segment alike.
    doubleClick (atPoint (0).translated (5.0f, -4.0f), shift);
    ASSERT_EQ (display.points.size(), 3u);
    EXPECT_NEAR (display.points[1].time, display.timeAtX (atPoint (0).x + 5.0f), 1e-12);
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Sine, Shape::Sine}));
    EXPECT_EQ (published.size(), 2u);

    // Cmd snaps the new point's time to the zoom grid (0.2 s at this zoom).
    doubleClick (at (0.61, 0.5), command);
    EXPECT_NEAR (display.points[2].time, 0.6, 1e-12);
}

TEST_F (DisplayGestures, APointDragMovesTimeAndLevelWithinItsLimits)
{
    loadThreePoints();
    dragPath (atPoint (1), {at (0.3, 0.9), at (0.7, 0.6)});
    EXPECT_NEAR (display.points[1].time, 0.7, display.secondsPerPixel); // the drag moves whole pixels
    EXPECT_NEAR (display.points[1].level, 0.6, 0.01);
    EXPECT_EQ (display.undoStack.size(), 1u);
    ASSERT_EQ (published.size(), 1u); // at the release only
    EXPECT_EQ (published.back(), display.pointsToJson());
    EXPECT_EQ (display.dragMode, 0);

    // The first point keeps time 0 in a free shape.
    dragPath (atPoint (0), {at (0.2, 0.5)});
    EXPECT_DOUBLE_EQ (display.points[0].time, 0.0);
    EXPECT_NEAR (display.points[0].level, 0.5, 0.01);

    // A plain click pushes the undo state (once per distinct text) and publishes at release.
    const auto undoDepth = display.undoStack.size();
    dragPath (atPoint (2), {});
    dragPath (atPoint (2), {});
    EXPECT_EQ (display.undoStack.size(), undoDepth + 1);
    EXPECT_EQ (published.size(), 4u);
}

TEST_F (DisplayGestures, TheStepGridAndSyncModeHoldTimesInPlace)
{
    loadSteps();
    display.syncMode = 0;
    dragPath (atPoint (2), {at (0.6, 0.9)});
    EXPECT_DOUBLE_EQ (display.points[2].time, 0.5);
    EXPECT_NEAR (display.points[2].level, 0.9, 0.01);

    // In sync mode the ends are one point: the last one's level moves the first, its time stays.
    load ({{0.0, 0.3, 0.0f}, {0.4, 0.8, 0.0f}, {1.0, 0.3, 0.0f}}, {Shape::Linear, Shape::Linear});
    display.syncMode = 1;
    dragPath (atPoint (2), {at (0.8, 0.7)});
    EXPECT_DOUBLE_EQ (display.points[2].time, 1.0);
    EXPECT_NEAR (display.points[2].level, 0.7, 0.01);
    EXPECT_DOUBLE_EQ (display.points[0].level, display.points[2].level);
    EXPECT_DOUBLE_EQ (display.points[0].time, 0.0);
}

TEST_F (DisplayGestures, DraggedTimesStopAtTheViewsLimits)
{
    struct Case
    {
        const char* name;
        bool locked;
        double length; // of the shape, so the drag-start extent
        double expected;
    };
    for (const auto& c : {Case{"locked", true, 1.0, 1.0}, Case{"unlocked, 4 s on", false, 1.0, 5.0},
                          Case{"unlocked, never past 30 s", false, 28.0, 30.0}})
    {
        SCOPED_TRACE (c.name);
        load ({{0.0, 0.0, 0.0f}, {c.length * 0.5, 0.5, 0.0f}, {c.length, 1.0, 0.0f}}, {Shape::Linear, Shape::Linear});
        display.setViewLock (c.locked);
        display.restoreViewport (0.0f, 0.1f, false); // 0.1 s per pixel: 50 s across
        dragPath (atPoint (2), {{499.0f, atPoint (2).y}});
        EXPECT_DOUBLE_EQ (display.points[2].time, c.expected);
    }
}

// A point drag in the locked view keeps the view while it runs; its release fits the view to
// the new shape at the same time scale, where a load of the published shape (an undo and a
// redo of the drag) puts it.
TEST_F (DisplayGestures, ALockedDragEndsInTheViewALoadOfItsShapeGives)
{
    loadThreePoints();
    display.setMsegTimeScale (1.5f);
    ASSERT_TRUE (display.viewLocked);
    const auto start = atPoint (2);
    dragPath (start, {start.translated (-60.0f, 0.0f)});
    ASSERT_LT (display.points[2].time, 0.9);
    ASSERT_EQ (published.size(), 1u);

    Display loaded;
    loaded.setInteractivity (true);
    loaded.setSize (display.getWidth(), display.getHeight());
    ASSERT_TRUE (loaded.loadFromJsonString (published.back()));
    loaded.setMsegTimeScale (1.5f);
    EXPECT_FLOAT_EQ (display.timeExtent, loaded.timeExtent);
    EXPECT_FLOAT_EQ (display.visibleSpan, loaded.visibleSpan);
    EXPECT_NEAR (atPoint (2).x, loaded.mapPointToXY (loaded.points[2].time, loaded.points[2].level).x, 0.5f);
}

TEST_F (DisplayGestures, APointDraggedPastItsNeighbourLeavesTheNeighbourIntact)
{
    load ({{0.0, 0.0, 0.0f}, {0.3, 0.5, 0.0f}, {0.6, 0.2, 0.0f}, {1.0, 1.0, 0.0f}},
          {Shape::Linear, Shape::Sine, Shape::Linear});
    const auto from = atPoint (1);
    display.mouseDown (mouse (from, left()));
    display.mouseDrag (mouse (at (0.8, 0.7), left(), from));
    display.mouseDrag (mouse (at (0.85, 0.9), left(), from));
    display.mouseUp (mouse (at (0.85, 0.9), {}, from));

    ASSERT_EQ (display.points.size(), 4u);
    EXPECT_DOUBLE_EQ (display.points[1].time, 0.6); // the neighbour, now first, as it was
    EXPECT_DOUBLE_EQ (display.points[1].level, 0.2);
    EXPECT_NEAR (display.points[2].time, 0.85, display.secondsPerPixel);
    EXPECT_NEAR (display.points[2].level, 0.9, 0.01);
    EXPECT_TRUE (display.selectedPoints.contains (2));
    EXPECT_FALSE (display.selectedPoints.contains (1));
}

TEST_F (DisplayGestures, TwoPointsDraggedToOneTimeStayATenthOfAMillisecondApart)
{
    load ({{0.0, 0.0, 0.0f}, {0.6, 0.5, 0.0f}, {0.8, 0.2, 0.0f}, {1.0, 1.0, 0.0f}},
          {Shape::Linear, Shape::Linear, Shape::Linear});
    select ({1, 2});
    dragPath (atPoint (1), {{499.0f, atPoint (1).y}}); // both stop at the locked view's end, 1 s
    EXPECT_EQ (levels(), (std::vector<double>{0.0, 0.5, 0.2, 1.0})); // still in index order
    EXPECT_DOUBLE_EQ (display.points[1].time, 1.0);
    EXPECT_NEAR (display.points[2].time, 1.0001, 1e-12);
    EXPECT_NEAR (display.points[3].time, 1.0002, 1e-12);
}

TEST_F (DisplayGestures, ShiftAddedDuringAPointDragLocksItToOneAxis)
{
    // Shift at the press bends the point's curve instead (see below); added after 6 px of a
    // drag it locks the drag to the axis it moved most along, for the rest of the drag.
    loadThreePoints();
    const auto from = atPoint (1);
    display.mouseDown (mouse (from, left()));
    display.mouseDrag (mouse (from.translated (4.0f, 1.0f), left (shift), from));
    EXPECT_EQ (display.dragAxisLock, 0); // under 6 px
    display.mouseDrag (mouse (from.translated (10.0f, 3.0f), left (shift), from));
    EXPECT_EQ (display.dragAxisLock, 1);
    display.mouseDrag (mouse (from.translated (14.0f, 40.0f), left(), from));
    display.mouseUp (mouse (from.translated (14.0f, 40.0f), {}, from));
    EXPECT_DOUBLE_EQ (display.points[1].level, 1.0);
    EXPECT_NEAR (display.points[1].time, display.timeAtX (from.x + 14.0f), display.secondsPerPixel);

    loadThreePoints();
    display.mouseDown (mouse (from, left()));
    display.mouseDrag (mouse (from.translated (2.0f, 30.0f), left (shift), from));
    EXPECT_EQ (display.dragAxisLock, 2);
    display.mouseUp (mouse (from.translated (2.0f, 30.0f), {}, from));
    EXPECT_NEAR (display.points[1].time, 0.5, display.secondsPerPixel);
    EXPECT_LT (display.points[1].level, 0.9);
}

TEST_F (DisplayGestures, ModifiersBendCurvesAndTensions)
{
    loadThreePoints();
    const auto point = atPoint (1);
    dragPath (point, {point.translated (0.0f, -50.0f)}, alt);
    EXPECT_FLOAT_EQ (display.points[1].curve, 0.5f);
    EXPECT_DOUBLE_EQ (display.points[1].time, 0.5); // the point itself stays
    dragPath (point, {point.translated (30.0f, 30.0f)}, shift);
    EXPECT_FLOAT_EQ (display.points[1].curve, 0.2f);

    const auto middle = (atPoint (1) + atPoint (2)) * 0.5f;
    dragPath (middle, {middle.translated (0.0f, 150.0f)}, shift);
    EXPECT_EQ (display.segments[1].shape, Shape::CustomCurve);
    EXPECT_FLOAT_EQ (display.segments[1].tension, -1.0f);
    EXPECT_EQ (display.undoStack.size(), 3u);
    EXPECT_EQ (published.size(), 4u); // a release with Alt held publishes twice
}

TEST_F (DisplayGestures, RubberBandSelectsThePointsInside)
{
    loadThreePoints();
    display.selectedSegments.addRange ({0, 1});
    const auto corner = atPoint (1).translated (-20.0f, -5.0f);
    display.mouseDown (mouse (corner, left()));
    display.mouseDrag (mouse (atPoint (2).translated (20.0f, 5.0f), left(), corner));
    EXPECT_TRUE (display.marqueeActive);
    EXPECT_FALSE (display.selectedPoints.contains (0));
    EXPECT_TRUE (display.selectedPoints.contains (1));
    EXPECT_TRUE (display.selectedPoints.contains (2));
    EXPECT_TRUE (display.selectedSegments.isEmpty());
    display.mouseUp (mouse (atPoint (2).translated (20.0f, 5.0f), {}, corner));
    EXPECT_FALSE (display.marqueeActive);
    EXPECT_EQ (display.selectedPoints.size(), 2);
    EXPECT_TRUE (published.empty());
    EXPECT_TRUE (display.undoStack.empty());
}

TEST_F (DisplayGestures, CommandWheelZoomsAboutTheMouseOnlyWhileUnlocked)
{
    loadThreePoints();
    const auto before = display.secondsPerPixel;
    const auto centre = display.viewCentreTime;
    juce::MouseWheelDetails wheel{0.0f, 1.0f, false, false, false};
    display.mouseWheelMove (mouse ({250.0f, 100.0f}, juce::ModifierKeys (command)), wheel);
    EXPECT_DOUBLE_EQ (display.secondsPerPixel, before);
    EXPECT_DOUBLE_EQ (display.viewCentreTime, centre);

    display.setViewLock (false);
    display.restoreViewport (2.0f, 2.0f, false);
    const auto anchor = display.timeAtX (300.0f);
    display.mouseWheelMove (mouse ({300.0f, 100.0f}, juce::ModifierKeys (command)), wheel);
    EXPECT_DOUBLE_EQ (display.secondsPerPixel, 0.005 * 1.25);
    EXPECT_NEAR (display.timeAtX (300.0f), anchor, 1e-9);
    EXPECT_TRUE (display.viewportUserSet);

    // Scrolling back far never starts the view before time 0.
    display.mouseWheelMove (mouse ({300.0f, 100.0f}, {}), {0.0f, 50.0f, false, false, false});
    EXPECT_NEAR (display.mapPointToXY (0.0, 0.0).x, 0.0f, 1e-3f);
    EXPECT_TRUE (published.empty());
}

TEST_F (DisplayGestures, CommandClickTogglesAStepAccentWithoutHistory)
{
    loadSteps();
    display.stepGridEnabled = true;
    display.stepGridSteps = 4;
    const auto middle = (atPoint (1) + atPoint (2)) * 0.5f;
    display.mouseDown (mouse (middle, left (command)));
    EXPECT_EQ (display.accentedSteps, juce::Array<int> ({1}));
    display.mouseDown (mouse (middle, left (command)));
    EXPECT_TRUE (display.accentedSteps.isEmpty());
    EXPECT_TRUE (display.undoStack.empty());
    EXPECT_TRUE (published.empty());
}

TEST_F (DisplayGestures, AltDragPaintsStepLevelsAndPublishesAtRelease)
{
    loadSteps();
    ASSERT_TRUE (display.stepGridEnabled);
    const auto start = (atPoint (1) + atPoint (2)) * 0.5f; // an Alt press on a step: a tension drag
    display.mouseDown (mouse (start, left (alt)));
    EXPECT_EQ (display.segments[1].shape, Shape::CustomCurve);
    display.mouseDrag (mouse (at (0.5, 0.9), left (alt), start));
    display.mouseDrag (mouse (at (0.75, 0.1), left (alt), start));
    display.mouseUp (mouse (at (0.75, 0.1), juce::ModifierKeys (alt), start));

    EXPECT_NEAR (display.points[2].level, 0.9, 0.01);
    EXPECT_NEAR (display.points[3].level, 0.1, 0.01);
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Step, Shape::CustomCurve, Shape::Step, Shape::Step}));
    EXPECT_EQ (published.size(), 2u);
}

TEST_F (DisplayGestures, TheStepBrushTurnsTheGapUnderTheMouseIntoSteps)
{
    load ({{0.0, 0.2, 0.0f}, {0.5, 0.9, 0.0f}, {1.0, 0.2, 0.0f}}, {Shape::Linear, Shape::Linear});
    display.syncMode = 1;
    display.activeTool = 2;
    display.mouseDown (mouse (at (0.7, 0.5), left()));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::Linear, Shape::Step}));
    EXPECT_EQ (display.undoStack.size(), 1u);
    EXPECT_EQ (published.size(), 2u);

    display.activeTool = 1;
    display.brushShape = Display::RampDown;
    display.mouseDown (mouse (at (0.2, 0.5), left()));
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::RampDown, Shape::Step}));
}

TEST_F (DisplayGestures, RightPressSelectsAndOpensTheMatchingMenuEvenOnTheDahdsrPicture)
{
    loadThreePoints();
    select ({0, 1});
    const auto onPoint = atPoint (1);
    display.mouseDown (mouse (onPoint, right()));
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (display.selectedPoints.size(), 2); // a selected point keeps the selection
    EXPECT_NE (findItem (menus.back(), {"Insert Point"}), nullptr);

    const auto middle = (atPoint (1) + atPoint (2)) * 0.5f;
    display.mouseDown (mouse (middle, right()));
    ASSERT_EQ (menus.size(), 2u);
    EXPECT_TRUE (display.selectedPoints.isEmpty());
    EXPECT_TRUE (display.selectedSegments.contains (1));
    EXPECT_NE (findItem (menus.back(), {"Segment Shape"}), nullptr);

    display.setInteractivity (false);
    display.mouseDown (mouse ({250.0f, 100.0f}, right()));
    EXPECT_EQ (menus.size(), 3u);
    // Each menu opens where the press was, not at the display's corner.
    EXPECT_EQ (menuPoints, (std::vector<juce::Point<int>>{onPoint.roundToInt(), middle.roundToInt(), {250, 100}}));
    display.mouseDown (mouse ({250.0f, 100.0f}, left())); // the picture takes no other press
    EXPECT_TRUE (display.undoStack.empty());
}
} // namespace
