/*
 * Paints the panel in two passes, paint() under the child components and paintOverChildren() above
 * them. Both read the same state: payload chooses which parts appear, and shieldLevel, from 0
 * (open) to 1 (closed), drives the fades and the size of the shield's cells. paint() first hands
 * the current theme to the knob look-and-feel and the caption, then draws from back to front, so
 * its order decides what covers what. Stroked honeycombs are kept in plasmaHoneycomb and
 * shieldPlates, and the resting background in plasmaLayer; each is reused until its key differs.
 */
#include "ui/master/MasterReactorPanel.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <cmath>

// How the master section draws itself: background, frame, meter, shield and edge glow under
// the children; the shield button's glyph, the MACROS strip, the wordmark and the floating
// readout over them.

namespace
{
using juce::Colour;

constexpr float kHalfPi = juce::MathConstants<float>::halfPi;

// A hexagon with one vertex pointing right (polygon angles run clockwise from straight up).
void addHexagon (juce::Path& path, juce::Point<float> centre, float circumradius)
{
    path.addPolygon (centre, 6, circumradius, kHalfPi);
}

// Turns a stroke into an area to fill. Stroking is the costly part, so callers keep the result and
// fill it later with the alpha and shift a paint needs.
juce::Path strokeOutline (const juce::Path& path, float width)
{
    juce::Path outline;
    juce::PathStrokeType (width).createStrokedPath (outline, path);
    return outline;
}

// Brightness hangs on the shell's tone alone: 1 is light, and any other value counts as dark.
bool isLight (const OrluneUI::ThemeMaterials& m) noexcept
{
    return m.shell.tone == 1;
}

// A fill of one meter segment: a ramp over four stops and white by the segment's height.
Colour segmentColour (int index, bool light, const OrluneUI::MacroReactorMaterial& palette)
{
    const Colour c0 = light ? palette.orbGlow : Colour (0xFF008080u);
    const Colour c1 = light ? palette.orbValue : Colour (0xFF00E0FFu);
    const Colour c2 = light ? Colour (0xFFE6A23Cu) : Colour (0xFFFFD000u);
    const Colour c3 (0xFFFF2020u);
    // Clamped, so an index above 63 gives the same white as 63. Index 32 gives t = 0.508, which
    // falls in the second stretch and mixes c1 with c2 at (0.508 - 0.4) / 0.3 = 0.36.
    const float t = juce::jlimit (0.0f, 1.0f, (float)index / 63.0f);
    if (t < 0.4f)
        return c0.interpolatedWith (c1, t / 0.4f);
    if (t < 0.7f)
        return c1.interpolatedWith (c2, (t - 0.4f) / 0.3f);
    if (t < 0.9f)
        return c2.interpolatedWith (c3, (t - 0.7f) / 0.2f);
    return c3.interpolatedWith (juce::Colours::white, (t - 0.9f) / 0.1f);
}

const juce::Font& wordmarkFont()
{
    // Made on the first call, not while the program loads, and then shared by every panel.
    static const auto font = OrluneFonts::bold (13.0f, 0.3f);
    return font;
}

const juce::Font& stripFont()
{
    static const auto font = OrluneFonts::bold (11.0f, 0.18f); // at 9 px its S read as a B
    return font;
}
} // namespace

juce::Colour MasterReactorPanel::overPayload (const OrluneUI::ThemeMaterials& materials, juce::Colour colour) const
{
    // Over this payload a light theme replaces the hue and keeps only the requested alpha, so a
    // caller may set its alpha before or after the call.
    if (payload == HyperFluxCore && isLight (materials))
        return materials.display.label.withAlpha (colour.getAlpha());
    return colour;
}

const juce::Font& MasterReactorPanel::hudFont()
{
    static const auto font = OrluneFonts::bold (12.0f);
    return font;
}

