// The shape text the display hands out and takes back: one JSON object with the points, the
// segments with their tensions, and the step grid with its drawing style.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Writer and loader share these identifiers, so a renamed key makes the loader miss it in older
// texts: without "points" the text is refused, without "t" a point lands at time 0.
const juce::Identifier pointsKey{"points"};
const juce::Identifier segmentsKey{"segments"};
const juce::Identifier segTensionKey{"segTension"};
const juce::Identifier stepGridEnabledKey{"stepGridEnabled"};
const juce::Identifier stepGridStepsKey{"stepGridSteps"};
const juce::Identifier stepVisualStyleKey{"stepVisualStyle"};
const juce::Identifier timeKey{"t"};
const juce::Identifier levelKey{"l"};
const juce::Identifier curveKey{"c"};

} // namespace

juce::String GraphicalEnvelopeDisplay::pointsToJson() const
{
    // A copy is sorted, so the const method leaves the display's own order alone. The sort is
    // stable: two points at the same time, as in a vertical jump, keep their order and the jump
    // keeps its direction.
    auto sorted = points;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const ModPoint& a, const ModPoint& b) { return a.time < b.time; });

    juce::Array<juce::var> pointList;
    for (const auto& point : sorted)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty (timeKey, point.time);
        object->setProperty (levelKey, point.level);
        object->setProperty (curveKey, (double)point.curve);
        // The var takes over the released object and counts references to it, so nothing has to be
        // deleted here.
        pointList.add (juce::var (object.release()));
    }

    juce::Array<juce::var> shapes, tensions;
    // Two parallel lists, one entry per segment in stored order. The loader matches them to the
    // gaps between points by position alone.
    for (const auto& segment : segments)
    {
        shapes.add ((int)segment.shape);
        tensions.add ((double)segment.tension);
    }

    auto shape = std::make_unique<juce::DynamicObject>();
    shape->setProperty (pointsKey, pointList);
    shape->setProperty (segmentsKey, shapes);
    shape->setProperty (segTensionKey, tensions);
    shape->setProperty (stepGridEnabledKey, stepGridEnabled);
    shape->setProperty (stepGridStepsKey, stepGridSteps);
    shape->setProperty (stepVisualStyleKey, stepVisualStyle == 1 ? "sequencer" : "classic");
    return juce::JSON::toString (juce::var (shape.release()), false);
}

bool GraphicalEnvelopeDisplay::loadFromJsonString (const juce::String& json)
{
    // The new lists are built in locals first, so a text refused by either early return leaves the
    // current shape untouched.
    const auto parsed = orlune::parsing::parseJson (json);
    const auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return false;

    std::vector<ModPoint> newPoints;
    // Elements that are not objects are skipped, and a point without one of its keys gets 0 for
    // it.
    if (const auto* elements = object->getProperty (pointsKey).getArray())
        for (const auto& element : *elements)
            if (orlune::isJsonObject (element))
                newPoints.push_back ({orlune::jsonToDouble (element.getProperty (timeKey, 0.0)),
                                      orlune::jsonToDouble (element.getProperty (levelKey, 0.0)),
                                      orlune::jsonToFloat (element.getProperty (curveKey, 0.0))});
    if (newPoints.size() < 2)
        return false;

    // There is one segment per gap between neighbouring points. Four points need exactly three
    // shapes; with any other count all three gaps get default segments. Tensions are checked
    // separately, so a wrong count there only sets them to 0 and keeps the shapes.
    const auto gaps = (int)newPoints.size() - 1;
    std::vector<EnvelopeSegment> newSegments;
    const auto* shapes = object->getProperty (segmentsKey).getArray();
    if (shapes != nullptr && shapes->size() == gaps)
    {
        const auto* tensions = object->getProperty (segTensionKey).getArray();
        const bool withTensions = tensions != nullptr && tensions->size() == gaps;
        for (int i = 0; i < gaps; ++i)
            newSegments.push_back ({(Shape)orlune::jsonToInt32 (shapes->getReference (i)),
                                    withTensions ? orlune::jsonToFloat (tensions->getReference (i)) : 0.0f});
    }
    else
    {
        newSegments.assign ((size_t)gaps, EnvelopeSegment{});
    }

    points = std::move (newPoints);
    segments = std::move (newSegments);

    // Remembered because an enabled grid without a stored style falls back to classic below. A
    // text with a disabled grid and no style leaves the current style as it is.
    const bool hasStyle = object->hasProperty (stepVisualStyleKey);
    if (hasStyle)
        stepVisualStyle = object->getProperty (stepVisualStyleKey).toString().toLowerCase() == "sequencer" ? 1 : 0;

    if (object->hasProperty (stepGridEnabledKey))
    {
        stepGridEnabled = (bool)object->getProperty (stepGridEnabledKey);
        stepGridSteps = orlune::jsonToInt32 (object->getProperty (stepGridStepsKey));
        // A grid needs at least one step, so an enabled grid with a missing or zero count is
        // loaded as disabled.
        if (stepGridEnabled && stepGridSteps < 1)
            stepGridEnabled = false;
        if (stepGridEnabled && !hasStyle)
            stepVisualStyle = 0;
    }
    else
    {
        // Older text: a shape of equal Step segments is a classic step sequence.
        stepGridEnabled = isEvenStepSequence (points, segments);
        // Nine evenly spaced points joined by eight Step segments turn on a grid of 8 steps.
        stepGridSteps = stepGridEnabled ? (int)segments.size() : 0;
        if (stepGridEnabled)
            stepVisualStyle = 0;
    }

    // The lower bound keeps the extent above zero even when the last point sits at time 0.
    timeExtent = std::max ((float)points.back().time, 0.01f);
    // Selections and hover hold indices into the replaced lists, so they are dropped before the
    // layout runs again.
    clearSelections();
    hoverPointIndex = -1;
    hoverSegmentIndex = -1;
    savedStepGridEnabled = stepGridEnabled;
    savedStepGridSteps = stepGridSteps;
    resized();
    return true;
}

bool GraphicalEnvelopeDisplay::isEvenStepSequence (const std::vector<ModPoint>& shapePoints,
                                                   const std::vector<EnvelopeSegment>& shapeSegments)
{
    // The size test comes first because the unsigned subtraction would wrap around for an empty
    // list.
    if (shapePoints.size() < 2 || shapeSegments.size() != shapePoints.size() - 1)
        return false;
    if (!std::all_of (shapeSegments.begin(), shapeSegments.end(),
                      [] (const EnvelopeSegment& s) { return s.shape == Shape::Step; }))
        return false;

    // The first gap is the yardstick for all others, so small deviations cannot add up along the
    // shape. With a first gap of 0.25, gaps from about 0.2375 to 0.2625 pass. Both comparisons are
    // negated so that a NaN time is rejected too.
    const double first = shapePoints[1].time - shapePoints[0].time;
    if (!(first > 0.0))
        return false;
    for (size_t i = 2; i < shapePoints.size(); ++i)
        if (!(std::abs ((shapePoints[i].time - shapePoints[i - 1].time) - first) <= 0.05 * first))
            return false;
    return true;
}
