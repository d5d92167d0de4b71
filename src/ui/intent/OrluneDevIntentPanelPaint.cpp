// The prompt-to-patch panel's own drawing: the frame with its emblem and title, then the
// learning-off card, the welcome card or the working surface (prompt card, heard-term chips,
// candidate slots, status strip). The children paint themselves on top.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"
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

// The same three hues recur below as literals with other alpha bytes, such as 0x9414c7e6, so a
// change here has to be repeated there to keep the accents matching.
const juce::Colour kSignalCyan (0xff14c7e6);
const juce::Colour kCurrentOrange (0xffff6b14);
const juce::Colour kFailureRed (0xffff2e1a);

// Moves an outline half a pixel inwards, so that a stroke of up to one pixel stays inside the
// filled shape. A slot of 34 at x 20 is outlined from 20.5 with a width of 33. Tiny areas end at
// zero size, not below.
Rect inset (Rect r)
{
    return {r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
            juce::jmax (r.getHeight() - 1.0f, 0.0f)};
}

// Position and size are rounded separately, so the right edge can differ from the rounded sum: x
// 10.4 and width 20.4 give 10 and 20, ending at 30 rather than 31.
juce::Rectangle<int> rounded (float x, float y, float w, float h)
{
    return {juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h)};
}

void drawLine (juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    g.drawLine (x0, y0, x1, y1, thickness);
}

// The flag sets corners and line ends as a pair: curved with rounded ends, or mitred with butt
// ends as the tick in paintSlots uses.
void strokePath (juce::Graphics& g, const juce::Path& path, float thickness, bool rounded)
{
    g.strokePath (path, juce::PathStrokeType (thickness, rounded ? juce::PathStrokeType::curved : juce::PathStrokeType::mitered,
                                              rounded ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt));
}

// The archetype of slot `slot` for a sound type (0 bass .. 10 stab; anything else, helix).
int slotGlyph (int soundType, int slot)
{
    // Rows are groups of sound types, columns are slots. Type 3 falls in row 1, so its slot 2
    // shows archetype 7. The column is not checked here; slotLook clamps it to 0..3 beforehand.
    static const int glyphs[4][4] = {{5, 8, 0, 11}, {0, 9, 7, 14}, {7, 12, 3, 11}, {10, 12, 4, 9}};
    int row = -1;
    switch (soundType)
    {
        case 0: row = 0; break;
        case 1: case 3: case 4: row = 1; break;
        case 2: case 5: case 6: case 9: case 10: row = 2; break;
        case 7: case 8: row = 3; break;
        default: break;
    }
    // Row -1 covers unknown types and the -1 that slotLook passes when no result is resolved. It
    // is tested before the table is indexed.
    return row < 0 ? 14 : glyphs[row][slot];
}

juce::Colour axisColour (VelmiraVariationAxis axis)
{
    static const juce::uint32 colours[] = {0xffffb34a, 0xff3ba7ff, 0xffb66bff, 0xff42e6a4, 0xffff6a3d};
    const int value = (int) axis;
    // Axis values 1 to 5 pick a table entry one lower, so 3 gives the third colour. Any other
    // value, 0 included, falls back to cyan.
    return value >= 1 && value <= 5 ? juce::Colour (colours[value - 1]) : kSignalCyan;
}
} // namespace

const OrluneUI::ThemeMaterials& OrluneDevIntentPanel::materialsFor (const juce::Component& component)
{
    return OrluneUI::nearestThemeMaterials (component);
}

// Estimates the width from the letter count instead of measuring the text. Up to 5 letters get the
// minimum of 44, 10 letters get 67, and from 14 on the limit of 86 holds; longer terms are
// squeezed when drawn.
float OrluneDevIntentPanel::heardChipWidth (const juce::String& term) noexcept
{
    return juce::jlimit (44.0f, 86.0f, 13.0f + 5.4f * (float) term.length());
}

// Takes an average letter as 0.46 of the font height: 500 pixels at height 12 give 91 letters. The
// floor of 38 keeps the budget positive even for a card of no width.
int OrluneDevIntentPanel::cardLineBudget (float width, float fontHeight) noexcept
{
    return juce::jmax (juce::roundToInt (width / (0.46f * fontHeight)), 38);
}

