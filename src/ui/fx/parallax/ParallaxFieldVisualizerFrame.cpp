// The parallax field's frame and well, its headers, chips and meter cells, their texts and the
// bypass overlay.

#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/fx/parallax/ParallaxFieldPaint.h"

#include <cmath>

namespace Zuzorudiv
{
using namespace orlune::ui::parallax;

// Draws the chrome around the parallax field in layers. paintFrame builds the body, rim and well
// inside a kept image and lays it first, since its opaque interior replaces whatever is under it.
// The headers and meter cells then go on top, reading the shared `smoothed` telemetry and
// splitting their work by a mask of fixed and live parts, so the two can be painted separately.
// Their strings sit in member caches that are rebuilt when the shown number changes. `viewMode`
// picks fonts, corner cuts and heights throughout, and the bypass veil belongs over the finished
// picture.
juce::Path ParallaxFieldVisualizer::makeFacetPath (Rect area, float cut)
{
    // An area without width or height gives an empty path, which fills and strokes as nothing, so
    // callers may pass collapsed rectangles.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return {};
    // From 3 px up, the cut is held to a quarter of the shorter side so opposite corners cannot
    // meet: a cut of 11 on an area 20 px high becomes 5.
    const float c = cut < 3.0f ? 3.0f : juce::jmin (cut, 0.25f * juce::jmin (area.getWidth(), area.getHeight()));
    return OrluneUI::ArpCore::chamferedOctagon (area, c);
}

// Fakes a blurred stroke by laying wider and fainter strokes over each other. With 4 passes the
// widths are the base plus 0, 2.5, 5 and 7.5 px, at 1, 0.75, 0.5 and 0.25 of the peak alpha.
// addSoftStrokePasses repeats these numbers for the half-resolution glow layer, so a change here
// has to be made there too.
void ParallaxFieldVisualizer::drawSoftPathStroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                                  float baseWidth, int passes)
{
    const float a0 = colour.getFloatAlpha() * 0.14f;
    for (int k = passes; k >= 1; --k)
    {
        const float t = (float)k / (float)passes;
        g.setColour (at (colour, t * a0));
        g.strokePath (path, juce::PathStrokeType (baseWidth + (1.0f - t) * 10.0f, juce::PathStrokeType::beveled,
                                                  juce::PathStrokeType::rounded));
    }
}

// Stacks filled ellipses, each larger and fainter than the last, so the middle, which all of them
// cover, ends up brightest. With 3 steps the horizontal growth is 0, 8.7 and 17.3 px at 1, 2/3 and
// 1/3 of the peak alpha. drawGlowInto must keep the same numbers.
void ParallaxFieldVisualizer::drawGlow (juce::Graphics& g, Rect base, juce::Colour colour, float alpha, int steps)
{
    // The alpha is clamped and rounded to one of 255 levels before it is scaled to the peak.
    const float a0 = (float)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f) / 255.0f * 0.12f;
    for (int i = 0; i < steps; ++i)
    {
        const float t = (float)i / (float)steps;
        g.setColour (at (colour, a0 * (1.0f - t)));
        // The path is a member shared by all rings; without the clear, each fill would contain the
        // earlier ellipses as well.
        ringPath.clear();
        ringPath.addEllipse (grown (base, 26.0f * t, 18.0f * t));
        g.fillPath (ringPath);
    }
}

// The first matching test wins, so the order is part of the result. Width 0.8 with depth 0.6 gives
// 1, but with depth 0.5 it falls through to 2; width and depth both at 0.7 also give 2, because
// width is tested before depth alone. The bounds are strict, and readings that pass no test give
// 5.
int ParallaxFieldVisualizer::descriptorIndexFor (const Telemetry& v)
{
    if (v.centerLock > 0.72f && v.width < 0.48f)
        return 0;
    if (v.width > 0.78f && v.depth > 0.56f)
        return 1;
    if (v.width > 0.68f)
        return 2;
    if (v.depth > 0.68f)
        return 3;
    if (v.air > 0.6f)
        return 4;
    return 5;
}

