/*
 * Draws the unison strip as a bevelled hexagonal plate with a screen, a sliding cursor and a row
 * of sixteen voice pips. applyMaterials() fills the palette, and has to run again when the theme
 * changes. For each paint layoutFor() turns the slider's bounds and the strip's glide position,
 * voice count and pulse into rectangles and strengths. drawLinearSlider() then paints them from
 * back to front, so the order of its blocks decides what covers what. The strip's state is only
 * read here, never changed.
 */
#include "ui/panels/OscillatorPanel.h"

#include <cmath>

namespace
{
// A fraction as an alpha byte: 0 at or below 0, 255 at or above 1.
juce::uint8 stripAlpha (float fraction)
{
    // Written as a negation so that NaN, which fails every comparison, also ends as 0 instead of
    // reaching the rounding.
    if (! (fraction > 0.0f))
        return 0;
    return fraction >= 1.0f ? (juce::uint8)255 : (juce::uint8)juce::roundToInt (255.0f * fraction);
}

juce::Colour stripAlphaScaled (juce::Colour colour, float factor)
{
    // Capped at 255 because a larger number would wrap in the byte: alpha 200 times 1.33 is 266
    // and becomes 255, while 31 times 1.33 becomes 41. There is no lower cap, so the factor must
    // not be negative.
    return colour.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor)));
}

// The strip's one shape: flat top and bottom, pointed ends at mid-height.
juce::Path stripHexagon (float bx, float by, float bw, float bh, float chamfer)
{
    // The chamfer is how far the two points reach in from the ends. It must stay at or below half
    // the width, or the top and bottom edges run backwards and cross; callers limit it for that
    // reason.
    juce::Path path;
    path.startNewSubPath (bx + chamfer, by);
    path.lineTo (bx + bw - chamfer, by);
    path.lineTo (bx + bw, by + bh / 2.0f);
    path.lineTo (bx + bw - chamfer, by + bh);
    path.lineTo (bx + chamfer, by + bh);
    path.lineTo (bx, by + bh / 2.0f);
    path.closeSubPath();
    return path;
}

juce::Path stripHexagon (juce::Rectangle<float> box, float chamfer)
{
    return stripHexagon (box.getX(), box.getY(), box.getWidth(), box.getHeight(), chamfer);
}

juce::Path shiftedPath (juce::Path path, float dx, float dy)
{
    // The path came in by value, so the caller's outline stays where it was and can be drawn
    // again.
    path.applyTransform (juce::AffineTransform::translation (dx, dy));
    return path;
}

void stripLine (juce::Graphics& g, float x1, float y1, float x2, float y2, juce::Colour colour)
{
    g.setColour (colour);
    g.drawLine (x1, y1, x2, y2, 1.0f);
}

} // namespace

OscillatorPanel::UnisonModeStripLookAndFeel::UnisonModeStripLookAndFeel()
{
    // Default materials give each palette colour a value before the first paint.
    applyMaterials ({});
}

void OscillatorPanel::UnisonModeStripLookAndFeel::applyMaterials (const OrluneUI::ThemeMaterials& materials)
{
    // Only tone 1 takes its colours from the theme; any other tone gets the fixed dark palette
    // below. Both branches must set the same ten colours, or one left out would keep its value
    // from the previous theme.
    if (materials.shell.tone == 1)
    {
        const auto& screen = materials.display;
        const auto& shell = materials.shell;
        plateTop = screen.bezel.brighter (0.06f);
        plateBottom = screen.screenDeep;
        wellTop = screen.screenTintTop;
        wellBottom = screen.screenTintBottom;
        plateOutline = stripAlphaScaled (screen.glassEdge, 1.1f);
        plateEdge = stripAlphaScaled (shell.shadow, 0.85f);
        pipFill = screen.screen.withAlpha ((juce::uint8)178);
        pipOutline = stripAlphaScaled (shell.highlightStrong, 0.55f);
        bandLineDark = stripAlphaScaled (shell.shadow, 0.55f);
        bandLineLight = stripAlphaScaled (screen.glassEdge, 0.55f);
        return;
    }
    const juce::Colour plate (0xFF0B0D12u);
    plateTop = plate.brighter (0.14f);
    plateBottom = plate.darker (0.14f);
    wellTop = juce::Colours::black.withAlpha ((juce::uint8)0xF2);
    wellBottom = juce::Colour (0xFF111317u);
    plateOutline = juce::Colours::white.withAlpha ((juce::uint8)0x1F);
    plateEdge = juce::Colours::black.withAlpha ((juce::uint8)0x8C);
    pipFill = juce::Colours::black.withAlpha ((juce::uint8)0x66);
    pipOutline = juce::Colours::white.withAlpha ((juce::uint8)0x14);
    bandLineDark = juce::Colours::black.withAlpha ((juce::uint8)0x59);
    bandLineLight = juce::Colours::white.withAlpha ((juce::uint8)0x0F);
}

