// The envelope shapes of the sound state: each envelope's "..._MSEG_JSON" property is read
// into a point set that the voices play, with the step grid the voices use for tempo sync,
// and the start-up shapes are written here.

#include "processor/envelopes/EnvelopeShapes.h"

#include "core/JsonValue.h"
#include "core/MsegUtils.h"
#include "core/ShallowParsing.h"
#include "core/VoiceParameterIds.h"
#include "dsp/voice/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using ORLUNE::Envelopes::ModPoint;
using ORLUNE::Envelopes::SegmentShape;
using orlune::envelopes::kNumMsegEnvelopes;
using orlune::envelopes::MsegShape;

constexpr int kMaxStepGridSteps = 128;

const juce::Identifier pointsKey{"points"};
const juce::Identifier segmentsKey{"segments"};
const juce::Identifier timeKey{"t"};
const juce::Identifier levelKey{"l"};
const juce::Identifier curveKey{"c"};
const juce::Identifier stepGridEnabledKey{"stepGridEnabled"};
const juce::Identifier stepGridStepsKey{"stepGridSteps"};

MsegShape makeShape (std::initializer_list<std::pair<double, double>> points, std::initializer_list<int> codes)
{
    MsegShape shape;
    for (const auto& [time, level] : points)
        shape.points.push_back ({time, level, 0.0f});
    for (const auto code : codes)
        shape.codes.push_back ((SegmentShape)code);
    return shape;
}

// An envelope that rises in 1 ms and holds: what every envelope plays after start-up.
MsegShape envelopeDefault()
{
    return makeShape ({{0.0, 0.0}, {0.001, 1.0}, {0.5, 1.0}}, {1, 1});
}

MsegShape lfoDefault()
{
    return makeShape ({{0.0, 0.5}, {0.25, 1.0}, {0.75, 0.0}, {1.0, 0.5}}, {1, 1, 1});
}

// What a shape with fewer than two points plays, and what an envelope switched to MSEG
// without a usable shape gets: straight lines, one code per segment.
MsegShape fallbackShape()
{
    return makeShape ({{0.0, 0.0}, {0.001, 1.0}, {0.25, 1.0}, {0.5, 1.0}}, {1, 1, 1});
}

double pointTime (const juce::var& point)
{
    return orlune::isJsonObject (point) ? (double)point.getProperty (timeKey, 0.0) : 0.0;
}

struct StepGrid
{
    bool enabled = false;
    int steps = 1;
};

// The step grid of a shape: declared by "stepGridEnabled", or recognised in older shapes
// as equal steps drawn with the Step segment.
StepGrid deriveStepGrid (const juce::var& shape)
{
    const auto* object = shape.getDynamicObject();
    if (object == nullptr)
        return {};

    if ((bool)object->getProperty (stepGridEnabledKey))
    {
        const auto steps = std::min (orlune::jsonToInt32 (object->getProperty (stepGridStepsKey)), kMaxStepGridSteps);
        return {true, steps < 2 ? 1 : steps};
    }

    const auto* points = object->getProperty (pointsKey).getArray();
    const auto* codes = object->getProperty (segmentsKey).getArray();
    if (points == nullptr || codes == nullptr || points->size() < 2 || codes->size() != points->size() - 1)
        return {};
    for (const auto& code : *codes)
        if (orlune::jsonToInt32 (code) != (int32_t)SegmentShape::Step)
            return {};

    const auto width = pointTime (points->getReference (1)) - pointTime (points->getReference (0));
    if (!(width > 0.0))
        return {};
    for (int i = 1; i < codes->size(); ++i)
    {
        const auto interval = pointTime (points->getReference (i + 1)) - pointTime (points->getReference (i));
        if (!(std::abs (interval - width) <= 0.05 * width))
            return {};
    }
    return {true, juce::jlimit (1, kMaxStepGridSteps, codes->size())};
}

