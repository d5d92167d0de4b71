// How the medium prompt-to-patch surface looks: the card, header and emblem, section frames,
// heard chips, base and status strip, candidate rows, the card shown while not ready, and the
// themed buttons with their line glyphs. Pure drawing of the view state and the theme.

#include "ui/intent/VelmiraMediumPanel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/OrluneIconography.h"
#include "ui/intent/VelmiraCardTexts.h"
#include "ui/intent/VelmiraColours.h"
#include "ui/intent/VelmiraFonts.h"
#include "ui/intent/VelmiraGlyphs.h"

namespace orlune::intent
{
namespace
{
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;
using OrluneUI::withScaledAlpha;
using Rect = juce::Rectangle<float>;
using Role = VelmiraMediumPanel::MaterialButton::Role;
using SlotState = VelmiraCandidateSlotState;

// Fixed accents that do not follow the theme. The first two repeat values from
// VelmiraMediumPanel.cpp, and literals such as 0xd914c7e6 below repeat the cyan with another
// alpha, so a new shade has to be entered in all these places.
const juce::Colour kCyan (0xff14c7e6);
const juce::Colour kOrange (0xffff6b14);
const juce::Colour kRed (0xffff4535);

// Looked up again at each paint and not kept, so a repaint is enough to pick up another theme.
VelmiraColours coloursOf (const juce::Component& component)
{
    return VelmiraColours::from (VelmiraMediumPanel::materialsFor (component));
}

// Moves a rectangle's edges in by half a pixel, so that a thin outline centred on them stays
// inside the area: {0, 0, 100, 40} becomes {0.5, 0.5, 99, 39}. Sizes below one pixel end at zero,
// not below it.
Rect insetHalf (Rect r)
{
    return {r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f), juce::jmax (r.getHeight() - 1.0f, 0.0f)};
}

// Both ends of the gradient share one x, so the colour changes from top to bottom only. The
// gradient stays set in the graphics context, so a caller sets its own colour before drawing on.
void verticalFill (juce::Graphics& g, Rect area, float corner, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
}

} // namespace

// Paints from back to front: card, header, section frames, then the texts in them. The child
// controls are drawn by JUCE afterwards and so lie on top of the frames. The status section's
// frame is missing here because paintStatus draws it with its own tint.
void VelmiraMediumPanel::paint (juce::Graphics& g)
{
    const auto c = coloursOf (*this);
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto& state = viewModel.state;

    juce::ColourGradient body (withAlphaByte (c.displayTop, 0xfb), w / 2.0f, 0.0f, withAlphaByte (c.displayBottom, 0xfd),
                               w / 2.0f, h, false);
    // A third stop about a third of the way down, at 170 pixels in a panel 500 high.
    body.addColour (0.34, withAlphaByte (c.shellBase, 0xfb));
    g.setGradientFill (body);
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 12.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, 0.92f));
    g.drawRoundedRectangle (0.75f, 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), 12.0f, 1.0f);
    // A second, fainter edge inside the first; its corner is smaller because it lies further in.
    g.setColour (withScaledAlpha (c.edgeSoft, 0.76f));
    g.drawRoundedRectangle (2.4f, 2.4f, juce::jmax (w - 4.8f, 0.0f), juce::jmax (h - 4.8f, 0.0f), 9.5f, 0.8f);

    paintHeader (g);

    // Asked afresh at each paint; globalFocusChanged requests the repaint when the answer changes.
    const bool promptFocused = promptEditor.hasKeyboardFocus (true);
    drawSectionFrame (g, sectionBounds[0], promptFocused ? kCyan : juce::Colours::transparentBlack);
    drawSectionFrame (g, sectionBounds[1], juce::Colours::transparentBlack);
    drawSectionFrame (g, sectionBounds[3], juce::Colours::transparentBlack);
    // Matches the condition in resized, which leaves this rectangle empty otherwise.
    if (state.detailsExpanded && state.surfaceReady)
        drawSectionFrame (g, sectionBounds[4], juce::Colours::transparentBlack);
    paintHeardStrip (g);
    paintStatus (g);
}

