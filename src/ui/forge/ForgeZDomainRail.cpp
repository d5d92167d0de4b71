/*
 * Draws and runs a rail on which the user limits a range within 0..1 and scrubs a preview point
 * inside it. resized divides the width into rectangles, and hit testing, dragging and painting all
 * work from those. zStart and zEnd are positions on the whole track with zStart <= zEnd, while
 * zPreview is a fraction of the range between them, so the diamond travels with the brackets. A
 * press picks a part that stays in charge until the release, and the user's changes go out through
 * the callbacks. setRange and setPreview call none of them, so an owner can use them to pass
 * values in without getting an echo.
 */
#include "ui/forge/ForgeZDomainRail.h"

#include "ui/foundation/drawing/DiamondPath.h"
#include "ui/foundation/theme/ForgeMaterialSlots.h"
#include "ui/foundation/text/OrluneFonts.h"

#include <cmath>

namespace
{
// The colour with its alpha times k, rounded and capped at 255.
juce::Colour at (juce::Colour colour, float k)
{
    // An alpha of 255 with k = 0.56 gives 142.8, so 143. Only the upper end is capped, so k must
    // not be negative.
    return colour.withAlpha ((juce::uint8)juce::jmin (255, (int)std::lround ((float)colour.getAlpha() * k)));
}

// The rail's colours, by role, from a light or a dark Dedav material.
struct RailColours
{
    // Built anew at each paint from the current material, which is why a change of material needs
    // no more than a repaint.
    explicit RailColours (const OrluneUI::ForgeMaterial& m)
        : light (m.shell.tone == 1)
    {
        // Shadow, selection, bubble and switched-off fill use the same slot in both tones. The
        // other roles change their slot with the tone, and shade is plain black in a dark
        // material.
        const auto slot = [&m] (int n) { return OrluneUI::getForgeSlotColour (m, n); };
        label = light ? slot (18) : slot (96);
        readout = light ? slot (19) : slot (96);
        offText = light ? slot (20) : at (slot (96), 0.56f);
        rim = light ? at (slot (9), 0.95f) : at (slot (84), 0.72f);
        groove = light ? at (slot (8), 0.82f) : at (slot (0), 0.78f);
        barFill = light ? at (slot (2), 0.96f) : at (slot (95), 0.74f);
        shadowTint = at (slot (12), light ? 0.10f : 0.34f);
        selection = slot (101);
        bracketFill = light ? at (slot (19), 0.94f) : at (slot (94), 0.94f);
        previewAccent = light ? at (slot (25), 0.98f) : at (slot (94), 0.98f);
        shade = light ? slot (0) : juce::Colours::black;
        bubbleFill = at (slot (2), 0.96f);
        switchOffFill = slot (8);
    }

    // `a` in a light material, `b` in a dark one.
    float pick (float a, float b) const { return light ? a : b; }

    bool light;
    juce::Colour label, readout, offText, rim, groove, barFill, shadowTint, selection, bracketFill, previewAccent,
        shade, bubbleFill, switchOffFill;
};

void drawLine (juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    g.drawLine (juce::Line<float> (x0, y0, x1, y1), thickness);
}
} // namespace

ForgePanel::ForgeZDomainRail::ForgeZDomainRail (const OrluneUI::ForgeMaterial& initialMaterial)
    : material (initialMaterial)
    , captionFont (OrluneFonts::bold (14.0f, 0.055f))
    , readoutFont (OrluneFonts::bold (12.8f, 0.025f)) // plain, it reads under 3.5:1 at its pixels
    , switchFont (OrluneFonts::bold (12.4f, 0.045f))
    , bubbleFont (OrluneFonts::bold (11.5f))
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
}

// The ends may come in either order: (0.8, 0.2) is stored as 0.2 to 0.8. That keeps zStart <=
// zEnd, which setPreviewFromTrack and the drag limits rely on.
void ForgePanel::ForgeZDomainRail::setRange (float start, float end)
{
    const auto a = limitToUnit (start);
    const auto b = limitToUnit (end);
    const auto lo = std::min (a, b);
    const auto hi = std::max (a, b);
    // The tolerance of 1e-6 only decides about the repaint; the values are stored in any case.
    const auto moved = std::abs (lo - zStart) > 1.0e-6f || std::abs (hi - zEnd) > 1.0e-6f;
    zStart = lo;
    zEnd = hi;
    zPreview = limitToUnit (zPreview);
    if (moved)
        repaint();
}