const juce::String& ParallaxFieldVisualizer::descriptorFor (const Telemetry& v)
{
    // The order must follow the indices of descriptorIndexFor. The array is static, so the
    // returned reference outlives the call.
    static const juce::String words[] = {"FOCUSED", "IMMERSIVE", "WIDE", "DEEP", "AIRLIT", "BALANCED"};
    return words[descriptorIndexFor (v)];
}

// A positive number gets an explicit plus, while zero stays bare: 0.25 gives "+25", -0.25 gives
// "-25" and 0.004 rounds to "0". The sign is chosen after rounding, so "+0" cannot appear.
juce::String ParallaxFieldVisualizer::skewText (float skew)
{
    const int n = juce::roundToInt (100.0f * clampSigned (skew));
    return n > 0 ? "+" + juce::String (n) : juce::String (n);
}

juce::String ParallaxFieldVisualizer::correlationText (float correlation)
{
    // Neither embedded face has the Greek rho: the field's texts are drawn in DejaVu Sans.
    return juce::String::fromUTF8 ("\xcf\x81 ") + juce::String (correlation, 2);
}

const juce::String& ParallaxFieldVisualizer::numberText (NumberText& slot, int value, const char* prefix,
                                                         const char* suffix)
{
    // Only the number is compared, not the prefix or suffix. The skew cell can still vary its
    // prefix, because its plus sign follows from the number itself.
    if (slot.shown != value)
    {
        slot.shown = value;
        slot.text = juce::String (prefix) + juce::String (value) + suffix;
    }
    // The reference points into the slot, so it holds the new text once the same slot is given
    // another number. Texts needed at the same time must come from different slots.
    return slot.text;
}

void ParallaxFieldVisualizer::paintFrame (juce::Graphics& g, const FieldPalette& p, bool light,
                                          const OrluneUI::ThemeMaterials& m, float a, Rect viewport, bool rimOnly)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    const bool expanded = viewMode == 1;
    OrluneUI::LayerKey key;
    // Every value that paintLayer and paintWell read has to be in this key, the view mode and
    // viewport included; an input left out would let an outdated image be reused after it changes.
    key.add (W).add (H).add ((std::uint32_t)viewMode).add (a).add (p.bodyTop).add (p.bodyBottom).add (p.accent)
        .add (p.rim).add (m.shell.shadow).add (m.shell.highlightStrong).add ((std::uint32_t)(light ? 1 : 0))
        .add (p.wellTop).add (p.wellBottom).add (viewport);
    // The frame is kept twice: with alpha for the rim (the outline, the shadow), which blends
    // as usual, and without it for the opaque interior, whose copy replaces the pixels there
    // (the corners that copy gets wrong lie outside the interior and are never laid).
    const auto interior = opaqueInterior (p);
    const auto paintLayer = [&] (juce::Graphics& layer)
    {
        // The half-pixel inset puts the middle of a 1 px stroke on pixel centres, so the outline
        // covers whole pixels and stays within the component.
        const auto outer = makeFacetPath ({0.5f, 0.5f, W - 1.0f, H - 1.0f}, expanded ? 11.0f : 8.0f);
        const auto inner = makeFacetPath ({2.5f, 2.5f, juce::jmax (0.0f, W - 5.0f), juce::jmax (0.0f, H - 5.0f)},
                                          expanded ? 9.0f : 6.5f);
        juce::DropShadow (light ? atByte (m.shell.shadow, 0x47) : atByte (juce::Colours::black, 0x8F), 12, {0, 4})
            .drawForPath (layer, outer);
        layer.setGradientFill (juce::ColourGradient (p.bodyTop, 0.5f, 0.5f, p.bodyBottom, W - 0.5f, H - 0.5f, false));
        layer.fillPath (outer);
        // These fills are slightly translucent, so a trace of the body gradient beneath shows
        // through.
        const auto innerTop = light ? atByte (p.bodyTop, 0xF5) : juce::Colour (0xfa081219);
        const auto innerBottom = light ? atByte (p.bodyBottom, 0xFB) : juce::Colour (0xfe04080e);
        layer.setGradientFill (juce::ColourGradient (innerTop, 2.5f, 2.5f, innerBottom, W - 2.5f, H - 2.5f, false));
        layer.fillPath (inner);

        // The sheen is 26 or 18 px high but never passes the space left in a low component: at a
        // height of 30 it is 9 px.
        const Rect sheen (12.5f, 10.5f, juce::jmax (0.0f, W - 25.0f),
                          juce::jmin (juce::jmax (0.0f, H - 21.0f), expanded ? 26.0f : 18.0f));
        fillVerticalGradient (layer, sheen, at (juce::Colours::white, 0.055f * a), transparentWhite, 8.0f);

        // The glow rests 12.5 px above the bottom edge. At a height of 100 in the expanded view,
        // `floor` is 75 and `eh` 30, so the ellipse runs from 57.5 to 87.5.
        const float floor = juce::jmax (0.0f, H - 25.0f);
        const float eh = juce::jmin (floor, expanded ? 30.0f : 18.0f);
        drawGlow (layer, {16.5f, 12.5f + floor - eh, juce::jmax (0.0f, W - 33.0f), eh}, p.accent, 0.05f * a, 3);

        // The rim and highlight are stroked after the fills and glow, which would otherwise cover
        // the inner half of each line.
        layer.setColour (atByte (p.rim, light ? 0xBD : 0xE6));
        layer.strokePath (inner, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        layer.setColour (at (light ? m.shell.highlightStrong : juce::Colours::white, a * (light ? 0.34f : 0.05f)));
        layer.strokePath (outer, juce::PathStrokeType (1.0f));
        // The viewport's shadow, fills and sheen.
        paintWell (layer, viewport, p.wellTop, p.wellBottom, a);
    };
    // Without an opaque interior the whole frame is blended in one go and `rimOnly` has no effect.
    // paintLiveInPlace gives up earlier in that case, so it does not depend on the flag here.
    if (interior.isEmpty())
    {
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer);
        return;
    }
    {
        // The scope restores the clip before the interior is drawn; if the exclusion stayed in
        // force, the second clip would leave nothing to paint.
        juce::Graphics::ScopedSaveState rim (g);
        g.excludeClipRegion (interior);
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer);
    }
    // paintLiveInPlace asks for the rim alone because it copies its own kept pixels over the
    // interior right afterwards.
    if (!rimOnly)
    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (interior);
        frameLayer.draw (g, key, getLocalBounds().toFloat(), paintLayer, true);
    }
}

