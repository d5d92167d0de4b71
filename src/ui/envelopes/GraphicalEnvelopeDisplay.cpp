// The display model: coordinate mapping, snapping, the view, the processor's shape, the mode
// switch and the local undo history.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace
{
// At a width of 500 px these limits let the view show from 5 ms up to 50 s.
constexpr double kMinSecondsPerPixel = 1.0e-5;
constexpr double kMaxSecondsPerPixel = 0.1;
constexpr float kMinVisibleSpan = 0.05f;
constexpr float kMaxVisibleSpan = 30.0f;
} // namespace

GraphicalEnvelopeDisplay::GraphicalEnvelopeDisplay (PlainTextClipboard& clipboardToUse)
    : materials (buildMaterialsForDescriptor (registry().front()))
    , clipboard (clipboardToUse)
{
    setOpaque (true);
    repairSegments();
}

GraphicalEnvelopeDisplay::~GraphicalEnvelopeDisplay() = default;

// ---- Mapping ------------------------------------------------------------------------------

double GraphicalEnvelopeDisplay::viewStartTime() const
{
    // The view is stored as a centre and a zoom, so the left edge is derived and shifts when the
    // width changes. The width counts as at least 1 px, here and in the fits below.
    return viewCentreTime - 0.5 * (double)std::max (getWidth(), 1) * secondsPerPixel;
}

double GraphicalEnvelopeDisplay::lastPointTime() const
{
    return points.empty() ? 1.0 : points.back().time;
}

juce::Point<float> GraphicalEnvelopeDisplay::mapPointToXY (double time, double level) const
{
    const auto w = (double)getWidth();
    const auto h = (double)getHeight();
    const auto clampedLevel = juce::jlimit (0.0, 1.0, level);

    // Time is left unclamped here, so points outside the view map beyond the edges. Level 1 sits
    // at y = 6 and level 0 at the bottom edge: at height 200, level 0.5 gives y = 103.
    if (msegMode != 0)
        return {(float)((time - viewStartTime()) / secondsPerPixel), (float)(h + (6.0 - h) * clampedLevel)};

    // The other mode ignores zoom and centre: the whole span is fitted between 2 px side margins,
    // and the 0.1 s floor keeps the division finite.
    const double span = std::max ((double)dahdsrSpan, 0.1);
    const double bottom = std::max (h - 8.0, 0.0) + 6.0;
    return {(float)(2.0 + std::max (w - 4.0, 0.0) * juce::jlimit (0.0, span, time) / span),
            (float)(bottom + (6.0 - bottom) * clampedLevel)};
}

// Inverts only the MSEG branch of mapPointToXY, so at height 200 a y of 103 gives 0.5 again. A
// height of exactly 6 would make the divisor zero.
double GraphicalEnvelopeDisplay::yToLevel (float y) const
{
    const auto h = (double)getHeight();
    if (h == 6.0)
        return 0.0;
    const double clampedY = juce::jlimit (0.0, h, (double)y);
    return juce::jlimit (0.0, 1.0, (clampedY - h) / (6.0 - h));
}

double GraphicalEnvelopeDisplay::timeAtX (float x) const
{
    const auto w = (float)getWidth();
    // Clamping x holds a pointer outside the component at the edge time. The result can still be
    // negative if the view starts before zero; quantizeTime removes that.
    return viewStartTime() + (double)juce::jlimit (0.0f, std::max (w, 0.0f), x) * secondsPerPixel;
}

// ---- Snapping -----------------------------------------------------------------------------

double GraphicalEnvelopeDisplay::zoomGridStep() const
{
    // Compared in single precision, so a tenth of 500 px at 2 ms is the 0.1 s step itself.
    static constexpr std::array<double, 16> steps{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,
                                                  0.5,   1.0,   2.0,   5.0,  10.0, 20.0, 30.0, 60.0};
    const auto tenth = (float)((double)std::max (getWidth(), 1) * secondsPerPixel / 10.0);
    // Picks the first step that is at least a tenth of the visible time, so about ten steps at
    // most fit across. 800 px at 0.01 s per pixel shows 8 s, and 0.8 rounds up to 1.0.
    for (const auto step : steps)
        if ((float)step >= tenth)
            return step;
    // Reached only when a tenth of the view exceeds 60 s, which at 0.1 s per pixel takes a width
    // above 6000 px.
    return 120.0;
}

