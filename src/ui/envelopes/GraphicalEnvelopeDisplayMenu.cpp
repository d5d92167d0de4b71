// The context menu and its shape tools: local undo and redo, copy and paste of the shape text,
// reset, segment shapes, tools and brushes, point insertion and deletion, shaped sections,
// step sequences, the five transforms of the selected points, and view settings.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"
#include "ui/foundation/menus/MenuPresenter.h"

#include <algorithm>
#include <numeric>

namespace
{
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;
using ShapeType = GraphicalEnvelopeDisplay::ShapeType;

// Converts by position: the two enums must list their shapes in the same order, with Shape two
// places ahead, so type 0 becomes shape 2. Inserting a value into only one of them shifts the
// results. Values outside the range up to StepSequencer give Linear.
Shape placedShape (ShapeType type)
{
    return (int32_t)type >= 0 && type <= ShapeType::StepSequencer ? (Shape)((int32_t)type + 2) : Shape::Linear;
}

struct NamedShape
{
    const char* label;
    Shape shape;
};

// The "Segment Shape" submenu; a null label is a separator.
constexpr NamedShape segmentShapeItems[]{
    {"Linear", Shape::Linear},         {"Sine", Shape::Sine},
    {"Triangle", Shape::Triangle},     {"Square", Shape::Square},
    {nullptr, {}},                     {"Ramp Up", Shape::RampUp},
    {"Ramp Down", Shape::RampDown},    {nullptr, {}},
    {"Exp Up", Shape::ExpUp},          {"Exp Down", Shape::ExpDown},
    {"Log Up", Shape::LogUp},          {"Log Down", Shape::LogDown},
    {nullptr, {}},                     {"Bounce", Shape::Bounce},
    {"Stair", Shape::Stair},           {nullptr, {}},
    {"Sample & Hold", Shape::SampleHold}, {"Sample & Glide", Shape::SampleGlide},
    {"Chaos", Shape::Chaos},           {nullptr, {}},
    {"Custom Curve", Shape::CustomCurve},
};

struct NamedShapeType
{
    const char* label;
    ShapeType type;
};

// The "Insert Shape" submenu; a null label is a separator.
constexpr NamedShapeType insertShapeItems[]{
    {"Sine", ShapeType::Sine},           {"Triangle", ShapeType::Triangle},
    {"Square", ShapeType::Square},       {nullptr, {}},
    {"Ramp Up", ShapeType::RampUp},      {"Ramp Down", ShapeType::RampDown},
    {nullptr, {}},                       {"Exp Up", ShapeType::ExpUp},
    {"Exp Down", ShapeType::ExpDown},    {"Log Up", ShapeType::LogUp},
    {"Log Down", ShapeType::LogDown},    {nullptr, {}},
    {"Bounce", ShapeType::Bounce},       {"Stair", ShapeType::Stair},
    {nullptr, {}},                       {"Step Sequencer", ShapeType::StepSequencer},
    {"Sample & Hold", ShapeType::SampleHold}, {"Sample & Glide", ShapeType::SampleGlide},
    {"Chaos", ShapeType::Chaos},
};

// The shape brushes of the "Tools" submenu; a null label is a separator.
constexpr NamedShapeType brushItems[]{
    {"Sine Brush", ShapeType::Sine},          {"Triangle Brush", ShapeType::Triangle},
    {"Square Brush", ShapeType::Square},      {nullptr, {}},
    {"Ramp Up Brush", ShapeType::RampUp},     {"Ramp Down Brush", ShapeType::RampDown},
    {nullptr, {}},                            {"Step Sequencer Brush", ShapeType::StepSequencer},
};

struct SnapGrid
{
    const char* label;
    // Length in beats, with four beats to a bar: "1 Bar" is 4 and "1/8" is 0.5.
    float beats;
};

// The "Set Snap Grid" submenu; a zero value is a separator.
constexpr SnapGrid snapGrids[]{{"4 Bars", 16.0f}, {"2 Bars", 8.0f}, {"1 Bar", 4.0f},     {nullptr, 0.0f},
                               {"1/2", 2.0f},     {"1/4", 1.0f},    {"1/8", 0.5f},       {"1/16", 0.25f},
                               {"1/32", 0.125f}};

// The level of a shape drawn with straight lines between its points, at a time.
double straightLevelAt (const std::vector<GraphicalEnvelopeDisplay::ModPoint>& points, double time)
{
    // The list must not be empty and must be in time order. Times outside the shape take the level
    // of the nearest end.
    if (time <= points.front().time)
        return points.front().level;
    if (time >= points.back().time)
        return points.back().level;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[i + 1];
        if (time < a.time || time > b.time)
            continue;
        const double gap = b.time - a.time;
        // Linear interpolation: between (0, 0) and (0.5, 1), time 0.25 gives 0.5. The test for an
        // empty gap avoids a division by zero. Where two inner points share a time, the segment
        // that ends there matches first, so the level before the jump is returned.
        return gap <= 0.0 ? b.level : a.level + (b.level - a.level) * (time - a.time) / gap;
    }
    return points.back().level;
}
} // namespace