// Fills lines greedily by letter count, not by measured width. With a budget of 10, "alpha beta
// gamma" becomes "alpha beta" and "gamma". Line breaks in the text start a new line, but an empty
// paragraph adds none.
juce::StringArray OrluneDevIntentPanel::wrapCardText (const juce::String& text, int budget)
{
    juce::StringArray lines;
    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        juce::String current;
        juce::StringArray words;
        words.addTokens (paragraph, " ", {});
        for (const auto& word : words)
        {
            const auto candidate = current.isEmpty() ? word : current + " " + word;
            // The second test lets a word longer than the budget stand on a line of its own;
            // without it an empty line would be added before such a word.
            if (candidate.length() > budget && current.isNotEmpty())
            {
                lines.add (current);
                current = word;
            }
            else
            {
                current = candidate;
            }
        }
        // The last line of a paragraph never exceeded the budget in the loop, so it is still
        // pending here.
        if (current.isNotEmpty())
            lines.add (current);
    }
    return lines;
}

// Gathers all state-dependent choices for one slot, so that paintSlots only draws. Several states
// can hold at once, and each property below has its own order of precedence.
OrluneDevIntentPanel::SlotLook OrluneDevIntentPanel::slotLook (int index) const
{
    SlotLook look;
    look.available = index >= 0 && index < candidateCount();
    look.hovered = look.available && index == hoveredCandidateIndex;
    look.previewed = index == activePreviewCandidateIndex;
    look.current = index == acceptedCandidateIndex;
    look.failed = index >= 0 && index < 4 && candidatePreviewFailed[(size_t) index];
    look.axisColour = axisColour (candidateAxis (index));
    // Current beats failed, and failed beats the axis colour.
    look.accent = look.current ? kCurrentOrange : look.failed ? kFailureRed : look.axisColour;
    look.strength = look.available ? 1.0f : 0.34f;
    look.body = juce::Colour (look.available ? 0x9e030405u : 0x5c030405u);
    // An empty slot scales its edge by 0.34, so the idle 0.66 drops to about 0.22.
    look.edgeStrength = (look.current || look.previewed ? 0.94f : look.hovered ? 0.82f : 0.66f) * look.strength;
    look.edgeThickness = look.current ? 1.15f : look.previewed ? 1.05f : 0.9f;
    look.bottomBar = look.available && !look.failed;
    look.numberColour = juce::Colour (look.available ? 0xc7dbebf5u : 0x47dbebf5u);
    look.glyphIntensity = look.available ? 0.86f : 0.26f;
    // Without a resolved result the sound type is not read; -1 leads to the fallback glyph.
    look.glyph = slotGlyph (lastResult.resolved ? (int) lastResult.spec.soundType : -1, juce::jlimit (0, 3, index));
    // Here preview comes before current, unlike in the accent. A slot that is both keeps the
    // orange accent but shows the triangle.
    look.marker = look.previewed ? SlotLook::PreviewTriangle
                  : look.current ? SlotLook::CurrentTick
                  : look.failed  ? SlotLook::FailedCross
                                 : SlotLook::NoMarker;
    return look;
}

// Builds the strip's words and tone. An error keeps its own message, while otherwise a hovered or
// previewed candidate replaces the status text with its description.
OrluneDevIntentPanel::StatusStripTexts OrluneDevIntentPanel::statusStripTexts() const
{
    StatusStripTexts texts;
    texts.tone = statusIsError ? kFailureRed : statusMarksCurrent ? kCurrentOrange : kSignalCyan;
    texts.label = compactVelmiraBaseLabel();
    texts.message = compactStatusMessage (statusText);

    // Hovering wins over the preview. With index 2 previewed the strip reads "Preview 3: ... - not
    // Current", and pointing at index 0, if that is not the one in preview, changes it to
    // "Candidate 1: ...".
    const int d = hoveredCandidateIndex >= 0 ? hoveredCandidateIndex : activePreviewCandidateIndex;
    if (d >= 0 && d < candidateCount() && !statusIsError)
    {
        const auto label = candidateLongLabel (d);
        // Indices start at 0, while the slots are numbered from 1.
        const juce::String n (d + 1);
        if (d == acceptedCandidateIndex && activePreviewCandidateIndex < 0)
            texts.message = "Current " + n + ": " + label;
        else if (d == activePreviewCandidateIndex)
            texts.message = "Preview " + n + ": " + label + " - not Current";
        else
            texts.message = "Candidate " + n + ": " + label;
    }
    return texts;
}

