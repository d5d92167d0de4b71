/*
 * Turns a theme into the arpeggiator's colour set and paints its panels, grain and wells with that
 * set. resolveMaterial works out an ArpCoreMaterial from the theme's shell, control and display
 * colours, and the painters take the result as an argument and keep no state between calls. Their
 * depth comes from painting order: shadow first, gradient fills over it, thin edge lines last.
 * Light along the top and left with dark opposite reads as raised, and the reverse as sunken.
 */
#include "ui/arp/ArpCorePainters.h"

#include <cmath>

namespace OrluneUI::ArpCore
{
namespace
{
// resolveMaterial compares the theme's shell with this colour to recognise the default theme, so
// the two have to stay equal.
const juce::Colour defaultShellBackground (0xFF12141Au);

juce::Colour alphaTimes (juce::Colour colour, float factor) noexcept
{
    // Scales the alpha the colour already has, so a translucent theme colour stays proportionally
    // translucent. withAlpha below replaces it instead.
    return colour.withMultipliedAlpha (factor);
}

juce::Colour withAlpha (juce::Colour colour, juce::uint8 alpha) noexcept
{
    return colour.withAlpha (alpha);
}

// The amounts by which resolveMaterial changes theme colours: "Darker" and "Brighter" go to
// juce::Colour's methods of that name, "Alpha" fields replace an alpha, and the plain floats
// multiply one.
struct ShellFactors
{
    // A negative value also changes the base colour: the bottom is then shell.surface, where zero
    // or more darkens shell.background.
    float backgroundBottomDarker; // < 0: shell 1 itself
    float panelBottomDarker;      // < 0: shell 1 itself
    float recessFillDarker;
    float hazeStrong, hazeLine, hazeSoft, hairline, frameLine;
    float bevelLightBrighter;
    juce::uint8 bevelLightAlpha, shadowAlpha, bevelDarkAlpha;
    float edgeGlintBrighter;
    juce::uint8 edgeGlintAlpha;
    float gridLine;
    float faceLightBrighter, faceDarkDarker, gloss;
};

// Both tables are filled by position, so a field added to or moved within ShellFactors has to be
// added or moved at the same place in each.
constexpr ShellFactors lightFactors{-1.0f, -1.0f, 0.055f, 0.82f, 0.72f, 0.55f, 0.76f, 0.52f, 0.035f, 0x3D,
                                    0x3B,  0x47,  0.055f, 0x47, 0.46f, 0.015f, 0.04f, 0.82f};
constexpr ShellFactors darkFactors{0.16f, 0.18f, 0.16f, 0.48f, 0.42f, 0.34f, 0.40f, 0.28f, 0.12f, 0x21,
                                   0xA8,  0x94,  0.2f,  0x29,  0.3f,  0.04f, 0.18f, 0.52f};


juce::Rectangle<float> shrunk (juce::Rectangle<float> b, float by) noexcept
{
    // Position moves in by the full amount even when the size runs out: a 1.2 px wide rectangle
    // shrunk by 0.8 gets width 0, not -0.4.
    return {b.getX() + by, b.getY() + by, juce::jmax (0.0f, b.getWidth() - 2.0f * by),
            juce::jmax (0.0f, b.getHeight() - 2.0f * by)};
}

// The four edges of a rectangle between its corner cuts: top and left in one colour, bottom
// and right in another.
void drawBevelEdges (juce::Graphics& g, juce::Rectangle<float> b, float cut, juce::Colour topLeft,
                     juce::Colour bottomRight, float thickness)
{
    const auto x = b.getX(), y = b.getY(), r = b.getRight(), bottom = b.getBottom();
    // The diagonal corners stay undrawn, which leaves a gap between the light and the dark side.
    g.setColour (topLeft);
    g.drawLine (x + cut, y, r - cut, y, thickness);
    g.drawLine (x, y + cut, x, bottom - cut, thickness);
    g.setColour (bottomRight);
    g.drawLine (x + cut, bottom, r - cut, bottom, thickness);
    g.drawLine (r, y + cut, r, bottom - cut, thickness);
}
} // namespace

juce::Path chamferedOctagon (juce::Rectangle<float> b, float cut)
{
    juce::Path path;
    addChamferedOctagon (path, b, cut);
    return path;
}

// Appends a closed subpath and leaves what the path already holds. The cut is not limited here:
// beyond half the shorter side the edges would cross, so the caller has to keep it smaller.
void addChamferedOctagon (juce::Path& path, juce::Rectangle<float> b, float cut)
{
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    path.startNewSubPath (x + cut, y);
    path.lineTo (x + w - cut, y);
    path.lineTo (x + w, y + cut);
    path.lineTo (x + w, y + h - cut);
    path.lineTo (x + w - cut, y + h);
    path.lineTo (x + cut, y + h);
    path.lineTo (x, y + h - cut);
    path.lineTo (x, y + cut);
    path.closeSubPath();
}

ArpCoreMaterial resolveMaterial (const ThemeMaterials& materials) noexcept
{
    // Starts from the theme's own set, so a field that is not assigned below keeps the value it
    // has there.
    auto m = materials.arpCore;
    const auto& shell = materials.shell;
    // With the default shell the hand-set colours are used as they are. Both background and
    // surface must match exactly; one changed colour is enough to have the set derived.
    if (shell.background == defaultShellBackground && shell.surface == defaultShellBackground.brighter (0.06f))
        return m;

    const auto& control = materials.control;
    // Tone 1 selects the light table and every other value the dark one.
    const auto& f = shell.tone == 1 ? lightFactors : darkFactors;

    m.backgroundTop = shell.background;
    m.backgroundBottom =
        f.backgroundBottomDarker < 0.0f ? shell.surface : shell.background.darker (f.backgroundBottomDarker);
    m.panelTop = shell.surfaceRaised;
    m.panelBottom = f.panelBottomDarker < 0.0f ? shell.surface : shell.surface.darker (f.panelBottomDarker);
    m.recessLow = shell.surfaceSunken;
    // darker divides each channel by 1 + factor: with the dark table's 0.16 a channel of 100
    // becomes 86.
    m.recessFill = shell.surfaceSunken.darker (f.recessFillDarker);
    m.hazeStrong = alphaTimes (shell.highlightStrong, f.hazeStrong);
    // With the dark table's 0.42 a border of alpha 128 gives a line of about 54.
    m.hazeLine = alphaTimes (shell.border, f.hazeLine);
    m.hazeSoft = alphaTimes (shell.highlightStrong, f.hazeSoft);
    m.hairline = alphaTimes (shell.highlightStrong, f.hairline);
    m.frameLine = alphaTimes (shell.border, f.frameLine);
    // The alpha comes from the table alone, whatever alpha surfaceRaised has.
    m.bevelLight = withAlpha (shell.surfaceRaised.brighter (f.bevelLightBrighter), f.bevelLightAlpha);
    m.shadow = withAlpha (juce::Colours::black, f.shadowAlpha);
    m.bevelDark = withAlpha (juce::Colours::black, f.bevelDarkAlpha);
    m.edgeGlint = withAlpha (shell.surfaceRaised.brighter (f.edgeGlintBrighter), f.edgeGlintAlpha);
    m.textPrimary = control.valueText;
    m.textSecondary = control.valueTextDim;
    m.textDim = control.valueTextFaint;
    m.accent = materials.display.trace;
    m.accentLight = materials.display.secondTrace;
    m.accentWarm = control.accent;
    m.gridLine = alphaTimes (shell.border, f.gridLine);
    m.controlFaceLight = control.body.brighter (f.faceLightBrighter);
    m.controlFaceDark = control.body.darker (f.faceDarkDarker);
    m.controlGloss = alphaTimes (control.rim, f.gloss);
    m.controlInset = control.valueBox;
    return m;
}

void drawMachinedPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& m, float chamfer,
                        bool inset, bool raised)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The limit of 0.28 leaves at least 44 percent of the shorter side straight. A chamfer of 8 on
    // a 200 by 20 panel becomes 5.6, and on 200 by 100 it stays 8.
    const auto cut = chamfer < 0.0f ? 0.0f : juce::jmin (chamfer, 0.28f * juce::jmin (w, h));
    const auto outline = chamferedOctagon (bounds, cut);

    // `inset` wins when both flags are set. Shadow and dark stroke come before the body fill,
    // which then covers the part lying inside the outline.
    if (raised && ! inset)
    {
        juce::DropShadow (alphaTimes (m.shadow, 0.92f), 8, {0, 3}).drawForPath (g, outline);
    }
    else
    {
        g.setColour (alphaTimes (m.shadow, inset ? 0.54f : 0.32f));
        g.strokePath (outline, juce::PathStrokeType (inset ? 2.2f : 1.8f));
    }

    const auto top = inset ? m.recessFill : m.panelTop;
    const auto bottom = inset ? m.recessLow : m.panelBottom;
    juce::ColourGradient body (top, x + w * 0.5f, y, bottom, x + w * 0.5f, y + h, false);
    // At 42 percent of the height the colour has moved just 24 percent towards the bottom one, so
    // the upper part stays nearly even and the change gathers lower down.
    body.addColour (0.42, top.interpolatedWith (bottom, 0.24f));
    body.addColour (0.78, bottom.interpolatedWith (m.recessFill, inset ? 0.05f : 0.1f));
    g.setGradientFill (body);
    g.fillPath (outline);

    // Small panels skip the inner plate, as its margins and bevel would take up most of the area.
    // An inset panel has none at any size.
    if (h > 22.0f && w > 30.0f && ! inset)
    {
        const auto margin = raised ? 3.4f : 2.5f;
        const auto inner = shrunk (bounds, margin);
        // The cut shrinks with the margin, but not below 2 px unless the size limit is lower.
        // Raised, with a chamfer of 8 on 200 by 60, it is 8 - 3.4 = 4.6.
        const auto innerCut = juce::jmin (0.28f * juce::jmin (inner.getWidth(), inner.getHeight()),
                                          juce::jmax (2.0f, chamfer - margin));
        const auto innerOutline = chamferedOctagon (inner, innerCut);

        if (raised)
        {
            // Has to be stroked before the plate is filled: the plate paints over the inner half
            // and leaves a groove of about 1.1 px around it.
            g.setColour (alphaTimes (m.bevelDark, 0.62f));
            g.strokePath (innerOutline, juce::PathStrokeType (2.2f));
        }
        const auto firstAmount = raised ? 0.15f : 0.06f;
        const auto secondAmount = raised ? 0.24f : 0.1f;
        const auto start = m.panelTop.interpolatedWith (m.recessLow, firstAmount);
        const auto end = m.panelBottom.interpolatedWith (m.recessFill, secondAmount);
        juce::ColourGradient plate (start, inner.getX(), inner.getY(), end, inner.getRight(), inner.getBottom(),
                                    false);
        plate.addColour (0.54, start.interpolatedWith (end, 0.4f));
        g.setGradientFill (plate);
        g.fillPath (innerOutline);

        if (raised)
        {
            const auto bevel = shrunk (inner, 1.0f);
            const auto bevelCut = juce::jmin (0.24f * juce::jmin (bevel.getWidth(), bevel.getHeight()),
                                              juce::jmax (2.0f, chamfer - margin));
            drawBevelEdges (g, bevel, bevelCut, alphaTimes (m.bevelLight, 0.62f), alphaTimes (m.bevelDark, 0.58f),
                            0.78f);
        }
    }

    // Drawn after the fills, which would otherwise cover the inner half of this thin line.
    g.setColour (m.frameLine);
    g.strokePath (outline, juce::PathStrokeType (0.65f));

    const auto outer = shrunk (bounds, 1.0f);
    const auto outerCut =
        chamfer < 1.0f ? 1.0f : juce::jmin (0.24f * juce::jmin (outer.getWidth(), outer.getHeight()), chamfer);
    if (inset)
    {
        // Dark at the top and left makes the panel look sunken. The return keeps the top glint off
        // it.
        drawBevelEdges (g, outer, outerCut, alphaTimes (m.bevelDark, 0.72f), alphaTimes (m.bevelLight, 0.42f), 1.0f);
        return;
    }
    drawBevelEdges (g, outer, outerCut, m.bevelLight, alphaTimes (m.bevelDark, 0.72f), 1.0f);

    const auto glintStart = x + chamfer + 12.0f;
    // The glint covers 23 percent of the width but stays 12 px clear of the right chamfer. With x
    // 0 and chamfer 8, a width of 200 gives 20 to 66, a width of 50 gives 20 to 30, and at 40 or
    // less nothing is drawn.
    const auto glintEnd = juce::jmin (glintStart + 0.23f * w, x + w - chamfer - 12.0f);
    if (glintEnd > glintStart)
    {
        g.setColour (alphaTimes (m.edgeGlint, raised ? 1.0f : 0.76f));
        g.drawLine (glintStart, y + 1.5f, glintEnd, y + 1.5f, 0.8f);
    }
}