// ---- Building and showing --------------------------------------------------------------------

namespace
{
using SafeDisplay = juce::Component::SafePointer<GraphicalEnvelopeDisplay>;

// An item's action. The menu is shown asynchronously: an action chosen after the display is
// gone does nothing.
template <typename Action>
std::function<void()> onDisplay (SafeDisplay safe, Action action)
{
    return [safe, action]
    {
        if (auto* display = safe.getComponent())
            action (*display);
    };
}

// Adds one item per entry of a table; an entry without a label is a separator.
template <typename Entry, size_t size, typename AddItem>
void addEntries (juce::PopupMenu& menu, const Entry (&entries)[size], AddItem addItem)
{
    for (const auto& entry : entries)
    {
        if (entry.label == nullptr)
            menu.addSeparator();
        else
            addItem (entry);
    }
}
} // namespace

void GraphicalEnvelopeDisplay::showContextMenu (bool segmentContext, juce::Point<int> at)
{
    // The target area is set after the target component because withTargetComponent also sets the
    // area, to the bounds of the whole component. The one-pixel rectangle then places the menu at
    // the given local point, converted to screen coordinates.
    orlune::ui::showMenu (buildContextMenu (segmentContext),
                          juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (
                              juce::Rectangle<int> (1, 1).withPosition (localPointToGlobal (at))));
}

