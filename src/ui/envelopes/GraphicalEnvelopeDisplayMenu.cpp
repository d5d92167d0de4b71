// The context menu and its shape tools: local undo and redo, copy and paste of the shape text,
// reset, segment shapes, tools and brushes, point insertion and deletion, shaped sections,
// step sequences, the five transforms of the selected points, and view settings.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"

#include <algorithm>
#include <numeric>

namespace
{
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;
using ShapeType = GraphicalEnvelopeDisplay::ShapeType;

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
    float beats;
};

// The "Set Snap Grid" submenu; a zero value is a separator.
constexpr SnapGrid snapGrids[]{{"4 Bars", 16.0f}, {"2 Bars", 8.0f}, {"1 Bar", 4.0f},     {nullptr, 0.0f},
                               {"1/2", 2.0f},     {"1/4", 1.0f},    {"1/8", 0.5f},       {"1/16", 0.25f},
                               {"1/32", 0.125f}};

// The level of a shape drawn with straight lines between its points, at a time.
double straightLevelAt (const std::vector<GraphicalEnvelopeDisplay::ModPoint>& points, double time)
{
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
        return gap <= 0.0 ? b.level : a.level + (b.level - a.level) * (time - a.time) / gap;
    }
    return points.back().level;
}
} // namespace

// ---- Building and showing --------------------------------------------------------------------

void GraphicalEnvelopeDisplay::showContextMenu (bool segmentContext)
{
    menuPresenterStorage() (buildContextMenu (segmentContext), *this);
}

juce::PopupMenu GraphicalEnvelopeDisplay::buildContextMenu (bool segmentContext)
{
    // The menu is shown asynchronously: an action that runs after the display is gone does
    // nothing.
    juce::Component::SafePointer<GraphicalEnvelopeDisplay> safe (this);
    const auto act = [safe] (auto member)
    {
        return [safe, member]
        {
            if (auto* display = safe.getComponent())
                (display->*member)();
        };
    };

    const bool hasSelection = !selectedPoints.isEmpty() || !selectedSegments.isEmpty();
    juce::PopupMenu menu;

    if (compactMode && onFullScreenRequested)
    {
        menu.addItem ("Full Screen Editor", true, false, [safe]
        {
            if (auto* display = safe.getComponent(); display != nullptr && display->onFullScreenRequested)
                display->onFullScreenRequested();
        });
        menu.addSeparator();
    }
    menu.addItem ("Undo", !undoStack.empty(), false, act (&GraphicalEnvelopeDisplay::undo));
    menu.addItem ("Redo", !redoStack.empty(), false, act (&GraphicalEnvelopeDisplay::redo));
    menu.addSeparator();
    menu.addItem ("Copy Shape", true, false, act (&GraphicalEnvelopeDisplay::copyShape));
    menu.addItem ("Paste Shape", true, false, act (&GraphicalEnvelopeDisplay::pasteShape));
    menu.addSeparator();
    menu.addItem ("Reset Envelope", true, false, act (&GraphicalEnvelopeDisplay::resetEnvelope));
    menu.addSeparator();

    if (segmentContext)
    {
        const bool enabled = !selectedSegments.isEmpty();
        juce::PopupMenu shapes;
        for (const auto& item : segmentShapeItems)
        {
            if (item.label == nullptr)
            {
                shapes.addSeparator();
                continue;
            }
            shapes.addItem (item.label, enabled, false, [safe, shape = item.shape]
            {
                if (auto* display = safe.getComponent())
                    display->setSelectedSegmentShapes (shape);
            });
        }
        menu.addSubMenu ("Segment Shape", shapes, enabled);
    }
    else
    {
        addPointMenuItems (menu, hasSelection);
    }

    menu.addSeparator();
    menu.addItem ("Show Status Badge", true, showStatusBadge, [safe]
    {
        if (auto* display = safe.getComponent())
        {
            display->showStatusBadge = !display->showStatusBadge;
            display->repaint();
        }
    });

    if (syncMode == 1 && (hasStepSegment() || stepGridEnabled))
    {
        juce::PopupMenu visuals;
        const char* styles[]{"Classic", "Sequencer"};
        for (int style = 0; style < 2; ++style)
            visuals.addItem (styles[style], true, stepVisualStyle == style, [safe, style]
            {
                auto* display = safe.getComponent();
                if (display == nullptr || display->stepVisualStyle == style)
                    return;
                display->stepVisualStyle = style;
                display->repaint();
                display->publish();
            });
        menu.addSeparator();
        menu.addSubMenu ("Step Visuals", visuals);
    }

    juce::PopupMenu snap;
    for (const auto& grid : snapGrids)
    {
        if (grid.label == nullptr)
        {
            snap.addSeparator();
            continue;
        }
        snap.addItem (grid.label, true, snapBeats == grid.beats, [safe, beats = grid.beats]
        {
            if (auto* display = safe.getComponent())
                display->snapBeats = std::max (beats, 1.0f / 64.0f);
        });
    }
    menu.addSubMenu ("Set Snap Grid", snap);
    return menu;
}