//==============================================================================
void MasterReactorPanel::paint (juce::Graphics& g)
{
    const auto& materials = getActiveThemeMaterials();
    // Set on each paint, so a theme change shows with the next repaint. JUCE paints children after
    // their parent's paint(), so knobs using this look-and-feel find the new palette.
    knobLookAndFeel.palette = materials.macroReactor;
    knobLookAndFeel.isLightTheme = isLight (materials);
    // JUCE reports a colour change only when the stored value differs, so repeating the same
    // colour here does not keep asking for repaints.
    masterLabel.setColour (juce::Label::textColourId, overPayload (materials, materials.macroReactor.captionText));

    if (payload == PlasmaMeter)
        paintPlasmaBackground (g, materials);

    // The half-pixel inset centres the 1 px line on pixel centres. The shield starts 2 px inside
    // contentArea, so the frame's sides stay clear of it.
    g.setColour (materials.brand.brandFrame);
    g.drawRoundedRectangle (contentArea.toFloat().reduced (0.5f), 4.0f, 1.0f);

    paintMeters (g, materials);
    paintShield (g, materials);
    paintEdgeGlow (g, materials);
}

void MasterReactorPanel::paintPlasmaBackground (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const auto& palette = materials.macroReactor;
    const auto area = contentArea.toFloat();
    if (!isLight (materials))
    {
        g.setColour (palette.background);
        g.fillRect (contentArea);
        return;
    }

    const float openness = juce::jlimit (0.0f, 1.0f, 1.0f - shieldLevel);
    // Uses the same coordinates whether it draws into the cached layer or straight to the screen.
    // It is also the place where the honeycomb is rebuilt.
    const auto paintLayers = [this, &palette, area, openness] (juce::Graphics& layer)
    {
        layer.setColour (palette.background);
        layer.fillRect (area);
        layer.setGradientFill (juce::ColourGradient::vertical (palette.background.brighter (0.08f), area.getY(),
                                                               palette.background.darker (0.07f), area.getBottom()));
        layer.fillRect (area);
        if (openness <= 0.01f)
            return;

        // The honeycomb depends on the size only: built once per size, filled with this
        // paint's alphas.
        const std::array<float, 4> key{area.getX(), area.getY(), area.getWidth(), area.getHeight()};
        // The values come from an integer rectangle, so an exact comparison of floats is enough to
        // spot a change.
        if (plasmaHoneycomb.key != key)
        {
            juce::Path cells;
            constexpr float rowPitch = 11.25f, columnPitch = 25.980762f, edge = 12.990381f;
            // Starts 15 px above the area and half a column to its left, and runs as far past the
            // other sides, so that cut cells fill the edges. The clip below trims them.
            for (float rowY = area.getY() - 15.0f; rowY <= area.getBottom() + 15.0f; rowY += rowPitch)
            {
                // The first row gives -15 / 11.25 = -1.33, truncated to -1, and in C++ -1 % 2 is
                // -1. Testing for != 0 counts that row as odd, where == 1 would not. Odd rows move
                // right by a quarter of the column pitch.
                const bool odd = (int)std::trunc ((rowY - area.getY()) / rowPitch) % 2 != 0;
                for (float x = area.getX() - edge + (odd ? 6.4951905f : 0.0f); x <= area.getRight() + edge;
                     x += columnPitch)
                    addHexagon (cells, {x, rowY}, 6.9f);
            }
            plasmaHoneycomb.outline = strokeOutline (cells, 0.75f);
            plasmaHoneycomb.highlight = strokeOutline (cells, 0.55f);
            plasmaHoneycomb.key = key;
        }

        const juce::Graphics::ScopedSaveState saved (layer);
        layer.reduceClipRegion (area.toNearestInt());
        layer.setColour (palette.hairline.withMultipliedAlpha (0.65f * openness));
        layer.fillPath (plasmaHoneycomb.outline);
        layer.setColour (juce::Colours::white.withAlpha (0.025f * openness));
        layer.fillPath (plasmaHoneycomb.highlight, juce::AffineTransform::translation (0.45f, 0.45f));
    };

    // At rest (open or closed) the background does not change from one paint to the next:
    // drawn once and copied, so a meter column's repaint does not stroke the honeycomb again.
    if (shieldLevel == 0.0f || shieldLevel == 1.0f)
    {
        // Lists the values paintLayers draws from. Another value used there must be added here
        // too, or an outdated image would stay on screen.
        OrluneUI::LayerKey key;
        key.add (area).add (palette.background).add (palette.hairline).add (openness);
        plasmaLayer.draw (g, key, area, paintLayers);
    }
    else
    {
        // While the shield moves, openness differs from paint to paint, so a kept image would soon
        // be useless.
        paintLayers (g);
    }
}

