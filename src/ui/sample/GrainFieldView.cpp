#include "ui/sample/GrainFieldView.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/GrainParameterId.h"
#include "ui/sample/SamplerStyle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;

GrainFieldView::GrainFieldView()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    setTooltip (positionTooltip);
}

bool GrainFieldView::hasPlayableSample() const noexcept
{
    return asset != nullptr && asset->isPlayable();
}

void GrainFieldView::setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset, uint64_t revision)
{
    if (newAsset == asset && revision == assetRevision)
        return;
    asset = std::move (newAsset);
    assetRevision = revision;
    scanEnvelope();
    repaint();
}

void GrainFieldView::scanEnvelope()
{
    peakEnvelope.fill (0.0f);
    if (! hasPlayableSample())
        return;
    const int64_t length = asset->lengthSamples;
    const int channels = juce::jmin ((int)asset->numChannels, asset->buffer.getNumChannels());
    for (int i = 0; i < envelopeBuckets; ++i)
    {
        const int64_t first = length * i / envelopeBuckets;
        const int64_t end = juce::jmin (juce::jmax (length * (i + 1) / envelopeBuckets, first + 1), length);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (asset->buffer.getReadPointer (c, (int)first),
                                                                          (int)(end - first));
            peak = juce::jmax (peak, -range.getStart(), range.getEnd());
        }
        peakEnvelope[(size_t)i] = juce::jlimit (0.0f, 1.0f, peak);
    }
}

bool GrainFieldView::readParameters (const juce::AudioProcessorValueTreeState& parameters, int oscillator)
{
    const auto raw = [&] (const char* suffix, float fallback)
    {
        const auto* value = parameters.getRawParameterValue (grainParameterId (oscillator, suffix));
        return value != nullptr ? value->load() : fallback;
    };
    // A non-finite raw value ends at the range's low end.
    const auto clamped = [] (float low, float high, float value)
    { return std::isfinite (value) ? juce::jlimit (low, high, value) : low; };

    const float values[] = {clamped (0.0f, 1.0f, raw ("POSITION", 0.5f)),    clamped (0.0f, 1.0f, raw ("SPRAY", 0.08f)),
                            clamped (5.0f, 500.0f, raw ("SIZE_MS", 90.0f)),  clamped (-4.0f, 4.0f, raw ("SCAN_RATE", 0.0f)),
                            clamped (0.0f, 1.0f, raw ("COHERENCE", 0.72f)), clamped (0.0f, 1.0f, raw ("ANCHOR", 0.0f))};
    const int newDirection = (int)clamped (0.0f, 3.0f, raw ("DIRECTION", 0.0f)); // truncated: 3.7 is 3
    const bool newFreeze = raw ("FREEZE", 0.0f) > 0.5f;

    float* const fields[] = {&position, &spray, &sizeMs, &scanRate, &coherence, &anchor};
    bool changed = newDirection != direction || newFreeze != freeze;
    for (size_t i = 0; i < std::size (fields); ++i)
    {
        changed = changed || *fields[i] != values[i];
        *fields[i] = values[i];
    }
    direction = newDirection;
    freeze = newFreeze;
    return changed;
}

void GrainFieldView::showTelemetry (const ORLUNE::Granular::GrainTelemetryFrame& frame, bool valid)
{
    const auto drawn = [] (const ORLUNE::Granular::GrainTelemetryFrame& f, int grain)
    {
        const auto& g = f.grains[(size_t)grain];
        return std::array<float, 4>{g.start, g.progress, g.relativeLength, g.pan};
    };
    bool same = valid == telemetryValid && frame.fill == telemetry.fill && frame.activeCount == telemetry.activeCount
                && frame.grainCount == telemetry.grainCount && frame.freeze == telemetry.freeze;
    const int count = juce::jlimit (0, ORLUNE::Granular::GrainTelemetryFrame::kMaxGrains, (int)frame.grainCount);
    for (int i = 0; same && i < count; ++i)
        same = drawn (frame, i) == drawn (telemetry, i);
    telemetry = frame;
    telemetryValid = valid;
    if (! same)
        repaint();
}

juce::String GrainFieldView::makeStatusText() const
{
    if (! live)
        return "DORMANT";
    if (freeze || (telemetryValid && telemetry.freeze != 0))
        return "FROZEN";
    if (anchor > 0.001f && asset != nullptr && ! asset->onsetMapReady)
        return "ANCHOR PENDING";
    if (telemetryValid)
        return juce::String (telemetry.activeCount) + " GRAINS  " + juce::String ((int)std::round (telemetry.fill * 100.0f))
               + "%";
    return "READY";
}

