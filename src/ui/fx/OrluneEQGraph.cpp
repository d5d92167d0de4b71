/*
 * Draws an equaliser's response curves with a node for each active band, and turns a drag on a
 * node into parameter changes. Both responses are sampled into pixel arrays on the first paint
 * after curvesDirty is set. Nodes are placed from liveResponse while a drag writes only to the
 * parameters, so a node moves when the live response changes, not directly with the pointer.
 * mouseDown opens the host's change gestures, mouseDrag sets values relative to the press and
 * mouseUp closes them. Hit testing and drawing build the same GraphScale from `compact` and the
 * width, which keeps them aligned.
 */
#include "ui/fx/OrluneEQGraph.h"

#include "core/OrluneEQSchema.h"
#include "dsp/fx/OrluneEQResponseTopology.h"
#include "ui/fx/OrluneEQVisuals.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
// Bound in pixels for curve heights, so that extreme levels give no huge path coordinates; what
// lies outside the plot is clipped anyway.
constexpr float kCurveLimit = 2000.0f;

// Types 2 to 4 have a gain to drag. For the others a vertical drag changes Q, and the node sits on
// the summed curve.
bool usesGain (int type)
{
    return type >= 2 && type <= 4;
}
} // namespace

OrluneEQGraph::OrluneEQGraph (juce::AudioProcessorValueTreeState& tree, int graphLane,
                              std::function<void (int)> bandSelected)
    : onBandSelected (std::move (bandSelected))
    , parameters (tree)
    , lane (graphLane)
{
    setOpaque (false);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

juce::RangedAudioParameter* OrluneEQGraph::bandParameter (int band, const char* field) const
{
    // Bands count from 0 here but from 1 in the ids: band 0 with "freq" asks for "b1_freq".
    return parameters.getParameter (
        Orlune::OrluneEQSchema::makeLaneParamId (lane, "b" + juce::String (band + 1) + "_" + field));
}

// Takes a value in the parameter's own units and clamps it after normalising, so a drag beyond the
// range stops at its end. A null parameter is ignored.
void OrluneEQGraph::setNativeValue (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (value)));
}

void OrluneEQGraph::resized()
{
    // The sample positions depend on the width. Only the flag is set, so several changes before a
    // paint cost one rebuild.
    curvesDirty = true;
}

void OrluneEQGraph::rebuildCurves()
{
    curvesDirty = false;
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const auto n = (size_t)scale.sampleCount;
    // All three arrays get the same length, which paintCurves relies on when it indexes them
    // together. A response that is not valid leaves its heights at 0, and the same valid flag
    // keeps that curve from being drawn.
    curveX.assign (n, 0.0f);
    liveCurveY.assign (n, 0.0f);
    parameterCurveY.assign (n, 0.0f);
    for (int i = 0; i < scale.sampleCount; ++i)
    {
        const double f = scale.sampleFrequency (i);
        curveX[(size_t)i] = scale.sampleX (i);
        if (liveResponseValid)
            liveCurveY[(size_t)i] = scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (liveResponse, f));
        if (parameterResponseValid)
            parameterCurveY[(size_t)i] = scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (parameterResponse, f));
    }
}

juce::Point<float> OrluneEQGraph::nodePosition (int band) const
{
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const auto& record = liveResponse.bands[(size_t)juce::jlimit (0, 5, band)];
    // A gain band sits at its own gain, which may lie off the curve where bands overlap; another
    // band sits on the curve at its frequency.
    const double level = usesGain (record.type)
                             ? (double)record.totalGain
                             : ORLUNE::DSP::orluneEQDisplayedLevelDb (liveResponse, (double)record.frequency);
    // Keeps the node within the plot's height, where it can still be seen and grabbed when its
    // level is off the scale.
    const float y = juce::jlimit (scale.plot.getY(), scale.plot.getBottom(), scale.yOfDb (level));
    return {scale.xOfFrequency ((double)record.frequency), y};
}

// Leaves the pointers set: mouseUp clears them, and mouseDown replaces them. Once they are null, a
// further call does nothing.
void OrluneEQGraph::endDragGestures()
{
    for (auto* parameter : {dragFrequencyParameter, dragVerticalParameter})
        if (parameter != nullptr)
            parameter->endChangeGesture();
}