void MasterReactorPanel::paintMeters (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    // The meters fade twice as fast as the shield closes: a level of 0.25 leaves half the opacity,
    // and from 0.5 on nothing is drawn.
    const float opacity = 1.0f - 2.0f * shieldLevel;
    if (payload != PlasmaMeter || meterArea.isEmpty() || opacity <= 0.0f)
        return;

    // Segments lie on the well, so a partial fade goes through one layer; fading each colour by
    // itself would let the well show through the segments. At full opacity the extra layer is
    // skipped.
    const bool layered = opacity < 1.0f;
    if (layered)
        g.beginTransparencyLayer (opacity);

    const auto inner = meterArea.reduced (2).toFloat();
    const float pitch = inner.getHeight() / (float)segmentsPerColumn;
    // Leaves 30 % of the pitch as a gap: a pitch of 3 px gives bars of 2.1 px. The floor keeps
    // bars from vanishing on a very low meter.
    const float segmentHeight = juce::jmax (0.7f * pitch, 0.5f);
    const auto well = isLight (materials) ? materials.macroReactor.ringTrack : Colour (0xFF08090Bu);
    for (int channel = 0; channel < 2; ++channel)
    {
        // Columns 10 px wide start at -12 and +2 from the centre, which leaves a symmetric gap of
        // 4 px.
        const float x = inner.getCentreX() - 12.0f + (channel == 0 ? 0.0f : 14.0f);
        // A repaint limited to one column leaves the other outside the clip, so its segments are
        // not worked out.
        if (!g.clipRegionIntersects (meterColumnArea (channel)))
            continue;
        g.setColour (well);
        g.fillRect (juce::Rectangle<float> (x, inner.getY(), 10.0f, inner.getHeight()));

        // One bit per segment, bit 0 at the bottom. segmentsPerColumn must not exceed the mask's
        // width in bits, as a wider shift is undefined.
        const auto lit = litSegments (displayLevelDb[(size_t)channel], peakDb[(size_t)channel], clipLatched);
        // Segment i has its top i + 1 pitches above the floor: with the floor at 100 and a pitch
        // of 3, segment 0 covers 97 to 99.1.
        for (int i = 0; i < segmentsPerColumn; ++i)
            if ((lit >> i) & 1u)
                drawSegment (g, {x, inner.getBottom() - (float)(i + 1) * pitch, 10.0f, segmentHeight}, i, true,
                             i == segmentsPerColumn - 1);
    }

    // Pairs with beginTransparencyLayer above, so no early return may come between the two.
    if (layered)
        g.endTransparencyLayer();
}

void MasterReactorPanel::drawSegment (juce::Graphics& g, juce::Rectangle<float> area, int index, bool lit,
                                      bool clipSegment) const
{
    if (!lit)
        return;
    // The top segment stands outside the colour ramp: red with a white core whenever its bit is
    // set.
    if (clipSegment)
    {
        g.setColour (Colour (0xFFFF0000u));
        g.fillRect (area);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillRect (area.reduced (1.0f));
        return;
    }
    const auto& materials = getActiveThemeMaterials();
    const auto colour = segmentColour (index, isLight (materials), materials.macroReactor);
    g.setColour (colour);
    g.fillRect (area);
    // Adds a soft glow 1 px past both sides. Over the bar itself it only lays the same colour on
    // top.
    g.setColour (colour.withMultipliedAlpha (0.25f));
    g.fillRect (area.expanded (1.0f, 0.0f));
}

