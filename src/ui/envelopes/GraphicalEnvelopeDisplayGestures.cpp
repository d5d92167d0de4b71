// The mouse: hover, selection, point, curve and tension drags, the rubber band, brushes, step
// painting and accents, double-click insertion and deletion, and wheel zoom and scroll.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include <algorithm>
#include <cmath>

namespace
{
// Either key counts on every platform, so a gesture that needs the command key reacts to Ctrl as
// well.
bool commandHeld (const juce::ModifierKeys& mods)
{
    return mods.isCommandDown() || mods.isCtrlDown();
}
} // namespace

// A point is hit when the position lies less than 9 pixels from its centre. Where several points
// overlap, the lowest index wins, not the nearest point.
int GraphicalEnvelopeDisplay::pointIndexAt (juce::Point<float> position) const
{
    for (size_t i = 0; i < points.size(); ++i)
        if (mapPointToXY (points[i].time, points[i].level).getDistanceFrom (position) < 9.0f)
            return (int)i;
    return -1;
}

// ---- Hover --------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::mouseMove (const juce::MouseEvent& e)
{
    if (!interactive)
        return;
    lastMousePosition = e.position;

    // The old hover state is kept so that a mouse move which changes nothing costs no repaint.
    const auto previousPoint = hoverPointIndex;
    const auto previousSegment = hoverSegmentIndex;
    const auto previewWasShown = accentHover;

    hoverPointIndex = pointIndexAt (e.position);
    // A point takes precedence over the segments that meet at it, so the two hover indices are
    // never both set.
    hoverSegmentIndex = hoverPointIndex >= 0 ? -1 : getSegmentAt (e.position);

    accentHover = false;
    accentHoverSegment = -1;
    // Holding Alt over a Step segment of an LFO previews the level that painting would set there.
    // The range test also rejects the -1 of "no segment" before it is used as an index.
    if (syncMode == 1 && (stepGridEnabled || hasStepSegment()) && e.mods.isAltDown() &&
        juce::isPositiveAndBelow (hoverSegmentIndex, (int)segments.size()) &&
        segments[(size_t)hoverSegmentIndex].shape == Shape::Step)
    {
        accentHover = true;
        accentHoverSegment = hoverSegmentIndex;
        accentHoverLevel = yToLevel (e.position.y);
    }

    // Also when a level preview was just left, so it does not stay on screen.
    if (hoverPointIndex != previousPoint || hoverSegmentIndex != previousSegment || accentHover || previewWasShown)
        repaint();
}

void GraphicalEnvelopeDisplay::mouseExit (const juce::MouseEvent&)
{
    hoverPointIndex = -1;
    hoverSegmentIndex = -1;
    accentHover = false;
    accentHoverSegment = -1;
    repaint();
}

// ---- Press ----------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::selectPressedSegment (int segment)
{
    // This reads additiveSelection, so the caller must have set it from the current modifiers
    // first.
    if (!additiveSelection)
        clearSelections();
    if (additiveSelection && selectedSegments.contains (segment))
        selectedSegments.removeRange ({segment, segment + 1});
    else
        selectedSegments.addRange ({segment, segment + 1});
}

void GraphicalEnvelopeDisplay::beginPointDrag (int mode, int point, juce::Point<int> position)
{
    // The undo state is taken before the drag changes anything, so one undo brings back the shape
    // from before the whole drag.
    pushUndoState();
    dragMode = mode;
    dragPointIndex = point;
    dragStartMouse = position;
    // Later drag events work from these start values and not from the previous event, so rounding
    // does not add up and moving the mouse back restores the old values. The caller must pass a
    // valid point index.
    dragStartTime = points[(size_t)point].time;
    dragStartLevel = points[(size_t)point].level;
    dragStartCurve = points[(size_t)point].curve;
}

