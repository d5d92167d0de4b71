/*
 * Turns mouse movement on the graph into cutoff and resonance edits and captures the settings that
 * the response curves are measured from. A press picks a node, dragIds names its two parameters,
 * and the drag goes either through a lock gesture or through a plain edit until endDrag closes it.
 * storedCutoffForVisualTarget converts the frequency under the mouse into the value to store,
 * since linked filters are not drawn at their stored cutoffs. Parameter changes just set atomic
 * flags here, so drawing state is left to the message thread.
 */
#include "ui/filter/AdvancedFilterGraph.h"

#include "processor/PluginProcessor.h"
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>

namespace
{
// The constructor and destructor both walk this list, so each listener added is also removed.
constexpr const char* graphParameterIds[] = {"FILTER1_TYPE",      "FILTER1_CUTOFF",    "FILTER1_RESONANCE",
                                             "FILTER1_DRIVE",     "FILTER1_CHARACTER", "FILTER2_TYPE",
                                             "FILTER2_CUTOFF",    "FILTER2_RESONANCE", "FILTER2_DRIVE",
                                             "FILTER2_CHARACTER", "FILTER_ROUTING",    "FILTER_BALANCE",
                                             "FILTER_LINK"};
constexpr float hitRadius = 15.0f;

// B's stored cutoff under link as a position on the 20 Hz..20 kHz log scale.
float linkPosition (float storedB)
{
    // The scale spans three decades, hence the division by 3: 20 Hz gives 0, 200 Hz a third and 20
    // kHz gives 1. The lower bound keeps zero and negative values out of the logarithm.
    return std::log10 (juce::jmax (storedB, 20.0f) / 20.0f) / 3.0f;
}
} // namespace

AdvancedFilterGraph::AdvancedFilterGraph (MirewhelpAudioProcessor& owner, juce::AudioProcessorValueTreeState& tree)
    : processor (owner)
    , valueTreeState (tree)
    , staticWorker (std::make_unique<ResponseWorker>())
    , liveWorker (std::make_unique<ResponseWorker>())
{
    // -90 dB lies below the plot's -60 dB floor, so these levels map to the bottom edge.
    spectrum.fill (-90.0f);
    for (auto& trail : trails)
        trail.fill (-90.0f);
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    for (const char* id : graphParameterIds)
        valueTreeState.addParameterListener (id, this);
}

AdvancedFilterGraph::~AdvancedFilterGraph()
{
    // Cleared before the runtime stops, so the analyzer is no longer wanted during shutdown.
    analyzerEnabled = false;
    setRuntimeActive (false);
    for (const char* id : graphParameterIds)
        valueTreeState.removeParameterListener (id, this);
    // A graph destroyed in mid-drag still has to close its open gesture.
    if (draggingNode != none)
        endDrag();
    liveWorker.reset();
    staticWorker.reset();
}

void AdvancedFilterGraph::parameterChanged (const juce::String&, float)
{
    // This can run on any thread, so it touches nothing but the atomics. Both flags are set
    // because a live request also takes its types, routing and link from the stored parameters.
    staticDirty.store (true);
    liveDirty.store (true);
}

float AdvancedFilterGraph::raw (const char* id, float fallback) const
{
    // Reads the parameter in its native units, not as 0..1; the fallback covers an id the tree
    // does not know.
    const auto* value = valueTreeState.getRawParameterValue (id);
    return value != nullptr ? value->load() : fallback;
}

bool AdvancedFilterGraph::linkOn() const
{
    return raw ("FILTER_LINK", 0.0f) >= 0.5f;
}

bool AdvancedFilterGraph::bandMode() const
{
    // Type values are rounded because the tree holds them as floats. The order matters: A must be
    // type 0 or 1 and B type 2, not the reverse.
    const int typeA = juce::roundToInt (raw ("FILTER1_TYPE", 0.0f));
    return (typeA == 0 || typeA == 1) && juce::roundToInt (raw ("FILTER2_TYPE", 0.0f)) == 2;
}