// Uses fixed positions inside the 46-pixel bar at y 8, within the part that mouseDown accepts for
// dragging.
void VelmiraMediumPanel::paintHeader (juce::Graphics& g) const
{
    const auto c = coloursOf (*this);
    const float w = (float) getWidth();
    const auto& state = viewModel.state;

    const Rect bar (10.0f, 8.0f, w - 20.0f, 46.0f);
    g.setGradientFill (juce::ColourGradient (withAlphaByte (c.shellElevated, 0xd1), 10.0f, 8.0f,
                                             withAlphaByte (c.displayBottom, 0x9e), 10.0f, 54.0f, false));
    g.fillRoundedRectangle (bar, 8.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, 0.74f));
    g.drawRoundedRectangle (10.5f, 8.5f, juce::jmax (w - 21.0f, 0.0f), 45.0f, 8.0f, 0.8f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.74f));
    g.drawLine (18.0f, 9.0f, w - 18.0f, 9.0f, 0.7f);

    // Minus a quarter turn from up puts the pupil's first vertex on the left.
    drawVelmiraEmblem (g, c, {34.0f, 31.0f}, -juce::MathConstants<float>::halfPi);

    g.setColour (withAlphaByte (c.textPrimary, 0xf5));
    g.setFont (velmiraFont (16.0f, true));
    // The title's width ends 306 pixels before the right edge, well clear of MINI, which starts at
    // 134. Text that is too long is cut without an ellipsis.
    g.drawText (state.title, Rect (58.0f, 13.0f, w - 364.0f, 22.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xc214c7e6));
    g.setFont (velmiraFont (10.5f, false));
    g.drawText (state.subtitle, Rect (58.0f, 35.0f, w - 364.0f, 16.0f), juce::Justification::centredLeft, false);

    g.setColour (withAlphaByte (c.accentWarm, 0x85));
    g.drawLine (20.0f, 53.0f, 92.0f, 53.0f, 1.0f);
}

// Draws a section's background, its outline and a fine light line along the top. A visible tint
// adds two thin bars at the lower left, which mark the focused prompt and the kind of status.
void VelmiraMediumPanel::drawSectionFrame (juce::Graphics& g, Rect r, juce::Colour tint) const
{
    // Sections that got no room in resized are empty and leave no trace.
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    const auto c = coloursOf (*this);
    verticalFill (g, r, 7.0f, withAlphaByte (c.displayTop, 0xc2), withAlphaByte (c.displayBottom, 0xe0));
    g.setColour (withScaledAlpha (c.edgeStrong, 0.72f));
    g.drawRoundedRectangle (insetHalf (r), 7.0f, 0.8f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.68f));
    g.drawLine (r.getX() + 7.0f, r.getY() + 1.0f, r.getRight() - 7.0f, r.getY() + 1.0f, 0.6f);
    // Callers pass transparentBlack to get a frame without the mark.
    if (tint.getAlpha() == 0)
        return;
    g.setColour (withAlphaByte (tint, 0x2e));
    // Both bars grow with the section up to a limit: at a width of 200 they are 56 and 48 pixels
    // long, at 564 they stop at 88 and 70.
    g.fillRoundedRectangle (r.getX() + 8.0f, r.getBottom() - 3.0f, juce::jmin (0.28f * r.getWidth(), 88.0f), 2.0f, 1.0f);
    g.setColour (withAlphaByte (tint, 0xa3));
    g.fillRoundedRectangle (r.getX() + 9.0f, r.getBottom() - 1.5f, juce::jmin (0.24f * r.getWidth(), 70.0f), 0.8f, 0.4f);
}