double GraphicalEnvelopeDisplay::quantizeTime (double time, bool forceSnap, bool noSnap) const
{
    time = std::max (time, 0.0);
    // Wins over both forceSnap and the sync grid, but the time has already been raised to zero or
    // more.
    if (noSnap)
        return time;

    double grid = 0.0;
    // In this mode the grid applies even with snapping off. A last point at 2 s with 16 divisions
    // gives 0.125 s, so 0.3 becomes 0.25; with no divisions the time passes through unchanged.
    if (syncMode == 1)
    {
        if (syncGridDivisions > 0)
        {
            auto length = lastPointTime();
            if (length <= 1.0e-6)
                length = 1.0;
            grid = length / syncGridDivisions;
        }
    }
    else if (forceSnap || snapEnabled)
    {
        // With a tempo the step is counted in beats: 0.25 beats at 120 BPM is 0.125 s. Without a
        // usable tempo it follows the zoom.
        grid = tempoSyncEnabled && hostBpm > 0.0 ? (double)snapBeats * 60.0 / hostBpm : zoomGridStep();
    }

    if (!(grid > 0.0))
        return time;
    return grid * std::round (time / grid);
}

// ---- View -----------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::setViewLock (bool locked, bool)
{
    // The flag is recorded in either mode, but only MSEG mode has a view to fit. Unlocking keeps
    // the current zoom and centre.
    viewLocked = locked;
    if (msegMode == 0)
        return;

    if (locked)
    {
        double span = visibleSpan > 0.0f ? (double)visibleSpan : (points.empty() ? 0.0 : points.back().time);
        if (!(span > 0.0))
            span = 1.0;
        // The tail widens one fit only, since the pending flag is cleared below.
        if (releaseTailPending)
            span += (double)releaseTailSpan;

        const auto width = (double)std::max (getWidth(), 1);
        // Leaves 5% of room after the span: 4 s across 500 px gives 0.0084 s per pixel.
        const double perPixel = span > 0.0 ? span * 1.05 / width : 1.05 / width;
        secondsPerPixel = juce::jlimit (kMinSecondsPerPixel, kMaxSecondsPerPixel, perPixel);
        // Computed from the clamped zoom, so the left edge lands on time zero even when the limits
        // keep the whole span from fitting.
        viewCentreTime = secondsPerPixel * width * 0.5;
        releaseTailPending = false;
        viewportUserSet = false;
    }
    rebuildPath();
    repaint();
}

void GraphicalEnvelopeDisplay::setMsegTimeScale (float scale)
{
    // A scale of 2 on a 3 s shape asks for 6 s. An unlocked view keeps its zoom, and the new span
    // takes effect at the next lock.
    visibleSpan = juce::jmax (kMinVisibleSpan, juce::jmin (kMaxVisibleSpan, juce::jmax (kMinVisibleSpan, scale) * timeExtent));
    if (viewLocked)
        setViewLock (true);
    else
        rebuildPath();
}

void GraphicalEnvelopeDisplay::restoreViewport (float startTime, float zoom, bool userSet)
{
    if (msegMode == 0)
        return;
    viewportUserSet = userSet;
    // Zoom 1 means 0.01 s per pixel, and zero or negative zoom is read as 1.
    secondsPerPixel = juce::jlimit (kMinSecondsPerPixel, kMaxSecondsPerPixel, 0.01 / (zoom > 0.0f ? (double)zoom : 1.0));
    const double half = secondsPerPixel * (double)std::max (getWidth(), 1) * 0.5;
    // The centre is never less than half the view, so a negative start becomes zero. Start 1.5 at
    // zoom 2 and 400 px gives a half of 1.0 and a centre of 2.5.
    viewCentreTime = std::max ((double)startTime + half, half);
    rebuildPath();
    repaint();
}