// The frame goes first because it fills the whole background. Colours are taken from the theme on
// each call, so a new theme shows with the next repaint.
void OrluneDevIntentPanel::paint (juce::Graphics& g)
{
    const auto colours = VelmiraColours::from (materialsFor (*this));
    paintFrame (g, colours);
    if (!participationEnabled)
        paintCard (g, colours, true);
    else if (!welcomeSeen)
        paintCard (g, colours, false);
    else
        paintMainSurface (g, colours);
}

void OrluneDevIntentPanel::paintFrame (juce::Graphics& g, const VelmiraColours& c) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Both ends share the same x, which makes the gradient purely vertical. The shell colour sits
    // at 26 percent of the height, and the alphas below 0xff leave the body slightly see-through.
    juce::ColourGradient body (withAlphaByte (c.displayTop, 0xf2), w / 2.0f, 0.0f, withAlphaByte (c.displayBottom, 0xf7),
                               w / 2.0f, h, false);
    body.addColour (0.26, withAlphaByte (c.shellBase, 0xf2));
    g.setGradientFill (body);
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 13.0f);

    g.setColour (withScaledAlpha (c.edgeStrong, 0.92f));
    g.drawRoundedRectangle (0.7f, 0.7f, juce::jmax (w - 1.4f, 0.0f), juce::jmax (h - 1.4f, 0.0f), 13.0f, 1.0f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.76f));
    // The inner line lies 2.4 pixels in and has a smaller radius, so its corners follow those of
    // the outer line.
    g.drawRoundedRectangle (2.4f, 2.4f, juce::jmax (w - 4.8f, 0.0f), juce::jmax (h - 4.8f, 0.0f), 10.5f, 0.8f);

    g.setColour (withScaledAlpha (c.edgeStrong, 0.62f));
    drawLine (g, 12.0f, 38.0f, w - 12.0f, 38.0f, 0.7f);
    g.setColour (withAlphaByte (c.accentWarm, 0x8c));
    // The warm accent is drawn over the rule and starts at 48, in line with the title's left edge.
    drawLine (g, 48.0f, 38.0f, 108.0f, 38.0f, 1.0f);

    drawVelmiraEmblem (g, c, {26.0f, 20.0f}, 0.0f);

    g.setColour (withAlphaByte (c.textPrimary, 0xf0));
    g.setFont (velmiraFont (11.0f, true));
    // The title's box ends 256 pixels before the right edge, which keeps it clear of the header
    // buttons: at 600 wide it runs from 48 to 344.
    g.drawText ("ORLUNE VELMIRA", Rect (48.0f, 7.0f, w - 304.0f, 16.0f), juce::Justification::centredLeft, false);

    // The reason fits between the title and the rule at 38, and is left out while a card is
    // showing.
    if (isReady() && modeReasonText.isNotEmpty())
    {
        g.setColour (withAlphaByte (c.textSecondary, 0xb8));
        g.setFont (velmiraFont (9.0f, false));
        g.drawText (modeReasonText, Rect (48.0f, 23.0f, w - 304.0f, 11.0f), juce::Justification::centredLeft, false);
    }
}

