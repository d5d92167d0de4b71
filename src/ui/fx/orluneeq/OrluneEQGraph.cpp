/*
 * Holds the EQ graph's two responses, the live one and the one computed from the parameters, and
 * samples them into curve points and band tints. setResponses and resized mark the curves dirty;
 * rebuildCurves refills the vectors, smooths the tint and reports a changed tint through
 * onTintChanged. The gradient builders read those vectors. Mouse input runs the other way: a press
 * picks a node of the live response and opens one edit, drags write parameters through it and the
 * release closes it. Nodes follow the live response, so a dragged node moves once a new response
 * has been set.
 */
#include "ui/fx/orluneeq/OrluneEQGraph.h"

#include "core/OrluneEQSchema.h"
#include "dsp/fx/OrluneEQResponseTopology.h"
#include "ui/fx/orluneeq/OrluneEQVisuals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;

// For the other types a vertical drag changes Q, and the node sits on the curve instead of at its
// own gain.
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
    // Bands count from 0 here and from 1 in the ids, so band 0 with "freq" asks for "b1_freq". An
    // unknown id gives null, which the callers check.
    return parameters.getParameter (
        Orlune::OrluneEQSchema::makeLaneParamId (lane, "b" + juce::String (band + 1) + "_" + field));
}

// Takes the value in the parameter's own units and limits it after conversion to 0..1. During a
// drag it goes through the open edit; otherwise a temporary edit covers this one change.
void OrluneEQGraph::setNativeValue (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr)
        return;
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (value));
    if (dragEdit)
        dragEdit->setNormalised (parameter, normalised);
    else
        orlune::ui::SoundEdit (parameters, "EQ Node Drag").setNormalised (parameter, normalised);
}

void OrluneEQGraph::resized()
{
    curvesDirty = true;
}

void OrluneEQGraph::repaintPlot()
{
    // Rounds outward, so partly covered pixels at the plot's edges are repainted too.
    repaint (OrluneEQDisplay::GraphScale::forView (compact, getWidth()).plot.getSmallestIntegerContainer());
}

namespace
{
bool sameSection (const ORLUNE::DSP::OrluneEQResponseSnapshot::Section& a,
                  const ORLUNE::DSP::OrluneEQResponseSnapshot::Section& b)
{
    if (a.on != b.on || a.stageCount != b.stageCount)
        return false;
    // Stages beyond the count are ignored, so leftovers there do not force a rebuild. The limit
    // keeps the index inside the array.
    const int stages = juce::jlimit (0, ORLUNE::DSP::OrluneEQResponseSnapshot::kMaxStages, a.stageCount);
    for (int i = 0; i < stages; ++i)
    {
        const auto &x = a.stages[(size_t)i], &y = b.stages[(size_t)i];
        if (x.b0 != y.b0 || x.b1 != y.b1 || x.b2 != y.b2 || x.a1 != y.a1 || x.a2 != y.a2)
            return false;
    }
    return true;
}

// Whether two snapshots draw the same curves, tint and nodes (the sequence and identity
// fields aside).
bool drawsTheSame (const ORLUNE::DSP::OrluneEQResponseSnapshot& a, const ORLUNE::DSP::OrluneEQResponseSnapshot& b)
{
    // The comparison is exact, without a tolerance, so the smallest change redraws. A NaN differs
    // even from itself and therefore counts as a change.
    if (a.sampleRate != b.sampleRate || a.outputGain != b.outputGain || a.transitioning != b.transitioning ||
        a.progress != b.progress)
        return false;
    for (size_t i = 0; i < a.bands.size(); ++i)
    {
        const auto &x = a.bands[i], &y = b.bands[i];
        if (x.on != y.on || x.type != y.type || x.frequency != y.frequency || x.totalGain != y.totalGain ||
            !sameSection (x.bankA, y.bankA) || !sameSection (x.bankB, y.bankB))
            return false;
    }
    return true;
}
} // namespace