void MasterReactorPanel::paintShield (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const float s = shieldLevel;
    if (s <= 0.01f)
        return;

    const auto& palette = materials.macroReactor;
    const bool light = isLight (materials);
    const auto inner = contentArea.reduced (2).toFloat();
    const float openness = juce::jlimit (0.0f, 1.0f, 1.0f - s);

    // The clip holds until the method returns, so it trims the wordmark at the end as well as the
    // overhanging cells.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (contentArea.reduced (2));
    g.setColour (palette.background.withMultipliedAlpha (s));
    g.fillRect (inner);

    // The plates scale with the shield's level: rebuilt only while it moves.
    const std::array<float, 4> key{inner.getWidth(), inner.getHeight(), s,
                                   (silkGrainSkin ? 1.0f : 0.0f) + (light ? 2.0f : 0.0f)};
    // In the light theme the line alphas are multiplied by openness, so a closed shield would show
    // none and the build is skipped too. The dark theme's alphas do not depend on openness, so its
    // plates stay.
    const bool outlined = !light || openness > 0.01f;
    // The key's last number packs skin and theme: 1 for Silk-Grain, 2 for light, 3 for both. The
    // cells depend on the skin, the line widths on both.
    if (outlined && shieldPlates.key != key)
    {
        // Both containers are reused, so without this the new cells would pile onto those of the
        // previous level.
        shieldPlates.path.clear();
        shieldPlates.plates.clear();
        if (silkGrainSkin)
        {
            constexpr float rowPitch = 10.5f, columnPitch = 24.24871f, edge = 12.124355f;
            // All cells grow together in this skin, 3.5 px at a level of 0.5. The cap holds them
            // at 7 px should the level pass 1.
            const float radius = 7.0f * juce::jmin (s, 1.0f);
            for (float rowY = inner.getY() - 14.0f; rowY <= inner.getBottom() + 14.0f; rowY += rowPitch)
            {
                const bool odd = (int)std::trunc ((rowY - inner.getY()) / rowPitch) % 2 != 0;
                for (float x = inner.getX() - edge + (odd ? 6.0621777f : 0.0f); x <= inner.getRight() + edge;
                     x += columnPitch)
                    addHexagon (shieldPlates.path, {x, rowY}, radius);
            }
        }
        else
        {
            // Plates grow from the centre outwards as the shield closes.
            constexpr float rowPitch = 18.0f, columnPitch = 20.784609f;
            const auto centre = inner.getCentre();
            // Distances are measured in half widths; the floor of 1 avoids a division by zero on
            // an empty panel.
            const float halfWidth = juce::jmax (inner.getWidth() / 2.0f, 1.0f);
            for (float rowY = inner.getY() - rowPitch; rowY <= inner.getBottom() + rowPitch; rowY += rowPitch)
            {
                const bool odd = (int)std::trunc ((rowY - inner.getY()) / rowPitch) % 2 != 0;
                for (float x = inner.getX() - columnPitch + (odd ? 10.392305f : 0.0f);
                     x <= inner.getRight() + columnPitch; x += columnPitch)
                {
                    const juce::Point<float> plate (x, rowY);
                    // At s = 0.5 the centre gets 1.25, cut to 1, while a plate one half width away
                    // gets 1.25 - 1.2 = 0.05. At s = 1 plates are full-grown up to 1.25 half
                    // widths out.
                    const float k =
                        juce::jlimit (0.0f, 1.0f, 2.5f * s - 1.2f * plate.getDistanceFrom (centre) / halfWidth);
                    if (k <= 0.001f)
                        continue;
                    // Eases out, so a plate grows quickly and then settles: k = 0.5 already gives
                    // 1 - 0.125 = 0.875 of full size.
                    const float size = 1.0f - std::pow (1.0f - k, 3.0f);
                    addHexagon (shieldPlates.path, plate, 6.24f * size);
                    shieldPlates.plates.push_back ({plate, size});
                }
            }
        }
        const float width = silkGrainSkin ? (light ? 0.9f : 1.0f) : (light ? 0.9f : 0.8f);
        shieldPlates.outline = strokeOutline (shieldPlates.path, width);
        // The normal skin's light highlight is stroked plate by plate (its alpha follows each
        // plate's size); only the Silk-Grain skin strokes one highlight over all.
        shieldPlates.highlight = silkGrainSkin ? strokeOutline (shieldPlates.path, light ? 0.7f : 1.0f) : juce::Path();
        // Stored last, once path, outline and highlight all belong to it.
        shieldPlates.key = key;
    }

    if (outlined)
    {
        if (silkGrainSkin)
        {
            if (light)
            {
                g.setColour (palette.hairline.withMultipliedAlpha (0.8f * openness));
                g.fillPath (shieldPlates.outline);
                g.setColour (juce::Colours::white.withAlpha (0.026f * openness));
                g.fillPath (shieldPlates.highlight, juce::AffineTransform::translation (0.45f, 0.45f));
            }
            else
            {
                // The dark line keeps a fixed alpha and the light one, shifted half a pixel,
                // follows the level; together they make the cells look engraved.
                g.setColour (juce::Colours::black.withAlpha (0.3f));
                g.fillPath (shieldPlates.outline);
                g.setColour (juce::Colours::white.withAlpha (0.04f * juce::jmin (s, 1.0f)));
                g.fillPath (shieldPlates.highlight, juce::AffineTransform::translation (0.5f, 0.5f));
            }
        }
        else if (light)
        {
            g.setColour (palette.hairline.withMultipliedAlpha (0.65f * openness));
            g.fillPath (shieldPlates.outline);
            // Each plate's highlight fades with its size.
            for (const auto& plate : shieldPlates.plates)
            {
                juce::Path one;
                // Same radius as in the cached path, 6.24 px times the size. The two must change
                // together or the highlight leaves its outline.
                addHexagon (one, plate.centre, 6.24f * plate.size);
                g.setColour (juce::Colours::white.withAlpha (0.024f * plate.size * openness));
                g.strokePath (one, juce::PathStrokeType (0.7f), juce::AffineTransform::translation (0.45f, 0.45f));
            }
        }
        else
        {
            g.setColour (palette.background.brighter (0.02f));
            g.fillPath (shieldPlates.path);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x08));
            g.fillPath (shieldPlates.outline);
        }
    }

    // The wordmark fades in over the last 40 % of the travel: a level of 0.8 gives an opacity of
    // 0.5. paintOverChildren() uses the same rectangle, so the word keeps its place when one
    // replaces the other.
    if (s > 0.6f)
        drawOrluneText (g,
                        {(float)contentArea.getX(), (float)shieldButtonArea.getBottom() + 14.0f,
                         (float)contentArea.getWidth(), 14.0f},
                        (s - 0.6f) / 0.4f);
}