void drawSilkGrainField (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& m, float cellSize,
                         float opacity)
{
    // Written as a negated test so that a NaN size or opacity also returns here.
    if (! (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && opacity > 0.0f))
        return;

    // Restores the caller's clip region on return. The clip is needed because the loops place
    // cells beyond the bounds.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (bounds.toNearestInt());

    // The minimum of 8 also keeps both loop steps above zero; a cell size of 0 would make the
    // loops below run without end.
    const auto s = juce::jmax (cellSize, 8.0f);
    const auto d = s * std::sqrt (3.0f) * 0.5f;
    const auto radius = 0.44f * s;
    const auto edge = alphaTimes (m.bevelDark, opacity * 0.24f);
    const auto highlight = alphaTimes (m.bevelLight, opacity * 0.18f);

    // A hexagon around the origin with its first corner straight up, so a translation alone puts
    // its centre where it is wanted. For a cell size of 10 the radius is 4.4.
    juce::Path cell;
    for (int corner = 0; corner < 6; ++corner)
    {
        const auto angle = juce::MathConstants<float>::pi / 3.0f * (float) corner;
        const juce::Point<float> p (radius * std::sin (angle), -radius * std::cos (angle));
        if (corner == 0)
            cell.startNewSubPath (p);
        else
            cell.lineTo (p);
    }
    cell.closeSubPath();

    // Every cell is one shape moved: stroke both strokes once, then translate the outlines.
    juce::Path edgeOutline, highlightOutline;
    juce::PathStrokeType (0.62f).createStrokedPath (edgeOutline, cell);
    juce::PathStrokeType (0.48f).createStrokedPath (highlightOutline, cell);
    highlightOutline.applyTransform (juce::AffineTransform::translation (0.45f, 0.45f));

    bool oddRow = false;
    // Rows begin one cell above the bounds and end one below, so that cut-off cells fill the
    // edges. A field of 100 by 60 with cell size 10 has 11 rows of 7 cells, each filled twice, so
    // the cost grows quickly with larger areas or smaller cells.
    for (auto rowY = bounds.getY() - s; rowY < bounds.getBottom() + s; rowY += 0.75f * s, oddRow = ! oddRow)
    {
        // Cells in a row stand 2d apart, and odd rows are shifted by d / 2: for a cell size of 10
        // that is 17.3 and 4.3 px.
        for (auto cellX = bounds.getX() - d + (oddRow ? d * 0.5f : 0.0f); cellX < bounds.getRight() + d;
             cellX += 2.0f * d)
        {
            const auto at = juce::AffineTransform::translation (cellX, rowY);
            g.setColour (edge);
            g.fillPath (edgeOutline, at);
            g.setColour (highlight);
            g.fillPath (highlightOutline, at);
        }
    }
}