float AdvancedFilterGraph::plotWidth() const noexcept
{
    // 73 is the 48 px left margin plus 25 px on the right. The minimum of 1 keeps the division in
    // mouseDrag valid in a tiny window.
    return (float)juce::jmax (getWidth() - 73, 1);
}

float AdvancedFilterGraph::plotHeight() const noexcept
{
    return (float)juce::jmax (getHeight() - 50, 1);
}

float AdvancedFilterGraph::xForFrequency (float hz) const noexcept
{
    // Equal frequency ratios take equal widths. In a plot 300 px wide each decade is 100 px, so
    // 200 Hz lies at x 148.
    return 48.0f + plotWidth() * std::log (juce::jlimit (20.0f, 20000.0f, hz) / 20.0f) / std::log (1000.0f);
}

float AdvancedFilterGraph::yForLevel (float db) const noexcept
{
    if (db < -60.0f)
        return 26.0f + plotHeight();
    // The 84 dB range runs from +24 at the top to -60 at the bottom, so 0 dB lies 24/84 of the way
    // down, about 29 percent.
    return 26.0f + plotHeight() * (24.0f - juce::jmin (db, 24.0f)) / 84.0f;
}

juce::Rectangle<float> AdvancedFilterGraph::analyzerButtonArea() const noexcept
{
    return {(float)getWidth() - 132.0f, 5.0f, 107.0f, 17.0f};
}

AdvancedFilterGraph::ResponseRequest AdvancedFilterGraph::captureResponseRequest() const
{
    ResponseRequest r;
    const double rate = processor.getSampleRate();
    // The processor reports 0 before it has been prepared, so 44.1 kHz stands in then.
    r.sampleRate = rate > 1000.0 ? rate : 44100.0;
    r.typeA = juce::roundToInt (raw ("FILTER1_TYPE", 0.0f));
    r.typeB = juce::roundToInt (raw ("FILTER2_TYPE", 0.0f));
    r.cutoffA = raw ("FILTER1_CUTOFF", 20000.0f);
    r.cutoffB = raw ("FILTER2_CUTOFF", 20000.0f);
    r.resonanceA = raw ("FILTER1_RESONANCE", 0.0f);
    r.resonanceB = raw ("FILTER2_RESONANCE", 0.0f);
    r.driveA = raw ("FILTER1_DRIVE", 0.0f);
    r.driveB = raw ("FILTER2_DRIVE", 0.0f);
    r.characterA = juce::roundToInt (raw ("FILTER1_CHARACTER", 0.0f));
    r.characterB = juce::roundToInt (raw ("FILTER2_CHARACTER", 0.0f));
    r.routing = juce::roundToInt (raw ("FILTER_ROUTING", 0.0f)) > 0 ? 1 : 0;
    r.balance = juce::jlimit (0.0f, 1.0f, raw ("FILTER_BALANCE", 0.5f));
    r.linked = linkOn();
    r.keytrack = juce::jlimit (0.0f, 2.0f, raw ("KEYTRACK", 1.0f));
    // Capturing does not advance the counter, so a request taken just to place a node uses up no
    // generation number.
    r.generation = lastStaticSubmitted + 1;
    return r;
}

AdvancedFilterGraph::ResponseRequest AdvancedFilterGraph::captureLiveResponseRequest() const
{
    auto r = captureResponseRequest();
    r.cutoffA = liveState.cutoffA;
    r.resonanceA = liveState.resonanceA;
    r.driveA = liveState.driveA;
    r.cutoffB = liveState.cutoffB;
    r.resonanceB = liveState.resonanceB;
    r.driveB = liveState.driveB;
    r.balance = liveState.balance;
    // Replaces the number taken from the static counter, as the live worker's results are counted
    // separately.
    r.generation = lastLiveSubmitted + 1;
    return r;
}