void GraphicalEnvelopeDisplay::resized()
{
    // The first fit waits for MSEG mode and a real size, because fitting at zero width would use a
    // 1 px view. It also turns the view lock on.
    if (msegMode != 0 && pendingInitialFit && getWidth() > 0 && getHeight() > 0)
    {
        pendingInitialFit = false;
        setViewLock (true);
        return;
    }
    rebuildPath();
    repaint();
}

void GraphicalEnvelopeDisplay::rebuildPath()
{
    envelopePath = msegMode != 0 ? generateMsegPath() : generateDahdsrPath();
}

// ---- Shape bookkeeping ----------------------------------------------------------------------

bool GraphicalEnvelopeDisplay::hasStepSegment() const
{
    return std::any_of (segments.begin(), segments.end(), [] (const EnvelopeSegment& s) { return s.shape == Shape::Step; });
}

// Keeps one segment between each pair of neighbouring points. On a count mismatch all segments are
// replaced by defaults, so existing shapes are lost, not trimmed or extended.
void GraphicalEnvelopeDisplay::repairSegments()
{
    const auto wanted = points.empty() ? size_t{0} : points.size() - 1;
    if (segments.size() != wanted)
        segments.assign (wanted, EnvelopeSegment{});
}

void GraphicalEnvelopeDisplay::publish()
{
    if (onShapeChanged)
        onShapeChanged (pointsToJson());
}

void GraphicalEnvelopeDisplay::clearSelections()
{
    selectedPoints.clear();
    selectedSegments.clear();
}

juce::Array<int> GraphicalEnvelopeDisplay::selectedPointIndices() const
{
    juce::Array<int> indices;
    // Skips indices that no longer name a point, so callers can index points directly with the
    // result.
    for (int i = 0; i < selectedPoints.size(); ++i)
        if (const auto index = selectedPoints[i]; juce::isPositiveAndBelow (index, (int)points.size()))
            indices.add (index);
    return indices;
}