// Lays out four chips from both ends, with the word taking what is left. In a 400 px row they
// start at 0, 126, 268 and 334 and are 116, 132, 66 and 66 px wide. At 200 px the word's width
// comes to zero and drawGlassChip skips it, while the mix chip shrinks to 18 px.
void ParallaxFieldVisualizer::drawExpandedHeader (juce::Graphics& g, Rect row, const FieldPalette& p, float a,
                                                  int parts)
{
    const float x0 = row.getX(), y0 = row.getY(), cw = row.getWidth();
    const float chipH = juce::jmax (0.0f, row.getHeight() - 2.0f), top = y0 + 1.0f;
    const float c1 = juce::jmin (cw, 116.0f);
    const float rem = cw - c1, right = juce::jmin (rem, 132.0f);
    const float c3 = juce::jmin (right, 66.0f);
    if ((parts & fixedParts) != 0)
    {
        drawGlassChip (
            g, {x0, top, c1, chipH}, juce::Colour (0xff0b1722), p.ink,
            numberText (centerChip, juce::roundToInt (100.0f * finiteClamp01 (smoothed.centerLock)), "CENTER ", "%"),
            a);
        drawGlassChip (g, {x0 + c1 + 10.0f, top, juce::jmax (0.0f, rem - right - 20.0f), chipH},
                       juce::Colour (0xff0a141f), p.accent, descriptorFor (smoothed), a);
    }
    // The mix chip's edge lies over the correlation chip's: both go with the live parts.
    if ((parts & liveParts) != 0)
    {
        drawGlassChip (g, {x0 + cw - right, top, c3, chipH}, juce::Colour (0xff0b1622), p.accentAlt,
                       shownCorrelation(), a);
        drawGlassChip (g, {x0 + cw - right + c3, top, juce::jmax (0.0f, right - c3), chipH}, juce::Colour (0xff0d1925),
                       p.accent,
                       numberText (mixChip, juce::roundToInt (100.0f * finiteClamp01 (smoothed.mix)), "", "% MIX"), a);
    }
}