// Draws the label and then as many term chips as fit in one line; the frame behind them comes from
// paint.
void VelmiraMediumPanel::paintHeardStrip (juce::Graphics& g) const
{
    const auto heard = sectionBounds[1];
    if (heard.getWidth() <= 0.0f || heard.getHeight() <= 0.0f)
        return;
    const Rect row (heard.getX() + 10.0f, heard.getY() + 7.0f, juce::jmax (heard.getWidth() - 20.0f, 0.0f),
                    juce::jmax (heard.getHeight() - 14.0f, 0.0f));
    const float label = juce::jmin (row.getWidth(), 92.0f);
    g.setColour (juce::Colour (0xd914c7e6));
    g.setFont (velmiraFont (10.5f, true));
    g.drawText ("ORLUNE heard", Rect (row.getX(), row.getY(), label, row.getHeight()), juce::Justification::centredLeft,
                false);

    const auto& terms = viewModel.state.heardTerms;
    // Without terms the label stands alone.
    if (terms.isEmpty())
        return;
    // x and rest move together: x is where the next chip starts and rest is the width free from
    // there. In a panel 600 wide they begin at 124 and 448.
    float rest = row.getWidth() - label;
    float gap = juce::jmin (4.0f, rest);
    float x = row.getX() + label + gap;
    rest -= gap;
    g.setFont (velmiraFont (9.0f, true));
    // At most five terms are shown.
    for (int i = 0; i < juce::jmin (terms.size(), 5); ++i)
    {
        const float chip = heardChipWidth (terms[i]);
        // Stops at the first chip that does not fit, even if a later one would, so the terms shown
        // are the first ones in order. With 448 pixels free, three chips of 110 plus their gaps
        // leave 106, and a fourth is dropped.
        if (chip > rest)
            break;
        // The visible chip is 4 pixels narrower than its slot and its text 10 narrower again: a
        // slot of 58 gives a chip of 54 and 44 for the text.
        const Rect k (x + 2.0f, row.getY() + 7.0f, juce::jmax (chip - 4.0f, 0.0f), juce::jmax (row.getHeight() - 14.0f, 0.0f));
        g.setColour (juce::Colour (0x1414c7e6));
        g.fillRoundedRectangle (k, 5.0f);
        g.setColour (juce::Colour (0x6b14c7e6));
        g.drawRoundedRectangle (k, 5.0f, 0.8f);
        g.setColour (juce::Colour (0xeb14c7e6));
        g.drawText (terms[i], Rect (k.getX() + 5.0f, k.getY(), juce::jmax (k.getWidth() - 10.0f, 0.0f), k.getHeight()),
                    juce::Justification::centred, true);
        // The gap shrinks at the end of the row, so that rest does not fall below zero.
        gap = juce::jmin (4.0f, rest - chip);
        x += chip + gap;
        rest -= chip + gap;
    }
}

// Draws the base label above the status message. The two colour choices are separate: an error
// reddens the frame and the message, while the label follows statusMarksCurrent alone.
void VelmiraMediumPanel::paintStatus (juce::Graphics& g) const
{
    const auto t = sectionBounds[2];
    if (t.getWidth() <= 0.0f || t.getHeight() <= 0.0f)
        return;
    const auto& state = viewModel.state;
    // An error takes precedence over the mark for the current candidate.
    drawSectionFrame (g, t, juce::Colour (state.statusIsError ? 0x2eff4535u : state.statusMarksCurrent ? 0x2eff6b14u : 0x2e14c7e6u));
    const Rect inner (t.getX() + 10.0f, t.getY() + 5.0f, juce::jmax (t.getWidth() - 20.0f, 0.0f),
                      juce::jmax (t.getHeight() - 10.0f, 0.0f));
    // The label is served first: of the 36 inner pixels of a full section it takes 20 and leaves
    // 16 for the message.
    const float b = juce::jmin (inner.getHeight(), 20.0f);
    g.setColour (juce::Colour (state.statusMarksCurrent ? 0xebff6b14u : 0xeb14c7e6u));
    g.setFont (velmiraFont (10.5f, true));
    g.drawText (state.baseLabel, inner.withHeight (b), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (state.statusIsError ? 0xb8ff6a5cu : 0xb8dbebf5u));
    g.setFont (velmiraFont (9.5f, false));
    g.drawText (state.statusMessage, inner.withTrimmedTop (b), juce::Justification::centredLeft, true);
}