void GraphicalEnvelopeDisplay::mouseDown (const juce::MouseEvent& e)
{
    const auto& mods = e.mods;
    const auto position = e.getPosition();
    const bool command = commandHeld (mods);

    // Cmd or Ctrl on a step of a step sequence toggles its accent.
    if (syncMode == 1 && stepGridEnabled && !segments.empty() && segments.size() + 1 == points.size() &&
        mods.isLeftButtonDown() && command)
    {
        const auto segment = getSegmentAt (e.position);
        // A press on anything but a Step goes on below, where Cmd or Ctrl keeps its meaning of
        // extending the selection.
        if (segment >= 0 && segments[(size_t)segment].shape == Shape::Step)
        {
            toggleStepAccent (segment);
            return;
        }
    }

    // The right button selects what lies under the mouse and opens the menu, in both modes.
    if (mods.isRightButtonDown())
    {
        additiveSelection = command;
        if (const auto point = pointIndexAt (e.position); point >= 0)
        {
            // A point that is already selected leaves the point selection as it is, so the menu
            // can act on all the selected points. Without Cmd or Ctrl only the selected segments
            // are dropped.
            if (!selectedPoints.contains (point))
            {
                if (!additiveSelection)
                    clearSelections();
                selectedPoints.addRange ({point, point + 1});
            }
            else if (!additiveSelection)
            {
                selectedSegments.clear();
            }
            repaint();
            showContextMenu (false, e.getPosition());
        }
        else if (const auto segment = getSegmentAt (e.position); segment >= 0)
        {
            selectPressedSegment (segment);
            repaint();
            showContextMenu (true, e.getPosition());
        }
        else
        {
            // On empty space the selection stays, so the menu can still act on it.
            showContextMenu (false, e.getPosition());
        }
        return;
    }

    if (!interactive)
        return;

    const auto point = pointIndexAt (e.position);
    additiveSelection = command;
    // Shift, Alt and the middle button all turn a press into bending: the curve of a point, or the
    // tension of a segment.
    const bool bend = mods.isShiftDown() || mods.isAltDown() || mods.isMiddleButtonDown();

    // The brushes act on the gap under the mouse time, or on the whole shape outside it.
    if (syncMode == 1 && mods.isLeftButtonDown() && !bend && (activeTool == 1 || activeTool == 2))
    {
        if (points.size() < 2)
            return;
        const auto time = timeAtX (e.position.x);
        const auto last = (int)points.size() - 1;
        int start = 0, end = last;
        // The comparison is strict, so a press exactly at the first or last time also takes the
        // whole shape.
        if (time > points.front().time && time < points.back().time)
        {
            start = end = -1;
            // The start is the last point at or before the time and the end is the first point
            // after it. With points at 0, 0.25, 0.5 and 1 s, a press at 0.3 s gives the indices 1
            // and 2.
            for (int i = 0; i <= last; ++i)
            {
                if (points[(size_t)i].time <= time)
                    start = i;
                else if (end < 0)
                    end = i;
            }
        }
        if (activeTool == 2)
            handleStepBrushClick (start, end);
        else
            handleShapeBrushClick (start, end);
        return;
    }

    if (bend && point >= 0)
    {
        beginPointDrag (2, point, position);
        repaint();
        return;
    }

    const auto segment = point >= 0 ? -1 : getSegmentAt (e.position);
    if (bend && segment >= 0)
    {
        // The undo state has to come before the shape is overwritten below, or an undo could not
        // bring the old curve kind back.
        pushUndoState();
        dragMode = 3;
        dragSegmentIndex = segment;
        dragStartMouse = position;
        dragStartTension = segments[(size_t)segment].tension;
        // Tension has an effect on CustomCurve only, so the segment is converted at the press,
        // before any movement.
        segments[(size_t)segment].shape = Shape::CustomCurve;
        resized();
        return;
    }

    if (!bend && point >= 0)
    {
        beginPointDrag (1, point, position);
        // The extent at the press limits the times for the whole drag, so the limit does not grow
        // along with the points being dragged.
        dragStartTimeExtent = timeExtent;
        // Pressing a point that is already selected keeps a multi-point selection to drag.
        if (!additiveSelection && !selectedPoints.contains (point))
            clearSelections();
        // A point is only ever added here. Unlike a segment, a selected point pressed with Cmd or
        // Ctrl stays selected.
        selectedPoints.addRange ({point, point + 1});
        dragOriginalPoints.clear();
        // The copies are stored in the order of selectedPointIndices, because dragSelectedPoints
        // pairs the two lists by position.
        for (const auto index : selectedPointIndices())
            dragOriginalPoints.push_back (points[(size_t)index]);
        dragAxisLock = 0;
        repaint();
        return;
    }

    if (!bend && segment >= 0)
    {
        selectPressedSegment (segment);
        repaint();
        return;
    }

    marqueeActive = true;
    dragMode = 0;
    dragStartMouse = position;
    marqueeStart = position;
    // marqueeEnd holds a width and height, so the band starts out empty.
    marqueeEnd = {};
    if (!additiveSelection)
        clearSelections();
    repaint();
}

