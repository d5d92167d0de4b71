/*
 * Checks the envelope display's state and geometry without looking at pixels: the tests write
 * points, segments and view fields straight into a display, call one of its methods and compare
 * the fields, paths or undo texts that result. The first test builds its own display so that it
 * can watch the first sizing. The others use the fixture's display, where load() puts in a shape
 * and at() turns a time and a level into a position. Their numbers rest on a plot 500 px wide with
 * level 1 at y = 6 and level 0 at y = 200.
 */
#include "ui/envelopes/EnvelopeDisplayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using orlune::test::ui::EnvelopeDisplayTest;
using orlune::test::ui::FakeClipboard;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

class DisplayModel : public EnvelopeDisplayTest
{
};

TEST (DisplayModelStart, ANewDisplayHoldsTwoPointsLockedAndFitsOnceWhenSized)
{
    // The display is constructed with the clipboard, so the clipboard is declared first and, as
    // locals go in reverse order, is destroyed last.
    FakeClipboard clipboard;
    GraphicalEnvelopeDisplay display (clipboard);
    ASSERT_EQ (display.points.size(), 2u);
    EXPECT_DOUBLE_EQ (display.points[0].time, 0.0);
    EXPECT_DOUBLE_EQ (display.points[0].level, 0.0);
    EXPECT_DOUBLE_EQ (display.points[1].time, 1.0);
    EXPECT_DOUBLE_EQ (display.points[1].level, 1.0);
    ASSERT_EQ (display.segments.size(), 1u);
    EXPECT_EQ (display.segments[0].shape, Shape::CustomCurve);
    EXPECT_TRUE (display.viewLocked);
    EXPECT_TRUE (display.isOpaque());
    EXPECT_EQ (display.msegMode, 0);

    display.setInteractivity (true);
    display.secondsPerPixel = 0.05; // the first real size fits the view, whatever it was
    display.setSize (500, 200);
    EXPECT_FALSE (display.pendingInitialFit);
    // The fit leaves 5 % of room beyond the 1 s shape: 1.05 s over 500 px is 0.0021 s per pixel,
    // and the 0.05 written above is gone.
    EXPECT_NEAR (display.secondsPerPixel, 1.05 / 500.0, 1e-12);

    display.secondsPerPixel = 0.05; // later sizes keep it
    display.setSize (400, 200);
    EXPECT_DOUBLE_EQ (display.secondsPerPixel, 0.05);
}