// Refills the vectors to the view's sample count, 150 or 340. With no live response its curve
// stays at 0 and the tints stay at their base colour without influence.
void OrluneEQGraph::rebuildCurves()
{
    curvesDirty = false;
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const int count = scale.sampleCount;
    const auto n = (size_t)count;
    // assign keeps the vectors' storage from one rebuild to the next.
    curveX.assign (n, 0.0f);
    liveCurveY.assign (n, 0.0f);
    // The parameters' curve moves only with their response and the geometry, not with the
    // live response's dynamics.
    const bool keepParameterCurve = parameterResponseValid && parameterCurveSource.valid &&
                                    parameterCurveSource.compact == compact &&
                                    parameterCurveSource.width == getWidth() && parameterCurveY.size() == n &&
                                    drawsTheSame (parameterResponse, parameterCurveSource.response);
    // When kept, the old values stay in place and the loop below skips them; the size check in the
    // condition guarantees one value per sample.
    if (!keepParameterCurve)
        parameterCurveY.assign (n, 0.0f);
    bandInfluence.assign (n, 0.0f);
    tintIntensity.assign (n, 0.0f);
    pointTint.assign (n, material.curveTintBase);

    // The bands that shape the live curve: on, with a current filter of at least one stage.
    std::array<bool, 6> tinting{};
    for (int b = 0; b < 6; ++b)
    {
        const auto& band = liveResponse.bands[(size_t)b];
        tinting[(size_t)b] = liveResponseValid && band.on && band.bankA.on && band.bankA.stageCount >= 1;
    }

    for (int i = 0; i < count; ++i)
    {
        const double f = scale.sampleFrequency (i);
        curveX[(size_t)i] = scale.sampleX (i);
        if (liveResponseValid)
        {
            liveCurveY[(size_t)i] = scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (liveResponse, f));
            float weight = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f, strongest = 0.0f;
            for (int b = 0; b < 6; ++b)
            {
                if (!tinting[(size_t)b])
                    continue;
                const double magnitude =
                    std::abs (ORLUNE::DSP::orluneEQSectionTransfer (liveResponse.bands[(size_t)b].bankA, f,
                                                                    liveResponse.sampleRate));
                // A zero or non-finite magnitude counts as -160 dB, which avoids the logarithm of
                // zero and gives the band full weight below.
                const double level = std::isfinite (magnitude) && magnitude > 0.0 ? 20.0 * std::log10 (magnitude)
                                                                                   : -160.0;
                // Boost and cut weigh alike, and 2.5 dB is enough for full weight: 1.25 dB either
                // way gives 0.5.
                const float c = (float)std::min (std::abs (level) / 2.5, 1.0);
                if (!(c > 0.0f))
                    continue;
                const auto colour = material.bandColours[b];
                weight += c;
                red += c * (float)colour.getRed();
                green += c * (float)colour.getGreen();
                blue += c * (float)colour.getBlue();
                strongest = std::max (strongest, c);
            }
            // The tint is the weighted mean of the band colours: red 200 at weight 1 and red 50 at
            // weight 0.5 give 225 / 1.5 = 150. The influence is the strongest single weight, not
            // the sum, so overlapping bands keep it within 0..1.
            if (weight > 0.0f)
            {
                pointTint[(size_t)i] = juce::Colour ((juce::uint8)juce::roundToInt (red / weight),
                                                     (juce::uint8)juce::roundToInt (green / weight),
                                                     (juce::uint8)juce::roundToInt (blue / weight));
                bandInfluence[(size_t)i] = strongest;
            }
        }
        if (parameterResponseValid && !keepParameterCurve)
            parameterCurveY[(size_t)i] = scale.yOfDb (ORLUNE::DSP::orluneEQDisplayedLevelDb (parameterResponse, f));
    }
    // Remembers what the parameter curve was built from, for the next call's keep test. The view
    // and width belong to it because the same response has other y values in another plot.
    parameterCurveSource.valid = parameterResponseValid;
    parameterCurveSource.compact = compact;
    parameterCurveSource.width = getWidth();
    parameterCurveSource.response = parameterResponse;

    // Without a live response smoothedTint keeps its earlier colours and perhaps another size, so
    // the loop below is bounded by both sizes. The intensities are then all zero, and so is the
    // signature.
    if (liveResponseValid)
        smoothTint (compact ? 5 : 11);

    // One number stands for the tint, taken from every eighth sample. The channel weights 1, 2 and
    // 4 tell hues apart: at full intensity pure red adds 2 and pure blue 5. The added 1 lets black
    // count as well.
    float signature = 0.0f;
    for (size_t k = 0; k < smoothedTint.size() && k < n; k += 8)
    {
        const auto c = smoothedTint[k];
        signature += ((float)c.getRed() / 255.0f + 2.0f * (float)c.getGreen() / 255.0f +
                      4.0f * (float)c.getBlue() / 255.0f + 1.0f) *
                     tintIntensity[k];
    }
    // The new signature is stored before the callback, and changes up to 0.001 are not reported,
    // so onTintChanged does not run on every rebuild.
    if (std::abs (signature - tintSignature) > 0.001f)
    {
        tintSignature = signature;
        if (onTintChanged)
            onTintChanged();
    }
    // The glow image and the outlines derive from the vectors just refilled, so both have to be
    // made again.
    glowImageStale = true;
    curveOutlines.valid = false;
}