// Enabled states and ticks are fixed while the menu is built, but the actions run later, when the
// shape or selection may have changed. Actions such as deleteSelectedPoints and insertShape
// therefore repeat their own checks instead of relying on a disabled item.
juce::PopupMenu GraphicalEnvelopeDisplay::buildContextMenu (bool segmentContext)
{
    const SafeDisplay safe (this);
    const bool hasSelection = !selectedPoints.isEmpty() || !selectedSegments.isEmpty();
    juce::PopupMenu menu;

    if (compactMode && onFullScreenRequested)
    {
        menu.addItem ("Full Screen Editor", true, false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d)
        {
            // The callback is tested again because it may have been cleared while the menu was
            // open.
            if (d.onFullScreenRequested)
                d.onFullScreenRequested();
        }));
        menu.addSeparator();
    }
    menu.addItem ("Undo", !undoStack.empty(), false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.undo(); }));
    menu.addItem ("Redo", !redoStack.empty(), false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.redo(); }));
    menu.addSeparator();
    menu.addItem ("Copy Shape", true, false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.copyShape(); }));
    menu.addItem ("Paste Shape", true, false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.pasteShape(); }));
    menu.addSeparator();
    menu.addItem ("Reset Envelope", true, false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.resetEnvelope(); }));
    menu.addSeparator();

    if (segmentContext)
    {
        const bool enabled = !selectedSegments.isEmpty();
        juce::PopupMenu shapes;
        // The outer lambda may capture by reference, since addEntries calls it at once. The inner
        // one outlives this method and so carries its own copy of the shape. The other tables
        // below are handled in the same way.
        addEntries (shapes, segmentShapeItems, [&] (const NamedShape& item)
        {
            shapes.addItem (item.label, enabled, false, onDisplay (safe, [shape = item.shape] (GraphicalEnvelopeDisplay& d)
            { d.setSelectedSegmentShapes (shape); }));
        });
        menu.addSubMenu ("Segment Shape", shapes, enabled);
    }
    else
    {
        addPointMenuItems (menu, hasSelection);
    }

    menu.addSeparator();
    menu.addItem ("Show Status Badge", true, showStatusBadge, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d)
    {
        d.showStatusBadge = !d.showStatusBadge;
        d.repaint();
    }));

    // The choice of style is offered only in sync mode 1, and only when the shape has a Step
    // segment or a step grid to apply it to.
    if (syncMode == 1 && (hasStepSegment() || stepGridEnabled))
    {
        juce::PopupMenu visuals;
        const char* styles[]{"Classic", "Sequencer"};
        for (int style = 0; style < 2; ++style)
            visuals.addItem (styles[style], true, stepVisualStyle == style, onDisplay (safe, [style] (GraphicalEnvelopeDisplay& d)
            {
                // Choosing the style already in use must not publish an unchanged shape.
                if (d.stepVisualStyle == style)
                    return;
                d.stepVisualStyle = style; // part of the shape: published, but not an undo step
                d.repaint();
                d.publish();
            }));
        menu.addSeparator();
        menu.addSubMenu ("Step Visuals", visuals);
    }

    juce::PopupMenu snap;
    addEntries (snap, snapGrids, [&] (const SnapGrid& grid)
    {
        // Exact float comparison works for the tick because the values in the table are powers of
        // two, and the smallest, 0.125, lies above the 1/64 limit. The stored value is thus the
        // table's own value, unchanged.
        snap.addItem (grid.label, true, snapBeats == grid.beats, onDisplay (safe, [beats = grid.beats] (GraphicalEnvelopeDisplay& d)
        { d.snapBeats = std::max (beats, 1.0f / 64.0f); }));
    });
    menu.addSubMenu ("Set Snap Grid", snap);
    return menu;
}

void GraphicalEnvelopeDisplay::addToolsMenu (juce::PopupMenu& menu)
{
    const SafeDisplay safe (this);
    juce::PopupMenu tools, brushes;
    tools.addItem ("Selection Tool", true, activeTool == 0, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.selectTool (0); }));
    addEntries (brushes, brushItems, [&] (const NamedShapeType& item)
    {
        brushes.addItem (item.label, true, activeTool == 1 && brushShape == (int)item.type,
                         onDisplay (safe, [type = item.type] (GraphicalEnvelopeDisplay& d)
                         {
                             // The brush shape is stored before and outside selectTool, which
                             // returns early when the shape brush is already active. Going from
                             // one brush to another changes only this value.
                             d.brushShape = (int)type;
                             d.selectTool (1);
                         }));
    });
    tools.addSubMenu ("Shape Brush", brushes);
    tools.addItem ("Step Brush", true, activeTool == 2, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.selectTool (2); }));
    menu.addSubMenu ("Tools", tools);
    menu.addSeparator();
}