void appendPoints (const juce::Array<juce::var>& elements, std::vector<ModPoint>& points)
{
    for (const auto& element : elements)
        if (orlune::isJsonObject (element))
            points.push_back ({(double)element.getProperty (timeKey, 0.0), (double)element.getProperty (levelKey, 0.0),
                               orlune::jsonToFloat (element.getProperty (curveKey, 0.0))});
}

// The shape as stored (a shape object or a bare array of points), made playable: fewer than
// two points give the fallback shape, a segment list of the wrong length all-zero codes.
// Points keep their stored order and values.
MsegShape readShape (const juce::var& parsed)
{
    MsegShape shape;
    if (const auto* object = parsed.getDynamicObject())
    {
        if (const auto* points = object->getProperty (pointsKey).getArray())
            appendPoints (*points, shape.points);
        if (const auto* codes = object->getProperty (segmentsKey).getArray())
            for (const auto& code : *codes)
                shape.codes.push_back ((SegmentShape)orlune::jsonToInt32 (code));
    }
    else if (const auto* points = parsed.getArray())
    {
        appendPoints (*points, shape.points);
    }

    if (shape.points.size() < 2)
        return fallbackShape();
    if (shape.codes.size() != shape.points.size() - 1)
        shape.codes.assign (shape.points.size() - 1, SegmentShape::CustomCurve);
    return shape;
}

// {"points": [{"t", "l", "c"}...], "segments": [...]} in the JSON writer's multi-line form.
juce::String serialiseShape (const MsegShape& shape)
{
    juce::Array<juce::var> points;
    for (const auto& point : shape.points)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty (timeKey, point.time);
        object->setProperty (levelKey, point.level);
        object->setProperty (curveKey, (double)point.curve);
        points.add (juce::var (object.release()));
    }

    juce::Array<juce::var> codes;
    for (const auto code : shape.codes)
        codes.add ((int)code);

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty (pointsKey, points);
    object->setProperty (segmentsKey, codes);
    return juce::JSON::toString (juce::var (object.release()), false);
}
} // namespace