// ---- Drag -------------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::dragRubberBand (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    // The corner is the smaller coordinate on each axis, so the band can be drawn in any
    // direction. From (100, 80) to (60, 120) it starts at (60, 80) and measures 40 by 40.
    const juce::Rectangle<int> band (std::min (dragStartMouse.x, position.x), std::min (dragStartMouse.y, position.y),
                                     std::abs (position.x - dragStartMouse.x), std::abs (position.y - dragStartMouse.y));
    marqueeStart = band.getPosition();
    marqueeEnd = {band.getWidth(), band.getHeight()};

    // Every point is tested again on each event, so one that the shrinking band leaves is
    // deselected. In an additive selection it stays selected once the band has touched it.
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto mapped = mapPointToXY (points[i].time, points[i].level);
        const auto index = (int)i;
        if (band.contains ((int)mapped.x, (int)mapped.y))
            selectedPoints.addRange ({index, index + 1});
        else if (!additiveSelection)
            selectedPoints.removeRange ({index, index + 1});
    }
    repaint();
}

void GraphicalEnvelopeDisplay::dragSelectedPoints (const juce::MouseEvent& e)
{
    pointDragMoved = true;
    int dx = juce::roundToInt (e.position.x - (float)dragStartMouse.x);
    int dy = juce::roundToInt (e.position.y - (float)dragStartMouse.y);

    // The axis is chosen once, after about 6 pixels of movement, and then holds until the next
    // press. Moving 5 across and 4 down gives a distance of 6.4, rounded to 6, and locks to time;
    // equal distances lock to level. Shift must go down after the press, since at the press it
    // would bend the point.
    if (dragAxisLock == 0 && e.mods.isShiftDown() && juce::roundToInt (std::hypot ((double)dx, (double)dy)) >= 6)
        dragAxisLock = std::abs (dy) < std::abs (dx) ? 1 : 2;
    if (dragAxisLock == 1)
        dy = 0;
    else if (dragAxisLock == 2)
        dx = 0;

    // The offset is taken from the pressed point's own time and level, not from where the mouse
    // went down. Before snapping and limits, that point lands under the mouse and the other
    // selected points shift by the same amount.
    const double deltaTime = timeAtX ((float)(dragStartMouse.x + dx)) - dragStartTime;
    const double deltaLevel = yToLevel ((float)(dragStartMouse.y + dy)) - dragStartLevel;
    // A locked view keeps the shape within its old length. Unlocked, it may grow by 4 s per drag
    // up to 30 s: from 2 s to 6 s, but from 28 s only to 30 s.
    const double timeLimit = viewLocked ? dragStartTimeExtent : std::min (dragStartTimeExtent + 4.0, 30.0);
    const bool forceSnap = commandHeld (e.mods);
    snapGuideTime = -1.0;

    const auto last = points.size() - 1;
    const auto selected = selectedPointIndices();
    for (int k = 0; k < selected.size() && k < (int)dragOriginalPoints.size(); ++k)
    {
        const auto i = (size_t)selected[k];
        const auto& original = dragOriginalPoints[(size_t)k];
        auto& point = points[i];

        // Each level is clamped from its original, so points pressed flat against an edge regain
        // their distances when the mouse returns.
        point.level = juce::jlimit (0.0, 1.0, original.level + deltaLevel);
        if (syncMode == 1 && (i == 0 || i == last))
        {
            // An LFO's ends are one point: they share their level and curve.
            auto& other = points[i == 0 ? last : 0];
            other.level = point.level;
            other.curve = point.curve;
        }

        // A step grid fixes the times, so only levels move. Otherwise an LFO's last point keeps
        // its time, the first point stays at 0, and the rest are limited first and snapped
        // afterwards.
        if (stepGridEnabled)
            point.time = original.time;
        else if (syncMode == 1 && i == last)
            continue;
        else if (i == 0)
            point.time = 0.0;
        else
        {
            const auto time = std::min (std::max (original.time + deltaTime, 0.0), timeLimit);
            point.time = quantizeTime (time, forceSnap, false);
            if ((int)i == dragPointIndex)
                snapGuideTime = point.time;
        }
    }

    // The points keep their time order; the drag goes on acting on the points it started with.
    sortPointsFrom (1);
    // Neighbours stay at least 0.1 ms apart, so no segment has zero length. This needs the sorted
    // order and runs forwards, so a push carries on: three points at 0.5 become 0.5, 0.5001 and
    // 0.5002.
    for (size_t i = 1; i < points.size(); ++i)
        points[i].time = std::max (points[i].time, points[i - 1].time + 0.0001);

    if (!viewLocked)
    {
        // The last point sets the new extent. The scale is recomputed from it so that visibleSpan,
        // their product, stays the same while the shape grows or shrinks.
        timeExtent = (float)points.back().time;
        setMsegTimeScale (visibleSpan / (timeExtent > 0.0f ? timeExtent : 1.0f));
    }
    else
    {
        resized();
    }
}

void GraphicalEnvelopeDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (marqueeActive)
    {
        dragRubberBand (e);
        return;
    }
    if (!interactive || dragMode == 0)
    {
        mouseMove (e);
        return;
    }

    // This is tested before the drag modes, so in an LFO's step grid Alt paints levels even though
    // the press began a bend.
    if (syncMode == 1 && stepGridEnabled && stepGridSteps > 0 && e.mods.isAltDown() && points.size() >= 2)
    {
        handleStepPaintDrag (e);
        return;
    }

    // Screen y grows downwards, so moving up gives a positive rise. Each pixel counts 0.01: a
    // tension of 0.25 dragged up by 30 pixels becomes 0.55.
    const auto rise = (float)(dragStartMouse.y - e.getPosition().y) * 0.01f;
    if (dragMode == 3 && juce::isPositiveAndBelow (dragSegmentIndex, (int)segments.size()))
    {
        segments[(size_t)dragSegmentIndex].tension = juce::jlimit (-1.0f, 1.0f, dragStartTension + rise);
        resized();
    }
    else if (dragMode == 2 && juce::isPositiveAndBelow (dragPointIndex, (int)points.size()))
    {
        const auto index = (size_t)dragPointIndex;
        points[index].curve = juce::jlimit (-1.0f, 1.0f, dragStartCurve + rise);
        // Only a Linear segment after the point is converted; other kinds keep their shape. The
        // last point has no segment after it, which the index test covers.
        if (index < segments.size() && segments[index].shape == Shape::Linear)
            segments[index].shape = Shape::CustomCurve;
        resized();
    }
    else if (dragMode == 1 && juce::isPositiveAndBelow (dragPointIndex, (int)points.size()))
    {
        dragSelectedPoints (e);
    }
}