float AdvancedFilterGraph::liveDeltaStrength (const LiveFilterState& state) const
{
    const auto cutoffTerm = [this] (float live, const char* id)
    {
        const float stored = juce::jlimit (20.0f, 20000.0f, raw (id, 20000.0f));
        // Cutoff distance is a fraction of the whole log range, which makes it comparable with the
        // 0..1 differences below: 1000 Hz against 2000 Hz gives about 0.1.
        return std::abs (std::log (juce::jlimit (20.0f, 20000.0f, live) / stored)) / std::log (1000.0f);
    };
    const auto unitTerm = [this] (float live, const char* id, float fallback)
    { return std::abs (live - juce::jlimit (0.0f, 1.0f, raw (id, fallback))); };

    float strength = juce::jmax (cutoffTerm (state.cutoffA, "FILTER1_CUTOFF"), cutoffTerm (state.cutoffB, "FILTER2_CUTOFF"));
    strength = juce::jmax (strength, unitTerm (state.resonanceA, "FILTER1_RESONANCE", 0.0f));
    // In linked band mode B's own resonance is left out, since node B then edits A's instead.
    if (!(linkOn() && bandMode()))
        strength = juce::jmax (strength, unitTerm (state.resonanceB, "FILTER2_RESONANCE", 0.0f));
    strength = juce::jmax (strength, unitTerm (state.driveA, "FILTER1_DRIVE", 0.0f));
    strength = juce::jmax (strength, unitTerm (state.driveB, "FILTER2_DRIVE", 0.0f));
    return juce::jmax (strength, unitTerm (state.balance, "FILTER_BALANCE", 0.5f));
}

bool AdvancedFilterGraph::usesSharedLinkedResonance (Node node) const
{
    return node == nodeB && linkOn() && valueTreeState.getParameter ("FILTER2_TYPE") != nullptr && bandMode();
}

juce::Point<float> AdvancedFilterGraph::nodePosition (Node node) const
{
    if (node != nodeA && node != nodeB)
        return {};
    float hz = dragVisualHz;
    // During a lock drag the node follows the remembered drag frequency; otherwise it sits at the
    // effective cutoff after the link rules.
    if (!(keysealDrag && draggingNode == node))
        hz = ResponseWorker::markersFor (captureResponseRequest())[node == nodeA ? 0 : 1];

    // The curves span 20 Hz .. top; the node sits on its own filter's curve there.
    const auto& result = displayValid ? staticDisplay : staticTarget;
    const auto& curve = result.curves[node == nodeA ? 0 : 1];
    const float u = std::log (juce::jmax (hz, 20.0f) / 20.0f) / std::log (1000.0f);
    // Keeps the logarithm used as divisor below above zero.
    const float top = juce::jmax (result.topHz, 20.1f);
    // The curve index is scaled to the measured top frequency while u is scaled to the full 20 kHz
    // axis, so the two differ when the top is lower.
    const float position = juce::jlimit (0.0f, 1.0f, std::log (juce::jmax (hz, 20.0f) / 20.0f) / std::log (top / 20.0f)) * 255.0f;
    const int i = juce::jlimit (0, 255, (int)std::floor (position));
    // At the last point i and j are both 255, so the interpolation never reads past the curve.
    const int j = juce::jmin (i, 254) + 1;
    const float level = curve[(size_t)i] + (curve[(size_t)j] - curve[(size_t)i]) * (position - (float)i);
    return {48.0f + plotWidth() * u, yForLevel (level)};
}