void ForgePanel::ForgeZDomainRail::setPreview (float value)
{
    const auto limited = limitToUnit (value);
    const auto moved = std::abs (limited - zPreview) > 1.0e-6f;
    zPreview = limited;
    if (moved)
        repaint();
}

void ForgePanel::ForgeZDomainRail::setMaterial (const OrluneUI::ForgeMaterial& newMaterial)
{
    material = newMaterial;
    repaint();
}

// Hands out the width from both ends, and the track gets what is left. At 400 px, width is 396:
// label 2..74, start value 74..120, link 326..398, end value 275..321, and the track runs from 125
// to 270.
void ForgePanel::ForgeZDomainRail::resized()
{
    const auto width = juce::jmax (0.0f, (float)getWidth() - 4.0f);
    const auto height = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    // Below 330 px the text parts shrink to 88%, the label from 72 to 63.36 px, so more of a
    // narrow rail is left for the track.
    const auto s = width < 330.0f ? 0.88f : 1.0f;
    auto left = 2.0f;
    auto rest = width;
    // Gives no more than is left, so in a very narrow rail the later parts shrink to 0 instead of
    // getting negative widths.
    const auto take = [&rest] (float wanted)
    {
        const auto taken = juce::jmin (rest, wanted);
        rest -= taken;
        return taken;
    };

    const auto labelWidth = take (72.0f * s);
    labelBounds = {left, 1.0f, labelWidth, height};
    left += labelWidth;
    const auto startWidth = take (46.0f * s);
    startValueBounds = {left, 1.0f, startWidth, height};
    left += startWidth + take (4.0f);

    // Has to be worked out at this point, when rest no longer holds the left parts but still holds
    // the right ones: 124 + 274 = 398 in the 400 px example.
    auto right = left + rest;
    const auto linkWidth = take (juce::jlimit (58.0f, 78.0f, 72.0f * s));
    right -= linkWidth;
    linkBounds = {right, 1.0f, linkWidth, height};
    right -= take (5.0f);
    const auto endWidth = take (46.0f * s);
    right -= endWidth;
    endValueBounds = {right, 1.0f, endWidth, height};
    // The result isn't needed: the call only takes the gap between the track and the end value out
    // of rest.
    take (4.0f);
    trackBounds = {left + 1.0f, 6.0f, juce::jmax (0.0f, rest - 2.0f), juce::jmax (0.0f, height - 10.0f)};
}

float ForgePanel::ForgeZDomainRail::bracketX (float z) const
{
    return trackBounds.getX() + (trackBounds.getWidth() > 0.0f ? trackBounds.getWidth() * z : 0.0f);
}

float ForgePanel::ForgeZDomainRail::trackPosition (float x) const
{
    if (trackBounds.getWidth() <= 0.0f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (x - trackBounds.getX()) / trackBounds.getWidth());
}

// The order of the tests decides where areas overlap: the link switch first, then the brackets,
// then the window or the preview. A bracket has to come before the preview, whose area covers the
// whole track.
int ForgePanel::ForgeZDomainRail::hitTestPart (juce::Point<float> p, bool alt) const
{
    if (p.x >= linkBounds.getX() && p.x < linkBounds.getRight() && p.y >= linkBounds.getY()
        && p.y < linkBounds.getBottom())
        return LinkToggle;
    // The reach extends 7 px sideways and 10 px up and down beyond the track, so handles at its
    // ends can be caught from outside.
    if (!trackBounds.expanded (7.0f, 10.0f).contains (p))
        return None;
    const auto xs = bracketX (zStart);
    const auto xe = bracketX (zEnd);
    // With the track at 125..270 and zStart 0.2 the bracket stands at 154 and is caught from 147.5
    // to 160.5. Where both brackets are in reach, the start wins.
    if (std::abs (p.x - xs) <= 6.5f)
        return StartBracket;
    if (std::abs (p.x - xe) <= 6.5f)
        return EndBracket;
    // Without Alt the same spot scrubs the preview.
    if (alt && p.x >= std::min (xs, xe) && p.x <= std::max (xs, xe))
        return Window;
    return Preview;
}