// ---- Mouse --------------------------------------------------------------------------------

void GrainFieldView::resized()
{
    updatePlotArea();
}

void GrainFieldView::updatePlotArea()
{
    const float margin = displayMode == 1 ? 0.5f : 3.0f;
    plotArea = {margin, margin, juce::jmax ((float)getWidth() - 2.0f * margin, 0.0f),
                juce::jmax ((float)getHeight() - 2.0f * margin, 0.0f)};
}

float GrainFieldView::positionAt (float x) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, (x - plotArea.getX()) / juce::jmax (plotArea.getWidth(), 1.0f));
}

void GrainFieldView::movePositionTo (float x)
{
    if (plotArea.isEmpty())
        return;
    position = positionAt (x);
    if (onPositionChanged)
        onPositionChanged (position);
    repaint();
}

void GrainFieldView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        if (onPopupMenuClick)
            onPopupMenuClick();
        return;
    }
    if (! hasPlayableSample())
    {
        if (onClickWithoutSample)
            onClickWithoutSample();
        return;
    }
    if (! live || ! isEnabled()) // isEnabled is false when an ancestor is disabled
        return;
    dragging = true;
    if (onPositionGestureStart)
        onPositionGestureStart();
    movePositionTo (e.position.x);
}

void GrainFieldView::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        movePositionTo (e.position.x);
}

void GrainFieldView::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    if (onPositionGestureEnd)
        onPositionGestureEnd();
}

void GrainFieldView::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

// ---- Painting -----------------------------------------------------------------------------