float AdvancedFilterGraph::storedCutoffForVisualTarget (Node node, float visualHz) const
{
    const float x = juce::jlimit (20.0f, 20000.0f, visualHz);
    if (!linkOn())
        return x;
    const float a = raw ("FILTER1_CUTOFF", 20000.0f);
    const bool band = bandMode();
    if (node == nodeA)
    {
        if (!band)
            return x;
        // B's stored cutoff acts as a spread of up to 60 semitones here. At 200 Hz it is 20
        // semitones, a ratio of about 3.17, so drawing A at 1000 Hz means storing about 315 Hz.
        const float spread = 60.0f * juce::jlimit (0.0f, 1.0f, linkPosition (raw ("FILTER2_CUTOFF", 20000.0f)));
        return juce::jlimit (20.0f, 20000.0f, x / juce::jmax (std::exp2 (spread / 12.0f), 1.0f));
    }
    // Distance of the target from A's stored cutoff in octaves, negative when it lies below.
    const float r = std::log2 (juce::jmax (x / juce::jlimit (20.0f, 20000.0f, a), 1.0e-6f));
    float q;
    if (band)
    {
        // Band mode stores how far B lies below A, up to 60 semitones. Two octaves below gives t =
        // 24, q = 0.4 and about 317 Hz; a target above A stores 20 Hz.
        const float t = -12.0f * r;
        q = t < 0.0f ? 0.0f : juce::jmin (t, 60.0f) / 60.0f;
    }
    else
    {
        // Otherwise the stored value is an offset of -48 to +48 semitones with no offset in the
        // middle. One octave above A gives q = 60 / 96 = 0.625, stored as about 1500 Hz.
        const float t = 12.0f * r;
        q = t < -48.0f ? 0.0f : (juce::jmin (t, 48.0f) + 48.0f) / 96.0f;
    }
    return juce::jlimit (20.0f, 20000.0f, 20.0f * std::pow (1000.0f, q));
}

AdvancedFilterGraph::Node AdvancedFilterGraph::nodeAt (juce::Point<float> position) const
{
    // Without a response there is no curve for the nodes to sit on.
    if (!hasResponse)
        return none;
    for (auto node : {nodeA, nodeB})
        if (position.getDistanceFrom (nodePosition (node)) <= hitRadius)
            return node;
    return none;
}

std::pair<juce::String, juce::String> AdvancedFilterGraph::dragIds (Node node) const
{
    if (node == nodeA)
        return {"FILTER1_CUTOFF", "FILTER1_RESONANCE"};
    return {"FILTER2_CUTOFF", usesSharedLinkedResonance (nodeB) ? "FILTER1_RESONANCE" : "FILTER2_RESONANCE"};
}