// Turns a track position into a fraction of the range and returns whether it moved. For the range
// 0.2..0.6, t = 0.5 gives 0.3 / 0.4 = 0.75, and t = 0.9 is limited to 0.6 and gives 1. A range
// without width gives 0.5 instead of a division by 0.
bool ForgePanel::ForgeZDomainRail::setPreviewFromTrack (float t)
{
    const auto span = zEnd - zStart;
    const auto value = limitToUnit (span > 1.0e-6f ? (juce::jlimit (zStart, zEnd, t) - zStart) / span : 0.5f);
    const auto moved = std::abs (value - zPreview) > 1.0e-6f;
    zPreview = value;
    return moved;
}

void ForgePanel::ForgeZDomainRail::mouseMove (const juce::MouseEvent& e)
{
    // Alt is read at each move, so the part under a resting pointer changes only with the next
    // movement.
    hoverPart = hitTestPart (e.position, e.mods.isAltDown());
    updateCursor();
    repaint();
}

void ForgePanel::ForgeZDomainRail::mouseExit (const juce::MouseEvent&)
{
    hoverPart = None;
    updateCursor();
    repaint();
}

void ForgePanel::ForgeZDomainRail::mouseDown (const juce::MouseEvent& e)
{
    dragPart = hitTestPart (e.position, e.mods.isAltDown());
    // The state at the press is kept for the whole drag: Shift-drags and window drags are measured
    // from it and not from the previous event.
    dragStartPosition = trackPosition (e.position.x);
    dragStartValue = dragPart == EndBracket ? zEnd : zStart;
    dragStartRange = {zStart, zEnd};
    rangeMovedInDrag = false;

    if (dragPart == Preview)
    {
        // Begin is sent with the value from before the press, and Move follows only if the press
        // changed it. The receiver thus sees the old value first.
        if (onPreviewChanged)
            onPreviewChanged (zPreview, PreviewBegin);
        if (setPreviewFromTrack (dragStartPosition))
        {
            repaint();
            if (onPreviewChanged)
                onPreviewChanged (zPreview, PreviewMove);
        }
    }
    else if (dragPart == LinkToggle)
    {
        linkEnabled = !linkEnabled;
        repaint();
        if (onLinkToggled)
            onLinkToggled (linkEnabled);
        // The switch acts on the press. Clearing the part makes the drag and the release that
        // follow do nothing.
        dragPart = None;
        return;
    }
    updateCursor();
    repaint();
}

void ForgePanel::ForgeZDomainRail::mouseDrag (const juce::MouseEvent& e)
{
    if (dragPart == None || dragPart == LinkToggle)
        return;
    const auto t = trackPosition (e.position.x);
    if (dragPart == Preview)
    {
        // Moving on past an end of the range leaves the value unchanged, and then nothing is
        // reported.
        if (setPreviewFromTrack (t))
        {
            repaint();
            if (onPreviewChanged)
                onPreviewChanged (zPreview, PreviewMove);
        }
        return;
    }

    const auto fine = e.mods.isShiftDown();
    const auto travel = t - dragStartPosition;
    // Normally the bracket goes to the pointer. With Shift it moves a fifth of the travel from its
    // value at the press: a bracket at 0.5 dragged by 0.2 of the track ends at 0.54.
    const auto value = fine ? dragStartValue + 0.2f * travel : t;
    // Each bracket is stopped by the other one, so they can meet but not cross: with zEnd at 0.6,
    // a start dragged to 0.9 stays at 0.6.
    if (dragPart == StartBracket)
        zStart = juce::jlimit (0.0f, zEnd, value);
    else if (dragPart == EndBracket)
        zEnd = juce::jlimit (zStart, 1.0f, value);
    else
    {
        // Working from the range at the press keeps the width: a window pushed against an end and
        // pulled back again in the same drag has lost nothing.
        const auto [s0, e0] = dragStartRange;
        const auto width = e0 - s0;
        const auto offset = fine ? 0.2f * travel : travel;
        auto start = s0 + offset;
        auto end = e0 + offset;
        // At either end the window stops as a whole. For 0.2..0.5, an offset of -0.4 gives
        // -0.2..0.1 and then 0..0.3; an offset of 0.7 gives 0.9..1.2 and then 0.7..1.
        if (start < 0.0f)
        {
            start = 0.0f;
            end = width;
        }
        if (end > 1.0f)
        {
            start -= end - 1.0f;
            end = 1.0f;
        }
        // Guards against float rounding in the sums above, which could put an end just outside
        // 0..1.
        zStart = juce::jlimit (0.0f, 1.0f, start);
        zEnd = juce::jmax (zStart, juce::jmin (end, 1.0f));
    }
    // Set by any drag of a bracket or the window, even one that ends where it began, so that the
    // release sends a commit after the RangeDrag reports.
    rangeMovedInDrag = true;
    repaint();
    if (onRangeChanged)
        onRangeChanged (zStart, zEnd, RangeDrag);
}