void MasterReactorPanel::paintEdgeGlow (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials) const
{
    const float level = juce::jlimit (0.0f, 1.0f, shieldLevel);
    if (payload != HyperFluxCore || level <= 0.005f)
        return;

    const auto area = contentArea.toFloat();
    // The glow widens as it strengthens: 30 px at half closed, 50 px when closed.
    const float band = 10.0f + 40.0f * level;
    const auto edge = materials.macroReactor.background.withMultipliedAlpha (0.65f * level);
    // The same hue at zero alpha, so the ramp changes in opacity and not in colour.
    const auto clear = edge.withAlpha (0.0f);
    const auto fillBand = [&g, edge, clear] (juce::Rectangle<float> r, juce::Point<float> from, juce::Point<float> to)
    {
        g.setGradientFill (juce::ColourGradient (edge, from, clear, to, false));
        g.fillRect (r);
    };
    // The bands run the full length of their sides, so they overlap in the corners and the glow is
    // denser there.
    fillBand (area.withHeight (band), area.getTopLeft(), area.getTopLeft().translated (0.0f, band));
    fillBand (area.withTop (area.getBottom() - band), area.getBottomLeft(),
              area.getBottomLeft().translated (0.0f, -band));
    fillBand (area.withWidth (band), area.getTopLeft(), area.getTopLeft().translated (band, 0.0f));
    fillBand (area.withLeft (area.getRight() - band), area.getTopRight(), area.getTopRight().translated (-band, 0.0f));
}

void MasterReactorPanel::drawOrluneText (juce::Graphics& g, juce::Rectangle<float> area, float opacity) const
{
    if (opacity <= 0.01f)
        return;
    const auto& materials = getActiveThemeMaterials();
    // Opacity multiplies the tint's own alpha, so a translucent tint stays translucent even at an
    // opacity of 1.
    g.setColour (overPayload (materials, materials.brand.railTint).withMultipliedAlpha (opacity));
    g.setFont (wordmarkFont());
    g.drawText ("ORLUNE", area, juce::Justification::centred, false);
}