TEST_F (DisplayModel, FittingAndRestoringTheViewStartAtTimeZero)
{
    display.setMsegTimeScale (2.0f); // visibleSpan 2 s on a locked view fits again
    EXPECT_FLOAT_EQ (display.visibleSpan, 2.0f);
    // The same 5 % of room applies to the longer span: 2 s x 1.05 / 500 px = 0.0042 s per pixel.
    EXPECT_NEAR (display.secondsPerPixel, 0.0042, 1e-12);
    EXPECT_NEAR (display.mapPointToXY (0.0, 0.0).x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ (display.mapPointToXY (0.0, 1.0).y, 6.0f);
    EXPECT_FLOAT_EQ (display.mapPointToXY (0.0, 0.0).y, 200.0f);

    // Both numbers are out of range. The negative one still leaves time 0 at the left edge, and
    // the 2.0 comes back as 0.005 s per pixel, which is 2.5 s across 500 px.
    display.restoreViewport (-1.0f, 2.0f, true);
    EXPECT_DOUBLE_EQ (display.secondsPerPixel, 0.005);
    EXPECT_NEAR (display.mapPointToXY (0.0, 0.0).x, 0.0f, 1e-4f);
    EXPECT_TRUE (display.viewportUserSet);

    // The span is held at both ends: a scale of 0.01 stops at 0.05 s, and 100 stops at 30 s even
    // with the extent set to 2 s.
    display.setMsegTimeScale (0.01f);
    EXPECT_FLOAT_EQ (display.visibleSpan, 0.05f);
    display.timeExtent = 2.0f;
    display.setMsegTimeScale (100.0f);
    EXPECT_FLOAT_EQ (display.visibleSpan, 30.0f);
}

TEST_F (DisplayModel, SnapsToTheSyncTempoOrZoomGrid)
{
    struct Case
    {
        const char* name;
        int syncMode;
        bool tempoSync;
        double time;
        bool force, noSnap;
        double expected;
    };
    const Case cases[]{
        {"tempo grid of a sixteenth at 120 BPM", 0, true, 0.123, true, false, 0.125},
        {"no-snap wins", 0, true, 0.123, true, true, 0.123},
        {"no grid without force or snapEnabled", 0, true, 0.123, false, false, 0.123},
        {"a negative time snaps from 0", 0, true, -0.3, true, false, 0.0},
        {"zoom grid of 0.1 s at 2 ms per pixel", 0, false, 0.123, true, false, 0.1},
        {"sync grid of 1/16 of the shape without force", 1, false, 0.123, false, false, 0.125},
    };

    // These settings give three different grids. A beat at 120 BPM lasts 0.5 s, so 0.25 beats are
    // 0.125 s and 0.123 rounds up to 0.125. The view is 500 x 0.002 = 1 s wide, whose tenth is 0.1
    // s. A sixteenth of the 1 s shape is 0.0625 s, and 0.123 / 0.0625 = 1.97 rounds to 2 steps,
    // again 0.125.
    display.secondsPerPixel = 0.002;
    display.hostBpm = 120.0;
    display.snapBeats = 0.25f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        display.syncMode = c.syncMode;
        display.tempoSyncEnabled = c.tempoSync;
        EXPECT_NEAR (display.quantizeTime (c.time, c.force, c.noSnap), c.expected, 1e-12);
    }
    display.syncMode = 0;
    EXPECT_DOUBLE_EQ (display.zoomGridStep(), 0.1);
    display.secondsPerPixel = 0.1; // 5 s a tenth of the view
    EXPECT_DOUBLE_EQ (display.zoomGridStep(), 5.0);
}

// The distinct levels of the horizontal runs of a path, in drawing order.
std::vector<double> flatRunLevels (const GraphicalEnvelopeDisplay& display, const juce::Path& path)
{
    std::vector<double> levels;
    juce::Path::Iterator it (path);
    float lastY = -1.0f;
    bool first = true;
    while (it.next())
    {
        // Two neighbouring elements that end at the same height form a flat run. y1 is the end
        // point for moves and straight lines but a control point for curves, so this reading suits
        // paths made of lines. The first element has no predecessor and is skipped.
        if (!first && std::abs (it.y1 - lastY) < 1.0e-3f)
        {
            const auto level = display.yToLevel (it.y1);
            // Only the level found last is compared, so one step drawn in several pieces counts
            // once, while a path that returns to an earlier level would list it again.
            if (levels.empty() || std::abs (levels.back() - level) > 1.0e-6)
                levels.push_back (level);
        }
        first = false;
        lastY = it.y1;
    }
    return levels;
}

TEST_F (DisplayModel, AStairClimbsInEightFlatStepsThenRises)
{
    load ({{0.0, 0.2, 0.0f}, {1.0, 1.0, 0.0f}}, {Shape::Stair});
    const auto levels = flatRunLevels (display, display.envelopePath);
    ASSERT_EQ (levels.size(), 8u);
    // The rise of 0.8 is split into eight parts of 0.1. The flat levels therefore run from 0.2 to
    // 0.9, and the end level 1.0 is reached by the final rise without a flat run of its own.
    for (size_t j = 0; j < 8; ++j)
        EXPECT_NEAR (levels[j], 0.2 + 0.1 * (double)j, 0.006) << j; // one pixel of 194
    EXPECT_EQ (display.envelopePath.getCurrentPosition(), at (1.0, 1.0));

    juce::Path highlight; // the segment's highlight follows the same steps
    display.buildSegmentVisualPath (0, highlight);
    EXPECT_EQ (flatRunLevels (display, highlight), levels);
}