const juce::String& ParallaxFieldVisualizer::shownCorrelation()
{
    // Rounding to hundredths matches the two decimals shown, so 0.423 and 0.424 share one string.
    // The correlation chip and the CORR cell both read this cache.
    const int hundredths = juce::roundToInt (smoothed.correlation * 100.0f);
    if (hundredths != correlationHundredths)
    {
        correlationHundredths = hundredths;
        correlationShown = correlationText (smoothed.correlation);
    }
    return correlationShown;
}

// The compact header: the centre lock at the left and the mix at the right, each as wide as its
// text, and the field's word between them where it fits whole (a word cut to its first letter
// says nothing).
void ParallaxFieldVisualizer::drawCompactHeader (juce::Graphics& g, Rect row, const FieldPalette& p, bool light,
                                                 float a)
{
    const float hx = row.getX() + 2.0f, hy = row.getY(), hh = row.getHeight();
    const float hw = juce::jmax (0.0f, row.getWidth() - 4.0f);
    // Both texts are references into separate slots, so making the second leaves the first intact.
    const auto& centreText =
        numberText (centerChip, juce::roundToInt (100.0f * finiteClamp01 (smoothed.centerLock)), "CENTER ", "%");
    const auto& mixText = numberText (mixChip, juce::roundToInt (100.0f * finiteClamp01 (smoothed.mix)), "MIX ", "%");
    const auto& word = descriptorFor (smoothed);
    const auto widthOf = [] (const juce::Font& font, const juce::String& text)
    { return std::ceil (font.getStringWidthFloat (text)); };
    const auto& m = getActiveThemeMaterials();
    if (light)
    {
        // A chip's text lies 8 px inside it at either side.
        constexpr float padding = 18.0f, gap = 4.0f;
        // The 18 px of padding are the chip's 8 px text inset on both sides plus the 1 px trimmed
        // from either end below. The centre chip claims its width first and the mix chip gets at
        // most the rest.
        const float c1 = juce::jmin (hw, widthOf (chipCompact, centreText) + padding);
        const float c2 = juce::jmin (hw - c1, widthOf (chipCompact, mixText) + padding);
        const auto top = m.display.screenTintTop, text = m.display.label;
        drawGlassChip (g, {hx + 1.0f, hy, juce::jmax (0.0f, c1 - 2.0f), hh}, top, text, centreText, a);
        const float middle = hw - c1 - c2 - 2.0f * gap;
        // Suppose 200 px hold chips of 78 and 58: 56 px remain after the two gaps. A word 30 px
        // wide needs 48 and is shown, one 50 px wide needs 68 and is dropped.
        if (widthOf (chipCompact, word) + padding <= middle)
            drawGlassChip (g, {hx + c1 + gap, hy, middle, hh}, top, text, word, a);
        drawGlassChip (g, {hx + hw - c2 + 1.0f, hy, juce::jmax (0.0f, c2 - 2.0f), hh}, top, text, mixText, a);
        return;
    }

    if (hw > 0.0f)
    {
        g.setColour (at (juce::Colours::white, 0.045f * a));
        // The hairline's y is rounded to a whole pixel so that it does not smear over two rows.
        g.fillRect (hx, (float)juce::roundToInt (hy + hh - 1.0f), hw, 1.0f);
    }
    g.setFont (headerFont);
    const float c1 = juce::jmin (hw, widthOf (headerFont, centreText) + 6.0f);
    // Of these 14 px, 4 are trimmed from the pill, which leaves 5 px beside the text at either
    // end.
    const float c2 = juce::jmin (hw - c1, widthOf (headerFont, mixText) + 14.0f);
    g.setColour (at (p.ink, 0.62f * a));
    g.drawText (centreText, Rect (hx, hy, c1, hh).toNearestInt(), juce::Justification::centredLeft, false);
    const float middle = hw - c1 - c2;
    if (widthOf (headerFont, word) + 4.0f <= middle)
    {
        g.setColour (at (p.accent, 0.72f * a));
        g.drawText (word, Rect (hx + c1, hy, middle, hh).toNearestInt(), juce::Justification::centred, false);
    }

    const Rect pill (hx + hw - c2 + 2.0f, hy, juce::jmax (0.0f, c2 - 4.0f), hh);
    const float sm = finiteClamp01 (smoothed.mix);
    // The pill brightens with the mix: its fill alpha goes from 0.24 to 0.58 and its outline from
    // 0.58 to 0.88, both scaled by `a`. Clamping the mix first keeps them in those ranges.
    g.setGradientFill (juce::ColourGradient (at (p.accent, (0.24f + 0.34f * sm) * a), pill.getX(), pill.getY(),
                                             at (juce::Colour (0xff08121a), 0.86f * a), pill.getRight(),
                                             pill.getBottom(), false));
    g.fillRoundedRectangle (pill, 0.42f * hh);
    g.setColour (at (p.accentAlt, (0.58f + 0.30f * sm) * a));
    g.drawRoundedRectangle (pill, 0.42f * hh, 1.0f);
    g.setColour (at (p.ink, 0.96f * a));
    g.drawText (mixText, pill.toNearestInt(), juce::Justification::centred, false);
}