void drawRecessedWell (juce::Graphics& g, juce::Rectangle<float> bounds, const ArpCoreMaterial& m, float cornerRadius)
{
    const auto r = cornerRadius;
    g.setColour (alphaTimes (m.shadow, 0.72f));
    // This rim reaches 1.25 px outside `bounds`, so a well placed closer than that to its
    // component's edge has it clipped. The radius grows by the same amount to keep the rim even
    // around the corners.
    g.fillRoundedRectangle (bounds.expanded (1.25f), r + 1.25f);

    juce::ColourGradient body (m.recessFill, bounds.getCentreX(), bounds.getY(), m.recessLow, bounds.getCentreX(),
                               bounds.getBottom(), false);
    g.setGradientFill (body);
    g.fillRoundedRectangle (bounds, r);

    const auto inner = shrunk (bounds, 0.8f);
    const auto drawLines = [&] (juce::Colour colour, float rowY, float columnX)
    {
        g.setColour (colour);
        // Lines stop short of the rounded corners and are left out when nothing remains between
        // them: a well 8 px wide with radius 4 has an inner width of 6.4 and gets no horizontal
        // lines.
        if (inner.getX() + r < inner.getRight() - r)
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (inner.getX() + r, std::round (rowY),
                                                                    inner.getRight() - r, std::round (rowY) + 1.0f));
        if (inner.getY() + r < inner.getBottom() - r)
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (std::round (columnX), inner.getY() + r,
                                                                    std::round (columnX) + 1.0f,
                                                                    inner.getBottom() - r));
    };
    drawLines (alphaTimes (m.bevelDark, 0.78f), inner.getY(), inner.getX());
    // One pixel is taken off because drawLines extends right and down from the given position;
    // without it these lines would fall outside the inner rectangle.
    drawLines (alphaTimes (m.bevelLight, 0.45f), inner.getBottom() - 1.0f, inner.getRight() - 1.0f);

    g.setColour (m.frameLine);
    g.drawRoundedRectangle (bounds, r, 0.55f);
}
} // namespace OrluneUI::ArpCore