OscillatorPanel::UnisonModeStripLookAndFeel::Layout
OscillatorPanel::UnisonModeStripLookAndFeel::layoutFor (int x, int y, int width, int height, const UnisonModeStrip& strip)
{
    Layout out;
    // The half pixel puts the one-pixel outline on pixel centres, where it draws sharply, and the
    // size less one keeps its far edge inside the bounds.
    const float X = (float)x + 0.5f, Y = (float)y + 0.5f;
    const float W = (float)juce::jmax (width - 1, 0), H = (float)juce::jmax (height - 1, 0);
    // Returns before drawn is set, which tells drawLinearSlider() to paint nothing. The smallest
    // strip that gets drawn is therefore 11 by 11.
    if (W < 10.0f || H < 10.0f)
        return out;
    out.drawn = true;

    // How far the plate's ends slant. drawLinearSlider() repeats this formula, so the two must
    // change together.
    const float k = juce::jmin (0.2f * W, 0.55f * H);
    const float X2 = X + 2.0f, Y2 = Y + 2.0f, W2 = juce::jmax (W - 4.0f, 0.0f), H2 = juce::jmax (H - 4.0f, 0.0f);
    // Splits the well into screen and pip band. For bounds of 211 by 41, H2 is 36, the band takes
    // 7 and the screen 36 - 7 - 3.8 = 25.2. The band starts at 27.4, which leaves a gap of 2.2 for
    // the dividing lines, and 1.6 stays free below it.
    const float tb = juce::jmin (0.22f * H2, 7.0f);
    const float sh = juce::jmax (H2 - tb - 3.8f, 0.0f);
    out.well = {X2, Y2, W2, H2};
    out.screen = {X2, Y2, W2, sh};
    out.band = {X2, Y2 + H2 - tb - 1.6f, W2, tb};
    // Taken from the full width, not the inset one, to match the division in segmentIndexAt():
    // what is drawn as a segment is also what a click on it selects.
    out.segment = (float)width / (float)UnisonModeStrip::modeCount;
    // The amount by which the first and last segments shrink to stay clear of the slanted ends.
    // With 211 by 41 it is the smaller of 15.4 and 6.63.
    out.narrowing = juce::jmin (0.7f * k, 0.22f * out.segment);

    // The clamp keeps the colour lookup in range. Position 2.25 mixes a quarter of colour 3 into
    // colour 2, so the tint travels with the glide. At 6 the upper neighbour would be 7 and is
    // held at 6.
    const float p = juce::jlimit (0.0f, 6.0f, strip.displayedPosition);
    const int lo = (int)std::floor (p);
    out.active = strip.modeColours[(size_t)lo].interpolatedWith (strip.modeColours[(size_t)juce::jmin (lo + 1, 6)],
                                                                 p - (float)lo);
    // Maps 1..16 voices to 0..1, so 4 voices give 0.2. The glow and alpha formulas use it to grow
    // stronger with the voice count.
    const float vn = (float)(juce::jlimit (1, 16, strip.voiceCount) - 1) / 15.0f;
    // For 4 voices and a pulse of 0.5 this is 0.28 * 1.025 * 0.83, about 0.24. It reaches about
    // 0.5 with 16 voices at the peak of the pulse.
    out.topGlowAlpha = juce::jlimit (0.0f, 1.0f, 0.28f * (0.9f + 0.25f * strip.pulse) * (0.65f + 0.9f * vn));
    out.litPips = juce::jlimit (0, 16, strip.voiceCount);

    const float m = out.narrowing, s = out.segment;
    // Weights for the narrowing at either end: ea falls from 1 to 0 between positions 0 and 1, and
    // eb rises from 0 to 1 between 5 and 6. The cursor thus changes width gradually as it glides.
    // At 0 its left side moves in by m, at 5.5 its right side by half of m, and from 1 to 5 it has
    // full width.
    const float ea = juce::jlimit (0.0f, 1.0f, 1.0f - p), eb = juce::jlimit (0.0f, 1.0f, p - 5.0f);
    out.cursor = {(float)x + p * s + 2.0f + m * ea, Y2 + 1.6f, juce::jmax (s - 4.0f, 0.0f) - m * ea - m * eb,
                  juce::jmax (sh - 3.2f, 0.0f)};
    return out;
}