juce::String VelmiraMediumPanel::CandidateRow::chipText (const VelmiraCandidateSummary& u)
{
    // Checked before the state, so an unavailable slot reads the same whatever its state says.
    if (!u.available)
        return "UNAVAILABLE";
    switch (u.state)
    {
        case SlotState::Current: return "CURRENT";
        case SlotState::Previewing: return "PREVIEWING";
        case SlotState::Failed: return "FAILED";
        // An available slot with either of these states falls through to IDLE. Without a default
        // label, the compiler can warn when the enum gains a value that is not handled here.
        case SlotState::Unavailable:
        case SlotState::Ready: break;
    }
    return "IDLE";
}

// Paints a row from its summary alone: background, icon tile, number, two labels, state chip and
// the bar at the bottom. Hovering and being active (previewing or current) strengthen the fills
// and edges.
void VelmiraMediumPanel::CandidateRow::paint (juce::Graphics& g)
{
    const auto c = coloursOf (*this);
    const auto& u = summary;
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto s = u.state;
    // Disabled rows show no hover look, in line with mouseUp, which ignores them.
    const bool hovered = isMouseOverOrDragging (true) && isEnabled();
    const bool active = s == SlotState::Previewing || s == SlotState::Current;
    // The state's colour replaces the candidate's own for the current and the failed row. The bar
    // at the bottom keeps axisColour in both.
    const auto accent = s == SlotState::Current ? kOrange : s == SlotState::Failed ? kRed : u.axisColour;

    verticalFill (g, {0.0f, 0.0f, w, h}, 7.0f, juce::Colour (hovered ? 0xeb07090bu : 0xc707090bu), juce::Colour (0xeb010204));
    g.setColour (withScaledAlpha (c.edgeStrong, active ? 0.94f : hovered ? 0.82f : 0.66f));
    g.drawRoundedRectangle (insetHalf ({0.0f, 0.0f, w, h}), 7.0f, active ? 1.05f : 0.8f);
    g.setColour (withScaledAlpha (c.edgeSoft, hovered ? 0.78f : 0.54f));
    g.drawLine (8.0f, 1.0f, w - 8.0f, 1.0f, 0.7f);

    // The left 54 pixels less 6 on both sides: a row 41 high gets a tile of 42 by 31, and the
    // glyph in it 26 by 19.
    const Rect tile (6.0f, 5.0f, juce::jmax (juce::jmin (w, 54.0f) - 12.0f, 0.0f), juce::jmax (h - 10.0f, 0.0f));
    g.setColour (withAlphaByte (accent, active ? 0x21 : 0x12));
    g.fillRoundedRectangle (tile, 6.0f);
    g.setColour (withAlphaByte (accent, active ? 0x75 : 0x33));
    g.drawRoundedRectangle (6.5f, 5.5f, juce::jmax (tile.getWidth() - 1.0f, 0.0f), juce::jmax (tile.getHeight() - 1.0f, 0.0f),
                            6.0f, 0.8f);
    OrluneIconography::drawGlyph (g, {14.0f, 11.0f, juce::jmax (tile.getWidth() - 16.0f, 0.0f), juce::jmax (tile.getHeight() - 12.0f, 0.0f)},
                                  (OrluneIconography::GlyphArchetype) u.glyph, accent, u.available ? 0.86f : 0.26f, 0.0f);

    // Slots count from zero and are shown from one; the fallback label uses this number as well.
    const juce::String number (slotIndex + 1);
    // The number over the tile's tint: the current row's orange one too.
    g.setColour (
        u.available
            ? c.readable (juce::Colour (0xb8dbebf5u).overlaidWith (withAlphaByte (accent, active ? 0x21 : 0x12)), 9.5f,
                          true)
            : juce::Colour (0x42dbebf5u));
    g.setFont (velmiraFont (9.5f, true));
    g.drawText (number, Rect (7.0f, 5.0f, 14.0f, 12.0f), juce::Justification::centred, false);

    // Labels sit between the tile column and the chip column. In a row 564 wide they run from 61
    // for 392 pixels, and the chip starts at 467 and is 90 wide.
    const float x0 = juce::jmin (w, 54.0f) + 7.0f;
    const float rest = w - juce::jmin (w, 54.0f);
    const float q = juce::jmin (rest, 104.0f);
    const float cw = juce::jmax (rest - q - 14.0f, 0.0f);
    // The long label gets up to 19 pixels of the tile's height and the short label the rest, 12 in
    // a row 41 high.
    const float a = juce::jmin (tile.getHeight(), 19.0f);
    g.setColour (juce::Colour (u.available ? 0xe6dbebf5u : 0x57dbebf5u));
    g.setFont (velmiraFont (12.5f, true));
    // A candidate without a long label is named by its number, such as "Candidate 3" for slot 2.
    g.drawText (u.longLabel.isNotEmpty() ? u.longLabel : "Candidate " + number, Rect (x0, 5.0f, cw, a),
                juce::Justification::centredLeft, true);
    g.setColour (u.available ? c.readable (juce::Colour (0xb87a919eu), 10.0f, false) : juce::Colour (0x577a919eu));
    g.setFont (velmiraFont (10.0f, false));
    g.drawText (u.shortLabel, Rect (x0, 5.0f + a, cw, tile.getHeight() - a), juce::Justification::centredLeft, true);

    const Rect chip (w - q + 7.0f, 9.0f, juce::jmax (q - 14.0f, 0.0f), juce::jmax (h - 18.0f, 0.0f));
    g.setColour (withAlphaByte (accent, active ? 0x1a : 0x0e));
    g.fillRoundedRectangle (chip, 5.0f);
    g.setColour (withAlphaByte (accent, active ? 0x57 : 0x24));
    g.drawRoundedRectangle (chip.getX() + 0.5f, 9.5f, juce::jmax (chip.getWidth() - 1.0f, 0.0f),
                            juce::jmax (chip.getHeight() - 1.0f, 0.0f), 5.0f, 0.7f);
    g.setColour (withAlphaByte (accent, u.available ? 0xeb : 0x5c));
    g.setFont (velmiraFont (9.5f, true));
    g.drawText (chipText (u), chip, juce::Justification::centred, false);

    // Rows that cannot be played have no bar.
    if (s == SlotState::Failed || !u.available)
        return;
    // The state sets how strongly the bar is coloured, not how long it is: the length depends on
    // the row's width alone.
    const float v = s == SlotState::Current ? 0.72f : s == SlotState::Previewing ? 0.68f : hovered ? 0.62f : 0.24f;
    // At a width of 564 the bar is 386 long and ends at 446, short of the chip; 24 is the least
    // length.
    const float bw = juce::jmax (w - 178.0f, 24.0f);
    const float y0 = h - 4.2f;
    if (hovered || active)
    {
        // A soft glow, 5 pixels longer at both ends and a fifth as strong as the bar: 0.144 for
        // the current row.
        g.setColour (withAlphaAmount (u.axisColour, 0.2f * v));
        g.fillRoundedRectangle (55.0f, y0 - 1.7f, juce::jmax (bw + 10.0f, 0.0f), 4.8f, 1.8f);
    }
    g.setColour (withAlphaAmount (u.axisColour, v));
    g.fillRoundedRectangle (60.0f, y0, bw, 1.4f, 0.7f);
}