// In a light theme `top` and `text` are ignored and the theme's display colours are used instead,
// so the callers' dark literals matter in dark themes only. An area without width or height draws
// nothing, which the header layouts rely on when space runs out.
void ParallaxFieldVisualizer::drawGlassChip (juce::Graphics& g, Rect area, juce::Colour top, juce::Colour text,
                                             const juce::String& label, float alpha) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = isLight (m);
    const auto bodyTop = light ? at (m.display.screenTintTop, 0.94f * alpha) : at (top, 0.68f * alpha);
    const auto bodyBottom = light ? at (m.display.screenTintBottom, 0.98f * alpha)
                                  : at (juce::Colour (0xff060e15), 0.86f * alpha);
    const auto ink = light ? at (m.display.label, 0.98f * alpha) : at (text, 0.96f * alpha);
    const auto outline = light ? at (m.fxDisplays.signalBlue, 0.48f * alpha) : at (juce::Colours::white, 0.06f * alpha);

    g.setGradientFill (juce::ColourGradient (bodyTop, x, y, bodyBottom, x + w, y + h, false));
    g.fillRoundedRectangle (area, 0.45f * h);
    const Rect sheen (x + 1.0f, y + 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmin (juce::jmax (0.0f, h - 2.0f), 0.46f * h));
    fillVerticalGradient (g, sheen, at (juce::Colours::white, (light ? 0.075f : 0.11f) * alpha), transparentWhite,
                          0.38f * h);
    g.setColour (outline);
    g.drawRoundedRectangle (area, 0.45f * h, 1.0f);
    g.setColour (ink);
    // drawCompactHeader measures its light chips with chipCompact, so the font chosen here must
    // stay the same or the texts no longer fit their widths.
    g.setFont (viewMode == 1 ? chipExpanded : chipCompact);
    g.drawText (label, area.reduced (8.0f, 0.0f).toNearestInt(), juce::Justification::centred, false);
}