void GraphicalEnvelopeDisplay::addToolsMenu (juce::PopupMenu& menu)
{
    juce::Component::SafePointer<GraphicalEnvelopeDisplay> safe (this);
    const auto chooseTool = [safe] (int tool)
    {
        return [safe, tool]
        {
            if (auto* display = safe.getComponent())
                display->selectTool (tool);
        };
    };

    juce::PopupMenu tools, brushes;
    tools.addItem ("Selection Tool", true, activeTool == 0, chooseTool (0));
    for (const auto& item : brushItems)
    {
        if (item.label == nullptr)
        {
            brushes.addSeparator();
            continue;
        }
        brushes.addItem (item.label, true, activeTool == 1 && brushShape == (int)item.type, [safe, type = item.type]
        {
            if (auto* display = safe.getComponent())
            {
                display->brushShape = (int)type;
                display->selectTool (1);
            }
        });
    }
    tools.addSubMenu ("Shape Brush", brushes);
    tools.addItem ("Step Brush", true, activeTool == 2, chooseTool (2));
    menu.addSubMenu ("Tools", tools);
    menu.addSeparator();
}

void GraphicalEnvelopeDisplay::addPointMenuItems (juce::PopupMenu& menu, bool hasSelection)
{
    juce::Component::SafePointer<GraphicalEnvelopeDisplay> safe (this);
    const auto act = [safe] (void (GraphicalEnvelopeDisplay::*member)())
    {
        return [safe, member]
        {
            if (auto* display = safe.getComponent())
                (display->*member)();
        };
    };

    if (syncMode == 1)
        addToolsMenu (menu);

    menu.addItem ("Insert Point", true, false, [safe]
    {
        if (auto* display = safe.getComponent())
            display->insertPointAt (display->getMouseXYRelative());
    });
    menu.addItem ("Delete Selected Points", !selectedPoints.isEmpty() && points.size() >= 3, false,
                  act (&GraphicalEnvelopeDisplay::deleteSelectedPoints));
    menu.addSeparator();

    juce::PopupMenu shapes;
    for (const auto& item : insertShapeItems)
    {
        if (item.label == nullptr)
        {
            shapes.addSeparator();
            continue;
        }
        shapes.addItem (item.label, true, false, [safe, type = item.type]
        {
            if (auto* display = safe.getComponent())
                display->insertShape (type);
        });
    }
    menu.addSubMenu ("Insert Shape", shapes, hasSelection);
    menu.addSeparator();

    if (points.size() >= 2)
    {
        juce::PopupMenu steps;
        for (const int count : {8, 16, 32})
            steps.addItem (juce::String (count) + " Steps", true, stepGridEnabled && stepGridSteps == count, [safe, count]
            {
                if (auto* display = safe.getComponent())
                    display->convertToStepSequencerGrid (count);
            });
        menu.addSubMenu ("Convert to Step Sequencer", steps);
        menu.addSeparator();
    }

    if (syncMode != 1)
    {
        menu.addItem ("Mirror Vertically", hasSelection, false, act (&GraphicalEnvelopeDisplay::mirrorSelectionVertically));
        menu.addItem ("Reverse Horizontally", hasSelection, false,
                      act (&GraphicalEnvelopeDisplay::reverseSelectionHorizontally));
        menu.addItem ("Flatten Levels", hasSelection, false, act (&GraphicalEnvelopeDisplay::flattenSelectedLevels));
        menu.addItem ("Flatten Tension (Linear)", hasSelection, false,
                      act (&GraphicalEnvelopeDisplay::flattenSelectedCurves));
        menu.addSeparator();
        menu.addItem ("Distribute Times Horizontally", selectedPoints.size() >= 3, false,
                      act (&GraphicalEnvelopeDisplay::distributeSelectedTimes));
    }
}

