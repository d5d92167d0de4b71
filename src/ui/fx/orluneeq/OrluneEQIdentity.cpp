// The dynamic EQ's identity glyph and wordmark, and the deck's titles and dividers.
#include "ui/fx/orluneeq/OrluneEQVisuals.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// r runs from the centre to a corner, not to a side, and two corners point straight up and down.
// The shape is 2r high but 1.732r wide, since 0.866 is half the square root of 3: with r = 10 the
// right-hand corners sit 8.66 to the right, 5 above and 5 below the centre.
juce::Path identityHexagon (juce::Point<float> c, float r)
{
    juce::Path p;
    p.startNewSubPath (c.x, c.y - r);
    p.lineTo (c.x + 0.866f * r, c.y - 0.5f * r);
    p.lineTo (c.x + 0.866f * r, c.y + 0.5f * r);
    p.lineTo (c.x, c.y + r);
    p.lineTo (c.x - 0.866f * r, c.y + 0.5f * r);
    p.lineTo (c.x - 0.866f * r, c.y - 0.5f * r);
    p.closeSubPath();
    return p;
}

juce::Path identityTriangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    return p;
}

// One letter's centre line in a w x h box from the origin (round letters are wider); false
// for a character without a letterform.
bool wordmarkLetter (juce::juce_wchar letter, float w, float h, juce::Path& p, float& advanceWidth)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const float round = 1.06f * w;
    advanceWidth = w;
    switch (letter)
    {
    case 'O':
        advanceWidth = round;
        p.addCentredArc (round * 0.5f, h * 0.5f, round * 0.5f, h * 0.5f, 0.0f, 0.0f, 2.0f * pi, true);
        p.closeSubPath();
        return true;
    case 'Q':
        advanceWidth = round;
        p.addCentredArc (round * 0.5f, h * 0.5f, round * 0.5f, h * 0.5f, 0.0f, 0.0f, 2.0f * pi, true);
        p.closeSubPath();
        p.startNewSubPath (round * 0.62f, h * 0.66f);
        p.lineTo (round, h);
        return true;
    case 'R':
    {
        // The bowl is a half circle of radius r whose lower end lands at 2r, so the bar back to
        // the stem has to use that same height. JUCE measures arc angles clockwise from twelve
        // o'clock: 0 to pi runs down the right side.
        const float r = 0.26f * h;
        p.startNewSubPath (0.0f, h);
        p.lineTo (0.0f, 0.0f);
        p.lineTo (w - r, 0.0f);
        p.addCentredArc (w - r, r, r, r, 0.0f, 0.0f, pi, false);
        p.lineTo (0.0f, 2.0f * r);
        p.startNewSubPath (0.45f * w, 2.0f * r);
        p.lineTo (w, h);
        return true;
    }
    case 'L':
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.0f, h);
        p.lineTo (w, h);
        return true;
    case 'U':
    {
        // With r at half the width the arc exactly spans the two stems. Going from 1.5 pi down to
        // 0.5 pi leads from nine o'clock through the bottom to three o'clock; an increasing angle
        // would arch over the top instead.
        const float r = 0.5f * w;
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.0f, h - r);
        p.addCentredArc (r, h - r, r, r, 0.0f, 1.5f * pi, 0.5f * pi, false);
        p.lineTo (w, 0.0f);
        return true;
    }
    case 'N':
        // Three strokes: a mitred joint at the diagonal's acute corners would spike out.
        p.startNewSubPath (0.0f, h);
        p.lineTo (0.0f, 0.0f);
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (w, h);
        p.startNewSubPath (w, h);
        p.lineTo (w, 0.0f);
        return true;
    case 'E':
        p.startNewSubPath (w, 0.0f);
        p.lineTo (0.0f, 0.0f);
        p.lineTo (0.0f, h);
        p.lineTo (w, h);
        p.startNewSubPath (0.0f, 0.5f * h);
        p.lineTo (0.8f * w, 0.5f * h);
        return true;
    default:
        return false;
    }
}

// One word of the wordmark: its letters on a fixed pitch, stroked, filled with a vertical
// gradient over the area.
void drawWordmarkWord (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& word, float offset,
                       float pitch, juce::Colour top, juce::Colour bottom)
{
    const float h = area.getHeight();
    // The stroke is centred on the letters' lines, so half of it falls outside them. Taking one
    // full stroke off the box here and shifting by half a stroke below keeps the horizontal bars
    // within the area: h = 20 gives a 3.7 stroke and a letter box 16.3 high by 13.9 wide.
    const float stroke = std::max (0.185f * h, 1.1f);
    const float letterHeight = h - stroke, letterWidth = 0.88f * h - stroke;
    juce::Path letters;
    for (int i = 0; i < word.length(); ++i)
    {
        juce::Path letter;
        float advance = 0.0f;
        if (wordmarkLetter (word[i], letterWidth, letterHeight, letter, advance))
            letters.addPath (letter, juce::AffineTransform::translation ((float)i * pitch, 0.0f));
    }
    juce::Path outline;
    juce::PathStrokeType (stroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, letters);
    outline.applyTransform (
        juce::AffineTransform::translation (area.getX() + offset + stroke * 0.5f, area.getY() + stroke * 0.5f));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillPath (outline);
}
} // namespace