void ParallaxFieldVisualizer::drawStripCell (juce::Graphics& g, Rect area, const juce::String& label,
                                             const juce::String& value, float amount, juce::Colour accent, float alpha,
                                             bool bipolar) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const auto& m = getActiveThemeMaterials();
    const bool light = isLight (m);
    const auto white = juce::Colours::white;

    const auto top = light ? atByte (m.shell.surfaceRaised, 0xE6) : juce::Colour (0xe009131c);
    const auto bottom = light ? atByte (m.shell.surface, 0xF0) : juce::Colour (0xf0050911);
    g.setGradientFill (juce::ColourGradient (top, x, y, bottom, x + w, y + h, false));
    g.fillRoundedRectangle (area, 5.0f);

    // The text takes the upper 45% of the padded height and the bar sits at its bottom, at most 6
    // px high. A cell of 80 by 34 px gets a text row of 11.7 px and a bar 66 px wide from y + 24
    // to y + 30; the label has 40 px and the value the other 26.
    const float hi = juce::jmax (0.0f, h - 8.0f), lr = 0.45f * hi;
    const float bw = juce::jmax (0.0f, w - 14.0f), bh = juce::jmin (hi - lr, 6.0f);
    const float lw = juce::jmin (bw, 0.5f * w), by = y + 4.0f + hi - bh;

    g.setFont (viewMode == 1 ? cellExpanded : cellCompact);
    g.setColour (at (light ? m.shell.textSecondary : white, (light ? 0.78f : 0.58f) * alpha));
    g.drawText (label, Rect (x + 7.0f, y + 4.0f, lw, lr).toNearestInt(), juce::Justification::centredLeft, false);
    g.setColour (at (accent, 0.94f * alpha));
    g.drawText (value, Rect (x + 7.0f + lw, y + 4.0f, bw - lw, lr).toNearestInt(), juce::Justification::centredRight,
                false);

    g.setColour (at (light ? m.shell.voidColour : white, (light ? 0.30f : 0.05f) * alpha));
    g.fillRoundedRectangle ({x + 7.0f, by, bw, bh}, 3.0f);
    // A bipolar bar grows from the middle tick. On a 66 px bar, 0.5 becomes v = 0.75 and fills
    // 16.5 px to the right, and -0.5 becomes 0.25 and fills 16.5 px to the left. Zero leaves just
    // the tick.
    if (bipolar)
    {
        const float mx = x + 7.0f + bw * 0.5f;
        g.setColour (at (light ? m.shell.highlightStrong : white, (light ? 0.26f : 0.09f) * alpha));
        g.fillRect (mx, by, 1.0f, bh);
        const float v = clampSigned (amount) * 0.5f + 0.5f;
        g.setColour (at (accent, 0.86f * alpha));
        if (v >= 0.5f)
            g.fillRoundedRectangle ({mx, by, 2.0f * (v - 0.5f) * (x + 7.0f + bw - mx), bh}, 3.0f);
        else
        {
            const float wd = 2.0f * (0.5f - v) * (mx - x - 7.0f);
            g.fillRoundedRectangle ({mx - wd, by, wd, bh}, 3.0f);
        }
    }
    else
    {
        g.setColour (at (accent, 0.86f * alpha));
        g.fillRoundedRectangle ({x + 7.0f, by, juce::jmax (0.0f, finiteClamp01 (amount) * bw), bh}, 3.0f);
    }
    g.setColour (at (light ? m.shell.highlightStrong : white, (light ? 0.38f : 0.05f) * alpha));
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

void ParallaxFieldVisualizer::drawMeterCells (juce::Graphics& g, Rect strip, const FieldPalette& p, float a, int parts)
{
    const float cw = strip.getWidth(), sh = strip.getHeight();
    if (cw <= 0.0f || sh <= 0.0f)
        return;
    // The 18 px are three gaps of 6, so a strip 338 px wide gives cells of 80. At 18 px or less no
    // cell has any width, and drawStripCell returns at once for each.
    const float cellW = juce::jmin (cw, (cw - 18.0f) * 0.25f);
    float x = strip.getX(), left = cw;
    // Each call moves `x` and `left` on, so the calls must run in the order of the cells from left
    // to right.
    const auto nextCell = [&] (bool first)
    {
        const float gap = first ? 0.0f : juce::jmin (left, 6.0f);
        const float width = first ? cellW : juce::jmin (left - gap, cellW);
        const Rect cell (x + gap, strip.getY(), juce::jmax (0.0f, width), sh);
        x += gap + width;
        left -= gap + width;
        return cell;
    };
    // All four areas are worked out whatever `parts` holds, so the correlation cell lands in the
    // same place when the live parts are painted alone.
    const Rect widthArea = nextCell (true), depthArea = nextCell (false), skewArea = nextCell (false);
    const Rect correlationArea = nextCell (false);
    if ((parts & fixedParts) != 0)
    {
        const float width = finiteClamp01 (smoothed.width), depth = finiteClamp01 (smoothed.depth);
        drawStripCell (g, widthArea, "WIDTH", numberText (widthCell, juce::roundToInt (100.0f * width), "", "%"),
                       smoothed.width, p.accentAlt, a, false);
        drawStripCell (g, depthArea, "DEPTH", numberText (depthCell, juce::roundToInt (100.0f * depth), "", "%"),
                       smoothed.depth, p.accentSoft, a, false);
        const int skew = juce::roundToInt (100.0f * clampSigned (smoothed.skew));
        drawStripCell (g, skewArea, "SKEW", numberText (skewCell, skew, skew > 0 ? "+" : "", ""), smoothed.skew,
                       p.accent, a, true);
    }
    // The CORR label replaces the Greek letter, so the text is cut after its first space. That
    // space in correlationText is needed: without it this call would return an empty string.
    if ((parts & liveParts) != 0)
        drawStripCell (g, correlationArea, "CORR", shownCorrelation().fromFirstOccurrenceOf (" ", false, false),
                       smoothed.correlation, p.accentAlt, a, true);
}