// ---- History and clipboard ------------------------------------------------------------------------

void GraphicalEnvelopeDisplay::undo()
{
    if (undoStack.empty())
        return;
    const auto text = undoStack.back();
    undoStack.pop_back();
    redoStack.push_back (pointsToJson());
    if (loadFromJsonString (text))
        publish();
}

void GraphicalEnvelopeDisplay::redo()
{
    if (redoStack.empty())
        return;
    const auto text = redoStack.back();
    redoStack.pop_back();
    undoStack.push_back (pointsToJson());
    if (loadFromJsonString (text))
        publish();
}

void GraphicalEnvelopeDisplay::copyShape()
{
    clipboard.copyText (pointsToJson());
}

void GraphicalEnvelopeDisplay::pasteShape()
{
    const auto text = clipboard.getText();
    if (text.trim().isEmpty() || !orlune::isJsonObject (orlune::parsing::parseJson (text)))
        return;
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
    if (syncMode == 1)
        points = {{0.0, 0.5, 0.0f}, {0.25, 1.0, 0.0f}, {0.75, 0.0, 0.0f}, {1.0, 0.5, 0.0f}};
    else
        points = {{0.0, 0.0, 0.0f}, {0.001, 1.0, 0.0f}, {0.5, 1.0, 0.0f}};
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
    if (points.size() < 2 || steps < 1 || !(points.back().time > 0.0))
        return;
    pushUndoState();
    redoStack.clear();

    const double length = points.back().time;
    std::vector<ModPoint> stepped;
    stepped.reserve ((size_t)steps + 1);
    for (int i = 0; i <= steps; ++i)
    {
        const double time = i * length / steps;
        stepped.push_back ({time, juce::jlimit (0.0, 1.0, straightLevelAt (points, time)), 0.0f});
    }
    points = std::move (stepped);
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
    const auto x = juce::jlimit (0, getWidth(), position.x);
    const auto y = juce::jlimit (0, getHeight(), position.y);
    const ModPoint point{timeAtX ((float)x), yToLevel ((float)y), 0.0f};

    pushUndoState();
    redoStack.clear();
    const auto at = (size_t)std::distance (points.begin(), std::find_if (points.begin(), points.end(),
                                                                         [&point] (const ModPoint& p) { return p.time > point.time; }));
    points.insert (points.begin() + (std::ptrdiff_t)at, point);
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
    indices.sort();
    for (int k = indices.size(); --k >= 0;)
    {
        const auto index = indices[k];
        if (index == 0 || index >= (int)points.size() - 1)
            continue; // the first and the last point always stay
        if (index < (int)segments.size())
            segments.erase (segments.begin() + index);
        points.erase (points.begin() + index);
    }
    segments.resize (points.size() - 1);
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
        if (!juce::isPositiveAndBelow (index, (int)segments.size()))
            continue;
        auto& segment = segments[(size_t)index];
        segment.shape = shape;
        if (shape != Shape::CustomCurve)
            segment.tension = 0.0f;
    }
    publish();
    resized();
}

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
    if (selected.size() < 2)
        return;
    pushUndoState();

    auto start = selected.getFirst(), end = selected.getFirst();
    for (const auto index : selected)
    {
        if (points[(size_t)index].time < points[(size_t)start].time)
            start = index;
        if (points[(size_t)index].time >= points[(size_t)end].time)
            end = index;
    }
    const auto startPoint = points[(size_t)start];
    const auto endPoint = points[(size_t)end];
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
        selectedPoints.addRange ({start, start + 1});
        selectedPoints.addRange ({end, end + 1});
    }
    else
    {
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
        if (start < 0 || end < 0)
        {
            publish();
            resized();
            return;
        }
    }

    auto& first = points[(size_t)start];
    auto& last = points[(size_t)end];
    if (std::abs (first.level - last.level) < 1.0e-6)
    {
        const bool falls = type == ShapeType::RampDown || type == ShapeType::ExpDown || type == ShapeType::LogDown;
        first.level = falls ? 1.0 : 0.0;
        last.level = falls ? 0.0 : 1.0;
        first.curve = last.curve = 0.0f;
    }

    const auto shape = placedShape (type);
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

