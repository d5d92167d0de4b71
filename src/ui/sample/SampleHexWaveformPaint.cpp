// SampleHexWaveformComponent's painting: the hexagonal shell and its honeycomb, the empty
// card or the waveform with its markers and drag pill, the message band, the nano buttons
// with the grain status line, the drop highlight, and the nano readout bubble.

#include "ui/sample/SampleHexWaveformComponent.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/sample/SamplerColourRoles.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::blackWithAlpha;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;
using Glyph = OrluneIconography::GlyphArchetype;
namespace Roles = SamplerColourRoles;

namespace
{
// A start angle of 30 degrees, which JUCE measures clockwise from twelve o'clock, puts vertices at
// the far left and right and gives a flat top and bottom. The shape is therefore 2 x radius wide
// but about 1.73 x radius high.
juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addPolygon (centre, 6, radius, 0.5235988f);
    return p;
}

// A chamfer under 1.5 is raised to 1.5 without looking at the size of the rectangle. Larger ones
// are capped at 32% of the shorter side, so a 22 high plate allows up to 7.04 and a requested 6
// passes unchanged.
juce::Path makeChamferedRect (Rectangle<float> r, float chamfer)
{
    const float c = chamfer < 1.5f ? 1.5f : juce::jmin (chamfer, 0.32f * juce::jmin (r.getWidth(), r.getHeight()));
    return SamplerStyle::chamferedOutline (r, c);
}

// The elongated hexagon of a nano button face.
juce::Path elongatedHexagon (float x, float y, float width, float height, float point)
{
    // The point argument is how far each side tip reaches beyond the flat top and bottom edges,
    // inside the given width. It has to stay under half the width, or the top edge would run
    // backwards.
    juce::Path p;
    p.startNewSubPath (x + point, y);
    p.lineTo (x + width - point, y);
    p.lineTo (x + width, y + height * 0.5f);
    p.lineTo (x + width - point, y + height);
    p.lineTo (x + point, y + height);
    p.lineTo (x, y + height * 0.5f);
    p.closeSubPath();
    return p;
}