namespace orlune::envelopes
{
EnvelopeShapes::EnvelopeShapes (Host hostToUse) : host (hostToUse)
{
    for (size_t role = 0; role < (size_t)kNumMsegEnvelopes; ++role)
    {
        msegJsonProperties[role] = VoiceParameterIds::envelope (role, "MSEG_JSON");
        msegModeSwitchIds[role] = VoiceParameterIds::envelope (role, "MODE_SWITCH");
        msegPlayModeIds[role] = VoiceParameterIds::envelope (role, "MSEG_PLAY_MODE");
        msegPlayModeParameters[role] = host.apvts.getRawParameterValue (msegPlayModeIds[role]);
        msegModeSwitchParameters[role] = host.apvts.getRawParameterValue (msegModeSwitchIds[role]);
    }
}

void EnvelopeShapes::updateMsegDataFromString (int index, const juce::String& json)
{
    if (!juce::isPositiveAndBelow (index, kNumMsegEnvelopes))
        return;
    const auto role = (size_t)index;

    const auto* playMode = msegPlayModeParameters[role];
    const bool wantLfo = playMode != nullptr && playMode->load() >= 0.5f;
    const auto parsed = orlune::parsing::parseJson (ORLUNE::MsegUtils::extract (json, wantLfo));

    // The voices take the step grid before the shape it belongs to.
    const auto grid = deriveStepGrid (parsed);
    for (auto* voice : host.voices)
        if (voice != nullptr)
            voice->setMsegStepGrid (index, grid.enabled, std::min (grid.steps, kMaxStepGridSteps));

    publishMsegShape (index, readShape (parsed));
}

void EnvelopeShapes::publishMsegShape (int index, MsegShape shape)
{
    const auto role = (size_t)index;
    // Prepared here, so the voices only swap a pointer; the parsed form, in stored order,
    // is what getMsegPointsAsJson writes back.
    msegPointSets.set (index, ORLUNE::Envelopes::PointBuffer::prepare (shape.points, shape.codes));
    msegShapes[role] = std::move (shape);
}

void EnvelopeShapes::playProperty (size_t role)
{
    updateMsegDataFromString ((int)role, host.apvts.state.getProperty (msegJsonProperties[role]).toString());
}

void EnvelopeShapes::syncFromState()
{
    for (size_t role = 0; role < (size_t)kNumMsegEnvelopes; ++role)
        playProperty (role);
    host.changes.sendChangeMessage();
}

juce::String EnvelopeShapes::getMsegPointsAsJson (int index) const
{
    return serialiseShape (getMsegShape (index));
}

MsegShape EnvelopeShapes::getMsegShape (int index) const
{
    return msegShapes[juce::isPositiveAndBelow (index, kNumMsegEnvelopes) ? (size_t)index : 0];
}

void EnvelopeShapes::initializeDefaultMsegs()
{
    const auto envelope = envelopeDefault();
    const auto pair = ORLUNE::MsegUtils::pack (serialiseShape (envelope), serialiseShape (lfoDefault()));

    // Each property change reaches the processor's state listener, which republishes its
    // envelope.
    for (const auto& property : msegJsonProperties)
        host.apvts.state.setProperty (property, pair, nullptr);

    for (int index = 0; index < kNumMsegEnvelopes; ++index)
        publishMsegShape (index, envelope);

    // From here on each property holds the envelope default as a single shape.
    for (size_t role = 0; role < msegJsonProperties.size(); ++role)
        host.apvts.state.setProperty (msegJsonProperties[role], getMsegPointsAsJson ((int)role), nullptr);
}

bool EnvelopeShapes::followParameter (const juce::String& parameterID)
{
    for (int index = 0; index < kNumMsegEnvelopes; ++index)
    {
        const auto role = (size_t)index;
        const bool modeSwitch = parameterID == msegModeSwitchIds[role];
        if (!modeSwitch && parameterID != msegPlayModeIds[role])
            continue;

        // Shapes are parsed and published on the message thread only; a change made on
        // another thread is left for the processor's timer.
        const auto bit = 1u << (modeSwitch ? index : kNumMsegEnvelopes + index);
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
            pendingMsegParameterChanges.fetch_or (bit);
        else
            followParameterChanges (bit);
        return true;
    }
    return false;
}

void EnvelopeShapes::followPendingChanges()
{
    if (const auto changes = pendingMsegParameterChanges.exchange (0); changes != 0)
        followParameterChanges (changes);
}

void EnvelopeShapes::followParameterChanges (uint32_t changes)
{
    for (int index = 0; index < kNumMsegEnvelopes; ++index)
    {
        const auto role = (size_t)index;

        // Switched to MSEG without a usable shape: the envelope gets the fallback shape.
        const auto* modeSwitch = msegModeSwitchParameters[role];
        if ((changes & (1u << index)) != 0 && modeSwitch != nullptr && modeSwitch->load() > 0.5f &&
            msegShapes[role].points.size() < 2)
        {
            publishMsegShape (index, fallbackShape());
            host.changes.sendChangeMessage();
        }

        // Another play mode may play the other shape of the pair.
        if ((changes & (1u << (kNumMsegEnvelopes + index))) != 0 && host.apvts.state.hasProperty (msegJsonProperties[role]))
        {
            playProperty (role);
            host.changes.sendChangeMessage();
        }
    }
}

bool EnvelopeShapes::followProperty (const juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != host.apvts.state)
        return false;

    for (size_t role = 0; role < msegJsonProperties.size(); ++role)
    {
        if (property == msegJsonProperties[role])
        {
            playProperty (role);
            host.changes.sendChangeMessage();
            return true;
        }
    }
    return false;
}
} // namespace orlune::envelopes