// Runs inside paintFrame's kept layer and builds its own paths. The corner cuts, 11 and 8 expanded
// or 8.5 and 6 compact, must match those in updateViewportPaths so that later drawing meets the
// same edges.
void ParallaxFieldVisualizer::paintWell (juce::Graphics& g, Rect area, juce::Colour wellTop, juce::Colour wellBottom,
                                         float a) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    const bool expanded = viewMode == 1;
    const auto frame = makeFacetPath (area, expanded ? 11.0f : 8.5f);
    const float inset = expanded ? 6.0f : 4.0f;
    const Rect inner = grown (area, -inset, -inset);
    const float ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();
    g.setColour (atByte (juce::Colours::black, 0x38));
    // The same shape, moved down 2 px and filled first, leaves a thin shadow showing below the
    // well.
    g.fillPath (frame, juce::AffineTransform::translation (0.0f, 2.0f));
    g.setGradientFill (juce::ColourGradient (atByte (wellTop, 0xF5), area.getX(), area.getY(), juce::Colour (0xfc050a10),
                                             area.getRight(), area.getBottom(), false));
    g.fillPath (frame);
    g.setGradientFill (juce::ColourGradient (atByte (wellTop.brighter (0.08f), 0xE6), ix, iy, atByte (wellBottom, 0xFA),
                                             ix + iw, iy + ih, false));
    g.fillPath (makeFacetPath (inner, expanded ? 8.0f : 6.0f));
    // The sheen covers about a third of the inner height, but in a very low well it is limited to
    // what remains after 6 px at top and bottom.
    const float sw = juce::jmax (0.0f, iw - 12.0f), sht = juce::jmin (juce::jmax (0.0f, ih - 12.0f), 0.34f * ih);
    fillVerticalGradient (g, {ix + 6.0f, iy + 6.0f, sw, sht}, at (juce::Colours::white, 0.055f * a), transparentWhite,
                          10.0f);
}

void ParallaxFieldVisualizer::updateViewportPaths (const FieldLayout& L)
{
    // The paths are rebuilt when the viewport or the expanded flag changes. `L.inner` is not
    // compared, so it has to follow from those two alone, or viewportInner would go stale.
    if (L.viewport == pathsViewport && L.expanded == pathsExpanded)
        return;
    pathsViewport = L.viewport;
    pathsExpanded = L.expanded;
    viewportFrame = makeFacetPath (L.viewport, L.expanded ? 11.0f : 8.5f);
    viewportInner = makeFacetPath (L.inner, L.expanded ? 8.0f : 6.0f);
}

void ParallaxFieldVisualizer::drawBypassOverlay (juce::Graphics& g, const FieldPalette& p)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    // The veil darkens what is already drawn by about 18%, so it has to come after the content it
    // dims.
    g.setColour (atByte (juce::Colours::black, 0x2E));
    g.fillRoundedRectangle ({0.5f, 0.5f, W - 1.0f, H - 1.0f}, 10.0f);
    // This is half the width less half the 86 px badge: a component 300 px wide puts it from 107
    // to 193. The corner radius of 9 is half its height, which makes the ends round.
    const float bx = 0.5f * (W - 1.0f) + 0.5f - 43.0f;
    const Rect badge (bx, 9.5f, 86.0f, 18.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xe00c1520), bx, 9.5f, juce::Colour (0xf5070d14), bx + 86.0f,
                                             27.5f, false));
    g.fillRoundedRectangle (badge, 9.0f);
    g.setColour (atByte (p.accent, 0x38));
    g.drawRoundedRectangle (badge, 9.0f, 1.0f);
    g.setColour (atByte (p.ink, 0xDB));
    g.setFont (badgeFont);
    g.drawText ("BYPASSED", badge.toNearestInt(), juce::Justification::centred, false);
}
} // namespace Zuzorudiv