void OscillatorPanel::UnisonModeStripLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                                     int height, float, float, float,
                                                                     juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The hover, voice and pulse data exist only on the strip, so any other slider given this
    // look-and-feel is left unpainted.
    auto* strip = dynamic_cast<UnisonModeStrip*> (&slider);
    if (strip == nullptr)
        return;
    const auto L = layoutFor (x, y, width, height, *strip);
    if (! L.drawn)
        return;

    // Repeats the plate geometry of layoutFor(), which the layout doesn't carry. The sizes need no
    // lower limit here, since a drawn layout guarantees at least 10 each way.
    const float X = (float)x + 0.5f, Y = (float)y + 0.5f;
    const float W = (float)(width - 1), H = (float)(height - 1);
    const float k = juce::jmin (0.2f * W, 0.55f * H);
    const float X2 = L.well.getX(), Y2 = L.well.getY(), W2 = L.well.getWidth(), H2 = L.well.getHeight();
    const float R2 = X2 + W2, B2 = Y2 + H2, k2 = juce::jmax (k - 2.0f, 0.0f);
    const float sh = L.screen.getHeight(), tb = L.band.getHeight(), s = L.segment, m = L.narrowing;
    const bool hover = strip->isMouseOver (false);
    const auto A = L.active;
    const float vn = (float)(juce::jlimit (1, 16, strip->voiceCount) - 1) / 15.0f, pulse = strip->pulse;
    const juce::PathStrokeType thin (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType wide (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // Three limits on the chamfer: half the height keeps the points from becoming too flat, 0.45
    // of the width keeps the corners from crossing, and k is the wanted slant.
    const auto plate = stripHexagon (X, Y, W, H, juce::jmin (H / 2.0f, 0.45f * W, k));
    const auto well = stripHexagon (X2, Y2, W2, H2, juce::jmin (H2 / 2.0f, 0.45f * W2, k2));
    const juce::Rectangle<float> bevelBox (X2 + 0.8f, Y2 + 0.8f, juce::jmax (W2 - 1.6f, 0.0f),
                                           juce::jmax (H2 - 1.6f, 0.0f));
    const auto bevel = stripHexagon (bevelBox, juce::jmin (bevelBox.getHeight() / 2.0f, 0.45f * bevelBox.getWidth(),
                                                           juce::jmax (k2 - 0.8f, 0.0f)));

    // Plate, outline and edge.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x61));
    // The shadow goes down first, and the plate then covers all of it but the offset rim at the
    // right and bottom.
    g.fillPath (shiftedPath (plate, 1.2f, 1.6f));
    g.setGradientFill (juce::ColourGradient (plateTop.brighter (hover ? 0.02f : 0.0f), X, Y, plateBottom,
                                             X + W, Y + H, false));
    g.fillPath (plate);
    g.setColour (hover ? stripAlphaScaled (plateOutline, 1.33f) : plateOutline);
    g.strokePath (plate, thin);
    g.setColour (plateEdge);
    g.strokePath (shiftedPath (plate, 0.6f, 0.8f), thin);

    // The well with its bevel and the lines above the pip band.
    g.setGradientFill (juce::ColourGradient (wellTop, X2, Y2, wellBottom, R2, B2, false));
    g.fillPath (well);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x8C));
    g.strokePath (bevel, wide);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x52));
    g.strokePath (shiftedPath (bevel, 0.5f, 0.7f), wide);
    // Puts the dark line in the gap under the screen and the light one a pixel lower, at the
    // band's upper edge, so the pair reads as a groove.
    const float y1 = Y2 + sh + 1.21f;
    stripLine (g, X2 + 6.0f, y1, R2 - 6.0f, y1, bandLineDark);
    stripLine (g, X2 + 6.0f, y1 + 1.0f, R2 - 6.0f, y1 + 1.0f, bandLineLight);

    // The screen.
    {
        // The clip set here ends with this block; without the restore the pips below the screen
        // would be cut away.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (well);
        // The integer rectangle is rounded outwards, so the clip never cuts a part of a pixel off
        // the screen's edges.
        g.reduceClipRegion (L.screen.getSmallestIntegerContainer());
        // Each diagonal shifts right by the screen's height, so the series starts that far to the
        // left and ends that far to the right. Otherwise the corners would stay without lines.
        for (float xs = X2 - sh; xs < R2 + sh; xs += 7.0f)
            stripLine (g, xs, Y2, xs + sh, Y2 + sh, juce::Colours::white.withAlpha ((juce::uint8)0x05));
        for (float xs = X2 - sh; xs < R2 + sh; xs += 7.0f)
            stripLine (g, xs, Y2 + sh, xs + sh, Y2, juce::Colours::white.withAlpha ((juce::uint8)0x03));

        // Transparent at both ends with the active colour in the middle, so the thin glow line
        // fades out towards the slanted ends.
        juce::ColourGradient glow (juce::Colours::transparentBlack, X2, 0.0f, juce::Colours::transparentBlack, R2,
                                   0.0f, false);
        glow.addColour (0.5, A.withAlpha (stripAlpha (L.topGlowAlpha)));
        g.setGradientFill (glow);
        g.fillPath (stripHexagon (X2, Y2 + 2.0f, W2, 1.0f, juce::jmin (0.5f, 0.45f * W2, 0.35f * k2)));

        // Tip and base distances of the two faint arrows, measured from the well's ends. The tip
        // lies further in, so both point to the centre.
        const float ym = Y2 + sh / 2.0f, a = 0.62f * k2, b = 0.18f * k2;
        juce::Path arrows;
        arrows.addTriangle (X2 + a, ym, X2 + b, ym - 2.2f, X2 + b, ym + 2.2f);
        arrows.addTriangle (R2 - a, ym, R2 - b, ym - 2.2f, R2 - b, ym + 2.2f);
        g.setColour (A.withAlpha ((juce::uint8)0x12));
        g.fillPath (arrows);

        // Six dividers part seven segments. A dark line with a light one beside it looks engraved.
        for (int i = 1; i <= 6; ++i)
        {
            const float xd = (float)x + (float)i * s;
            stripLine (g, xd, Y2 + 2.4f, xd, Y2 + sh - 2.4f, juce::Colours::black.withAlpha ((juce::uint8)0x57));
            stripLine (g, xd + 1.0f, Y2 + 2.4f, xd + 1.0f, Y2 + sh - 2.4f,
                        juce::Colours::white.withAlpha ((juce::uint8)0x0F));
        }

        const int h = strip->hoveredIndex;
        // The selected segment gets no hover outline, since the cursor lies there or is on its
        // way. The test uses the slider's value, not the gliding position, so the outline goes as
        // soon as the choice is made.
        if (h >= 0 && h <= 6 && h != juce::roundToInt (strip->getValue()))
        {
            juce::Rectangle<float> box ((float)x + (float)h * s + 2.0f, Y2 + 1.6f, juce::jmax (s - 4.0f, 0.0f),
                                        juce::jmax (sh - 3.2f, 0.0f));
            // The end segments are trimmed by the same amount as the cursor when it rests there,
            // so outline and cursor coincide.
            if (h == 0)
                box = box.withTrimmedLeft (m);
            if (h == 6)
                box.setWidth (box.getWidth() - m);
            g.setColour (strip->modeColours[(size_t)h].withAlpha ((juce::uint8)0x6B));
            g.strokePath (stripHexagon (box, juce::jmax (juce::jmin (box.getHeight() / 2.0f, box.getWidth() / 4.0f), 0.0f)),
                          thin);
        }

        const auto cursor = L.cursor;
        const float cw = cursor.getWidth(), ch = cursor.getHeight();
        // Strength of the halo, between 0.595 for one voice at the pulse's low point and 1.8 for
        // sixteen at its peak. At 1.8 the outer halo's alpha is 0.03 * 1.8, which is 14 of 255.
        const float G = (0.7f + 0.8f * vn) * (0.85f + 0.35f * pulse);
        // Builds a halo around the cursor. The chamfer grows along with the box but is limited by
        // the enlarged size, so the outline can't fold over on a narrow segment.
        const auto grown = [&] (float dx, float dy, float extra)
        {
            const auto box = cursor.expanded (dx, dy);
            return stripHexagon (box, juce::jmin (box.getHeight() / 2.0f, 0.45f * box.getWidth(),
                                                  extra + juce::jmin (cw / 4.0f, 0.55f * ch)));
        };
        // The wide faint halo comes before the tighter, stronger one and the body last, so the
        // light builds up towards the cursor.
        g.setColour (A.withAlpha (stripAlpha (0.03f * G)));
        g.fillPath (grown (1.6f, 0.9f, 0.6f));
        g.setColour (A.withAlpha (stripAlpha (0.06f * G)));
        g.fillPath (grown (0.8f, 0.45f, 0.3f));
        const auto body = stripHexagon (cursor, juce::jmax (juce::jmin (cw / 4.0f, ch / 2.0f), 0.0f));
        g.setGradientFill (juce::ColourGradient (A.withAlpha (stripAlpha ((0.84f + 0.1f * vn) * (0.92f + 0.08f * pulse))),
                                                 cursor.getX(), cursor.getY(),
                                                 A.darker (0.7f).withAlpha ((juce::uint8)0xF2), cursor.getX(),
                                                 cursor.getBottom(), false));
        g.fillPath (body);
        // The highlight along the top edge dims while the mouse button is down, which makes the
        // cursor look pressed.
        stripLine (g, cursor.getX() + 1.0f, cursor.getY() + 1.0f, cursor.getRight() - 1.0f, cursor.getY() + 1.0f,
                    juce::Colours::white.withAlpha ((juce::uint8)(strip->isMouseButtonDown() ? 0x1A : 0x2E)));
        g.setColour (A.withAlpha ((juce::uint8)0xA6));
        g.strokePath (body, thin);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x38));
        g.strokePath (body, thin);
    }

    // The voice pips.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (well);
        g.reduceClipRegion (L.band.getSmallestIntegerContainer());
        // Sixteen equal slots inside a margin of 3 at each side. A well 206 wide gives a pitch of
        // 12.5 and pips of 11.8. The 0.35 added to each left edge is half the 0.7 gap, which
        // centres the pip in its slot.
        const float pitch = juce::jmax (W2 - 6.0f, 0.0f) / 16.0f, pw = juce::jmax (pitch - 0.7f, 0.0f);
        // The top is the band's own top plus 0.6, half of the 1.2 taken off the height, so the
        // pips sit in the middle of the band.
        const float ph = juce::jmax (tb - 1.2f, 0.0f), py = B2 - tb - 1.6f + 0.6f;
        const float chamfer = juce::jmin (ph / 2.0f, 0.3f * pw);
        // At sixteen voices and full pulse the product is about 1.1, which stripAlpha() holds at
        // 255.
        const auto lit = A.withAlpha (stripAlpha ((0.64f + 0.3f * vn) * (0.92f + 0.25f * pulse)));
        const auto shine = juce::Colours::white.withAlpha ((juce::uint8)0x2E);
        const float r = juce::jmax (0.08f * pw, 0.8f);
        for (int i = 0; i < 16; ++i)
        {
            const float left = X2 + 3.0f + 0.35f + (float)i * pitch;
            const auto pip = stripHexagon (left, py, pw, ph, chamfer);
            // Painted under lit pips as well, because the lit colour is usually translucent and
            // would otherwise show the well through it.
            g.setColour (pipFill);
            g.fillPath (pip);
            if (i < L.litPips)
            {
                g.setColour (lit);
                g.fillPath (pip);
                g.setColour (shine);
                // The shine is centred 0.3 across and 0.28 down the pip; its radius has a floor of
                // 0.8 so that it stays visible on narrow pips.
                g.fillEllipse (left + 0.3f * pw - r, py + 0.28f * ph - r, 2.0f * r, 2.0f * r);
                g.strokePath (pip, thin);
            }
            else
            {
                g.setColour (pipOutline);
                g.strokePath (pip, thin);
            }
        }
    }
}