// Draws either card with one running position: y moves down while r, the height left, shrinks, so
// a short panel cuts from the end of the text. A welcome card in a panel 300 high starts with r =
// 176 and still has 44 for its last paragraph.
void OrluneDevIntentPanel::paintCard (juce::Graphics& g, const VelmiraColours& c, bool learningOff)
{
    const float top = learningOff ? 52.0f : 48.0f;
    // The height is the panel's less twice the top offset, so the card has equal space above and
    // below.
    const Rect card (18.0f, top, juce::jmax ((float) getWidth() - 36.0f, 0.0f),
                     juce::jmax ((float) getHeight() - (learningOff ? 104.0f : 96.0f), 0.0f));
    g.setColour (withAlphaByte (c.shellBase, learningOff ? 0xe6 : 0xe0));
    g.fillRoundedRectangle (card, 11.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, 0.86f));
    g.drawRoundedRectangle (inset (card), 11.0f, 1.0f);
    g.setColour (juce::Colour (learningOff ? 0x85ff6b14u : 0x8514c7e6u));
    g.fillRoundedRectangle (30.0f, top + 1.0f, 54.0f, 1.0f, 0.5f);

    const float iw = juce::jmax (card.getWidth() - 32.0f, 0.0f);
    // Removes the same padding at top and bottom: 15 each for learning off (67 less 52), 14 each
    // for the welcome (62 less 48).
    float r = juce::jmax (card.getHeight() - (learningOff ? 30.0f : 28.0f), 0.0f);
    float y = learningOff ? 67.0f : 62.0f;

    const float t = juce::jmin (r, 24.0f);
    g.setColour (juce::Colour (0xf0dbebf5));
    g.setFont (velmiraFont (learningOff ? 17.0f : 18.0f, true));
    g.drawText (learningOff ? "Velmira Learning is turned off." : "Velmira grows with every sound.", Rect (34.0f, y, iw, t),
                juce::Justification::centredLeft, false);
    y += t;
    r -= t;
    const float gap = juce::jmin (r, learningOff ? 8.0f : 6.0f);
    y += gap;
    r -= gap;

    const juce::Colour bodyColour (0xc2dbebf5);
    if (learningOff)
    {
        // The numbers 0, 1 and 2 name separate cache slots. Sharing one between two texts would
        // show the first text's lines at the same width.
        drawWrappedLines (g, 0, kVelmiraLearningOffBody, {34.0f, y, iw, juce::jmin (r, 84.0f)}, 12.0f, bodyColour);
        return;
    }

    // Lines are 16 high here, so 98 holds six of them; the smaller closing text has 14.5 per line
    // and fits two in its 34.
    const float b = juce::jmin (r, 98.0f);
    drawWrappedLines (g, 1, kVelmiraWelcomeBody, {34.0f, y, iw, b}, 12.0f, bodyColour);
    y += b;
    r -= b;
    const float footerGap = juce::jmin (r, 4.0f);
    y += footerGap;
    r -= footerGap;
    drawWrappedLines (g, 2, "Velmira is an online feature. See how your data is handled in our Privacy Policy.",
                      {34.0f, y, iw, juce::jmin (r, 34.0f)}, 10.5f, juce::Colour (0xc27a919e));
}

void OrluneDevIntentPanel::drawWrappedLines (juce::Graphics& g, size_t slot, const juce::String& text, Rect area,
                                             float fontHeight, juce::Colour colour)
{
    // Each cache slot holds one fixed text, so only the width can change its lines.
    auto& cache = wrappedCardTexts[slot];
    // Font height affects the wrapping too but is not compared, so a slot has to keep one height
    // as well as one text.
    if (cache.width != area.getWidth())
    {
        cache.width = area.getWidth();
        cache.lines = wrapCardText (text, cardLineBudget (area.getWidth(), fontHeight));
    }

    g.setColour (colour);
    g.setFont (velmiraFont (fontHeight, false));
    const float lineHeight = fontHeight + 4.0f;
    float y = area.getY();
    for (const auto& line : cache.lines)
    {
        // A line that does not fit in full is dropped with all that follow it, so no text is cut
        // through the middle.
        if (y + lineHeight > area.getBottom())
            break;
        g.drawText (line, Rect (area.getX(), y, area.getWidth(), lineHeight), juce::Justification::centredLeft, false);
        y += lineHeight;
    }
}