// Orders the points by time from the given index on, leaving earlier ones in place, and returns
// true only if something moved. Segments are not permuted: each shape stays at its position in the
// sequence.
bool GraphicalEnvelopeDisplay::sortPointsFrom (size_t from)
{
    if (points.size() < from + 2)
        return false;

    std::vector<size_t> order (points.size());
    std::iota (order.begin(), order.end(), size_t{0});
    // Stable, so points at equal times keep their order and a drag onto a neighbour's time swaps
    // nothing.
    std::stable_sort (order.begin() + (std::ptrdiff_t)from, order.end(),
                      [this] (size_t a, size_t b) { return points[a].time < points[b].time; });
    if (std::is_sorted (order.begin(), order.end()))
        return false;

    // The inverse of order, from old index to new. Times 0, 3, 1, 2 sorted from index 1 give order
    // 0, 2, 3, 1, so old point 1 is now at index 3.
    std::vector<int> newIndexOf (order.size());
    std::vector<ModPoint> sorted;
    sorted.reserve (points.size());
    for (size_t position = 0; position < order.size(); ++position)
    {
        newIndexOf[order[position]] = (int)position;
        sorted.push_back (points[order[position]]);
    }
    points = std::move (sorted);

    // Out-of-range values such as -1 pass through, so "no point" stays that way.
    const auto follow = [&newIndexOf] (int index)
    { return juce::isPositiveAndBelow (index, (int)newIndexOf.size()) ? newIndexOf[(size_t)index] : index; };

    // The drag-start values are kept per selected point in ascending index order: pair them
    // with their points, move the points, and order them again.
    std::vector<std::pair<int, ModPoint>> selected;
    for (int k = 0; k < selectedPoints.size(); ++k)
    {
        const auto index = selectedPoints[k];
        if (k < (int)dragOriginalPoints.size())
            selected.emplace_back (follow (index), dragOriginalPoints[(size_t)k]);
        else
            selected.emplace_back (follow (index), ModPoint{});
    }
    std::sort (selected.begin(), selected.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    // Read before the list is cleared, so a selection without drag-start values does not gain
    // placeholder ones.
    const bool hadOriginals = !dragOriginalPoints.empty();
    selectedPoints.clear();
    dragOriginalPoints.clear();
    for (const auto& [index, original] : selected)
    {
        selectedPoints.addRange ({index, index + 1});
        if (hadOriginals)
            dragOriginalPoints.push_back (original);
    }

    dragPointIndex = follow (dragPointIndex);
    hoverPointIndex = follow (hoverPointIndex);
    return true;
}

// ---- The processor's shape and the mode ------------------------------------------------------

void GraphicalEnvelopeDisplay::setMsegData (const std::vector<ModPoint>& newPoints,
                                            const std::vector<ORLUNE::Envelopes::SegmentShape>& shapes)
{
    points = newPoints;
    segments.clear();
    // Shapes are accepted only when there is exactly one per gap; otherwise repairSegments fills
    // in defaults.
    if (points.size() >= 2 && shapes.size() == points.size() - 1)
        for (const auto shape : shapes)
            segments.push_back ({shape, 0.0f});
    repairSegments();

    timeExtent = points.empty() ? 1.0f : std::max ((float)points.back().time, 0.01f);
    // Selection and hover hold indices into the old points, so they cannot outlive the
    // replacement.
    clearSelections();
    hoverPointIndex = -1;
    hoverSegmentIndex = -1;

    stepGridEnabled = false;
    stepGridSteps = 0;
    if (isEvenStepSequence (points, segments))
    {
        stepGridEnabled = true;
        stepGridSteps = (int)segments.size();
    }
    // setInteractivity (true) restores the grid from these copies, so they must match the new
    // shape.
    savedStepGridEnabled = stepGridEnabled;
    savedStepGridSteps = stepGridSteps;
    // Called directly to perform a still pending first fit, or else to rebuild the path and
    // repaint.
    resized();
}

void GraphicalEnvelopeDisplay::setInteractivity (bool shouldBeInteractive)
{
    if (shouldBeInteractive)
    {
        interactive = true;
        msegMode = 1;
        stepGridEnabled = savedStepGridEnabled;
        stepGridSteps = savedStepGridSteps;
        setMouseCursor (activeTool == 1   ? juce::MouseCursor::CrosshairCursor
                        : activeTool == 2 ? juce::MouseCursor::CopyingCursor
                                          : juce::MouseCursor::NormalCursor);
    }
    else
    {
        // A repeated call with false must not save again, as the grid has by then been cleared and
        // would overwrite the saved values.
        if (msegMode != 0 || interactive)
        {
            savedStepGridEnabled = stepGridEnabled;
            savedStepGridSteps = stepGridSteps;
        }
        dragMode = 0;
        dragPointIndex = -1;
        dragSegmentIndex = -1;
        hoverPointIndex = -1;
        hoverSegmentIndex = -1;
        accentHover = false;
        accentHoverSegment = -1;
        clearSelections();
        marqueeActive = false;
        marqueeStart = marqueeEnd = {};
        dragOriginalPoints.clear();
        dragAxisLock = 0;
        pointDragMoved = false;
        snapGuideTime = -1.0;
        // Unlike the step grid, the tool and sync mode are not saved, so both stay at 0 when
        // interactivity returns.
        activeTool = 0;
        syncMode = 0;
        msegMode = 0;
        stepGridEnabled = false;
        stepGridSteps = 0;
        interactive = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
    // The mode selects which generator builds the path, so the cached one is stale after a switch.
    rebuildPath();
    repaint();
}

// ---- Local undo -------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::pushUndoState()
{
    auto text = pointsToJson();
    // Only the newest entry is compared. A repeated state adds nothing and leaves the redo stack
    // intact.
    if (!undoStack.empty() && undoStack.back() == text)
        return;
    undoStack.push_back (std::move (text));
    // Drops the oldest entries first and keeps at least one, even if the limit is zero or
    // negative. With a limit of 3, pushing D onto A, B, C leaves B, C, D.
    while ((int)undoStack.size() > std::max (maxUndoSteps, 1))
        undoStack.erase (undoStack.begin());
    // A new state starts a different branch, so the undone states no longer follow from it.
    redoStack.clear();
}

// setMsegData leaves both stacks alone, so history ends with the old shape only if this is called
// too.
void GraphicalEnvelopeDisplay::clearLocalUndoHistory()
{
    undoStack.clear();
    redoStack.clear();
}