void GrainFieldView::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const bool compact = displayMode == 1;

    updatePlotArea();
    if (plotArea.getWidth() <= 0.0f || plotArea.getHeight() <= 0.0f)
        return;
    const float px = plotArea.getX(), py = plotArea.getY(), pw = plotArea.getWidth(), ph = plotArea.getHeight();
    const float cy = py + ph * 0.5f;
    const float cx = px + position * pw;
    // The field lies on a dark well in both shells: its words take the dark shell's faint text.
    const auto faint = m.faintText;

    // Grid: eighths across, the centre line along.
    g.setColour (withAlphaByte (light ? m.lightGridLine : m.gridLine, 0x33));
    for (int k = 1; k <= 7; ++k)
        g.fillRect ((float)(int)(px + pw * (float)k / 8.0f), py, 1.0f, ph);
    g.fillRect (px, (float)(int)cy, pw, 1.0f);

    // The sample's mirrored envelope, or the invitation to load one.
    if (! hasPlayableSample())
    {
        g.setColour (faint);
        g.setFont (SamplerStyle::font (compact ? 9.0f : 11.0f, true));
        g.drawText ("LOAD SAMPLE SOURCE", plotArea, juce::Justification::centred, true);
    }
    else
    {
        juce::Path envelope;
        envelope.preallocateSpace (3 * 2 * envelopeBuckets + 8);
        const float reach = ph * 0.38f;
        for (int i = 0; i < envelopeBuckets; ++i)
        {
            const float x = px + pw * (float)i / (float)(envelopeBuckets - 1);
            const float y = cy - peakEnvelope[(size_t)i] * reach;
            if (i == 0)
                envelope.startNewSubPath (x, y);
            else
                envelope.lineTo (x, y);
        }
        for (int i = envelopeBuckets - 1; i >= 0; --i)
            envelope.lineTo (px + pw * (float)i / (float)(envelopeBuckets - 1), cy + peakEnvelope[(size_t)i] * reach);
        envelope.closeSubPath();
        g.setColour (withAlphaByte (m.waveFill, 0x47));
        g.fillPath (envelope);
        g.setColour (withAlphaByte (m.waveStroke, 0xA8));
        g.strokePath (envelope, juce::PathStrokeType (compact ? 0.7f : 1.0f, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
    }

    // Onsets, while anchoring pulls grains to them.
    if (asset != nullptr && anchor > 0.001f)
    {
        g.setColour (withAlphaAmount (m.warmAccent, anchor * 0.48f + 0.22f));
        const float tick = juce::jmin (0.18f * ph, 9.0f);
        for (const float onset : asset->onsets)
        {
            const float x = px + juce::jlimit (0.0f, 1.0f, onset) * pw;
            g.drawLine (x, py, x, py + tick, 1.0f);
        }
    }

    // The spray window around the scan centre.
    const float half = spray * pw * 0.5f;
    const float left = juce::jmax (px, cx - half), right = juce::jmin (px + pw, cx + half);
    const auto window = right < left ? juce::Rectangle<float>() : juce::Rectangle<float> (left, py, right - left, ph);
    g.setColour (withAlphaAmount (m.coolAccent, freeze ? 0.05f : (1.0f - coherence) * 0.07f + 0.085f));
    g.fillRect (window);
    g.setColour (withAlphaByte (m.coolAccent, 0x3D));
    g.drawRect (window, 0.7f);

    // The grain size, as a bar under the scan centre.
    const float sizeWidth = juce::jmax (juce::jlimit (0.0f, 1.0f, sizeMs / 500.0f) * pw, 2.0f);
    const float barY = py + ph - (compact ? 4.0f : 7.0f);
    g.setColour (withAlphaByte (m.warmAccent, 0xD1));
    g.drawLine (juce::jmax (cx - sizeWidth * 0.5f, px), barY, juce::jmin (cx + sizeWidth * 0.5f, px + pw), barY,
                compact ? 1.0f : 1.5f);

    // Scan direction and speed.
    if (! freeze)
    {
        const bool backwards = scanRate < -0.0001f || (std::abs (scanRate) <= 0.0001f && direction == 1);
        const float sign = backwards ? -1.0f : 1.0f;
        float length = (std::abs (scanRate) * 0.04f + 0.06f) * pw;
        length = length < 8.0f ? 8.0f : juce::jmin (length, 0.23f * pw);
        const float x1 = juce::jlimit (px, px + pw, cx + sign * length);
        const float y = py + (compact ? 5.0f : 8.0f);
        g.setColour (withAlphaByte (m.warmAccentHot, 0x9E));
        g.drawLine (cx, y, x1, y, 1.2f);
        juce::Path head;
        head.addTriangle (x1, y, x1 - 5.0f * sign, y - 3.0f, x1 - 5.0f * sign, y + 3.0f);
        g.fillPath (head);
    }

    // The grains the voices play: where they started, how far across and wide, fading with age.
    if (telemetryValid && telemetry.grainCount > 0)
    {
        const int count = juce::jmin ((int)telemetry.grainCount, ORLUNE::Granular::GrainTelemetryFrame::kMaxGrains);
        for (int i = 0; i < count; ++i)
        {
            const auto& grain = telemetry.grains[(size_t)i];
            const float x = px + juce::jlimit (0.0f, 1.0f, grain.start) * pw;
            const float y = cy + juce::jlimit (-1.0f, 1.0f, grain.pan) * ph * 0.34f;
            const float width = juce::jmax (juce::jlimit (0.0f, 1.0f, grain.relativeLength) * pw, 2.0f);
            const float life = grain.progress < 0.0f ? 1.0f : 1.0f - juce::jlimit (0.0f, 1.0f, grain.progress);
            g.setColour (withAlphaAmount (m.coolAccentHot, life * 0.7f + 0.18f));
            g.drawLine (x, y, juce::jmin (x + width, px + pw), y, compact ? 1.0f : 1.5f);
            if (! compact)
                g.fillEllipse (x - 1.8f, y - 1.8f, 3.6f, 3.6f);
        }
    }

    // The playhead at the scan centre.
    g.setColour (withAlphaByte (freeze ? m.warmAccentHot : m.coolAccentHot, 0xF0));
    g.drawLine (cx, py, cx, py + ph, compact ? 1.1f : 1.6f);
    if (compact)
        return;
    juce::Path tip;
    tip.addTriangle (cx, py, cx - 4.0f, py - 5.0f, cx + 4.0f, py - 5.0f);
    g.fillPath (tip);

    // Title and status.
    g.setFont (SamplerStyle::font (9.6f, true));
    const juce::Rectangle<float> band (px + 6.0f, py + 2.0f, juce::jmax (pw - 12.0f, 0.0f),
                                       juce::jmin (juce::jmax (ph - 4.0f, 0.0f), 13.0f));
    if (displayMode == 0)
    {
        g.setColour (withAlphaByte (m.coolAccentHot, 0xE6));
        g.drawText ("GRAINFIELD", band, juce::Justification::centredLeft, false);
    }
    g.setColour (withAlphaByte (faint, 0xE0));
    g.drawText (makeStatusText(), band, juce::Justification::centredRight, true);
}