//==============================================================================
void MasterReactorPanel::paintOverChildren (juce::Graphics& g)
{
    const auto& materials = getActiveThemeMaterials();
    paintShieldGlyph (g, materials);
    paintMacroStrip (g, materials);
    // Depends on shieldClosed and not on shieldLevel, so the word is at full strength as soon as
    // the flag clears. The fading one in paintShield() lies under the children, which can cover
    // it.
    if (payload == HyperFluxCore && !shieldClosed)
        drawOrluneText (g,
                        {(float)contentArea.getX(), (float)shieldButtonArea.getBottom() + 14.0f,
                         (float)contentArea.getWidth(), 14.0f},
                        1.0f);
    // Last, so the readout lies over glyph, strip and wordmark.
    paintHud (g, materials);
}

void MasterReactorPanel::paintShieldGlyph (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials) const
{
    const auto& palette = materials.macroReactor;
    const auto& brand = materials.brand;
    const bool light = isLight (materials);
    // Matters only while the shield is open, and not in the dark Silk-Grain look.
    const bool hover = shieldButton.isMouseOver();
    const auto centre = shieldButtonArea.toFloat().getCentre();
    const float width = (float)shieldButtonArea.getWidth();

    Colour outline, triangle;
    float line = 1.5f, q = 0.22f * width;
    if (silkGrainSkin)
    {
        q = 0.25f * width;
        if (shieldClosed)
        {
            outline = palette.accent.withMultipliedAlpha (0.8f);
            triangle = (light ? palette.accent : Colour (0xFF00E0FFu)).withMultipliedAlpha (0.4f);
        }
        else
        {
            outline = light ? (hover ? palette.glyphHover : palette.glyphIdle) : Colour (0xFF2A2C30u).brighter (0.2f);
            triangle = outline.withMultipliedAlpha (light ? 0.22f : 0.3f);
            line = 1.2f;
        }
    }
    else
    {
        outline = shieldClosed ? brand.accent : (hover ? brand.brandGlyphHover : brand.brandGlyph);
        triangle = outline.withMultipliedAlpha (shieldClosed ? 0.8f : 0.3f);
    }

    // Swapped after the choices above, so each skin and state keeps its own alpha over the
    // payload.
    outline = overPayload (materials, outline);
    triangle = overPayload (materials, triangle);
    juce::Path hexagon;
    addHexagon (hexagon, centre, width / 2.0f);
    g.setColour (outline);
    g.strokePath (hexagon, juce::PathStrokeType (line));

    juce::Path arrow;
    // An equilateral triangle pointing up, with q from centre to corner (cos 30 = 0.866, sin 30 =
    // 0.5). A 30 px button with q = 6.6 has its tip 6.6 above the centre and its base 3.3 below,
    // reaching 5.7 to either side.
    arrow.addTriangle (centre.x, centre.y - q, centre.x + 0.866f * q, centre.y + 0.5f * q, centre.x - 0.866f * q,
                       centre.y + 0.5f * q);
    g.setColour (triangle);
    g.fillPath (arrow);
}

void MasterReactorPanel::paintMacroStrip (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials) const
{
    if (macroStripArea.isEmpty())
        return;
    const auto& brand = materials.brand;
    g.setColour (overPayload (materials, brand.brandRule));
    g.fillRect (macroStripArea.withHeight (1));

    // The argument true also counts the mouse being over the button's own children.
    const bool hover = macroExpandButton.isMouseOver (true);
    g.setColour (overPayload (materials, hover ? brand.brandLabelHover : brand.brandLabel));
    g.setFont (stripFont());
    g.drawFittedText ("MACROS", macroStripArea.reduced (10, 2), juce::Justification::centred, 1);
}

void MasterReactorPanel::paintHud (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials) const
{
    // Box, border and text come from this one value, so they belong together; without it no
    // readout is drawn.
    const auto hud = currentHud();
    if (!hud)
        return;
    const auto box = hud->box.toFloat();
    g.setColour (materials.macroReactor.background.withMultipliedAlpha (0.95f));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (hud->border);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    g.setColour (materials.macroReactor.hudText);
    g.setFont (hudFont());
    g.drawText (hud->text, box, juce::Justification::centred, false);
}