void OrluneEQGraph::mouseDown (const juce::MouseEvent& event)
{
    // Without a live response no nodes are drawn, so there is nothing to grab.
    if (!liveResponseValid)
        return;
    // The reach is a square, and the nearest node inside it wins. With a reach of 10, a node 9 px
    // off on both axes is accepted though it is 12.7 px away; at equal distance the lower band is
    // kept.
    const float reach = compact ? 7.0f : 10.0f;
    int picked = -1;
    float best = 0.0f;
    for (int b = 0; b < 6; ++b)
    {
        if (!liveResponse.bands[(size_t)b].on)
            continue;
        const auto delta = nodePosition (b) - event.position;
        if (std::abs (delta.x) > reach || std::abs (delta.y) > reach)
            continue;
        const float distance = delta.getDistanceFromOrigin();
        if (picked < 0 || distance < best)
        {
            picked = b;
            best = distance;
        }
    }
    if (picked < 0)
        return;

    // Stays selected after the release, unlike draggedBand.
    selectedBand = picked;
    if (onBandSelected)
        onBandSelected (picked);

    // Closes a drag whose release never arrived; once the pointers are replaced below, its
    // gestures could no longer be ended.
    endDragGestures();
    dragStartPosition = event.position;
    draggedBand = picked;
    dragFrequencyParameter = bandParameter (picked, "freq");
    // Shift is read only at the press, so pressing or releasing it later does not switch the drag
    // between gain and Q.
    verticalDragIsQ = event.mods.isShiftDown();
    if (!verticalDragIsQ)
    {
        const auto* type = bandParameter (picked, "type");
        // A missing type parameter counts as a type without gain.
        verticalDragIsQ = type == nullptr || !usesGain (juce::roundToInt (type->convertFrom0to1 (type->getValue())));
    }
    dragVerticalParameter = bandParameter (picked, verticalDragIsQ ? "q" : "gain");
    // At least 1, since the drag multiplies this value and a start of 0 would never move.
    dragStartFrequency =
        dragFrequencyParameter != nullptr
            ? juce::jmax (1.0, (double)dragFrequencyParameter->convertFrom0to1 (dragFrequencyParameter->getValue()))
            : 1.0;
    // Holds the start in native units, used by a gain drag; the normalised start below serves a Q
    // drag.
    dragStartGain = dragVerticalParameter != nullptr
                        ? dragVerticalParameter->convertFrom0to1 (dragVerticalParameter->getValue())
                        : 0.0f;
    dragStartQProportion = dragVerticalParameter != nullptr ? dragVerticalParameter->getValue() : 0.0f;
    // Brackets the drag for the host, so its many value changes belong to one edit. Each begin
    // needs the matching end in endDragGestures.
    for (auto* parameter : {dragFrequencyParameter, dragVerticalParameter})
        if (parameter != nullptr)
            parameter->beginChangeGesture();
}

void OrluneEQGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedBand < 0)
        return;
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    // Measured from the press and added to the start values, so a node grabbed off centre does not
    // jump and rounding does not build up over the drag.
    const auto delta = event.position - dragStartPosition;
    // The full plot width is a factor of 1000, as from 20 Hz to 20 kHz. On a plot 600 px wide, 200
    // px to the right gives 1000^(1/3) = 10, so 100 Hz becomes 1000 Hz.
    if (dragFrequencyParameter != nullptr && scale.plot.getWidth() > 0.0f)
        setNativeValue (dragFrequencyParameter,
                        (float)(dragStartFrequency * std::pow (1000.0, (double)(delta.x / scale.plot.getWidth()))));
    if (dragVerticalParameter == nullptr || scale.plot.getHeight() <= 0.0f)
        return;
    if (verticalDragIsQ)
    {
        // Works on the normalised value, with the plot height as the full range: from 0.5, moving
        // up 50 px of 200 gives 0.75. Up is a negative delta, hence the minus.
        const float proportion = juce::jlimit (0.0f, 1.0f, dragStartQProportion - delta.y / scale.plot.getHeight());
        setNativeValue (dragVerticalParameter, dragVerticalParameter->convertFrom0to1 (proportion));
    }
    else
    {
        const float span = scale.eqTopDb - scale.eqBottomDb;
        // Follows the graph's dB scale: a span of 36 dB over 180 px is 0.2 dB per pixel, so 20 px
        // up adds 4 dB.
        const float perPixel = span != 0.0f ? span / scale.plot.getHeight() : 1.0f;
        setNativeValue (dragVerticalParameter, dragStartGain - delta.y * perPixel);
    }
}

