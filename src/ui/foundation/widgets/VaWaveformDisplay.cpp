/*
 * Paints in layers: the screen colour clipped to the hexagon, the glyph stroked three times over
 * it, and the frame on top. The hexagon and the glyph are both derived from the same radius, so
 * they keep their proportions at every size. The palette is replaced as a whole or field by field
 * when a theme is applied, and paint reads it together with the wave number.
 */
#include "ui/foundation/widgets/VaWaveformDisplay.h"

namespace
{
constexpr float hexagonStartAngle = 0.5235988f; // pi / 6: corners left and right

float hexagonRadius (juce::Rectangle<float> bounds)
{
    // A 100 x 60 display gives 60 * 0.5 * 0.81 = 24.3.
    return juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f * 0.81f;
}
} // namespace

void VaWaveformDisplay::applyThemeMaterials (const OrluneUI::ThemeMaterials& materials)
{
    if (materials.shell.tone == 1)
    {
        const auto& visuals = materials.oscillatorVisuals;
        palette.waveCore = visuals.analogTrace;
        palette.waveHighlight = visuals.analogTrace.brighter (0.34f).withAlpha ((juce::uint8)0xD6);
        palette.waveGlow = visuals.analogTraceAlt.withAlpha ((juce::uint8)0x80);
        palette.screen = materials.display.screen;
        palette.frame = materials.display.screenRim.interpolatedWith (visuals.analogTrace, 0.38f);
    }
    else
    {
        // Replaces all five colours, so nothing of the light theme stays behind.
        palette = legacyDarkPalette();
    }
    repaint();
}

juce::Path VaWaveformDisplay::hexagonFor (juce::Rectangle<float> bounds)
{
    juce::Path hexagon;
    hexagon.addPolygon (bounds.getCentre(), 6, hexagonRadius (bounds), hexagonStartAngle);
    return hexagon;
}

juce::Path VaWaveformDisplay::glyphFor (int wave, juce::Rectangle<float> bounds)
{
    const float a = 0.35f * hexagonRadius (bounds);
    const float cx = bounds.getCentreX(), cy = bounds.getCentreY();
    juce::Path p;
    switch (wave)
    {
    case 0: // saw: the triangle turned to point right
        // The factors 0.5 and 0.866 are the cosine and sine of 60 degrees, which put all three
        // corners at distance a from the centre.
        p.addTriangle (cx + a, cy, cx - 0.5f * a, cy - 0.866f * a, cx - 0.5f * a, cy + 0.866f * a);
        break;
    case 1: // square: one period, the high half first
        p.startNewSubPath (cx - a, cy);
        p.lineTo (cx - a, cy - a);
        p.lineTo (cx, cy - a);
        p.lineTo (cx, cy + a);
        p.lineTo (cx + a, cy + a);
        p.lineTo (cx + a, cy);
        break;
    case 2: // sine
        p.startNewSubPath (cx - a, cy);
        // A quadratic curve rises only half way to its control point, so the crest lies a / 2
        // above the centre line.
        p.quadraticTo (cx - 0.5f * a, cy - a, cx, cy);
        p.quadraticTo (cx + 0.5f * a, cy + a, cx + a, cy);
        break;
    case 3: // triangle, pointing up
        p.addTriangle (cx, cy - a, cx - 0.866f * a, cy + 0.5f * a, cx + 0.866f * a, cy + 0.5f * a);
        break;
    default:
        break;
    }
    return p;
}

void VaWaveformDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto hexagon = hexagonFor (bounds);
    {
        // The clip must end before the frame is stroked, or the outer half of its line would be
        // cut off.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (hexagon);
        g.fillAll (palette.screen);

        const auto glyph = glyphFor (wave, bounds);
        const auto strokeGlyph = [&] (float width, juce::Colour colour)
        {
            g.setColour (colour);
            g.strokePath (glyph,
                          juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        };
        // Widest first, as each stroke covers the middle of the one before; the core leaves 0.1 px
        // of the highlight on either side.
        strokeGlyph (8.0f, palette.waveGlow);
        strokeGlyph (2.0f, palette.waveHighlight);
        strokeGlyph (1.8f, palette.waveCore);
    }
    g.setColour (palette.frame);
    g.strokePath (hexagon, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