Colour scaledRgb (Colour c, float factor)
{
    const auto scale = [factor] (juce::uint8 v) { return (juce::uint8)((float)v * factor); };
    return Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

// Returns a gradient with its two end points but no colours. Each caller adds its own stops from
// 0.0 to 1.0 before using it as a fill.
juce::ColourGradient verticalGradient (float x, float top, float bottom)
{
    juce::ColourGradient gradient;
    gradient.point1 = {x, top};
    gradient.point2 = {x, bottom};
    gradient.isRadial = false;
    return gradient;
}

// Curved joints and rounded ends keep thin outlines and the many-cornered waveform edges free of
// mitre spikes.
const juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

// Paints from back to front: shell, then the sample layer in classic mode, then the buttons, the
// drag pill and the drop highlight. In grain mode the sample layer and pill are left out. Child
// components are painted after this returns, and the readout bubble comes later still, in
// paintOverChildren.
void SampleHexWaveformComponent::paint (juce::Graphics& g)
{
    // Comes before anything reads the style. drawNanoControls and paintOverChildren use
    // SamplerStyle without syncing it themselves, so they rely on this call having run first in
    // the same repaint.
    SamplerStyle::syncFromComponent (*this);
    const auto& m = SamplerStyle::material();
    const auto& p = palette;
    const auto f = getFrame();
    const auto a = f.waveformArea;
    const float w = (float)getWidth(), h = (float)getHeight();
    const juce::Point<float> centre (w * 0.5f, h * 0.5f);
    // Empty, loading and loaded slots share the highlight colour; just missing and error get their
    // own. The card, its label and the message band all use this accent.
    const Colour statusAccent = slot.status == 4 ? p.errorAccent : (slot.status == 3 ? p.warningAccent : p.highlight);
    // Loading and error keep drawing the waveform while an asset and its peaks are still held.
    // Empty and missing slots show the card even if an asset remains, and so does a loaded slot
    // whose peak table is empty.
    const bool showWave = asset != nullptr && ! peaks.empty() && (slot.status == 1 || slot.status == 2 || slot.status == 4);

    g.fillAll (juce::Colours::transparentBlack);

    // Shell and honeycomb, clipped to the body hexagon.
    const auto body = hexagon (centre, 0.41f * (juce::jmin (w, h) + 18.0f));
    // The body is sized from the shorter side plus 18, so at 200 x 200 the radius is 0.41 x 218 =
    // 89.4. The gradient and honeycomb take their extents from the bounding box in the frame,
    // which has to describe this same hexagon.
    const auto bb = f.body;
    {
        // The scope restores the clip at the closing brace. Without it the waveform, buttons and
        // drop highlight would also be cut to the body hexagon.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (body);
        auto shell = verticalGradient (bb.getCentreX(), bb.getY(), bb.getBottom());
        shell.addColour (0.0, p.shellTop);
        shell.addColour (0.16, p.shellUpper);
        shell.addColour (0.52, p.shellLower);
        shell.addColour (0.84, scaledRgb (p.shellBottom, 25.0f / 27.0f));
        shell.addColour (1.0, withAlphaByte (Roles::bezelBase (m), 0xf9));
        g.setGradientFill (shell);
        g.fillPath (body);
        g.setColour (withAlphaByte (p.accent, 5));
        g.fillPath (body);

        // The honeycomb is fainter behind a waveform than behind the card. At 0.05 the stroke
        // alpha is 12.75, rounded to 13, and the emboss at 22% of that rounds to 3; at 0.07 they
        // are 18 and 4.
        const float texture = showWave ? 0.05f : 0.07f;
        const float rowStart = bb.getY() + 0.085f * bb.getHeight();
        const float rowEnd = rowStart + juce::jmax (0.0f, bb.getHeight() - 0.17f * bb.getHeight()) + 15.0f;
        const float columnStart = bb.getX() + 0.075f * bb.getWidth();
        const float columnEnd = columnStart + juce::jmax (0.0f, bb.getWidth() - 0.15f * bb.getWidth()) + 12.990381f;
        const auto strokeColour = withAlphaByte (p.accent, (juce::uint8)juce::roundToInt (255.0f * texture));
        const auto embossColour = withAlphaByte (p.accentBright, (juce::uint8)juce::roundToInt (255.0f * 0.22f * texture));
        // Starts above the inset area and runs past its lower end, so that the cells at the border
        // are drawn whole and the clip region trims whatever leaves the shell.
        for (float y = rowStart - 15.0f; y < rowEnd; y += 11.4f)
        {
            const int row = (int)((y - rowStart) / 11.4f);
            const float shift = (row % 2 != 0) ? 12.990381f : 0.0f;
            for (float x = columnStart - 12.990381f + shift; x < columnEnd; x += 25.980762f)
            {
                const auto cell = hexagon ({x, y}, 7.2f);
                g.setColour (strokeColour);
                g.strokePath (cell, juce::PathStrokeType (0.62f));
                g.setColour (embossColour);
                // The second, brighter outline is shifted by 0.45 to the right and down, which
                // makes each cell look slightly raised.
                g.strokePath (cell, juce::PathStrokeType (0.48f), juce::AffineTransform::translation (0.45f, 0.45f));
            }
        }
    }

    if (! grainMode)
    {
        g.setColour (whiteWithAlpha (7));
        // Rounding the middle down to a whole coordinate keeps this one unit line from being
        // smeared over two rows when the area has a fractional position.
        g.fillRect (Rectangle<float> (a.getX(), std::floor (a.getY() + a.getHeight() / 2.0f), a.getWidth(), 1.0f));

        if (! showWave)
        {
            juce::String label;
            // The drop hint takes priority over the slot status, but just for a supported file.
            // With an unsupported one the status label stays and the red drop highlight gives the
            // answer.
            if (dragHover && dragHasSupportedFile)
                label = "DROP TO LOAD";
            else
                switch (slot.status)
                {
                    case 0: label = "DROP SAMPLE"; break;
                    case 1: label = "LOADING"; break;
                    // Reached when the slot reports loaded but there is no asset or no peaks to
                    // draw, so the name stands in for the waveform.
                    case 2: label = slot.name.isNotEmpty() ? slot.name : juce::String ("SAMPLE"); break;
                    case 3: label = "MISSING"; break;
                    case 4: label = "ERROR"; break;
                    default: label = "SAMPLE"; break;
                }
            // The size limits here and below keep widths and heights from going negative when the
            // component is very small or not laid out yet.
            const Rectangle<float> plate (a.getX() + 2.0f, a.getY() + 6.0f, juce::jmax (a.getWidth() - 4.0f, 0.0f),
                                          juce::jmax (a.getHeight() - 12.0f, 0.0f));
            g.setColour (withAlphaByte (statusAccent, 0x13));
            g.fillRoundedRectangle (plate, 6.0f);
            SamplerStyle::drawSilkGrainHexTexture (
                g, {plate.getX() + 3.0f, plate.getY() + 2.0f, juce::jmax (plate.getWidth() - 6.0f, 0.0f),
                    juce::jmax (plate.getHeight() - 4.0f, 0.0f)},
                statusAccent, dragHover ? 0.72f : 0.44f, 10.5f);
            // The dark band behind the label starts 28% down the plate and takes the remaining 44%
            // of its height, which leaves 28% below and centres it on the text.
            g.setColour (blackWithAlpha (0x38));
            g.fillRoundedRectangle ({plate.getX() + 10.0f, plate.getY() + 0.28f * plate.getHeight(),
                                     juce::jmax (plate.getWidth() - 20.0f, 0.0f),
                                     juce::jmax (plate.getHeight() - 0.56f * plate.getHeight(), 0.0f)},
                                    5.0f);
            g.setColour (withAlphaByte (statusAccent, 0xe0));
            // The size is chosen by comparing the label text, so rewording the empty label above
            // without changing it here would switch that label to the larger size.
            g.setFont (SamplerStyle::font (label == "DROP SAMPLE" ? 13.0f : 14.0f, true));
            g.drawFittedText (label,
                              {juce::roundToInt (a.getX()) + 2, juce::roundToInt (a.getY()),
                               juce::jmax (juce::roundToInt (a.getWidth()) - 4, 0), juce::roundToInt (a.getHeight())},
                              juce::Justification::centred, 2);
        }
        else
        {
            const int n = (int)peaks.size();
            // The divisor is at least 1, so a table with a single peak does not divide by zero.
            // With five peaks the x positions fall at 0, 0.25, 0.5, 0.75 and 1 of the width. A
            // full scale peak reaches 45% of the height from the middle, leaving a 5% margin.
            const float den = (float)juce::jmax (n - 1, 1), amp = 0.45f * a.getHeight(), cy = a.getY() + a.getHeight() / 2.0f;
            juce::Path upper, lower, fill;
            for (int i = 0; i < n; ++i)
            {
                // Reverse mirrors the lookup and not the x position: with five peaks, the leftmost
                // point reads entry 4. The table itself stays in sample order, and all three
                // passes have to use the same mirroring for the edges to match.
                const auto& peak = peaks[(size_t)(slot.reverse ? n - 1 - i : i)];
                const float x = a.getX() + ((float)i / den) * a.getWidth();
                // The two channels are averaged into one shape: a left maximum of 0.8 and a right
                // maximum of 0.4 draw at 0.6 of the amplitude. Subtracting turns positive samples
                // upwards, because y grows downwards.
                const float top = cy - 0.5f * (peak[1] + peak[3]) * amp;
                if (i == 0)
                    upper.startNewSubPath (x, top), fill.startNewSubPath (x, top);
                else
                    upper.lineTo (x, top), fill.lineTo (x, top);
            }
            // Walks back from right to left along the minima, so the fill outline closes as one
            // band between both edges instead of crossing itself.
            for (int i = n - 1; i >= 0; --i)
            {
                const auto& peak = peaks[(size_t)(slot.reverse ? n - 1 - i : i)];
                const float x = a.getX() + ((float)i / den) * a.getWidth();
                fill.lineTo (x, cy - 0.5f * (peak[0] + peak[2]) * amp);
            }
            fill.closeSubPath();
            // The lower edge gets a path of its own because it is stroked thinner and dimmer than
            // the upper one, and the closed fill path would add vertical strokes at both ends.
            for (int i = 0; i < n; ++i)
            {
                const auto& peak = peaks[(size_t)(slot.reverse ? n - 1 - i : i)];
                const float x = a.getX() + ((float)i / den) * a.getWidth();
                const float bottom = cy - 0.5f * (peak[0] + peak[2]) * amp;
                if (i == 0)
                    lower.startNewSubPath (x, bottom);
                else
                    lower.lineTo (x, bottom);
            }
            g.setGradientFill (juce::ColourGradient (withAlphaByte (p.accentWash, 0x33), a.getX(), a.getY(),
                                                     withAlphaByte (p.accent, 0x12), a.getRight(), a.getBottom(), false));
            g.fillPath (fill);
            g.setColour (withAlphaByte (p.accentBright, 0xc7));
            g.strokePath (upper, roundStroke (1.15f));
            g.setColour (withAlphaByte (p.accent, 0x75));
            g.strokePath (lower, roundStroke (0.85f));
            g.setColour (withAlphaByte (p.accentBright, 0x33));
            g.drawLine (a.getX(), cy, a.getRight(), cy, 0.85f);

            // Maps a 0..1 marker to x. The finite check is needed because jlimit lets a NaN
            // through; such a value lands on the left edge. With an area from 20 to 220, 0.25
            // gives 70 and 1.4 is held at 220.
            const auto xOf = [&a] (float v) { return a.getX() + (std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f) * a.getWidth(); };
            if (slot.status == 2)
            {
                const bool loopMode = slot.mode == 2;
                // Positions go through markerToValue and not straight from the slot, and the lines
                // below use the same call, so shading and lines stay together during a drag.
                const float sx = xOf (markerToValue (MarkerKind::start)), ex = xOf (markerToValue (MarkerKind::end));
                const float lsx = xOf (markerToValue (MarkerKind::loopStart)), lex = xOf (markerToValue (MarkerKind::loopEnd));
                g.setColour (blackWithAlpha (0x2e));
                // Darkens what lies outside the two markers. Taking the smaller and larger x keeps
                // both rectangles from having a negative width if the end marker sits left of the
                // start marker; in that case the tint below is skipped.
                g.fillRect (Rectangle<float> (a.getX(), a.getY(), juce::jmin (sx, ex) - a.getX(), a.getHeight()));
                g.fillRect (Rectangle<float> (juce::jmax (sx, ex), a.getY(), a.getRight() - juce::jmax (sx, ex), a.getHeight()));
                if (sx < ex)
                {
                    g.setColour (withAlphaByte (p.startMarker, dragging ? 0x2b : 0x1f));
                    g.fillRect (Rectangle<float> (sx, a.getY(), ex - sx, a.getHeight()));
                    g.setColour (withAlphaByte (p.startMarker, 0x2e));
                    g.drawRoundedRectangle ({sx - 0.5f, a.getY() - 2.0f, ex - sx + 1.0f, a.getHeight() + 4.0f}, 3.0f, 0.7f);
                }
                if (loopMode)
                {
                    // Confines the loop shading to the range between start and end. With start at
                    // 40, end at 160 and a loop from 20 to 100, it covers 40 to 100. The upper
                    // limit is at least sx because jlimit needs ordered limits; if the end is not
                    // right of the start, both values collapse to sx and nothing is drawn.
                    const float lo = juce::jlimit (sx, juce::jmax (sx, ex), juce::jmin (lsx, lex));
                    const float hi = juce::jlimit (sx, juce::jmax (sx, ex), juce::jmax (lsx, lex));
                    if (lo < hi)
                    {
                        g.setColour (withAlphaByte (p.accentHaze, dragging ? 0x29 : 0x1a));
                        g.fillRect (Rectangle<float> (lo, a.getY(), hi - lo, a.getHeight()));
                    }
                }
                // Dragging wins over hovering, so the held marker keeps its wide glow and bright
                // core even while it is also the hovered one. At rest, loop markers are thinner
                // and dimmer than start and end.
                const auto line = [&] (MarkerKind kind, Colour colour, bool isLoop)
                {
                    const float x = xOf (markerToValue (kind));
                    if (dragging && dragMarker == kind)
                    {
                        g.setColour (withAlphaByte (colour, 0x29));
                        g.drawLine (x, a.getY() - 4.0f, x, a.getBottom() + 4.0f, 6.0f);
                        g.setColour (withAlphaByte (colour, 0xf5));
                        g.drawLine (x, a.getY() - 2.0f, x, a.getBottom() + 2.0f, 2.15f);
                    }
                    else if (hoverMarker == kind)
                    {
                        g.setColour (withAlphaByte (colour, 0xd6));
                        g.drawLine (x, a.getY() - 2.0f, x, a.getBottom() + 2.0f, 1.75f);
                    }
                    else
                    {
                        g.setColour (withAlphaByte (colour, isLoop ? 0x85 : 0xad));
                        g.drawLine (x, a.getY() - 2.0f, x, a.getBottom() + 2.0f, isLoop ? 0.95f : 1.25f);
                    }
                };
                // Later lines cover earlier ones where markers coincide, so end lies over start
                // and the loop pair over both.
                line (MarkerKind::start, p.startMarker, false);
                line (MarkerKind::end, p.endMarker, false);
                if (loopMode)
                {
                    line (MarkerKind::loopStart, p.loopStartMarker, true);
                    line (MarkerKind::loopEnd, p.loopEndMarker, true);
                }

            }
            else
            {
                // While loading or in error the start and end lines are drawn faintly from the
                // stored slot values, with no hover or drag look, no range shading and no loop
                // markers.
                g.setColour (withAlphaByte (p.startMarker, 0x73));
                g.drawLine (xOf (slot.start), a.getY(), xOf (slot.start), a.getBottom(), 1.0f);
                g.setColour (withAlphaByte (p.endMarker, 0x59));
                g.drawLine (xOf (slot.end), a.getY(), xOf (slot.end), a.getBottom(), 0.85f);
            }
        }

        // The band goes on top of either the card or the waveform, so a message stays visible
        // while an earlier waveform is still shown. A message on an empty or loaded slot is not
        // drawn.
        if ((slot.status == 1 || slot.status == 3 || slot.status == 4) && slot.message.isNotEmpty())
        {
            const auto& b = f.reference;
            const Rectangle<float> band (b.getX() + 0.2f * b.getWidth(), b.getY() + 0.23f * b.getHeight(),
                                         juce::jmax (0.0f, b.getWidth() - 0.4f * b.getWidth()), 18.0f);
            g.setColour (blackWithAlpha (0x6b));
            g.fillRoundedRectangle (band, 4.0f);
            g.setColour (withAlphaByte (statusAccent, 0xdb));
            g.setFont (SamplerStyle::font (9.5f, false));
            g.drawFittedText (slot.message, band.toNearestInt(), juce::Justification::centred, 1);
        }
    }

    drawNanoControls (g);
    // The drag pill sits over the top buttons, so it is drawn after them to stay readable.
    if (! grainMode && showWave && slot.status == 2)
        drawDragPill (g, a);

    // Applies in both modes and is painted over the buttons and the pill. The tint hexagon leaves
    // out the 18 added to the body size, so its radius is 7.38 smaller and a rim of the shell
    // stays untinted.
    if (dragHover)
    {
        const auto colour = dragHasSupportedFile ? p.highlight : p.errorAccent;
        g.setColour (withAlphaByte (colour, 0x1f));
        g.fillPath (hexagon (centre, 0.5f * 0.82f * juce::jmin (w, h)));
        g.setColour (withAlphaByte (colour, 0x66));
        g.drawRoundedRectangle ({a.getX() - 8.0f, a.getY() - 10.0f, juce::jmax (a.getWidth() + 16.0f, 0.0f),
                                 juce::jmax (a.getHeight() + 20.0f, 0.0f)},
                                8.0f, 1.0f);
    }
}

// Draws nothing unless a marker is being dragged. The caller has already checked that the slot is
// loaded and the waveform is visible.
void SampleHexWaveformComponent::drawDragPill (juce::Graphics& g, Rectangle<float> a)
{
    if (! dragging || dragMarker == MarkerKind::none)
        return;
    const float v = markerToValue (dragMarker);
    const float mx = a.getX() + (std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f) * a.getWidth();
    // Centres the 82 wide pill on the marker but lets it pass the area by at most 8 on either
    // side. With an area from 20 to 220, a marker in the middle gives x = 79, one at the right
    // edge 146 (ending at 228) and one at the left edge 12. The left limit is applied last, so it
    // wins in a very narrow area.
    float x = juce::jmin (mx - 41.0f, a.getRight() - 74.0f);
    if (mx - 41.0f < a.getX() - 8.0f)
        x = a.getX() - 8.0f;
    const Rectangle<float> pill (x, a.getY() - 22.0f, 82.0f, 16.0f);
    g.setColour (blackWithAlpha (0xb8));
    g.fillRoundedRectangle (pill, 4.0f);
    g.setColour (withAlphaByte (palette.highlight, 0xa6));
    g.drawRoundedRectangle (pill, 4.0f, 0.8f);
    g.setColour (whiteWithAlpha (0xe6));
    g.setFont (SamplerStyle::font (9.0f, true));
    g.drawFittedText (makeDragReadoutText(), {juce::roundToInt (x) + 3, juce::roundToInt (pill.getY()), 76, 16},
                      juce::Justification::centred, 1);
}

// Draws the plates and buttons for both rows. The upper row is the same in both modes apart from
// which button is lit, while the lower row changes its meaning with grainMode. Plates go first
// because the buttons sit on them.
void SampleHexWaveformComponent::drawNanoControls (juce::Graphics& g)
{
    const auto& m = SamplerStyle::material();
    const auto& p = palette;
    const auto f = getFrame();

    const auto pairPlate = [&] (int xL, int xR, int y)
    {
        const float left = (float)juce::jmin (xL, xR);
        // Covers both 28 wide buttons plus 5 on each side, whichever of them is further left.
        // Buttons at 60 and 92 give a span of 70, from 55 to 125.
        const float span = juce::jmax (0.0f, (float)(juce::jmax (xL, xR) + 28 - juce::jmin (xL, xR) + 10));
        const Rectangle<float> outerRect (left - 5.0f, (float)y - 1.0f, span, 22.0f);
        const auto outer = makeChamferedRect (outerRect, 6.0f);
        g.setColour (blackWithAlpha (0x2e));
        g.fillPath (outer);
        const auto inner = makeChamferedRect ({outerRect.getX() + 0.7f, outerRect.getY() + 0.5f,
                                               juce::jmax (span - 1.4f, 0.0f), 21.0f},
                                              5.0f);
        auto gradient = verticalGradient (outerRect.getCentreX(), (float)y - 1.0f, (float)y + 21.0f);
        gradient.addColour (0.0, withAlphaByte (Roles::bezelBase (m).interpolatedWith (Roles::bezelTint (m), 0.08f), 0x47));
        gradient.addColour (1.0, withAlphaByte (Roles::bezelLow (m), 0x85));
        g.setGradientFill (gradient);
        g.fillPath (inner);
        g.setColour (whiteWithAlpha (6));
        g.strokePath (outer, juce::PathStrokeType (0.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };

    // Builds one button in layers: shadow, rim, face, colour tint, gloss, outlines, light line and
    // glyph. The active flag changes strengths and line widths but no geometry, so a button does
    // not shift when it is toggled.
    const auto button = [&] (int bx, int by, Glyph glyph, Colour c, bool active)
    {
        // An inset of 0.45 on each side centres the 27.1 x 17.1 outline in the 28 x 18 button,
        // which keeps most of the edge stroke inside the bounds.
        const float x = (float)bx, y = (float)by, xo = x + 0.45f, yo = y + 0.45f;
        const auto outer = elongatedHexagon (xo, yo, 27.1f, 17.1f, 5.0f);
        const auto inner = elongatedHexagon (xo + 1.1f, yo + 1.0f, 24.9f, 15.1f, 5.0f);

        g.setColour (blackWithAlpha (active ? 0x47 : 0x2e));
        g.fillPath (outer, juce::AffineTransform::translation (0.0f, 0.9f));

        auto outerFill = verticalGradient (x + 14.0f, yo, yo + 17.1f);
        outerFill.addColour (0.0, withAlphaByte (Roles::bezelLow (m), 0x61));
        outerFill.addColour (1.0, withAlphaByte (Roles::bezelBase (m), 0xb8));
        g.setGradientFill (outerFill);
        g.fillPath (outer);

        // Uses the same vertical range as the rim, although the face starts 1.0 lower and ends 1.0
        // higher, so the very ends of this gradient fall outside the face.
        auto innerFill = verticalGradient (x + 14.0f, yo, yo + 17.1f);
        innerFill.addColour (0.0, withAlphaByte (Roles::bezelHigh (m).interpolatedWith (Roles::bezelTint (m), 0.08f),
                                                 active ? 0xe6 : 0xcc));
        innerFill.addColour (0.46, withAlphaByte (Roles::bezelShade (m).interpolatedWith (c, active ? 0.16f : 0.08f),
                                                  active ? 0xe0 : 0xc7));
        innerFill.addColour (0.78, withAlphaByte (Roles::bezelBase (m).interpolatedWith (c, active ? 0.10f : 0.04f), 0xeb));
        innerFill.addColour (1.0, withAlphaByte (Roles::bezelLow (m), 0xfa));
        g.setGradientFill (innerFill);
        g.fillPath (inner);
        g.setColour (withAlphaByte (c, active ? 0x1c : 0x0d));
        g.fillPath (inner);

        {
            // The gloss is a plain rectangle whose upper corners would stick out past the slanted
            // ends of the face, so it is clipped. The clip has to end before the outlines, because
            // the outer stroke lies outside the inner shape.
            juce::Graphics::ScopedSaveState clip (g);
            g.reduceClipRegion (inner);
            const Rectangle<float> gloss (x + 2.05f, y + 1.65f, 23.9f, 7.182f);
            g.setGradientFill (juce::ColourGradient (whiteWithAlpha (active ? 0x1f : 0x12), gloss.getX(), gloss.getY(),
                                                     whiteWithAlpha (0), gloss.getX(), gloss.getBottom(), false));
            g.fillRect (gloss);
        }

        g.setColour (blackWithAlpha (0x6b));
        g.strokePath (outer, roundStroke (1.35f));
        g.setColour (whiteWithAlpha (active ? 0x0b : 0x07));
        g.strokePath (inner, roundStroke (0.52f));
        g.setColour (withAlphaByte (c, active ? 0x85 : 0x47));
        g.strokePath (inner, roundStroke (active ? 0.9f : 0.72f));
        g.setColour (withAlphaByte (c, active ? 0x2e : 0x1c));
        g.drawLine (x + 4.95f, y + 3.1f, x + 23.05f, y + 3.1f, 0.72f);

        // The glyph keeps a pale base and takes on just 16% or 28% of the button colour, so it
        // stays legible on a face tinted with the same colour. The byte cast selects the 0..255
        // overload of withAlpha rather than the 0..1 float one.
        const auto glyphColour = Colour (0xffbed5df).interpolatedWith (c, active ? 0.28f : 0.16f)
                                     .withAlpha ((juce::uint8)(active ? 0xe0 : 0xad));
        OrluneIconography::drawGlyph (g, {x + 3.65f, y + 2.45f, 20.7f, 13.1f}, glyph, glyphColour,
                                      active ? 0.92f : 0.78f, 0.0f);
    };

    pairPlate (f.leftX, f.rightX, f.topY);
    // Both top buttons read the same flag, so exactly one of them is lit.
    button (f.leftX, f.topY, Glyph::sample, p.accent, ! grainMode);
    button (f.rightX, f.topY, Glyph::particles, p.highlight, grainMode);

    pairPlate (f.leftX, f.rightX, f.bottomY);
    if (! grainMode)
    {
        // The mode button is drawn active in all three modes because it shows a choice and not an
        // on/off state; the glyph tells them apart, and loop also takes the loop marker's colour.
        const auto modeGlyph = slot.mode <= 0 ? Glyph::sampleOneShot : (slot.mode == 1 ? Glyph::sampleGate : Glyph::sampleLoop);
        button (f.leftX, f.bottomY, modeGlyph, slot.mode == 2 ? p.loopStartMarker : p.highlight, true);
        button (f.rightX, f.bottomY, slot.reverse ? Glyph::reverse : Glyph::forward,
                slot.reverse ? p.highlight : p.accent, slot.reverse);
    }
    else
    {
        // The order has to follow the values of grainDirection. Alternate borrows the loop glyph
        // and Random the particles glyph.
        static const Glyph directionGlyphs[] = {Glyph::forward, Glyph::reverse, Glyph::sampleLoop, Glyph::particles};
        // grainDirection is a public field that the panel writes directly, so the index is limited
        // here to stay inside the table.
        button (f.leftX, f.bottomY, directionGlyphs[juce::jlimit (0, 3, grainDirection)], p.highlight, true);
        button (f.rightX, f.bottomY, Glyph::sampleGate, grainFrozen ? p.highlight : p.accent, grainFrozen);

        const auto status = grainView.makeStatusText();
        if (status.isNotEmpty())
        {
            const int left = juce::jmin (f.leftX, f.rightX), right = juce::jmax (f.leftX, f.rightX);
            // A live view without valid telemetry shows its status in the warning colour;
            // otherwise the normal ink is used.
            const bool waiting = grainView.live && ! grainView.telemetryValid;
            g.setColour (withAlphaByte (waiting ? p.warningAccent : p.ink, 0xc2));
            g.setFont (SamplerStyle::font (6.8f, false).withExtraKerningFactor (0.04f));
            // The line starts 2 below the 18 high buttons and extends 8 beyond them on each side.
            // Text too long for that is squeezed or shortened into a single row.
            g.drawFittedText (status, {left - 8, f.bottomY + 20, (right + 28 - left) + 16, 9}, juce::Justification::centred,
                              1);
        }
    }
}

// Runs after the child components have been painted, so the bubble also lies over the grain view.
// Expiry is not tested here: the bubble shows for as long as readoutVisible is set and there is
// text.
void SampleHexWaveformComponent::paintOverChildren (juce::Graphics& g)
{
    if (! readoutVisible || readoutText.isEmpty())
        return;
    const auto f = getFrame();
    // Without stored bounds the arrow points at the lower left button.
    const auto anchorButton = readoutBounds.isEmpty() ? juce::Rectangle<int> (f.leftX, f.bottomY, 28, 18) : readoutBounds;
    const float anchorX = (float)anchorButton.getX() + (float)anchorButton.getWidth() * 0.5f;
    const auto font = SamplerStyle::font (10.5f, true).withExtraKerningFactor (0.06f);
    // Text width plus 12, held between 54 and 78: a 30 wide text still gets 54, a 60 wide one gets
    // 72, and anything over 66 is fitted into the widest bubble.
    const float bubbleWidth = juce::jlimit (54.0f, 78.0f, font.getStringWidthFloat (readoutText) + 12.0f);
    // The bubble is centred on the button pair and not on the pressed button; just its arrow
    // moves. Buttons at 60 and 92 give a centre of 90, so a 54 wide bubble starts at 63.
    const float pairCentre = (float)(juce::jmin (f.leftX, f.rightX) + juce::jmax (f.leftX, f.rightX) + 28) * 0.5f;
    // Keeps a margin of 4 to both sides of the component. The left limit is applied last, so a
    // component too narrow for the bubble lets it run over on the right.
    const float x = juce::jmax (4.0f, juce::jmin (juce::jmax ((float)getWidth() - 8.0f, 0.0f) + 4.0f - bubbleWidth,
                                                  pairCentre - bubbleWidth * 0.5f));
    // Height depends on the lower row alone, even if the anchor is another button. The arrow tip
    // ends 23 below this y, which is 3 into the lower buttons unless the minimum of 6 has moved
    // the bubble down.
    const float y = juce::jmax ((float)f.bottomY - 20.0f, 6.0f);
    // Holds the arrow tip at least 10 from either end, so its 5 wide halves stay clear of the
    // rounded corners. The minimum bubble width of 54 keeps the two limits in order.
    const float px = juce::jlimit (x + 10.0f, x + bubbleWidth - 10.0f, anchorX);

    juce::Path bubble;
    bubble.addRoundedRectangle (x, y, bubbleWidth, 18.0f, 4.5f);
    bubble.addTriangle (px - 5.0f, y + 17.5f, px, y + 23.0f, px + 5.0f, y + 17.5f);

    g.setColour (blackWithAlpha (0x4c));
    g.fillPath (bubble, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (palette.bubbleFill);
    g.fillPath (bubble);
    g.setColour (withAlphaByte (readoutColour, 0xa3));
    g.strokePath (bubble, roundStroke (0.85f));
    g.setColour (whiteWithAlpha (0x0b));
    g.strokePath (bubble, roundStroke (0.45f));
    g.setColour (withAlphaByte (palette.ink.interpolatedWith (readoutColour, 0.18f), 0xf0));
    g.setFont (font);
    g.drawFittedText (readoutText,
                      {juce::roundToInt (x) + 5, juce::roundToInt (y) + 1, juce::jmax (juce::roundToInt (bubbleWidth) - 10, 0), 16},
                      juce::Justification::centred, 1);
}