// ---- Release --------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::mouseUp (const juce::MouseEvent& e)
{
    snapGuideTime = -1.0;
    pointDragMoved = false;

    // The rubber band changes only the selection, so there is no shape to publish.
    if (marqueeActive)
    {
        marqueeActive = false;
        marqueeStart = marqueeEnd = {};
        repaint();
        return;
    }
    if (!interactive)
        return;

    if (dragMode != 0)
    {
        // An unlocked view needs no such step, as its extent already followed the points during
        // the drag.
        if (dragMode == 1 && viewLocked)
            takeTimeExtentOfShape();
        publish();
        resized();
    }
    if (e.mods.isAltDown())
    {
        publish();
        resized();
    }
    dragMode = 0;
    dragPointIndex = -1;
    dragSegmentIndex = -1;
    repaint();
}

void GraphicalEnvelopeDisplay::takeTimeExtentOfShape()
{
    // The scale must be read before timeExtent changes. With span and extent both 2 s and the last
    // point dragged to 1.5 s, the scale stays 1 and the span becomes 1.5 s.
    const auto scale = visibleSpan / (timeExtent > 0.0f ? timeExtent : 1.0f);
    timeExtent = points.empty() ? 1.0f : std::max ((float)points.back().time, 0.01f);
    setMsegTimeScale (scale);
}

// ---- Double-click -------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!interactive)
        return;

    const auto point = pointIndexAt (e.position);
    // Only inner points can be deleted, so the shape keeps both ends and at least two points.
    if (point > 0 && point < (int)points.size() - 1)
    {
        // The segment before the deleted point now reaches the next point with its own shape.
        pushUndoState();
        if (point < (int)segments.size())
            segments.erase (segments.begin() + point);
        points.erase (points.begin() + point);
        segments.resize (points.size() - 1);
        // Selections and hover hold indices, which name other points once one has been erased.
        clearSelections();
        hoverPointIndex = -1;
        hoverSegmentIndex = -1;
        publish();
        resized();
        return;
    }

    pushUndoState();
    const auto time = quantizeTime (timeAtX (e.position.x), commandHeld (e.mods), e.mods.isShiftDown());
    const auto level = yToLevel (e.position.y);

    // The gap is looked up before the new point goes in, because the segment indices still match
    // the old points. At a time shared by two gaps the earlier one is taken.
    int split = -1;
    for (size_t j = 0; j + 1 < points.size(); ++j)
        if (points[j].time <= time && time <= points[j + 1].time)
        {
            split = (int)j;
            break;
        }

    points.push_back ({time, level, 0.0f});
    std::stable_sort (points.begin(), points.end(), [] (const ModPoint& a, const ModPoint& b) { return a.time < b.time; });
    // With segments A, B, C and a split in gap 1 the list becomes A, B, B, C. Outside the existing
    // gaps it is only brought to the right length, with default CustomCurve segments at its end.
    if (split < 0 || split >= (int)segments.size())
        segments.resize (points.size() - 1);
    else
        segments.insert (segments.begin() + split + 1, segments[(size_t)split]); // both halves keep the shape
    publish();
    resized();
}