void GraphicalEnvelopeDisplay::addPointMenuItems (juce::PopupMenu& menu, bool hasSelection)
{
    const SafeDisplay safe (this);
    // Tools belong to sync mode 1 and the transforms at the end of this method to the other modes,
    // so a menu never shows both.
    if (syncMode == 1)
        addToolsMenu (menu);

    menu.addItem ("Insert Point", true, false, onDisplay (safe, [] (GraphicalEnvelopeDisplay& d)
    { d.insertPointAt (d.getMouseXYRelative()); }));
    // Three points are the minimum because the first and last are never deleted; with two there is
    // nothing to remove.
    menu.addItem ("Delete Selected Points", !selectedPoints.isEmpty() && points.size() >= 3, false,
                  onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.deleteSelectedPoints(); }));
    menu.addSeparator();

    juce::PopupMenu shapes;
    addEntries (shapes, insertShapeItems, [&] (const NamedShapeType& item)
    {
        shapes.addItem (item.label, true, false, onDisplay (safe, [type = item.type] (GraphicalEnvelopeDisplay& d)
        { d.insertShape (type); }));
    });
    menu.addSubMenu ("Insert Shape", shapes, hasSelection);
    menu.addSeparator();

    if (points.size() >= 2)
    {
        juce::PopupMenu steps;
        for (const int count : {8, 16, 32})
            steps.addItem (juce::String (count) + " Steps", true, stepGridEnabled && stepGridSteps == count,
                           onDisplay (safe, [count] (GraphicalEnvelopeDisplay& d) { d.convertToStepSequencerGrid (count); }));
        menu.addSubMenu ("Convert to Step Sequencer", steps);
        menu.addSeparator();
    }

    if (syncMode != 1)
    {
        menu.addItem ("Mirror Vertically", hasSelection, false,
                      onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.mirrorSelectionVertically(); }));
        menu.addItem ("Reverse Horizontally", hasSelection, false,
                      onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.reverseSelectionHorizontally(); }));
        menu.addItem ("Flatten Levels", hasSelection, false,
                      onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.flattenSelectedLevels(); }));
        menu.addItem ("Flatten Tension (Linear)", hasSelection, false,
                      onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.flattenSelectedCurves(); }));
        menu.addSeparator();
        // The outermost selected points stay in place, so at least one more is needed between
        // them.
        menu.addItem ("Distribute Times Horizontally", selectedPoints.size() >= 3, false,
                      onDisplay (safe, [] (GraphicalEnvelopeDisplay& d) { d.distributeSelectedTimes(); }));
    }
}

// ---- History and clipboard ------------------------------------------------------------------------

// Undo takes the top of the undo stack and keeps the current text for redo; redo the mirror
// image (no limit applies there). A text the loader refuses changes nothing but the stacks.
void GraphicalEnvelopeDisplay::stepThroughHistory (std::vector<juce::String>& from, std::vector<juce::String>& to)
{
    if (from.empty())
        return;
    // A copy, because pop_back destroys the stack's own string. The current shape is written to
    // the other stack before the load replaces it; afterwards it could no longer be recovered.
    const auto text = from.back();
    from.pop_back();
    to.push_back (pointsToJson());
    if (loadFromJsonString (text))
        publish();
}

void GraphicalEnvelopeDisplay::undo()
{
    stepThroughHistory (undoStack, redoStack);
}

void GraphicalEnvelopeDisplay::redo()
{
    stepThroughHistory (redoStack, undoStack);
}

void GraphicalEnvelopeDisplay::copyShape()
{
    clipboard.copyText (pointsToJson());
}

void GraphicalEnvelopeDisplay::pasteShape()
{
    const auto text = clipboard.getText();
    // The text is tested before the undo state is taken, so pasting ordinary prose or an empty
    // clipboard leaves no entry in the history.
    if (text.trim().isEmpty() || !orlune::isJsonObject (orlune::parsing::parseJson (text)))
        return;
    // This has to come before the load, which overwrites the shape that undo should bring back.
    pushUndoState();
    if (loadFromJsonString (text))
        publish();
}