// Draws from the areas that resized() stored in the working state, so it depends on a layout
// having run since the panel became ready.
void OrluneDevIntentPanel::paintMainSurface (juce::Graphics& g, const VelmiraColours& c) const
{
    // Prompt card.
    const auto& p = promptCardBounds;
    // Passing true also counts focus held by a child inside the editor.
    const bool focused = promptEditor.hasKeyboardFocus (true);
    g.setGradientFill ({withAlphaByte (c.displayTop, focused ? 0xd1 : 0xb8), p.getX(), p.getY(),
                        withAlphaByte (c.displayBottom, 0xe6), p.getX(), p.getBottom(), false});
    g.fillRoundedRectangle (p, 7.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, focused ? 0.92f : 0.72f));
    g.drawRoundedRectangle (inset (p), 7.0f, 0.85f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.64f));
    drawLine (g, p.getX() + 6.0f, p.getY() + 1.0f, p.getRight() - 6.0f, p.getY() + 1.0f, 0.6f);
    if (focused)
    {
        // This focus mark begins 8 pixels into the card, where the editor's left edge is.
        g.setColour (juce::Colour (0x9414c7e6));
        g.fillRoundedRectangle (p.getX() + 8.0f, p.getBottom() - 1.7f, 72.0f, 0.9f, 0.45f);
    }

    // Heard strip.
    const auto& s = heardStripBounds;
    g.setColour (c.readable (juce::Colour (0x9e7a919e), 9.5f, true));
    g.setFont (velmiraFont (9.5f, true));
    g.drawText ("ORLUNE heard", Rect (s.getX(), s.getY(), 76.0f, s.getHeight()), juce::Justification::centredLeft, false);
    float x = s.getX() + 82.0f;
    // Centres chips of 18 in the strip: a height of 26 leaves 4 above and below.
    const float chipY = s.getY() + s.getHeight() / 2.0f - 9.0f;
    for (int i = 0; i < juce::jmin (heardTerms.size(), 4); ++i)
    {
        const auto& term = heardTerms[i];
        const float cw = heardChipWidth (term);
        // Stops at the first term that does not fit, even if a later one is shorter, so the chips
        // shown are the leading terms in their order.
        if (x + cw > s.getRight())
            break;
        g.setColour (juce::Colour (0xa305090b));
        g.fillRoundedRectangle (x, chipY, cw, 18.0f, 5.5f);
        g.setColour (juce::Colour (0x4714c7e6));
        g.drawRoundedRectangle (x + 0.4f, chipY + 0.4f, juce::jmax (cw - 0.8f, 0.0f), 17.2f, 5.5f, 0.8f);
        g.setColour (juce::Colour (0xdb14c7e6));
        g.setFont (velmiraFont (9.5f, true));
        // Leaves 5 pixels at each side and may narrow the letters to 0.78 of their width before
        // shortening the term.
        g.drawFittedText (term,
                          {juce::roundToInt (x) + 5, juce::roundToInt (chipY), juce::jmax (juce::roundToInt (cw) - 10, 0), 18},
                          juce::Justification::centred, 1, 0.78f);
        x += cw + 5.0f;
    }

    // Sections.
    const auto& cs = candidatesSectionBounds;
    const auto& as = actionsSectionBounds;
    if (cs.getWidth() > 0.0f && cs.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (0x57020304));
        g.fillRoundedRectangle (cs, 10.0f);
        g.setColour (withScaledAlpha (c.edgeStrong, 0.68f));
        g.drawRoundedRectangle (inset (cs), 10.0f, 0.8f);
    }
    // A narrow panel gives the actions no width, and the header further down must then vanish
    // together with the frame.
    const bool actionsShown = as.getWidth() > 0.0f && as.getHeight() > 0.0f;
    if (actionsShown)
    {
        g.setColour (juce::Colour (0x80040506));
        g.fillRoundedRectangle (as, 10.0f);
        g.setColour (withScaledAlpha (c.edgeStrong, 0.72f));
        g.drawRoundedRectangle (inset (as), 10.0f, 0.8f);
    }
    // The section headers, muted but readable on the sections' darker glass.
    constexpr float headerHeight = 9.5f;
    // Font and colour are set once for the three headers, so a change of either between these
    // calls would carry over to the later ones.
    g.setFont (velmiraFont (headerHeight, true));
    g.setColour (c.readable (juce::Colour (0x8f7a919e), headerHeight, true));
    g.drawText ("Candidates", Rect (cs.getX() + 10.0f, cs.getY() + 3.0f, 78.0f, 12.0f),
                juce::Justification::centredLeft, false);
    g.drawText ("4 previews", Rect (cs.getRight() - 84.0f, cs.getY() + 3.0f, 74.0f, 12.0f),
                juce::Justification::centredRight, false);
    if (actionsShown)
    {
        g.drawText ("Actions", Rect (as.getX() + 10.0f, cs.getY() + 3.0f, 74.0f, 12.0f), juce::Justification::centredLeft,
                    false);
    }

    paintSlots (g, c);
    paintStatusStrip (g);

    if (detailsExpanded)
    {
        g.setColour (withScaledAlpha (c.edgeStrong, 0.76f));
        // Follows the editor's own bounds, so a change to its place in resized() needs none here.
        g.drawRoundedRectangle (inset (detailsEditor.getBounds().toFloat()), 8.0f, 0.8f);
    }
}