TEST_F (DisplayModel, PathsRepairTheirSegmentsAndDrawEveryShapeBetweenItsPoints)
{
    // Three points need two segments, but one is given. resized() replaces the mismatched list,
    // the Sine included, with CustomCurve segments.
    display.points = {{0.0, 0.1, 0.0f}, {0.5, 0.9, 0.0f}, {1.0, 0.3, 0.0f}};
    display.segments = {{Shape::Sine, 0.0f}};
    display.resized();
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::CustomCurve, Shape::CustomCurve}));

    // Each kind, an unknown number among them, stays between its end points' times and inside
    // the plot, and the path ends on the last point (a falling ramp ends on its start level).
    for (int kind = 0; kind <= 17; ++kind)
    {
        SCOPED_TRACE (kind);
        // Two segments match the three points, so the repair seen above does not apply and the
        // shape under test is really drawn. The Linear one after it fixes where the path has to
        // end.
        display.segments = {{(Shape)kind, 0.3f}, {Shape::Linear, 0.0f}};
        const auto path = display.generateMsegPath();
        const auto bounds = path.getBounds();
        EXPECT_GE (bounds.getX(), at (0.0, 0.0).x - 1e-3f);
        EXPECT_LE (bounds.getRight(), at (1.0, 0.0).x + 1e-3f);
        EXPECT_GE (bounds.getY(), 6.0f - 1e-3f);
        EXPECT_LE (bounds.getBottom(), 200.0f + 1e-3f);
        EXPECT_EQ (path.getCurrentPosition(), at (1.0, 0.3));
    }
}

TEST_F (DisplayModel, SegmentHitsKeepClearOfThePoints)
{
    load ({{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}}, {Shape::Linear});
    const auto a = at (0.0, 0.0), b = at (1.0, 1.0);
    const auto chordAt = [&] (float f) { return a + (b - a) * f; };
    // A vector of length 1 px along the line; turned by 90 degrees it measures the distance away
    // from the line in pixels.
    const auto along = (b - a) / a.getDistanceFrom (b);

    EXPECT_EQ (display.getSegmentAt (chordAt (0.5f)), 0);
    // The hit width lies between these two probes: 7 px beside the line still hits, 9 px does not.
    EXPECT_EQ (display.getSegmentAt (chordAt (0.5f) + juce::Point<float> (-along.y, along.x) * 7.0f), 0);
    EXPECT_EQ (display.getSegmentAt (chordAt (0.5f) + juce::Point<float> (-along.y, along.x) * 9.0f), -1);
    EXPECT_EQ (display.getSegmentAt (a + along * 9.5f), -1); // on the chord, but at the point
    EXPECT_EQ (display.getSegmentAt (b - along * 9.5f), -1);
}

TEST_F (DisplayModel, UndoHistoryKeepsSixtyFourDistinctStates)
{
    std::vector<juce::String> pushed;
    // Each round stores a different level, because a state equal to the newest one is not stored.
    // The 65th push exceeds the limit of 64 and drops the oldest, so the front becomes pushed[1].
    for (int i = 0; i < 65; ++i)
    {
        display.points[1].level = i / 100.0;
        display.pushUndoState();
        pushed.push_back (display.pointsToJson());
    }
    ASSERT_EQ (display.undoStack.size(), 64u);
    EXPECT_EQ (display.undoStack.front(), pushed[1]);
    EXPECT_EQ (display.undoStack.back(), pushed[64]);

    display.redoStack = {"kept"};
    display.pushUndoState(); // the same text again: nothing stored, redo kept
    EXPECT_EQ (display.undoStack.size(), 64u);
    EXPECT_EQ (display.redoStack.size(), 1u);

    // A state that differs is a new edit, which makes the redo entries obsolete.
    display.points[1].level = 0.99;
    display.pushUndoState();
    EXPECT_TRUE (display.redoStack.empty());
}