// ---- Whole-shape actions ---------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::resetEnvelope()
{
    pushUndoState();
    stepGridEnabled = false;
    stepGridSteps = 0;
    // In sync mode 1 the default is one cycle that starts and ends at 0.5, with its peak at 0.25
    // and its low at 0.75, so its ends meet when it repeats. Otherwise it rises from 0 to 1 within
    // 0.001 and holds that level until 0.5.
    if (syncMode == 1)
        points = {{0.0, 0.5, 0.0f}, {0.25, 1.0, 0.0f}, {0.75, 0.0, 0.0f}, {1.0, 0.5, 0.0f}};
    else
        points = {{0.0, 0.0, 0.0f}, {0.001, 1.0, 0.0f}, {0.5, 1.0, 0.0f}};
    // Keeps the rule of one segment fewer than points, which the index arithmetic of the other
    // actions relies on.
    segments.assign (points.size() - 1, {Shape::Linear, 0.0f});
    clearSelections();
    hoverPointIndex = -1;
    hoverSegmentIndex = -1;
    timeExtent = (float)points.back().time;
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::convertToStepSequencerGrid (int steps)
{
    // The negated comparison refuses a NaN length as well as zero and negative ones. Nothing is
    // recorded for a refused call.
    if (points.size() < 2 || steps < 1 || !(points.back().time > 0.0))
        return;
    pushUndoState();
    // The redo texts lead on from the shape that is about to be replaced, so they no longer apply.
    redoStack.clear();

    const double length = points.back().time;
    // The samples go into a separate list because straightLevelAt still reads the old points
    // during the loop.
    std::vector<ModPoint> stepped;
    stepped.reserve ((size_t)steps + 1);
    // The loop runs to steps inclusive, because each step needs a point at both ends: 8 steps over
    // a length of 2.0 give nine points at 0, 0.25, 0.5 and so on up to 2.0. Each time is computed
    // from its index rather than by adding up, so rounding errors do not accumulate. The old
    // segment shapes and tensions play no part in the sampled levels.
    for (int i = 0; i <= steps; ++i)
    {
        const double time = i * length / steps;
        stepped.push_back ({time, juce::jlimit (0.0, 1.0, straightLevelAt (points, time)), 0.0f});
    }
    points = std::move (stepped);
    // One Step segment per grid step, matching the steps + 1 points above. This is also the form
    // isEvenStepSequence recognises in a text without grid keys.
    segments.assign ((size_t)steps, {Shape::Step, 0.0f});
    stepGridEnabled = true;
    stepGridSteps = steps;
    stepVisualStyle = 0;

    rebuildPath();
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::insertPointAt (juce::Point<int> position)
{
    if (points.size() < 2)
        return;
    // A position outside the component is moved to its nearest edge before it is converted to a
    // time and a level.
    const auto x = juce::jlimit (0, getWidth(), position.x);
    const auto y = juce::jlimit (0, getHeight(), position.y);
    const ModPoint point{timeAtX ((float)x), yToLevel ((float)y), 0.0f};

    pushUndoState();
    redoStack.clear();
    // Finds the first later point, so the list stays in time order and a new point goes behind
    // existing ones at the same time. If none is later, the index equals the number of points and
    // the new one is appended.
    const auto at = (size_t)std::distance (points.begin(), std::find_if (points.begin(), points.end(),
                                                                         [&point] (const ModPoint& p) { return p.time > point.time; }));
    points.insert (points.begin() + (std::ptrdiff_t)at, point);
    // With points at 0, 0.25, 0.75 and 1, a point at 0.5 gets index 2. Segment 1, which it splits,
    // is copied to index 2, and the old segment 2 moves to 3. Limiting the index covers the ends:
    // before the first point the first segment is copied, behind the last point the last one.
    if (!segments.empty())
    {
        // Both halves of the split segment keep its shape and tension.
        const auto split = segments[(size_t)juce::jlimit (0, (int)segments.size() - 1, (int)at - 1)];
        if (at < segments.size())
            segments.insert (segments.begin() + (std::ptrdiff_t)at, split);
        else
            segments.push_back (split);
    }
    rebuildPath();
    publish();
    repaint();
}

void GraphicalEnvelopeDisplay::deleteSelectedPoints()
{
    if (selectedPoints.isEmpty() || points.size() <= 2)
        return;
    pushUndoState();

    auto indices = selectedPointIndices();
    // Sorted so the loop can go from the highest index down. Each removal then shifts only points
    // already dealt with, and the remaining indices stay valid.
    indices.sort();
    for (int k = indices.size(); --k >= 0;)
    {
        const auto index = indices[k];
        if (index == 0 || index >= (int)points.size() - 1)
            continue; // the first and the last point always stay
        // The segment starting at the point goes with it, so the one before stretches across the
        // joined gap. Deleting point 2 of five removes segment 2, and segment 1 then runs from
        // point 1 to the former point 3.
        if (index < (int)segments.size())
            segments.erase (segments.begin() + index);
        points.erase (points.begin() + index);
    }
    // Restores the count of one segment per gap if the lists did not match before; added entries
    // are default segments.
    segments.resize (points.size() - 1);
    // The selected indices refer to the list before the removal and would now mark other points.
    selectedPoints.clear();
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::setSelectedSegmentShapes (Shape shape)
{
    if (selectedSegments.isEmpty())
        return;
    pushUndoState();
    for (int k = 0; k < selectedSegments.size(); ++k)
    {
        const auto index = selectedSegments[k];
        // An index without a segment behind it is skipped, so the access below stays within the
        // list.
        if (!juce::isPositiveAndBelow (index, (int)segments.size()))
            continue;
        auto& segment = segments[(size_t)index];
        segment.shape = shape;
        // Only a custom curve keeps its tension; any other shape starts from 0, so an earlier bend
        // is not carried over.
        if (shape != Shape::CustomCurve)
            segment.tension = 0.0f;
    }
    publish();
    resized();
}

// Tool 0 is the selection, 1 the shape brush and 2 the step brush, as the entries in addToolsMenu
// use them. Any other number gets the normal cursor.
void GraphicalEnvelopeDisplay::selectTool (int tool)
{
    if (activeTool == tool)
        return;
    activeTool = tool;
    setMouseCursor (tool == 1   ? juce::MouseCursor::CrosshairCursor
                    : tool == 2 ? juce::MouseCursor::CopyingCursor
                                : juce::MouseCursor::NormalCursor);
    repaint();
}

// ---- Shaped sections ---------------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::insertShape (ShapeType type)
{
    const auto selected = selectedPointIndices();
    // A section needs a start and an end, so a single selected point, or a selection of segments
    // only, changes nothing and records no undo step.
    if (selected.size() < 2)
        return;
    pushUndoState();

    // Looks for the earliest and the latest selected point. The comparisons differ on purpose for
    // equal times: the start keeps the first one found, the end takes the last. If points 2 and 3
    // share a time and are listed in that order, start is 2 and end is 3 rather than both being
    // the same point.
    auto start = selected.getFirst(), end = selected.getFirst();
    for (const auto index : selected)
    {
        if (points[(size_t)index].time < points[(size_t)start].time)
            start = index;
        if (points[(size_t)index].time >= points[(size_t)end].time)
            end = index;
    }
    // Copies, not references: the erasures below move the elements, and these values are needed
    // afterwards to set the ends or to find them again.
    const auto startPoint = points[(size_t)start];
    const auto endPoint = points[(size_t)end];
    // Replacing the whole shape with a type that has no steps ends the step grid, which would
    // otherwise describe a shape that is gone. Stair, Sample & Hold and Step Sequencer leave it
    // on, as does a section covering only part of the shape.
    const bool whole = start == 0 && end == (int)points.size() - 1;
    if (whole && type != ShapeType::Stair && type != ShapeType::SampleHold && type != ShapeType::StepSequencer)
    {
        stepGridEnabled = false;
        stepGridSteps = 0;
    }

    if (syncMode == 1 && end - start > 1)
    {
        // An LFO's section spans the whole cycle from the start's level to the end's.
        points.erase (points.begin() + start + 1, points.begin() + end);
        points.front() = {0.0, startPoint.level, startPoint.curve};
        points.back() = {(double)timeExtent, endPoint.level, endPoint.curve};
        segments.assign (points.size() - 1, EnvelopeSegment{});
        start = 0;
        end = (int)points.size() - 1;
        selectedPoints.clear();
        // Ranges exclude their end, so {start, start + 1} selects exactly one point. The old
        // selection is cleared first because its indices no longer fit the shortened list.
        selectedPoints.addRange ({start, start + 1});
        selectedPoints.addRange ({end, end + 1});
    }
    else
    {
        // Removes the other selected points, while unselected points inside the section stay.
        // Walking an ascending list from its back keeps the smaller indices valid, and each point
        // takes the segment that starts at it along.
        for (int k = selected.size(); --k >= 0;)
        {
            const auto index = selected[k];
            if (index == start || index == end)
                continue;
            if (index < (int)segments.size())
                segments.erase (segments.begin() + index);
            points.erase (points.begin() + index);
        }
        segments.resize (points.size() - 1);
        selectedPoints.clear();
        // The erasures may have shifted both ends, so they are looked up by value. Exact
        // comparison is enough because the kept points were not altered after they were copied.
        // The first match wins, and -1 means there is none.
        const auto find = [this] (const ModPoint& kept)
        {
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].time == kept.time && points[i].level == kept.level)
                    return (int)i;
            return -1;
        };
        start = find (startPoint);
        end = find (endPoint);
        for (const auto index : {start, end})
            if (index >= 0)
                selectedPoints.addRange ({index, index + 1});
        // Points may already have been removed by now, so the change is still published before
        // giving up on the shape.
        if (start < 0 || end < 0)
        {
            publish();
            resized();
            return;
        }
    }

    // References into the vector are taken only here, after the last erasure, since erasing would
    // invalidate them.
    auto& first = points[(size_t)start];
    auto& last = points[(size_t)end];
    // Ends at the same level would leave the shape no range to move in, so they are spread over
    // the full one. With both at 0.5, Ramp Down gets 1 and 0, while Sine gets 0 and 1. Ends at
    // different levels are kept.
    if (std::abs (first.level - last.level) < 1.0e-6)
    {
        const bool falls = type == ShapeType::RampDown || type == ShapeType::ExpDown || type == ShapeType::LogDown;
        first.level = falls ? 1.0 : 0.0;
        last.level = falls ? 0.0 : 1.0;
        first.curve = last.curve = 0.0f;
    }

    const auto shape = placedShape (type);
    // Every segment between the two ends gets the shape, including those that touch unselected
    // points inside. With start 1 and end 3, segments 1 and 2 change, and the curves of points 1
    // to 3 are reset. The second condition guards against a segment list that is too short.
    for (int i = start; i < end && i < (int)segments.size(); ++i)
    {
        segments[(size_t)i] = {shape, 0.0f};
        points[(size_t)i].curve = 0.0f;
        points[(size_t)i + 1].curve = 0.0f;
    }
    publish();
    resized();
}

// ---- Transforms of the selected points ------------------------------------------------------------

void GraphicalEnvelopeDisplay::editSelectedPoints (const std::function<void (ModPoint&)>& edit)
{
    // Runs the edit on each selected point in place, as a single undo step for the whole
    // selection. An empty selection returns before anything is recorded or published. The edits
    // passed in change only level or curve; those that move points in time use editSelectedSpan.
    const auto selected = selectedPointIndices();
    if (selected.isEmpty())
        return;
    pushUndoState();
    for (const auto index : selected)
        edit (points[(size_t)index]);
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::mirrorSelectionVertically()
{
    // Reflects the level about 0.5, so 0.8 becomes 0.2 and a second use restores the shape apart
    // from rounding.
    editSelectedPoints ([] (ModPoint& p) { p.level = 1.0 - p.level; });
}

void GraphicalEnvelopeDisplay::reverseSelectionHorizontally()
{
    editSelectedSpan (2,
                      [this] (const juce::Array<int>& selected, double a, double b)
                      {
                          // Reflects each time about the middle of the span from a to b. Selected
                          // times 0.2, 0.3 and 0.6 become 0.6, 0.5 and 0.2. Both bounds arrive as
                          // values, so they stay fixed while the points they came from are moved.
                          for (const auto index : selected)
                              points[(size_t)index].time = a + b - points[(size_t)index].time;
                          if (selected.contains (0))
                              points[0].time = 0.0;

                          // The list is put back in time order at once, so the display draws what it
                          // publishes. The gaps between neighbouring selected points are mirrored with
                          // them: they take those segments in reverse order. Every other segment stays
                          // on its gap.
                          std::vector<size_t> mirroredGaps;
                          // A gap counts only when the points on both its sides are selected. With
                          // points 1, 2 and 3 selected these are gaps 1 and 2, which swap their
                          // segments below; a gap with only one selected side keeps its own.
                          for (size_t gap = 0; gap < segments.size(); ++gap)
                              if (selected.contains ((int)gap) && selected.contains ((int)gap + 1))
                                  mirroredGaps.push_back (gap);
                          // Read from a copy, because the loop overwrites in its first half
                          // entries that it still needs in its second.
                          const auto original = segments;
                          for (size_t k = 0; k < mirroredGaps.size(); ++k)
                              segments[mirroredGaps[k]] = original[mirroredGaps[mirroredGaps.size() - 1 - k]];
                          sortPointsFrom (0);
                      });
}

void GraphicalEnvelopeDisplay::flattenSelectedLevels()
{
    // The mean is worked out before any level changes, as editSelectedPoints then goes point by
    // point. Levels 0.2, 0.4 and 0.9 all become 0.5. For an empty selection the test avoids a
    // division by zero, and editSelectedPoints then does nothing.
    const auto selected = selectedPointIndices();
    double sum = 0.0;
    for (const auto index : selected)
        sum += points[(size_t)index].level;
    const auto mean = selected.isEmpty() ? 0.0 : sum / selected.size();
    editSelectedPoints ([mean] (ModPoint& p) { p.level = mean; });
}

void GraphicalEnvelopeDisplay::flattenSelectedCurves()
{
    editSelectedPoints ([] (ModPoint& p) { p.curve = 0.0f; });
}

void GraphicalEnvelopeDisplay::distributeSelectedTimes()
{
    editSelectedSpan (3,
                      [this] (const juce::Array<int>& selected, double t0, double t1)
                      {
                          // The first and last selected points stay, and the inner ones split the
                          // span evenly. Four points from 0 to 0.9 have two inner ones, which move
                          // to 0.3 and 0.6. The caller guarantees at least three points, so there
                          // is at least one inner point.
                          const auto inner = selected.size() - 2;
                          for (int k = 1; k <= inner; ++k)
                              points[(size_t)selected[k]].time = t0 + k * (t1 - t0) / (inner + 1);
                      });
}

void GraphicalEnvelopeDisplay::editSelectedSpan (
    int minimumPoints, const std::function<void (const juce::Array<int>&, double, double)>& edit)
{
    // Sorted because the edits take the first and last entry as the ends of the span, and
    // distributeSelectedTimes assigns its times in index order.
    auto selected = selectedPointIndices();
    selected.sort();
    // Each transform names its own minimum, and a smaller selection leaves shape and history
    // untouched.
    if (selected.size() < minimumPoints)
        return;
    pushUndoState();
    // The two times are passed by value, so the edit may move the end points themselves without
    // changing the span it calculates with.
    edit (selected, points[(size_t)selected.getFirst()].time, points[(size_t)selected.getLast()].time);
    publish();
    resized();
}