// Later layers cover earlier ones: body and edge, bar, state tint, glyph, number, then the marker.
// Moving the tint below the glyph call would colour the glyph as well.
void OrluneDevIntentPanel::paintSlots (juce::Graphics& g, const VelmiraColours& c) const
{
    for (int i = 0; i < 4; ++i)
    {
        const auto& r = slotBounds[(size_t) i];
        const auto look = slotLook (i);
        const float s = look.strength;

        g.setColour (look.body);
        g.fillRoundedRectangle (r, 8.0f);
        g.setColour (withScaledAlpha (c.edgeStrong, look.edgeStrength));
        g.drawRoundedRectangle (inset (r), 8.0f, look.edgeThickness);

        if (look.bottomBar)
        {
            // A slot of 34 allows 22, so the bar gets its full 18 and is centred 5 pixels above
            // the bottom.
            const float bw = juce::jmin (r.getWidth() - 12.0f, 18.0f);
            const float bx = r.getCentreX() - bw / 2.0f;
            const float by = r.getBottom() - 5.0f;
            const float q = look.current ? 0.68f : look.previewed ? 0.76f : look.hovered ? 0.7f : 0.34f;
            if (look.current || look.previewed || look.hovered)
            {
                // A wider, higher bar at a fifth of the strength makes a soft halo; for a current
                // slot that is 0.68 * 0.2, about 0.14. It goes under the bar itself.
                g.setColour (withAlphaAmount (look.axisColour, q * 0.2f * s));
                g.fillRoundedRectangle (bx - 3.5f, by - 1.4f, juce::jmax (bw + 7.0f, 0.0f), 4.3f, 1.4f);
            }
            g.setColour (withAlphaAmount (look.axisColour, q * s));
            g.fillRoundedRectangle (bx, by, bw, 1.5f, 0.75f);
        }

        if (look.previewed || look.current || look.hovered)
        {
            const float strength = look.current ? 0.18f : look.previewed ? 0.13f : 0.07f;
            const auto glow = look.current ? kCurrentOrange
                              : look.failed ? kFailureRed
                              : look.hovered || look.previewed ? look.axisColour
                                                               : kSignalCyan;
            g.setColour (withAlphaAmount (glow, strength * s));
            g.fillRoundedRectangle (r.getX() + 3.0f, r.getY() + 3.0f, juce::jmax (r.getWidth() - 6.0f, 0.0f),
                                    juce::jmax (r.getHeight() - 6.0f, 0.0f), 6.5f);
        }

        OrluneIconography::drawGlyph (g,
                                      {r.getX() + 8.0f, r.getY() + 8.0f, juce::jmax (r.getWidth() - 16.0f, 0.0f),
                                       juce::jmax (r.getHeight() - 16.0f, 0.0f)},
                                      (OrluneIconography::GlyphArchetype) look.glyph, look.accent, look.glyphIntensity, 0.0f);

        g.setColour (look.numberColour);
        g.setFont (velmiraFont (9.5f, true));
        g.drawText (juce::String (i + 1),
                    Rect (r.getX() + 4.0f, r.getY() + 3.0f, juce::jmax (r.getWidth() - 8.0f, 0.0f), 11.0f),
                    juce::Justification::topLeft, false);

        // Room inside a 5 pixel margin, 24 by 24 for a full slot; the tick and the cross are set
        // into its lower right corner.
        const float mw = juce::jmax (r.getWidth() - 10.0f, 0.0f);
        const float mh = juce::jmax (r.getHeight() - 10.0f, 0.0f);
        if (look.marker == SlotLook::PreviewTriangle)
        {
            juce::Path triangle;
            // Points right in the top right corner, away from the number at the left. The tip's y
            // of 4.75 is midway between 2 and 7.5.
            triangle.addTriangle (r.getRight() - 9.5f, r.getY() + 2.0f, r.getRight() - 9.5f, r.getY() + 7.5f,
                                  r.getRight() - 4.0f, r.getY() + 4.75f);
            g.setColour (juce::Colour (0xeb14c7e6));
            g.fillPath (triangle);
        }
        else if (look.marker == SlotLook::CurrentTick)
        {
            // In a slot of 34 the tick covers 19 to 29 across and 21 to 29 down. Its low point is
            // 4 pixels in, which makes the left stroke the shorter one.
            const float tw = juce::jmin (mw, 10.0f);
            const float th = juce::jmin (mh, 8.0f);
            const float bx = r.getX() + 5.0f + mw - tw;
            const float by = r.getY() + 5.0f + mh - th;
            juce::Path tick;
            tick.startNewSubPath (bx, by + th / 2.0f);
            tick.lineTo (bx + tw / 2.0f - 1.0f, by + th);
            tick.lineTo (bx + tw, by);
            g.setColour (juce::Colour (0xf5ff6b14));
            strokePath (g, tick, 1.4f, false);
        }
        else if (look.marker == SlotLook::FailedCross)
        {
            const float bw = juce::jmin (mw, 9.0f);
            const float bh = juce::jmin (mh, 9.0f);
            const float x0 = r.getX() + 5.0f + mw - bw;
            const float y0 = r.getY() + 5.0f + mh - bh;
            g.setColour (juce::Colour (0xebff2e1a));
            drawLine (g, x0, y0, x0 + bw, y0 + bh, 1.4f);
            drawLine (g, x0 + bw, y0, x0, y0 + bh, 1.4f);
        }
    }
}