// A scrub ends with PreviewEnd even if the pointer never moved. A range commit is sent only after
// a drag, so a mere click on a bracket reports nothing.
void ForgePanel::ForgeZDomainRail::mouseUp (const juce::MouseEvent&)
{
    if (dragPart == Preview && onPreviewChanged)
        onPreviewChanged (zPreview, PreviewEnd);
    if (rangeMovedInDrag && onRangeChanged)
        onRangeChanged (zStart, zEnd, RangeCommit);
    dragPart = None;
    rangeMovedInDrag = false;
    updateCursor();
    repaint();
}

void ForgePanel::ForgeZDomainRail::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The two presses have already flipped the link switch twice, so a double-click there must not
    // reset the range as well.
    if (linkBounds.contains (e.position))
        return;
    // Back to the full range, reported as a commit at once because no drag is running. zPreview
    // keeps its fraction, so the diamond may move on the track.
    zStart = 0.0f;
    zEnd = 1.0f;
    rangeMovedInDrag = false;
    repaint();
    if (onRangeChanged)
        onRangeChanged (0.0f, 1.0f, RangeCommit);
}

void ForgePanel::ForgeZDomainRail::updateCursor()
{
    // The part being dragged goes before the one under the pointer, so the cursor holds when the
    // pointer leaves a bracket during its drag.
    switch (dragPart != None ? dragPart : hoverPart)
    {
        case StartBracket:
        case EndBracket: setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); break;
        case Window: setMouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case Preview:
        case LinkToggle: setMouseCursor (juce::MouseCursor::PointingHandCursor); break;
        default: setMouseCursor (juce::MouseCursor::NormalCursor); break;
    }
}

juce::String ForgePanel::ForgeZDomainRail::getTooltip()
{
    switch (dragPart != None ? dragPart : hoverPart)
    {
        case StartBracket: return "Sets the beginning of the procedural Z range baked into the wavetable.";
        case EndBracket: return "Sets the end of the procedural Z range baked into the wavetable.";
        case Window: return "Alt-drag moves the selected Z domain window while preserving its width.";
        case Preview: return "Scrubs the selected Z domain for visual and audible preview.";
        case LinkToggle:
            return "When enabled, moving the Z preview cursor also moves the selected oscillator WT INDEX.";
        default:
            return "Z DOMAIN selects the procedural Z range baked into the wavetable. Drag the diamond or rail to "
                   "preview. Drag the end brackets to limit the bake range.";
    }
}

// The preview is given as a share of the range, so 0.375 reads "Preview 38%" wherever the range
// lies. A bracket shows its place on the whole track: 0.25 reads "Z 0.250". The empty text for a
// window drag or no drag keeps paint from drawing a bubble.
juce::String ForgePanel::ForgeZDomainRail::dragBubbleText() const
{
    if (dragPart == Preview)
        return "Preview " + juce::String ((int)std::lround (zPreview * 100.0f)) + "%";
    if (dragPart == StartBracket || dragPart == EndBracket)
        return "Z " + juce::String (dragPart == StartBracket ? zStart : zEnd, 3);
    return {};
}