// Sizes follow the area's height alone, so the area should be at least 0.866 times as wide as it
// is high. Painting runs back to front: dark hexagon, three facets of the mark, ring, then the
// glow over the ring.
void OrluneEQVisuals::drawIdentityGlyph (juce::Graphics& g, juce::Rectangle<float> area,
                                         const OrluneUI::OrluneEQMaterial& m)
{
    const auto c = area.getCentre();
    const float R = area.getHeight() * 0.5f;
    const float t = std::max (0.13f * R, 1.2f);
    const auto ring = identityHexagon (c, R - t * 0.5f);

    g.setGradientFill (
        juce::ColourGradient (m.accentInk.darker (0.4f), 0.0f, area.getY(), m.accentInk, 0.0f, area.getBottom(), false));
    g.fillPath (identityHexagon (c, R - 1.6f * t));

    const float M = 0.62f * R;
    // The three facets share the inner point and together fill the large triangle without overlap,
    // which holds as long as inner stays inside it.
    const juce::Point<float> apex (c.x, c.y - 0.95f * M), left (c.x - 0.82f * M, c.y + 0.62f * M),
        right (c.x + 0.82f * M, c.y + 0.62f * M), inner (c.x + 0.08f * M, c.y + 0.3f * M);
    g.setGradientFill (juce::ColourGradient (m.glyphMarkTop, apex, m.glyphMarkBottom, left, false));
    g.fillPath (identityTriangle (apex, left, inner));
    g.setGradientFill (
        juce::ColourGradient (m.glyphMarkTop.darker (0.55f), apex, m.glyphMarkBottom.darker (0.3f), right, false));
    g.fillPath (identityTriangle (apex, inner, right));
    g.setColour (alphaScaled (m.glyphMarkBottom, 0.9f));
    g.fillPath (identityTriangle (left, inner, right));

    const auto bounds = ring.getBounds();
    g.setGradientFill (
        juce::ColourGradient (m.glyphRingTop, 0.0f, bounds.getY(), m.glyphRingBottom, 0.0f, bounds.getBottom(), false));
    g.strokePath (ring, juce::PathStrokeType (t));
    // The glow reuses the ring's line at 2.6 times its width, so it spills past the area's top and
    // bottom; a clip fitted tightly to the area cuts it.
    g.setColour (alphaScaled (m.glow, 0.35f));
    g.strokePath (ring, juce::PathStrokeType (2.6f * t));
}

void OrluneEQVisuals::drawWordmark (juce::Graphics& g, juce::Rectangle<float> area,
                                    const OrluneUI::OrluneEQMaterial& m)
{
    // The width holds 7.73 pitches: six letters one pitch apart, then the second word at 6.45 with
    // a tighter 0.74 pitch. For a width of 154.6, p is 20 and E and Q start at 129 and 143.8.
    // Letter size comes from the height, so a tall, narrow area makes the letters collide.
    const float p = area.getWidth() / 7.73f;
    drawWordmarkWord (g, area, "ORLUNE", 0.0f, p, m.wordmarkTop, m.wordmarkBottom);
    drawWordmarkWord (g, area, "EQ", 6.45f * p, 0.74f * p, m.wordmarkSuffixTop, m.wordmarkSuffixBottom);
}

// x is the dot's centre. The row is fixed at y = 218, so the caller has to draw in coordinates
// where that is the title line. The other y values are offsets from it (215.9 and 220.1 are one
// dot radius of 2.1 away) and must move with it.
void OrluneEQVisuals::drawSectionTitle (juce::Graphics& g, float x, const juce::String& title, juce::Colour colour,
                                        const OrluneUI::OrluneEQMaterial& m)
{
    g.setColour (alphaScaled (colour, 0.35f));
    g.fillEllipse (x - 3.99f, 214.01f, 7.98f, 7.98f);
    g.setGradientFill (
        juce::ColourGradient (colour.brighter (0.35f), x - 0.84f, 215.9f, colour.darker (0.15f), x + 0.84f, 220.1f, false));
    g.fillEllipse (x - 2.1f, 215.9f, 4.2f, 4.2f);
    drawTextCapCentred (g, title, x + 9.0f, 200.0f, 218.0f, font (7.6f, Weight::SemiBold, 0.16f), m.controlText,
                        juce::Justification::left, 0.86f);
}

void OrluneEQVisuals::drawVerticalDivider (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour)
{
    if (bottom <= top)
        return;
    juce::ColourGradient gradient (alphaScaled (colour, 0.2f), 0.0f, top, alphaScaled (colour, 0.2f), 0.0f, bottom,
                                   false);
    // Full colour holds from 15% to 85% of the height and thins towards both ends: a line from 100
    // to 200 is solid between 115 and 185.
    gradient.addColour (0.15, colour);
    gradient.addColour (0.85, colour);
    g.setGradientFill (gradient);
    g.fillRect (x - 0.5f, top, 1.0f, bottom - top);
}
} // namespace Zuzorudiv