// ---- Wheel ----------------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Events without real movement are dropped here, before they could mark the view as set by the
    // user.
    if (msegMode == 0 || viewLocked || (std::abs (wheel.deltaX) < 1.0e-5f && std::abs (wheel.deltaY) < 1.0e-5f))
        return;

    viewportUserSet = true;
    const auto width = (double)std::max (getWidth(), 1);
    if (commandHeld (e.mods))
    {
        // A deltaY of 0.5 gives 0.9 and so more seconds per pixel, which zooms out. A delta of 5
        // or more would make the factor zero or negative and is ignored.
        const double factor = 1.0 - 0.2 * (double)wheel.deltaY;
        if (factor <= 0.0)
            return;
        const auto anchor = timeAtX (e.position.x);
        const auto zoomed = juce::jlimit (1.0e-5, 0.1, secondsPerPixel / factor);
        // This keeps the time under the mouse at its pixel. With the anchor at 1 s, the centre at
        // 2 s and 0.002 going to 0.004 seconds per pixel, the centre moves to 3 s, and the anchor
        // is still 500 pixels left of it.
        viewCentreTime = anchor + (viewCentreTime - anchor) * zoomed / secondsPerPixel;
        secondsPerPixel = zoomed;
    }
    else
    {
        // Scrolling is relative to the visible width: a deltaY of 1 moves the view a tenth of its
        // width towards earlier times, whatever the zoom.
        viewCentreTime += (-0.25 * (double)wheel.deltaX - 0.1 * (double)wheel.deltaY) * width * secondsPerPixel;
    }
    // The centre may not come closer to zero than half the view, so the view never starts before
    // time 0.
    viewCentreTime = std::max (viewCentreTime, 0.5 * width * secondsPerPixel);
    rebuildPath();
    repaint();
}

// ---- Step painting, accents and brushes ---------------------------------------------------------

void GraphicalEnvelopeDisplay::handleStepPaintDrag (const juce::MouseEvent& e)
{
    if (syncMode != 1 || !stepGridEnabled || stepGridSteps <= 0)
        return;

    // Positions past the end count as the last point's time, and snapping is forced so the result
    // can be matched with a step's start.
    const auto time = quantizeTime (std::min (timeAtX (e.position.x), lastPointTime()), true, false);
    const auto level = yToLevel (e.position.y);

    // Painting changes existing points only. The 2 ms tolerance absorbs small differences between
    // the grid time and the stored time.
    const auto found = std::find_if (points.begin(), points.end(),
                                     [time] (const ModPoint& p) { return std::abs (p.time - time) <= 0.002; });
    if (found == points.end() || std::abs (found->level - level) <= 0.005)
        return;

    const auto index = (size_t)std::distance (points.begin(), found);
    found->level = level;
    found->curve = 0.0f;
    // A step takes its level from its start point, so painting also makes the segment after that
    // point a Step without tension.
    if (index < segments.size())
        segments[index] = {Shape::Step, 0.0f};
    // The first point's level is copied to the last, because an LFO's two ends must agree where it
    // wraps round.
    if (index == 0 && points.size() > 1)
    {
        points.back().level = level;
        points.back().curve = 0.0f;
    }
    resized();
}

// Accents are kept by segment index, each at most once, and toggling one neither pushes an undo
// state nor publishes.
void GraphicalEnvelopeDisplay::toggleStepAccent (int segmentIndex)
{
    if (accentedSteps.contains (segmentIndex))
        accentedSteps.removeAllInstancesOf (segmentIndex);
    else
        accentedSteps.add (segmentIndex);
    repaint();
}

void GraphicalEnvelopeDisplay::applyBrush (int startIndex, int endIndex, ShapeType type)
{
    if (startIndex < 0 || endIndex < 0 || startIndex == endIndex)
        return;
    // insertShape takes its range from the first and last selected point, so selecting exactly
    // these two is how the range reaches it. The old point selection is replaced.
    selectedPoints.clear();
    selectedPoints.addRange ({startIndex, startIndex + 1});
    selectedPoints.addRange ({endIndex, endIndex + 1});
    insertShape (type);
    publish();
    repaint();
}

void GraphicalEnvelopeDisplay::handleStepBrushClick (int startIndex, int endIndex)
{
    applyBrush (startIndex, endIndex, StepSequencer);
}

void GraphicalEnvelopeDisplay::handleShapeBrushClick (int startIndex, int endIndex)
{
    applyBrush (startIndex, endIndex, (ShapeType)brushShape);
}