TEST_F (DisplayModel, TheProcessorsShapeAndTheModeSwitchKeepTheStepGrid)
{
    // Five points spaced evenly at 0.25 with Step segments throughout are recognised as a grid of
    // four steps.
    load ({{0.0, 0.5, 0.0f}, {0.25, 1.0, 0.0f}, {0.5, 0.0, 0.0f}, {0.75, 0.2, 0.0f}, {1.0, 0.5, 0.0f}},
          {Shape::Step, Shape::Step, Shape::Step, Shape::Step});
    EXPECT_TRUE (display.stepGridEnabled);
    EXPECT_EQ (display.stepGridSteps, 4);

    // A selection, a tool and sync mode are set first so that leaving the editor has something to
    // reset.
    display.selectedPoints.addRange ({1, 2});
    display.activeTool = 2;
    display.syncMode = 1;
    display.setInteractivity (false);
    EXPECT_EQ (display.msegMode, 0);
    EXPECT_FALSE (display.stepGridEnabled);
    EXPECT_EQ (display.activeTool, 0);
    EXPECT_EQ (display.syncMode, 0);
    EXPECT_TRUE (display.selectedPoints.isEmpty());

    // The points survived the switch, so the grid of four steps is back without loading the shape
    // again.
    display.setInteractivity (true);
    EXPECT_EQ (display.msegMode, 1);
    EXPECT_TRUE (display.stepGridEnabled);
    EXPECT_EQ (display.stepGridSteps, 4);

    // Counts that do not fit give CustomCurve segments and no grid.
    display.setMsegData ({{0.0, 0.0, 0.0f}, {0.5, 1.0, 0.0f}, {1.0, 0.0, 0.0f}}, {Shape::Step});
    EXPECT_EQ (shapes(), (std::vector<Shape>{Shape::CustomCurve, Shape::CustomCurve}));
    EXPECT_FALSE (display.stepGridEnabled);
    // Data set from outside is not an edit by the user: it is not sent back out and leaves no undo
    // entry.
    EXPECT_TRUE (published.empty());
    EXPECT_TRUE (display.undoStack.empty());
}

TEST_F (DisplayModel, TheDahdsrPictureFitsTheStagesIntoTheSpan)
{
    display.setInteractivity (false);
    // Delay, attack, hold and decay end at 0.5 + 0.5 + 0 + 1 = 2 s. With the release of 1 s they
    // take 3 of the 4 s in the span.
    display.dahdsrDelay = 0.5f;
    display.dahdsrAttack = 0.5f;
    display.dahdsrHold = 0.0f;
    display.dahdsrDecay = 1.0f;
    display.dahdsrSustain = 0.5f;
    display.dahdsrRelease = 1.0f;
    display.dahdsrSpan = 4.0f;
    const auto path = display.generateDahdsrPath();

    // 2 px margins left and right, the peak 6 px from the top, the sustain halfway, the floor
    // 2 px above the bottom.
    const auto bounds = path.getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), 2.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 498.0f);
    EXPECT_FLOAT_EQ (bounds.getY(), 6.0f);
    EXPECT_FLOAT_EQ (bounds.getBottom(), 198.0f);
    // 2.5 s lies after the decay has ended, on the sustain level. Half a pixel lower is inside the
    // filled shape.
    EXPECT_TRUE (path.contains (display.mapPointToXY (2.5, 0.5).translated (0.0f, 0.5f)));

    // No span means no scale for the stages, and the result is an empty path.
    display.dahdsrSpan = 0.0f;
    EXPECT_TRUE (display.generateDahdsrPath().isEmpty());
}
} // namespace