// Places the answer button, centred and 24 pixels above the bottom, and lays out the body text.
// The layout is kept for paint, so it has to be rebuilt here whenever participationOff changes, as
// show does.
void VelmiraMediumPanel::NotReadyCard::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    answerButton.setBounds (juce::roundToInt ((w - 160.0f) / 2.0f), juce::roundToInt (h - 24.0f - 32.0f), 160, 32);

    juce::AttributedString text;
    text.append (participationOff ? kVelmiraLearningOffBody : kVelmiraWelcomeBody, velmiraFont (12.0f, false),
                 juce::Colour (0xc2dbebf5));
    text.setLineSpacing (4.0f);
    // A width of at least one pixel keeps the layout valid in a card narrower than its margins.
    body.createLayout (text, juce::jmax (w - 48.0f, 1.0f));
}

void VelmiraMediumPanel::NotReadyCard::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Near opaque: the surface's prompt and controls lie under the title and the body.
    g.setColour (juce::Colour (0xf5010102));
    g.fillRoundedRectangle ({0.0f, 0.0f, w, h}, 10.0f);
    // The title gives way in a low card, down to no height at all.
    const float titleHeight = juce::jmin (juce::jmax (h - 48.0f, 0.0f), 44.0f);
    g.setColour (juce::Colour (0xf0dbebf5));
    g.setFont (velmiraFont (17.0f, true));
    g.drawText (participationOff ? "Velmira is disabled" : "Welcome to Velmira",
                Rect (24.0f, 24.0f, juce::jmax (w - 48.0f, 0.0f), titleHeight), juce::Justification::centred, true);
    const float top = 24.0f + titleHeight + 8.0f;
    const float bottom = (float) answerButton.getY() - 12.0f;
    // The body is left out when there is no room between title and button. A card 140 high has the
    // button at 84, so the space would run from 76 to 72 and nothing is drawn.
    if (bottom > top)
        body.draw (g, {24.0f, top, juce::jmax (w - 48.0f, 0.0f), bottom - top});
}

