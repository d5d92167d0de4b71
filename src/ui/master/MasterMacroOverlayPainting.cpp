/*
 * Paints the strip and its orbs from the theme's macroReactor colours. The strip copies a cached
 * background and draws its title on top; paintBackground() runs to fill that cache, so it may
 * depend only on values that are part of the cache key. Each orb is painted from back to front:
 * hexagon, ring, disc, pointer, badge and text. Its shapes are scaled from geometry(), and its arc
 * and pointer share one angle taken from the eased value.
 */
#include "ui/master/MasterMacroOverlay.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Angles are in radians, clockwise from straight up, as addCentredArc expects. The ring starts at
// 135 degrees and spans 270, so a value of 0.5 lies at 135 + 135 = 270 degrees.
constexpr float ringStart = 0.75f * pi;
constexpr float ringSpan = 1.5f * pi;

// A regular hexagon with its first vertex straight up.
juce::Path pointyHexagon (juce::Point<float> centre, float radius)
{
    juce::Path hexagon;
    hexagon.addPolygon (centre, 6, radius, 0.0f);
    return hexagon;
}

juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return arc;
}

bool isLight (const OrluneUI::ThemeMaterials& materials)
{
    return materials.shell.tone == 1;
}
} // namespace

//==============================================================================
void MasterMacroOverlay::paint (juce::Graphics& g)
{
    const auto& materials = getActiveThemeMaterials();
    const auto& m = materials.macroReactor;
    OrluneUI::LayerKey key;
    // Holds the size, the tone and each colour paintBackground() reads. A colour used there but
    // left out here would keep its old look after a theme change.
    key.add ((float)getWidth())
        .add ((float)getHeight())
        .add ((std::uint32_t)materials.shell.tone)
        .add (m.bayBackground)
        .add (m.bayBorder)
        .add (m.hexCellStroke)
        .add (m.hexCellHighlight)
        .add (m.headerFill)
        .add (m.headerRule)
        .add (m.headerRuleHighlight);
    backgroundCache.draw (g, key, getLocalBounds().toFloat(),
                          [this, &materials] (juce::Graphics& layer) { paintBackground (layer, materials); });

    // The title is drawn outside the cache, which is why headerText is not in the key.
    g.setColour (m.headerText);
    g.setFont (titleFont);
    g.drawText ("MACRO // MATRIX", juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 24)),
                juce::Justification::centred, true);
}

void MasterMacroOverlay::paintBackground (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials)
{
    const auto& m = materials.macroReactor;
    const bool light = isLight (materials);
    const auto bounds = getLocalBounds().toFloat();
    const float width = bounds.getWidth(), height = bounds.getHeight();

    g.setColour (m.bayBackground);
    g.fillRoundedRectangle (bounds, 4.0f);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (getLocalBounds());

        // The hex cells, rows 30 px apart, odd rows shifted by half a cell.
        constexpr float rowStep = 30.0f, cellStep = 69.28203f, shift = 34.641014f;
        juce::Path cells;
        // Both loops run past the edges so that cells centred outside still show their visible
        // part; the clip cuts off the rest.
        for (float y = 0.0f; y < height + 40.0f; y += rowStep)
        {
            const bool odd = ((int)(y / rowStep)) % 2 == 1;
            for (float x = odd ? shift : 0.0f; x < width + shift; x += cellStep)
                cells.addPath (pointyHexagon ({x, y}, 20.0f));
        }
        const juce::PathStrokeType hairline (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        g.setColour (m.hexCellStroke);
        g.strokePath (cells, hairline);
        g.setColour (m.hexCellHighlight);
        g.strokePath (cells, hairline, juce::AffineTransform::translation (0.5f, 0.5f));

        // The cap matters because the result is narrowed to 8 bits: an alpha of 240 becomes 276
        // and is held at 255, where the bare cast would wrap to 20.
        const auto edge = light ? m.hexCellStroke.withAlpha ((juce::uint8)juce::jmin (
                                      255, juce::roundToInt (m.hexCellStroke.getAlpha() * 1.15f)))
                                : juce::Colours::black.withAlpha (0.5f);
        // Radial, clear at the centre and reaching the full edge colour at the corners, since its
        // radius is the distance from the centre to (0, 0).
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, bounds.getCentre(), edge, {0.0f, 0.0f},
                                                 true));
        g.fillRoundedRectangle (bounds, 4.0f);
    }

    g.setColour (m.bayBorder);
    // Inset by 1 px so the stroke, centred on the outline, stays inside the bounds. The jmax calls
    // keep the size from going negative on a strip under 2 px.
    g.drawRoundedRectangle ({1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f)}, 4.0f,
                            1.0f);

    // Has to match the headerHeight that resized() uses to place the orbs. The plate is filled
    // after the border and so covers the border's top edge.
    const int header = juce::jmin (getHeight(), 24);
    g.setColour (m.headerFill);
    g.fillRect (0, 0, getWidth(), header);
    if (getWidth() > 0)
    {
        g.setColour (light ? m.headerRule : juce::Colours::black.withAlpha (0.5f));
        g.fillRect (0, header, getWidth(), 1);
        g.setColour (m.headerRuleHighlight);
        g.fillRect (0, header + 1, getWidth(), 1);
    }

}