void OrluneEQGraph::mouseUp (const juce::MouseEvent&)
{
    // Must come before the pointers are cleared, or the gestures would stay open in the host.
    endDragGestures();
    dragFrequencyParameter = nullptr;
    dragVerticalParameter = nullptr;
    verticalDragIsQ = false;
    draggedBand = -1;
}

juce::String OrluneEQGraph::rightChipText() const
{
    // Bypass takes precedence over an idle analyser, as both share the right-hand chip.
    if (bypassed)
        return "BYPASSED";
    if (analyzerEnabled && (!spectrumAvailable || !spectrumFresh))
        return compact ? "IDLE" : "ANALYZER IDLE";
    return {};
}

juce::String OrluneEQGraph::leftChipText() const
{
    if (channelMode == 1)
        return compact ? "MID" : "MID CHANNEL RESPONSE";
    if (channelMode == 2)
        return compact ? "SIDE" : "SIDE CHANNEL RESPONSE";
    return {};
}

void OrluneEQGraph::paintGrid (juce::Graphics& g, const OrluneEQDisplay::GraphScale& scale) const
{
    const auto& plot = scale.plot;
    // The two end frequencies get the full grid colour, the inner ones 80 % of its alpha. Rounding
    // to whole pixels keeps the 1 px lines sharp.
    for (const double f : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
    {
        const bool edge = f == 20.0 || f == 20000.0;
        g.setColour (edge ? material.gridLine : Visuals::alphaScaled (material.gridLine, 0.8f));
        g.fillRect ((float)juce::roundToInt (scale.xOfFrequency (f)), plot.getY(), 1.0f, plot.getHeight());
    }
    for (const double db : {12.0, 6.0, -6.0, -12.0, -18.0})
    {
        g.setColour (material.gridLineLevel);
        g.fillRect (plot.getX(), (float)juce::roundToInt (scale.yOfDb (db)), plot.getWidth(), 1.0f);
    }
    // Drawn after the other levels and the frequency lines, so it crosses over them.
    g.setColour (material.zeroLevelLine);
    g.fillRect (plot.getX(), (float)juce::roundToInt (scale.yOfDb (0.0)), plot.getWidth(), 1.0f);
    g.setColour (material.gridLine);
    g.fillRect (plot.getX(), (float)juce::roundToInt (plot.getBottom()), plot.getWidth(), 1.0f);
}

void OrluneEQGraph::paintChip (juce::Graphics& g, const juce::String& text, juce::Colour colour, bool right) const
{
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const auto font = Visuals::font (compact ? 7.0f : 11.5f, Visuals::Weight::SemiBold, 0.08f);
    const float height = compact ? 10.0f : 16.0f;
    const float width = font.getStringWidthFloat (text) + (compact ? 8.0f : 14.0f);
    const float inset = compact ? 4.0f : 7.0f;
    const float x = right ? scale.plot.getRight() - inset - width : scale.plot.getX() + inset;
    const juce::Rectangle<float> chip (x, scale.plot.getY() + inset, width, height);
    g.setColour (Visuals::alphaScaled (material.graphBackground, 0.85f));
    g.fillRoundedRectangle (chip, height * 0.5f);
    g.setColour (Visuals::alphaScaled (colour, 0.75f));
    // Inset by 1 px with the radius reduced by the same amount, so the outline runs parallel to
    // the chip's rounded ends.
    g.drawRoundedRectangle (chip.reduced (1.0f), height * 0.5f - 1.0f, 1.0f);
    Visuals::drawTextCapCentred (g, text, chip.getX(), chip.getWidth(), chip.getCentreY(), font, colour,
                                 juce::Justification::centred, 0.86f);
}

void OrluneEQGraph::paint (juce::Graphics& g)
{
    // Must precede paintCurves, which reads the arrays as they are.
    if (curvesDirty)
        rebuildCurves();
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const auto& plot = scale.plot;

    g.fillAll (material.graphBackground);
    g.setGradientFill (juce::ColourGradient (material.plotGradientTop, 0.0f, plot.getY(), material.plotGradientBottom,
                                             0.0f, plot.getBottom(), false));
    g.fillRect (plot);
    paintGrid (g, scale);

    // Comes before the chips, because it ends with the bypass veil, which would otherwise dim
    // them.
    paintCurves (g, scale);

    if (const auto text = rightChipText(); text.isNotEmpty())
        paintChip (g, text, bypassed ? material.bypassChip : material.idleChip, true);
    if (const auto text = leftChipText(); text.isNotEmpty())
        paintChip (g, text, material.segmentText, false);
}

void OrluneEQGraph::paintCurves (juce::Graphics& g, const OrluneEQDisplay::GraphScale& scale) const
{
    const auto& plot = scale.plot;
    // Restores the clip on return, so the chips are not confined to the plot; curves and node
    // halos are cut at its edge.
    const juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (plot.toNearestInt());
    const auto pathThrough = [this] (const std::vector<float>& ys)
    {
        juce::Path path;
        for (size_t i = 0; i < curveX.size(); ++i)
        {
            const float y = juce::jlimit (-kCurveLimit, kCurveLimit, ys[i]);
            if (i == 0)
                path.startNewSubPath (curveX[i], y);
            else
                path.lineTo (curveX[i], y);
        }
        return path;
    };

    if (parameterResponseValid && !curveX.empty())
    {
        // Lengths of dash and gap in pixels; createDashedStroke needs an even number of entries.
        const float dashes[] = {compact ? 2.4f : 3.6f, compact ? 2.0f : 3.0f};
        juce::Path dashed;
        juce::PathStrokeType (compact ? 0.8f : 1.1f).createDashedStroke (dashed, pathThrough (parameterCurveY), dashes, 2);
        g.setColour (bypassed ? Visuals::alphaScaled (material.parameterCurve, 0.6f) : material.parameterCurve);
        g.fillPath (dashed);
    }

    if (liveResponseValid && !curveX.empty())
    {
        const float w = compact ? 1.35f : 2.0f;
        const auto live = pathThrough (liveCurveY);
        const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
        // A faint stroke 2.2 times as wide goes under the line as its glow: 4.4 px beneath 2 px in
        // the full view.
        g.setColour (Visuals::alphaScaled (material.curveGlowBase, bypassed ? 0.18f : 0.32f));
        g.strokePath (live, juce::PathStrokeType (2.2f * w, joint, juce::PathStrokeType::rounded));
        g.setColour (Visuals::alphaScaled (material.curveTintBase, bypassed ? 0.55f : 1.0f));
        g.strokePath (live, juce::PathStrokeType (w, joint, juce::PathStrokeType::rounded));

        const float radius = compact ? 3.4f : 6.2f;
        // Later bands are painted over earlier ones where nodes overlap. Bands that are off are
        // skipped here as in mouseDown, so only visible nodes can be picked.
        for (int b = 0; b < 6; ++b)
        {
            if (!liveResponse.bands[(size_t)b].on)
                continue;
            auto colour = material.bandColours[b];
            if (bypassed)
                colour = Visuals::alphaScaled (colour, 0.55f);
            const auto node = nodePosition (b);
            const float halo = 1.75f * radius;
            g.setColour (Visuals::alphaScaled (colour, b == selectedBand ? 0.3f : 0.18f));
            g.fillEllipse (node.x - halo, node.y - halo, 2.0f * halo, 2.0f * halo);
            g.setColour (material.nodeShadow);
            // A circle 1 px larger in radius and centred 0.8 px lower, so the shadow shows mostly
            // below the node.
            g.fillEllipse (node.x - radius - 1.0f, node.y - radius - 0.2f, 2.0f * radius + 2.0f, 2.0f * radius + 2.0f);
            g.setColour (colour);
            g.fillEllipse (node.x - radius, node.y - radius, 2.0f * radius, 2.0f * radius);
        }
    }

    // Last within the clip, so it veils the grid, curves and nodes together.
    if (bypassed)
    {
        g.setColour (material.bypassVeil);
        g.fillRect (plot);
    }
}
} // namespace Zuzorudiv