void ForgePanel::ForgeZDomainRail::paint (juce::Graphics& g)
{
    if (getWidth() < 120 || getHeight() < 20)
        return;
    const RailColours c (material);
    const auto fitted = [&g] (const juce::String& text, juce::Rectangle<float> area, juce::Justification j)
    { g.drawFittedText (text, area.toNearestInt(), j, 1); };
    const auto percent = [] (float z) { return juce::String ((int)std::lround (z * 100.0f)) + "%"; };

    g.setFont (captionFont);
    g.setColour (at (c.label, 0.96f));
    fitted ("Z DOMAIN", labelBounds, juce::Justification::centredLeft);
    g.setFont (readoutFont);
    g.setColour (c.readout);
    fitted (percent (zStart), startValueBounds, juce::Justification::centred);
    fitted (percent (zEnd), endValueBounds, juce::Justification::centred);

    // Track.
    const auto inset = juce::jmax (0.0f, (trackBounds.getHeight() - 11.0f) / 2.0f);
    // The bar is at most 11 px high and centred in the track: a track 20 px high is cut by 4.5 px
    // above and below.
    const auto bar = trackBounds.reduced (0.0f, inset);
    const juce::Rectangle<float> outer (bar.getX() - 1.0f, bar.getY() - 2.0f, bar.getWidth() + 2.0f, bar.getHeight() + 4.0f);
    const auto outerCorner = outer.getHeight() / 2.0f;
    const auto barCorner = bar.getHeight() / 2.0f;
    g.setColour (c.shadowTint);
    g.fillRoundedRectangle (outer.translated (0.0f, c.pick (1.0f, 1.4f)), outerCorner);
    g.setColour (c.groove);
    g.fillRoundedRectangle (outer, outerCorner);
    g.setColour (at (c.rim, c.pick (0.62f, 0.5f)));
    g.drawRoundedRectangle (outer, outerCorner, 0.85f);
    g.setColour (c.barFill);
    g.fillRoundedRectangle (bar, barCorner);
    g.setColour (c.barFill.brighter (c.pick (0.06f, 0.03f))
                     .withAlpha ((juce::uint8)juce::jmin (255, (int)std::lround (c.barFill.getAlpha() * c.pick (0.55f, 0.36f)))));
    drawLine (g, bar.getX() + 4.0f, bar.getY() + 2.0f, bar.getRight() - 4.0f, bar.getY() + 2.0f, 0.75f);
    g.setColour (at (c.rim, c.pick (0.82f, 0.62f)));
    g.drawRoundedRectangle (bar, barCorner, 0.95f);

    // Selection.
    const auto xs = bracketX (zStart);
    const auto xe = bracketX (zEnd);
    auto lo = std::min (xs, xe);
    auto hi = std::max (xs, xe);
    // Keeps a very small range visible as a strip 4 px wide inside the track. With both brackets
    // at the right end, 270, the middle less 2 is 268, but lo is limited to 266 and hi becomes
    // 270. The inner jmax keeps the upper limit from falling below the lower one on a track under
    // 4 px.
    if (hi - lo < 4.0f)
    {
        const auto mid = (lo + hi) / 2.0f;
        lo = juce::jlimit (trackBounds.getX(), juce::jmax (trackBounds.getX(), trackBounds.getRight() - 4.0f), mid - 2.0f);
        hi = lo + 4.0f;
    }
    const auto selection =
        juce::Rectangle<float> (lo, bar.getY() + 2.0f, hi - lo, bar.getHeight() - 4.0f).getIntersection (bar);
    const auto selectionCorner = selection.getHeight() / 2.0f;
    if (hoverPart == Window || dragPart == Window)
    {
        g.setColour (at (c.selection, c.pick (0.11f, 0.16f)));
        g.fillRoundedRectangle (selection.expanded (1.2f, 2.6f), selectionCorner + 2.4f);
    }
    g.setColour (at (c.selection, c.pick (0.22f, 0.30f)));
    g.fillRoundedRectangle (selection, selectionCorner);
    g.setColour (at (c.selection, c.pick (0.68f, 0.74f)));
    drawLine (g, selection.getX() + 2.0f, selection.getCentreY(), selection.getRight() - 2.0f, selection.getCentreY(), 1.25f);
    g.setColour (at (c.selection, c.pick (0.36f, 0.30f)));
    drawLine (g, selection.getX() + 3.0f, selection.getY() + 1.0f, selection.getRight() - 3.0f, selection.getY() + 1.0f, 0.72f);

    // Ticks.
    g.setColour (at (c.rim, c.pick (0.22f, 0.18f)));
    // The marks stand at quarters of the whole track, not of the selection, and come after it so
    // that its fill doesn't cover them.
    for (const auto fraction : {0.25f, 0.5f, 0.75f})
    {
        const auto x = bar.getX() + bar.getWidth() * fraction;
        drawLine (g, x, bar.getCentreY() - 2.0f, x, bar.getCentreY() + 2.0f, 0.7f);
    }

    const auto startActive = hoverPart == StartBracket || dragPart == StartBracket;
    const auto endActive = hoverPart == EndBracket || dragPart == EndBracket;
    drawHandle (g, xs, startActive, true, c.bracketFill, c.rim, c.light);
    drawHandle (g, xe, endActive, false, c.bracketFill, c.rim, c.light);

    // Preview diamond.
    const auto px = trackBounds.getX() + trackBounds.getWidth() * limitToUnit (zStart + (zEnd - zStart) * zPreview);
    const auto cy = trackBounds.getCentreY();
    const auto hot = hoverPart == Preview || dragPart == Preview;
    // The diamond grows while it is hovered or dragged; the glow and the inner diamond are scaled
    // from w and h and grow with it.
    const auto w = hot ? 12.5f : 10.8f;
    const auto h = hot ? 16.8f : 14.6f;
    g.setColour (at (c.previewAccent, hot ? 0.22f : 0.13f));
    drawLine (g, px, trackBounds.getY() - 7.0f, px, trackBounds.getBottom() + 7.0f, hot ? 2.0f : 1.35f);
    g.setColour (c.label.withAlpha ((juce::uint8)(c.light ? 0x66 : 0x57)));
    drawLine (g, px, trackBounds.getY() - 8.5f, px, trackBounds.getBottom() + 8.5f, 0.62f);
    g.setColour (at (c.previewAccent, hot ? 0.25f : 0.14f));
    g.fillEllipse (px - 0.82f * w, cy - 0.66f * h, 1.64f * w, 1.32f * h);
    const auto outerDiamond = orlune::ui::diamondPath (px, cy, w / 2.0f, h / 2.0f);
    g.setColour (at (c.shade, c.pick (0.70f, 0.54f)));
    // The fill that follows covers the inner half of this stroke, so only its outer half remains
    // as a rim. The thinner stroke further down then sharpens the edge.
    g.strokePath (outerDiamond, juce::PathStrokeType (hot ? 2.85f : 2.25f));
    g.setColour (c.previewAccent);
    g.fillPath (outerDiamond);
    g.setColour (at (c.shade, c.pick (0.58f, 0.36f)));
    g.fillPath (orlune::ui::diamondPath (px, cy, 0.21f * w, 0.22f * h));
    g.setColour (at (c.shade, c.pick (0.86f, 0.68f)));
    g.strokePath (outerDiamond, juce::PathStrokeType (hot ? 1.25f : 1.0f));
    if (hot)
    {
        g.setColour (at (c.previewAccent, 0.86f));
        drawLine (g, px - 4.7f, trackBounds.getY() - 7.0f, px + 4.7f, trackBounds.getY() - 7.0f, 1.15f);
        drawLine (g, px - 4.7f, trackBounds.getBottom() + 7.0f, px + 4.7f, trackBounds.getBottom() + 7.0f, 1.15f);
    }

    // LINK WT switch.
    const auto plate = linkBounds.reduced (1.0f, 4.0f);
    const auto linkHot = hoverPart == LinkToggle || dragPart == LinkToggle;
    g.setColour (at (c.shadowTint, c.pick (0.6f, 0.75f)));
    g.fillRoundedRectangle (plate.translated (0.0f, c.pick (0.7f, 1.0f)), 5.0f);
    if (linkEnabled)
        g.setColour (at (c.selection, linkHot ? c.pick (0.28f, 0.32f) : c.pick (0.22f, 0.25f)));
    else
        g.setColour (at (c.switchOffFill, c.pick (0.58f, 0.42f)));
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (linkEnabled ? at (c.selection, linkHot ? 0.92f : 0.74f) : at (c.rim, linkHot ? 0.86f : 0.64f));
    g.drawRoundedRectangle (plate, 5.0f, linkHot ? 1.25f : 0.95f);
    // The lamp takes up to 14 px at the right, and the text gets the rest less 12 px: a link area
    // of 72 px gives a plate of 70 and a text width of 44.
    const auto d = juce::jmin (plate.getWidth(), 14.0f);
    const juce::Point<float> lampCentre (plate.getRight() - d / 2.0f, plate.getCentreY());
    g.setFont (switchFont);
    g.setColour (linkEnabled ? c.label : c.offText);
    fitted ("LINK WT", {plate.getX() + 6.0f, plate.getY(), juce::jmax (0.0f, plate.getWidth() - d - 12.0f), plate.getHeight()},
            juce::Justification::centredLeft);
    {
        // Confines the lamp's glow to the link area. The clip ends with this block, so the lamp
        // and the bubble are drawn without it.
        const juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (linkBounds.reduced (4.0f).toNearestInt());
        g.setColour (linkEnabled ? at (c.selection, 0.22f) : at (c.rim, 0.12f));
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (lampCentre));
    }
    const auto lamp = juce::Rectangle<float> (6.0f, 6.0f).withCentre (lampCentre);
    g.setColour (linkEnabled ? c.previewAccent : at (c.rim, 0.35f));
    g.fillEllipse (lamp);
    g.setColour (linkEnabled ? at (c.label, 0.82f) : at (c.rim, 0.46f));
    g.drawEllipse (lamp, 0.75f);

    // Drag bubble.
    if (const auto text = dragBubbleText(); text.isNotEmpty())
    {
        // The bubble is centred on the dragged part. Near an edge it is cut off by the component's
        // bounds, not moved inwards, so its text has less room there.
        const auto x = dragPart == Preview ? px : dragPart == StartBracket ? xs : xe;
        const auto width = juce::jlimit (42.0f, 64.0f, bubbleFont.getStringWidthFloat (text) + 14.0f);
        const auto bubble =
            juce::Rectangle<float> (x - width / 2.0f, 1.0f, width, 15.0f).getIntersection (getLocalBounds().toFloat().reduced (1.0f));
        g.setColour (c.bubbleFill);
        g.fillRoundedRectangle (bubble, 4.0f);
        g.setColour (at (c.rim, 0.82f));
        g.drawRoundedRectangle (bubble, 4.0f, 1.0f);
        g.setFont (bubbleFont);
        g.setColour (c.label);
        fitted (text, bubble, juce::Justification::centred);
    }
}