//==============================================================================
void MasterMacroOverlay::MacroOrb::paint (juce::Graphics& g)
{
    const auto& materials = owner.getActiveThemeMaterials();
    const auto& m = materials.macroReactor;
    const bool light = isLight (materials);
    const auto macroColour = getMacroColor (index);
    // A light theme uses the accent for both ring and badge. In a dark one, switching coloured
    // rings off changes the ring alone; the badge keeps the macro's colour.
    const auto ringColour = light || !owner.showColoredRings ? m.accent : macroColour;
    const auto badgeColour = light ? m.accent : macroColour;
    const auto& orbFaceLight = m.background;
    const auto& orbFace = m.orbBody;

    const auto geo = geometry();
    const auto c = geo.centre;
    // Everything scales with the circumradius. For R = 50 the ring's centre line is at r = 41, its
    // track is t = 5.5 wide and the disc has ri = 41 - 6.6 = 34.4, leaving 3.85 px between the
    // disc and the track's inner edge.
    const float R = geo.radius, r = 0.82f * R, t = 0.11f * R, ri = r - 1.2f * t;
    const float valueAngle = ringStart + displayedValue * ringSpan;

    // Face and outline.
    const auto hexagon = pointyHexagon (c, R);
    const auto faceTop = light ? orbFaceLight.brighter (0.03f) : orbFace.brighter (0.05f);
    const auto faceBottom = light ? orbFaceLight.darker (0.08f) : orbFace.darker (0.1f);
    g.setGradientFill (juce::ColourGradient (faceTop, 0.0f, 0.0f, faceBottom, (float)getWidth(), geo.faceHeight, false));
    g.fillPath (hexagon);
    g.setColour (m.orbOutline);
    g.strokePath (hexagon, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The ring: its track, the value arc and its glow.
    g.setColour (m.ringTrack);
    g.strokePath (arcPath (c, r, ringStart, ringStart + ringSpan),
                  juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    // Near zero only the track is shown, without a sliver of arc.
    if (displayedValue > 0.001f)
    {
        const auto arc = arcPath (c, r, ringStart, valueAngle);
        g.setColour (ringColour);
        g.strokePath (arc, juce::PathStrokeType (0.7f * t, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

        const bool steadyGlow = owner.showColoredRings && !light;
        if (steadyGlow || pressFlash > 0.01f)
        {
            // With coloured rings in a dark theme the glow rests at 0.2 and peaks at 0.6 on a
            // press. In a light theme it appears only with the flash, at 0.28 or less.
            const float glow = light ? 0.28f * pressFlash : 0.2f + 0.4f * pressFlash;
            g.setColour (ringColour.withAlpha (glow));
            g.strokePath (arc,
                          juce::PathStrokeType (1.8f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // The disc and the pointer at the value angle.
    const juce::Rectangle<float> disc (c.x - ri, c.y - ri, 2.0f * ri, 2.0f * ri);
    g.setGradientFill (juce::ColourGradient (orbFace.brighter (0.1f), c, orbFace.darker (0.2f), {c.x + ri, c.y}, true));
    g.fillEllipse (disc);
    g.setColour (m.discOutline);
    g.drawEllipse (disc, 1.0f);

    // Sine and negated cosine match the arc's convention, zero upwards with y growing down, so the
    // dot points at the arc's end. At R = 50 it sits 25.8 px from the centre and is 4 px across.
    const auto pointer = c + juce::Point<float> (std::sin (valueAngle), -std::cos (valueAngle)) * (0.75f * ri);
    const float dot = 0.08f * R;
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (pointer));
    g.setColour (ringColour.brighter (0.5f));
    g.fillEllipse (juce::Rectangle<float> (0.6f * dot, 0.6f * dot).withCentre (pointer));

    // The badge that starts a source drag.
    const auto badge = geo.badge;
    g.setColour (m.badgeFill);
    g.fillEllipse (badge);
    g.setColour (m.badgeOutline);
    g.drawEllipse (badge, 1.0f);
    g.setColour (badgeColour.withAlpha (0.4f + 0.6f * badgeHover));
    g.drawEllipse (badge.reduced (1.0f), 1.5f);
    g.setColour (badgeColour.withAlpha (0.9f * badgeHover + (light ? 0.12f : 0.2f)));
    // Centred by fixed offsets, 3.5 + 3 + 3.5 = 10, so it relies on the badge being 10 px wide.
    g.fillEllipse (badge.getX() + 3.5f, badge.getY() + 3.5f, 3.0f, 3.0f);

    // The name, or in the Legacy readout mode the value while the orb is handled.
    if (nameLabel.isVisible())
        return;
    const juce::Rectangle<int> textArea (0, getHeight() - nameStripHeight, getWidth(), nameStripHeight);
    g.setFont (nameFont);
    // Needs the mode, the switch and a handled orb together. Hovering the badge does not count,
    // but a value drag does wherever the pointer is.
    const bool showValue = OrluneReadouts::modeStorage() == OrluneReadouts::legacy && owner.legacyDynamicValues &&
                           (valueDragActive || (hovered && !overBadge));
    if (showValue)
    {
        // Accent ink at half brightness on the light face, as everywhere in the light theme.
        g.setColour (light ? ringColour.darker (1.0f) : ringColour);
        // Uses the actual value, not the eased one the arc follows. The cast truncates, so 0.999
        // reads 99% and only a full 1.0 reads 100%.
        g.drawFittedText (juce::String ((int)(macro.value * 100.0f)) + "%", textArea, juce::Justification::centred, 1);
    }
    else
    {
        g.setColour (m.labelText);
        g.setFont (OrluneFonts::forText (nameFont, macro.label));
        // A long name is squeezed to 85% of its width at most before it is shortened.
        g.drawFittedText (macro.label, textArea, juce::Justification::centred, 1, 0.85f);
    }
}