// Blurs the tint with triangular weights. Colours are also weighted by influence, so samples
// without a band do not dilute the hue, only the intensity. With a half width of 5 the weights sum
// to 6, so a lone sample of influence 1 ends with intensity 1/6.
void OrluneEQGraph::smoothTint (int halfWidth)
{
    const int count = (int)bandInfluence.size();
    smoothedTint.assign ((size_t)count, material.spectrumPostBase.withAlpha ((juce::uint8)255));
    for (int j = 0; j < count; ++j)
    {
        float weights = 0.0f, influence = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;
        for (int k = -halfWidth; k <= halfWidth; ++k)
        {
            // Past either end the edge sample repeats, which keeps the weight sum the same for
            // each sample.
            const auto index = (size_t)juce::jlimit (0, count - 1, j + k);
            const float w = 1.0f - (float)std::abs (k) / (float)(halfWidth + 1);
            const float wi = w * bandInfluence[index];
            const auto c = pointTint[index];
            weights += w;
            influence += wi;
            red += wi * (float)c.getRed();
            green += wi * (float)c.getGreen();
            blue += wi * (float)c.getBlue();
        }
        // With almost no influence the mean would divide by nearly zero, so the base colour stays.
        if (influence > 1.0e-5f)
            smoothedTint[(size_t)j] = juce::Colour ((juce::uint8)juce::roundToInt (red / influence),
                                                    (juce::uint8)juce::roundToInt (green / influence),
                                                    (juce::uint8)juce::roundToInt (blue / influence));
        tintIntensity[(size_t)j] = juce::jlimit (0.0f, 1.0f, influence / weights);
    }
}


bool OrluneEQGraph::setResponses (bool liveValid, const ORLUNE::DSP::OrluneEQResponseSnapshot& live,
                                  bool parameterValid, const ORLUNE::DSP::OrluneEQResponseSnapshot& computed)
{
    // Compared before the copies below overwrite the old responses. An invalid response is not
    // compared by content, as its data has no meaning.
    const bool changed = liveValid != liveResponseValid || parameterValid != parameterResponseValid ||
                         (liveValid && !drawsTheSame (live, liveResponse)) ||
                         (parameterValid && !drawsTheSame (computed, parameterResponse));
    liveResponseValid = liveValid;
    parameterResponseValid = parameterValid;
    // Stored even when the drawing is unchanged, so the sequence and identity fields stay current.
    // An invalid response leaves the old data in place, and the flag is what tells whether it may
    // be used.
    if (liveValid)
        liveResponse = live;
    if (parameterValid)
        parameterResponse = computed;
    if (changed)
        curvesDirty = true;
    return changed;
}

juce::ColourGradient OrluneEQGraph::makeTintGradient (float tintAmount, float alpha, bool primary) const
{
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    juce::ColourGradient gradient;
    gradient.point1 = {scale.plot.getX(), 0.0f};
    gradient.point2 = {scale.plot.getRight(), 0.0f};
    gradient.isRadial = false;
    const auto base = primary ? material.curveTintBase : material.curveGlowBase;
    const size_t count = std::min (pointTint.size(), bandInfluence.size());
    for (size_t i = 0; i < count; i += 2)
    {
        // tintAmount weakens the primary curve's tint only; the glow takes the full influence.
        const float amount = bandInfluence[i] * (primary ? tintAmount : 1.0f);
        const auto colour = base.interpolatedWith (pointTint[i], juce::jlimit (0.0f, 1.0f, amount));
        gradient.addColour (count > 1 ? (double)i / (double)(count - 1) : 0.0, Visuals::alphaScaled (colour, alpha));
    }
    // Before the first rebuild there are no samples, so two equal stops give the plain base
    // colour.
    if (gradient.getNumColours() == 0)
    {
        gradient.addColour (0.0, Visuals::alphaScaled (base, alpha));
        gradient.addColour (1.0, Visuals::alphaScaled (base, alpha));
    }
    return gradient;
}