// The glyph's side is about a third of the button's height, held to 8 to 12: a height of 24 gives
// 8, 30 gives 9.86 and 40 gives 12. It is centred across the button, 3.5 pixels from the top.
juce::Rectangle<float> VelmiraMediumPanel::MaterialButton::glyphArea (float width, float height) noexcept
{
    const float g = juce::jlimit (8.0f, 12.0f, 0.34f * (height - 1.0f));
    return {width / 2.0f - g / 2.0f, 3.5f, g, g};
}

juce::Rectangle<int> VelmiraMediumPanel::MaterialButton::textArea (float width, float height) noexcept
{
    // The same size as in glyphArea; if one formula changes without the other, text and glyph
    // overlap or drift apart.
    const float g = juce::jlimit (8.0f, 12.0f, 0.34f * (height - 1.0f));
    const int top = juce::roundToInt (g + 4.5f);
    // Begins about a pixel under the glyph and is at least 8 high. For a button 30 high the text
    // starts at 14 and is 15 high.
    return {2, top, juce::roundToInt (width) - 4, juce::jmax (juce::roundToInt (height) - juce::roundToInt (g + 3.5f), 10) - 2};
}

// Builds the button in layers: shadow, face, edges, underline, then its content. The content is
// one of three kinds, tested in this order: the glyph alone, the glyph above the text, or the text
// alone.
void VelmiraMediumPanel::MaterialButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // A button squeezed to nothing by resized has no face to draw, and the sizes below would turn
    // negative.
    if (w - 1.0f <= 0.0f || h - 1.0f <= 0.0f)
        return;
    const auto c = coloursOf (*this);
    const Rect face (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const float corner = juce::jmin (0.24f * (h - 1.0f), 6.0f);
    // Dims the layers of a disabled button together; its text has a milder factor further down.
    const float e = isEnabled() ? 1.0f : 0.36f;
    const bool toggled = getToggleState();
    const bool emphasised = over || toggled;

    g.setColour (withScaledAlpha (c.shadow, 0.58f * e));
    // As large as the face but 1.2 pixels lower, so it shows as a dark rim beneath it.
    g.fillRoundedRectangle (0.5f, 1.7f, w - 1.0f, h - 1.0f, corner);

    auto f = c.controlFace;
    // The tint for the toggled state comes first, so pressing or hovering still changes a selected
    // mode button.
    if (toggled)
        f = f.interpolatedWith (accent, 0.075f);
    // Pressing is tested first, because the pointer is normally over the button then as well.
    if (down)
        f = f.interpolatedWith (juce::Colours::black, 0.22f);
    else if (over)
        f = f.interpolatedWith (c.hoverTint, 0.18f);
    g.setGradientFill (juce::ColourGradient (withScaledAlpha (f, e), 0.5f, 0.5f, withScaledAlpha (c.displayBottom, e), 0.5f,
                                             h - 0.5f, false));
    g.fillRoundedRectangle (face, corner);

    g.setColour (withScaledAlpha (c.edgeStrong, (emphasised ? 1.0f : 0.72f) * e));
    g.drawRoundedRectangle (0.95f, 0.95f, juce::jmax (w - 1.9f, 0.0f), juce::jmax (h - 1.9f, 0.0f), corner, 0.9f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.78f * e));
    g.drawLine (5.5f, 1.5f, w - 5.5f, 1.5f, 0.65f);

    if (emphasised)
    {
        // A toggled button keeps the stronger underline even while hovered.
        const float k = toggled ? 0.74f : 0.48f;
        g.setColour (withAlphaAmount (accent, 0.16f * k * e));
        g.fillRoundedRectangle (5.5f, h - 4.0f, w - 11.0f, 2.6f, 1.3f);
        g.setColour (withAlphaAmount (accent, k * e));
        g.fillRoundedRectangle (6.5f, h - 2.2f, w - 13.0f, 1.0f, 0.5f);
    }

    // A button that cannot be used now keeps its caption seen (2:1 on its dimmed face).
    const float textE = isEnabled() ? 1.0f : 0.55f;
    const auto primary = withScaledAlpha (c.textPrimary, textE);
    const auto secondary = withScaledAlpha (c.textSecondary, textE);
    // Returns before any text is drawn, so the "x" set as the close button's text does not appear;
    // the Close glyph stands for it, in 13 by 9 pixels.
    if (glyphOnly)
    {
        drawRoleGlyph (g, {7.5f, 7.5f, juce::jmax (w - 15.0f, 0.0f), juce::jmax (h - 15.0f, 0.0f)}, role, primary);
        return;
    }
    if (showsGlyph && role != Role::None)
    {
        // At rest the accent is mixed almost half with the secondary text colour, so that hovered
        // and selected buttons stand out.
        const auto glyphColour = emphasised ? accent : accent.interpolatedWith (secondary, 0.48f);
        drawRoleGlyph (g, glyphArea (w, h), role, withScaledAlpha (glyphColour, e));
        g.setColour (emphasised ? primary : withScaledAlpha (secondary, 0.92f));
        g.setFont (velmiraFont (h < 32.0f ? 9.5f : 10.0f, true));
        // Long captions such as "Generate Candidates" may wrap onto two lines and be squeezed to
        // 72 percent of their width.
        g.drawFittedText (getButtonText(), textArea (w, h), juce::Justification::centred, 2, 0.72f);
        return;
    }
    // Buttons without a glyph, such as MINI and the card's answer, use the whole face for one line
    // of text.
    g.setColour (emphasised ? primary : secondary);
    g.setFont (velmiraFont (9.4f, true));
    g.drawFittedText (getButtonText(), {4, 1, juce::jmax (getWidth() - 8, 0), juce::jmax (getHeight() - 2, 0)},
                      juce::Justification::centred, 1, 0.8f);
}

void VelmiraMediumPanel::MaterialButton::drawRoleGlyph (juce::Graphics& g, Rect r, Role role, juce::Colour colour)
{
    // The cast relies on the numbers of VelmiraButtonRole matching those that drawVelmiraRoleGlyph
    // expects. With these limits a glyph 8 wide is drawn with lines of 0.9, since a tenth would be
    // 0.8, and one 12 wide with 1.2.
    drawVelmiraRoleGlyph (g, r, (int) role, colour, {0.9f, 1.35f, 1.5f, 5.0f});
}
} // namespace orlune::intent