void AdvancedFilterGraph::mouseMove (const juce::MouseEvent& e)
{
    const auto node = nodeAt (e.position);
    if (node != hoveredNode)
    {
        hoveredNode = node;
        repaint();
    }
    const bool overTarget = node != none || analyzerButtonArea().contains (e.position);
    setMouseCursor (overTarget ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void AdvancedFilterGraph::mouseExit (const juce::MouseEvent&)
{
    // A drag may leave the component, and its node stays highlighted meanwhile.
    if (draggingNode != none)
        return;
    hoveredNode = none;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void AdvancedFilterGraph::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the nodes, so the button wins where a node's hit circle reaches it.
    if (analyzerButtonArea().contains (e.position))
    {
        analyzerEnabled = !analyzerEnabled;
        updateAnalyzerGate();
        repaint();
        return;
    }
    const auto node = nodeAt (e.position);
    if (node == none)
        return;

    const auto [cutoffId, resonanceId] = dragIds (node);
    if (auto* adapter = KeysealGestureStart::adapterOf (&processor))
    {
        // A refused gesture swallows the press and a locking one takes the branch below; any other
        // answer falls through to the plain parameter drag.
        const auto began =
            KeysealGestureStart::begin (adapter, *this, juce::StringArray (cutoffId, resonanceId), keySealGestureName);
        if (began == KeysealGestureStart::Refused)
            return;
        if (began == KeysealGestureStart::Locking)
        {
            draggingNode = node;
            cutoffParameter = valueTreeState.getParameter (cutoffId);
            resonanceParameter = valueTreeState.getParameter (resonanceId);
            if (cutoffParameter == nullptr || resonanceParameter == nullptr)
            {
                // The gesture has already begun at this point, so it must be cancelled before
                // giving up.
                adapter->cancelUserGesture();
                draggingNode = none;
                cutoffParameter = resonanceParameter = nullptr;
                return;
            }
            // The frequency the node is drawn at for the lock's stored cutoff, by bisection.
            const float target = juce::jlimit (20.0f, 20000.0f, adapter->getInitialNativeValue (cutoffId));
            // Halving by geometric mean suits the log axis. Comparing sLo with sHi finds the
            // direction, because in linked band mode B's stored value falls as its drawn frequency
            // rises.
            float lo = 20.0f, hi = 20000.0f;
            const float sLo = storedCutoffForVisualTarget (node, lo), sHi = storedCutoffForVisualTarget (node, hi);
            for (int step = 0; step < 28; ++step)
            {
                const float mid = std::sqrt (lo * hi);
                const float s = storedCutoffForVisualTarget (node, mid);
                if (sHi >= sLo ? s < target : s > target)
                    lo = mid;
                else
                    hi = mid;
            }
            dragVisualHz = std::sqrt (lo * hi);
            dragStartResonance = resonanceParameter->convertTo0to1 (adapter->getInitialNativeValue (resonanceId));
            mouseDownPosition = e.position;
            // Remembers how far from the node's centre the press landed, so the node does not jump
            // to the pointer on the first move.
            grabOffsetX = e.position.x - xForFrequency (dragVisualHz);
            keysealDrag = true;
            hoveredNode = node;
            setMouseCursor (juce::MouseCursor::DraggingHandCursor);
            repaint();
            return;
        }
    }

    mouseDownPosition = e.position;
    grabOffsetX = e.position.x - nodePosition (node).x;
    draggingNode = node;
    cutoffParameter = valueTreeState.getParameter (cutoffId);
    resonanceParameter = valueTreeState.getParameter (resonanceId);
    if (cutoffParameter != nullptr && resonanceParameter != nullptr)
    {
        dragStartResonance = resonanceParameter->getValue();
        // The edit stays open until endDrag and covers both parameters, so the whole drag is one
        // edit.
        dragEdit.emplace (valueTreeState, "Filter Node Drag",
                          orlune::ui::SoundEdit::HostGestures{cutoffParameter, resonanceParameter});
    }
    else
        draggingNode = none;
    hoveredNode = node;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    repaint();
}

void AdvancedFilterGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingNode == none || cutoffParameter == nullptr || resonanceParameter == nullptr)
        return;
    // Resonance is relative to the press, with the plot's height as its full range: 50 px up in a
    // 200 px plot adds 0.25.
    const float resonance =
        juce::jlimit (0.0f, 1.0f, dragStartResonance + (mouseDownPosition.y - e.position.y) / plotHeight());
    const float u = juce::jlimit (0.0f, 1.0f, (e.position.x - grabOffsetX - 48.0f) / plotWidth());
    const float visualHz = 20.0f * std::pow (1000.0f, u);
    const float stored = storedCutoffForVisualTarget (draggingNode, visualHz);

    if (keysealDrag)
    {
        if (auto* service = KeysealInteractionService::findFor (processor))
        {
            const auto [cutoffId, resonanceId] = dragIds (draggingNode);
            // The node moves just when the adapter accepts the values, so a rejected update leaves
            // it where it was.
            if (service->gestureAdapter->updateNativeValues (
                    {{cutoffId, stored}, {resonanceId, resonanceParameter->convertFrom0to1 (resonance)}}))
                dragVisualHz = visualHz;
        }
        repaint();
        return;
    }
    if (dragEdit)
    {
        // Cutoff is passed in Hz but resonance as 0..1, hence the two different setters.
        dragEdit->setValue (cutoffParameter, stored);
        dragEdit->setNormalised (resonanceParameter, resonance);
    }
    staticDirty.store (true);
    repaint();
}

void AdvancedFilterGraph::endDrag()
{
    if (keysealDrag)
    {
        // The service is looked up again instead of being kept from the press, and may be absent
        // by now.
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->endGesture();
        keysealDrag = false;
    }
    dragEdit.reset();
    draggingNode = none;
    cutoffParameter = resonanceParameter = nullptr;
    repaint();
}

void AdvancedFilterGraph::mouseUp (const juce::MouseEvent&)
{
    // Releases after pressing the analyzer button or empty space have no drag to end.
    if (draggingNode == none)
        return;
    endDrag();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}