juce::ColourGradient OrluneEQGraph::makePostFieldGradient (float x1, float x2, float y, float alpha) const
{
    // Only the alpha is taken from the scaled colour. The mixing is done on opaque colours and
    // each stop then gets this same alpha, so the tint changes the hue but not the field's
    // opacity.
    const auto fieldAlpha = Visuals::alphaScaled (material.spectrumPostBase, alpha).getAlpha();
    const auto opaque = material.spectrumPostBase.withAlpha ((juce::uint8)255);
    juce::ColourGradient gradient;
    gradient.point1 = {x1, y};
    gradient.point2 = {x2, y};
    gradient.isRadial = false;
    const size_t count = std::min (smoothedTint.size(), tintIntensity.size());
    // Fewer than two samples would make the divisor count - 1 zero or wrap it around.
    if (count < 2)
    {
        gradient.addColour (0.0, opaque.withAlpha (fieldAlpha));
        gradient.addColour (1.0, opaque.withAlpha (fieldAlpha));
        return gradient;
    }
    const auto stopAt = [&] (size_t i)
    {
        // The power lifts weak tints and the factor leaves at least a tenth of the base colour:
        // intensity 0.5 becomes about 0.55, and 1 becomes 0.9.
        const float amount = 0.9f * std::pow (juce::jlimit (0.0f, 1.0f, tintIntensity[i]), 0.7f);
        return opaque.interpolatedWith (smoothedTint[i], amount).withAlpha (fieldAlpha);
    };
    const size_t step = count > 200 ? 3 : 2;
    for (size_t i = 0; i < count; i += step)
        gradient.addColour ((double)i / (double)(count - 1), stopAt (i));
    // With 150 samples the loop ends at index 148, so the last sample needs its own stop at the
    // right end.
    gradient.addColour (1.0, stopAt (count - 1));
    return gradient;
}

OrluneEQGraph::EdgeLabels OrluneEQGraph::placeEdgeLabels (float w10k, float w20k, float wHz) const
{
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const float pad = compact ? 2.0f : 4.0f;
    const float gap = compact ? 4.0f : 10.0f;
    const float right = scale.plot.getRight();
    const float end10k = scale.xOfFrequency (10000.0) + w10k * 0.5f;
    EdgeLabels labels;
    const float preferred = std::min (right + pad - (w20k + pad + wHz), right - w20k * 0.5f);
    if (preferred >= end10k + gap)
    {
        labels.left20k = preferred;
        labels.width20k = w20k;
        labels.leftHz = preferred + w20k + pad;
        return labels;
    }
    labels.showsHz = false;
    labels.left20k = std::max (std::min (right + pad - w20k, right - w20k * 0.5f), end10k + gap * 0.5f);
    labels.width20k = std::max (std::min (w20k, right + pad - labels.left20k), 1.0f);
    return labels;
}

// A band with gain sits at its own gain, which can lie off the summed curve when bands overlap;
// other types sit on the displayed curve. The level is clamped so that the node stays within the
// plot's height.
juce::Point<float> OrluneEQGraph::nodePosition (int band) const
{
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    const auto& record = liveResponse.bands[(size_t)juce::jlimit (0, 5, band)];
    const double level = usesGain (record.type)
                             ? (double)record.totalGain
                             : ORLUNE::DSP::orluneEQDisplayedLevelDb (liveResponse, (double)record.frequency);
    const float y = juce::jlimit (scale.plot.getY(), scale.plot.getBottom(), scale.yOfDb (level));
    return {scale.xOfFrequency ((double)record.frequency), y};
}

void OrluneEQGraph::endDragGestures()
{
    // Destroying the edit is what closes it; with none open this does nothing.
    dragEdit.reset();
}