void OrluneDevIntentPanel::paintStatusStrip (juce::Graphics& g) const
{
    const auto& s = statusStripBounds;
    // With 182 pixels of body or less, a panel height of 236, the rows above use everything up and
    // the strip has no height.
    if (s.getWidth() <= 0.0f || s.getHeight() <= 0.0f)
        return;
    const auto texts = statusStripTexts();

    const Rect t (s.getX(), s.getY() + 1.0f, s.getWidth(), juce::jmax (s.getHeight() - 2.0f, 0.0f));
    g.setColour (juce::Colour (0x5c020304));
    g.fillRoundedRectangle (t, 8.0f);
    g.setColour (withAlphaByte (texts.tone, 0x24));
    g.drawRoundedRectangle (inset (t), 8.0f, 0.8f);

    // A strip of 34 becomes a box of 32 and a text area of 28.
    const Rect q (t.getX() + 8.0f, t.getY() + 2.0f, juce::jmax (t.getWidth() - 16.0f, 0.0f),
                  juce::jmax (t.getHeight() - 4.0f, 0.0f));
    constexpr float textHeight = 9.5f;
    const auto c = VelmiraColours::from (materialsFor (*this));
    g.setColour (texts.label.isEmpty() ? juce::Colours::transparentBlack
                                       : c.readable (withAlphaAmount (texts.tone, 0.76f), textHeight, true));
    g.setFont (velmiraFont (textHeight, true));
    // A label alone is centred over the full text height instead of keeping to the upper line.
    if (texts.message.isEmpty())
    {
        g.drawFittedText (texts.label, rounded (q.getX(), q.getY(), q.getWidth(), q.getHeight()),
                          juce::Justification::centredLeft, 1, 0.76f);
        return;
    }
    // The label takes 13 of the 28 and the message the other 15. Limiting it to the available
    // height keeps the message's height from going negative.
    const float lh = juce::jmin (q.getHeight(), 13.0f);
    g.drawFittedText (texts.label, rounded (q.getX(), q.getY(), q.getWidth(), lh), juce::Justification::centredLeft, 1,
                      0.76f);
    g.setColour (c.readable (juce::Colour (statusIsError ? 0xc7dbebf5u : 0xa8dbebf5u), textHeight, false));
    g.setFont (velmiraFont (textHeight, false));
    // One line only: a long message is narrowed to as little as 0.72 before it is shortened.
    g.drawFittedText (texts.message, rounded (q.getX(), q.getY() + lh, q.getWidth(), q.getHeight() - lh),
                      juce::Justification::centredLeft, 1, 0.72f);
}
} // namespace orlune::intent