// Draws one bracket: an upright body centred on x, with two short arms at its top and bottom that
// point into the range, to the right for the start and to the left for the end.
void ForgePanel::ForgeZDomainRail::drawHandle (juce::Graphics& g, float x, bool active, bool isStart,
                                               juce::Colour fill, juce::Colour outline, bool light) const
{
    // At most 20 px high, and less in a low rail: a height of 24 leaves 16.
    const auto handleHeight = juce::jmin ((float)getHeight() - 8.0f, 20.0f);
    const auto body = juce::Rectangle<float> (x - 3.0f, trackBounds.getCentreY() - handleHeight / 2.0f, 6.0f, handleHeight)
                          .getIntersection (getLocalBounds().toFloat().reduced (1.0f));
    const auto arm = active ? 7.0f : 6.0f;
    // The arms are given by their left edge, so the end bracket's begin one arm length before x.
    const auto armX = isStart ? x : x - arm;
    const auto shade = light ? material.shell.background : juce::Colours::black;

    g.setColour (at (fill, active ? 1.0f : 0.82f));
    g.fillRoundedRectangle (body, 2.3f);
    g.fillRoundedRectangle ({armX, body.getY(), arm, 2.0f}, 1.0f);
    g.fillRoundedRectangle ({armX, body.getBottom() - 2.0f, arm, 2.0f}, 1.0f);

    g.setColour (at (outline, active ? 1.0f : 0.68f));
    g.drawRoundedRectangle (body, 2.3f, active ? 1.2f : 0.9f);
    const auto armLine = active ? 1.15f : 0.9f;
    drawLine (g, armX, body.getY() + 1.0f, armX + arm, body.getY() + 1.0f, armLine);
    drawLine (g, armX, body.getBottom() - 1.0f, armX + arm, body.getBottom() - 1.0f, armLine);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)(light ? 0x57 : 0x29)));
    // The light line runs near the body's outer side and the dark one near its inner side,
    // mirrored for the two brackets: x - 1.6 and x + 1.8 for the start, x + 1.6 and x - 1.8 for
    // the end, as long as the body isn't cut by the bounds.
    const auto highlightX = isStart ? body.getX() + 1.4f : body.getRight() - 1.4f;
    drawLine (g, highlightX, body.getY() + 2.5f, highlightX, body.getBottom() - 2.5f, 0.75f);
    g.setColour (shade.withAlpha ((juce::uint8)(light ? 0x6b : 0x4c)));
    const auto shadeX = isStart ? x + 1.8f : x - 1.8f;
    drawLine (g, shadeX, body.getY() + 3.0f, shadeX, body.getBottom() - 3.0f, 0.65f);
}