void OrluneEQGraph::mouseDown (const juce::MouseEvent& event)
{
    if (!liveResponseValid)
        return;
    const float reach = compact ? 7.0f : 10.0f;
    int picked = -1;
    float best = 0.0f;
    // A node qualifies when the press is within reach on both axes, a square around it, and the
    // nearest one wins. At equal distance the lower band stays picked.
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

    selectedBand = picked;
    if (onBandSelected)
        onBandSelected (picked);

    // Closes an edit left from an earlier press before the drag state is replaced.
    endDragGestures();
    dragStartPosition = event.position;
    draggedBand = picked;
    dragFrequencyParameter = bandParameter (picked, "freq");
    // Decided once at the press, so pressing or releasing Shift during the drag does not switch
    // parameters.
    verticalDragIsQ = event.mods.isShiftDown();
    if (!verticalDragIsQ)
    {
        const auto* type = bandParameter (picked, "type");
        // The type comes from the parameter, not the live response. If it is missing, the drag
        // falls back to Q.
        verticalDragIsQ = type == nullptr || !usesGain (juce::roundToInt (type->convertFrom0to1 (type->getValue())));
    }
    dragVerticalParameter = bandParameter (picked, verticalDragIsQ ? "q" : "gain");
    // At least 1 Hz, because the drag multiplies this value and a start of zero could not move.
    dragStartFrequency =
        dragFrequencyParameter != nullptr
            ? juce::jmax (1.0, (double)dragFrequencyParameter->convertFrom0to1 (dragFrequencyParameter->getValue()))
            : 1.0;
    dragStartGain = dragVerticalParameter != nullptr
                        ? dragVerticalParameter->convertFrom0to1 (dragVerticalParameter->getValue())
                        : 0.0f;
    // Q is dragged along the parameter's 0..1 range and gain in its own units, so both starts are
    // taken and mouseDrag uses the one that fits.
    dragStartQProportion = dragVerticalParameter != nullptr ? dragVerticalParameter->getValue() : 0.0f;
    // Opened before the first movement, so the frequency and vertical changes of one drag share a
    // single edit.
    dragEdit.emplace (parameters, "EQ Node Drag",
                      orlune::ui::SoundEdit::HostGestures{dragFrequencyParameter, dragVerticalParameter});
}

void OrluneEQGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedBand < 0)
        return;
    const auto scale = OrluneEQDisplay::GraphScale::forView (compact, getWidth());
    // Measured from the press and not from the previous event, so rounding does not build up and
    // returning to the start restores the values.
    const auto delta = event.position - dragStartPosition;
    // The full plot width is a factor of 1000, as on the axis: a third of the width to the right
    // turns 200 Hz into 2 kHz.
    if (dragFrequencyParameter != nullptr && scale.plot.getWidth() > 0.0f)
        setNativeValue (dragFrequencyParameter,
                        (float)(dragStartFrequency * std::pow (1000.0, (double)(delta.x / scale.plot.getWidth()))));
    if (dragVerticalParameter == nullptr || scale.plot.getHeight() <= 0.0f)
        return;
    if (verticalDragIsQ)
    {
        // y grows downwards, so moving up raises Q, and the full plot height covers the whole
        // range. The result goes back to native units because setNativeValue expects them.
        const float proportion = juce::jlimit (0.0f, 1.0f, dragStartQProportion - delta.y / scale.plot.getHeight());
        setNativeValue (dragVerticalParameter, dragVerticalParameter->convertFrom0to1 (proportion));
    }
    else
    {
        const float span = scale.eqTopDb - scale.eqBottomDb;
        // Compact, 40 dB over 126 px is about 0.32 dB per pixel, so 10 px up adds about 3.2 dB.
        const float perPixel = span != 0.0f ? span / scale.plot.getHeight() : 1.0f;
        setNativeValue (dragVerticalParameter, dragStartGain - delta.y * perPixel);
    }
}

void OrluneEQGraph::mouseUp (const juce::MouseEvent&)
{
    // The edit ends before the parameter pointers are cleared. A draggedBand of -1 then makes
    // mouseDrag return at once until a press picks a node.
    endDragGestures();
    dragFrequencyParameter = nullptr;
    dragVerticalParameter = nullptr;
    verticalDragIsQ = false;
    draggedBand = -1;
}

juce::String OrluneEQGraph::rightChipText() const
{
    // Bypass hides the idle message. With the analyzer switched off there is no chip, while a
    // missing or stale spectrum shows as idle.
    if (bypassed)
        return "BYPASSED";
    if (analyzerEnabled && (!spectrumAvailable || !spectrumFresh))
        return compact ? "IDLE" : "ANALYZER IDLE";
    return {};
}

juce::String OrluneEQGraph::leftChipText() const
{
    // Channel modes other than 1 and 2 give an empty text.
    if (channelMode == 1)
        return compact ? "MID" : "MID CHANNEL RESPONSE";
    if (channelMode == 2)
        return compact ? "SIDE" : "SIDE CHANNEL RESPONSE";
    return {};
}

} // namespace Zuzorudiv