void GraphicalEnvelopeDisplay::mirrorSelectionVertically()
{
    const auto selected = selectedPointIndices();
    if (selected.isEmpty())
        return;
    pushUndoState();
    for (const auto index : selected)
        points[(size_t)index].level = 1.0 - points[(size_t)index].level;
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::reverseSelectionHorizontally()
{
    auto selected = selectedPointIndices();
    selected.sort();
    if (selected.size() < 2)
        return;
    pushUndoState();

    const double a = points[(size_t)selected.getFirst()].time;
    const double b = points[(size_t)selected.getLast()].time;
    for (const auto index : selected)
        points[(size_t)index].time = a + b - points[(size_t)index].time;
    if (selected.contains (0))
        points[0].time = 0.0;

    // The list is put back in time order at once, so the display draws what it publishes.
    // The gaps between neighbouring selected points are mirrored with them: they take those
    // segments in reverse order. Every other segment stays on its gap.
    std::vector<size_t> mirroredGaps;
    for (size_t gap = 0; gap < segments.size(); ++gap)
        if (selected.contains ((int)gap) && selected.contains ((int)gap + 1))
            mirroredGaps.push_back (gap);
    const auto original = segments;
    for (size_t k = 0; k < mirroredGaps.size(); ++k)
        segments[mirroredGaps[k]] = original[mirroredGaps[mirroredGaps.size() - 1 - k]];
    sortPointsFrom (0);

    publish();
    resized();
}

void GraphicalEnvelopeDisplay::flattenSelectedLevels()
{
    const auto selected = selectedPointIndices();
    if (selected.isEmpty())
        return;
    pushUndoState();
    double sum = 0.0;
    for (const auto index : selected)
        sum += points[(size_t)index].level;
    for (const auto index : selected)
        points[(size_t)index].level = sum / selected.size();
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::flattenSelectedCurves()
{
    const auto selected = selectedPointIndices();
    if (selected.isEmpty())
        return;
    pushUndoState();
    for (const auto index : selected)
        points[(size_t)index].curve = 0.0f;
    publish();
    resized();
}

void GraphicalEnvelopeDisplay::distributeSelectedTimes()
{
    auto selected = selectedPointIndices();
    selected.sort();
    if (selected.size() < 3)
        return;
    pushUndoState();
    const double t0 = points[(size_t)selected.getFirst()].time;
    const double t1 = points[(size_t)selected.getLast()].time;
    const auto inner = selected.size() - 2;
    for (int k = 1; k <= inner; ++k)
        points[(size_t)selected[k]].time = t0 + k * (t1 - t0) / (inner + 1);
    publish();
    resized();
}
