/*
 * Turns a theme into a set of colours and paints the Delta chassis and its rotary knobs with them.
 * followTheme resolves a key to a theme and replaces `palette`, which the drawing methods read, so
 * an owner calls it before painting. The chassis is painted in two parts: shadow, triangles and
 * tiled core go through chassisCache under a key of their inputs, then glowParts lays the glow,
 * spokes and inner outline over them on each call. Both glowKey and the painting take their
 * colours from glowColoursFor, so an unchanged key means an unchanged glow.
 */
#include "ui/synth/DeltaLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include <cmath>

namespace
{
using juce::Colour;

// The Delta accents of the light theme: one value for every theme, outside the materials.
const Colour deltaAccentPrimary{0xFF20A0E0u};
const Colour deltaAccentSecondary{0xFFFF8C00u};

// The noise glyphs' heights at x = k / 12, k = 1..12 (both start at (0, 0.5)).
constexpr float whiteNoiseHeights[12] = {0.0811f, 0.6046f, 0.4416f, 0.4345f, 0.8342f, 0.7492f,
                                         0.6100f, 0.2397f, 0.8264f, 0.8715f, 0.0337f, 0.4372f};
constexpr float pinkNoiseHeights[12] = {0.4008f, 0.3478f, 0.2854f, 0.2273f, 0.1764f, 0.2267f,
                                        0.1355f, 0.1253f, 0.1516f, 0.1851f, 0.1464f, 0.2442f};

// The array's size is part of the parameter type, so a table of another length does not compile
// against the fixed loop. The last point falls at x = 12 / 12 = 1, and the path stays open because
// it is meant to be stroked.
juce::Path polylineGlyph (const float (&heights)[12])
{
    juce::Path glyph;
    glyph.startNewSubPath (0.0f, 0.5f);
    for (int k = 1; k <= 12; ++k)
        glyph.lineTo ((float)k / 12.0f, heights[k - 1]);
    return glyph;
}

juce::Image makeHexTile()
{
    juce::Image tile (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (tile);
    juce::Path hexagon;
    // Radius 8 around (10, 10) keeps the hexagon within 2..18 of the 20 px tile, so neighbouring
    // copies never touch.
    hexagon.addPolygon ({10.0f, 10.0f}, 6, 8.0f, 0.0f);
    g.setColour (OrluneUI::whiteWithAlpha (0x14));
    g.fillPath (hexagon);
    return tile;
}

// The rectangle shrunk by `inset` on every side, never to a negative size.
juce::Rectangle<float> insetBy (juce::Rectangle<float> r, float inset)
{
    // The origin moves by the full inset even when the size is clamped: a width of 6 with inset 4
    // gives 0 instead of -2.
    return {r.getX() + inset, r.getY() + inset, juce::jmax (0.0f, r.getWidth() - 2.0f * inset),
            juce::jmax (0.0f, r.getHeight() - 2.0f * inset)};
}

juce::PathStrokeType stroke (float width)
{
    // Butt ends stop an arc exactly at its angle, so the value arc does not reach past the
    // slider's position.
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

const Colour DeltaLookAndFeel::TitanPalette::Cyan{0xFF00FFFFu};
const Colour DeltaLookAndFeel::TitanPalette::Orange{0xFFFFA500u};
const Colour DeltaLookAndFeel::TitanPalette::DarkBase{0xFF14161Au};
const Colour DeltaLookAndFeel::TitanPalette::Face{0xFF1E2126u};
const Colour DeltaLookAndFeel::TitanPalette::Shadow{0x99000000u};

DeltaLookAndFeel::DeltaMaterialPalette DeltaLookAndFeel::DeltaMaterialPalette::legacyDark()
{
    // Filled by position, and all fields are colours, so two swapped entries would still compile.
    // Face stands twice because the dark bevel is flat: its gradient runs between equal colours,
    // as the core's does.
    return {TitanPalette::Cyan,
            TitanPalette::Orange,
            TitanPalette::DarkBase.brighter (0.15f),
            TitanPalette::DarkBase.darker (0.4f),
            TitanPalette::Face,
            TitanPalette::Face,
            TitanPalette::DarkBase.darker (0.5f),
            TitanPalette::DarkBase.darker (0.5f),
            OrluneUI::whiteWithAlpha (0x1A),
            OrluneUI::blackWithAlpha (0x80),
            TitanPalette::Shadow,
            OrluneUI::whiteWithAlpha (0x1A),
            OrluneUI::whiteWithAlpha (0xE6),
            OrluneUI::whiteWithAlpha (0xE6)};
}

DeltaLookAndFeel::DeltaMaterialPalette
DeltaLookAndFeel::DeltaMaterialPalette::forMaterials (const OrluneUI::ThemeMaterials& materials)
{
    if (materials.shell.tone != 1)
        return legacyDark();

    const auto& display = materials.display;
    // The bevel takes the screen tints unchanged; the chassis starts lighter than them and the
    // core ends darker, which keeps the three layers apart on a light page.
    return {deltaAccentPrimary, deltaAccentSecondary, display.screenTintTop.brighter (0.1f),
            display.screenTintBottom.darker (0.08f), display.screenTintTop, display.screenTintBottom,
            display.screenTintTop.darker (0.04f), display.screenTintBottom.darker (0.18f), display.screenRim,
            display.glassEdge, OrluneUI::withScaledAlpha (materials.shell.shadow, 0.42f),
            OrluneUI::withScaledAlpha (display.gridMinor, 1.25f),
            // The screen's accent ink: its label is a light ink for the dark screen, which
            // vanishes on the light page where three of the four routing captions sit.
            display.trace, display.highlight};
}

// Until followTheme first runs, `palette` holds the dark set from its initialiser, whatever theme
// is active.
DeltaLookAndFeel::DeltaLookAndFeel()
    : CustomLookAndFeel (ThemeID::emberNight)
    , hexTile (makeHexTile())
    , whiteNoiseGlyph (polylineGlyph (whiteNoiseHeights))
    , pinkNoiseGlyph (polylineGlyph (pinkNoiseHeights))
{
}

DeltaLookAndFeel::~DeltaLookAndFeel()
{
    pinkNoiseGlyph.clear();
    whiteNoiseGlyph.clear();
    hexTile = {};
}

// Two memories work here: askedThemeKey with foundTheme spares the lookup when the same key is
// asked again, and the caller's cachedThemeKey decides whether the palette is rebuilt. Clearing
// the caller's key forces a rebuild on the next call.
bool DeltaLookAndFeel::followTheme (const juce::String& themeKey, juce::String& cachedThemeKey)
{
    // The null test covers the first call, where an empty themeKey would equal the still empty
    // askedThemeKey.
    if (foundTheme == nullptr || themeKey != askedThemeKey)
    {
        foundTheme = ThemeManager::findThemeByKey (themeKey);
        if (foundTheme == nullptr)
            foundTheme = &registry().front();
        askedThemeKey = themeKey;
    }
    const auto* descriptor = foundTheme;
    // Compares the key of the theme found, not the one asked for. An unknown key resolves to the
    // first row, so repeated calls with it rebuild the palette once and then return false.
    if (descriptor->key == cachedThemeKey)
        return false;

    cachedThemeKey = descriptor->key;
    palette = DeltaMaterialPalette::forMaterials (buildMaterialsForDescriptor (*descriptor));
    return true;
}

// At 100 x 100 from the origin the points run (15, 0), (85, 0), (100, 10), (70, 85), (62.5, 100),
// (37.5, 100), (30, 85), (0, 10). The height must exceed 25, or the lower side points no longer
// lie below the upper ones.
juce::Path DeltaLookAndFeel::createArchitecturalDelta (juce::Rectangle<float> r)
{
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    juce::Path outline;
    outline.startNewSubPath (x + 0.15f * w, y);
    outline.lineTo (x + 0.85f * w, y);
    outline.lineTo (x + w, y + 10.0f);
    outline.lineTo (x + 0.70f * w, y + h - 15.0f);
    outline.lineTo (x + 0.625f * w, y + h);
    outline.lineTo (x + 0.375f * w, y + h);
    outline.lineTo (x + 0.30f * w, y + h - 15.0f);
    outline.lineTo (x, y + 10.0f);
    outline.closeSubPath();
    return outline.createPathWithRoundedCorners (4.0f);
}

// The halves meet at 0.5, where both give secondaryAccent, so the colour does not jump. Each half
// is stretched to 0..1: 0.25 is midway from primary to secondary, 0.75 midway from secondary to
// the peak.
juce::Colour DeltaLookAndFeel::glowColour (const DeltaMaterialPalette& p, float energy)
{
    if (energy < 0.5f)
        return p.primaryAccent.interpolatedWith (p.secondaryAccent, 2.0f * energy);
    return p.secondaryAccent.interpolatedWith (OrluneUI::withAlphaByte (p.glowPeak, 0xE6), 2.0f * (energy - 0.5f));
}

float DeltaLookAndFeel::glowLevel (float energy, double nowMs)
{
    // In double: the millisecond counter outgrows a float's precision within hours.
    const double pulse = 0.85 + 0.15 * std::sin (0.004 * nowMs);
    // The pulse swings between 0.70 and 1.00 about every 1571 ms (2 pi / 0.004), so energy 0.5
    // gives 0.35 to 0.5. The clamp matters just for energies outside 0..1.
    return juce::jlimit (0.0f, 1.0f, (float)(energy * pulse));
}

DeltaLookAndFeel::GlowColours DeltaLookAndFeel::glowColoursFor (const DeltaMaterialPalette& p, float energy,
                                                                double nowMs)
{
    const auto colour = glowColour (p, energy);
    const float level = glowLevel (energy, nowMs);
    // withAlpha replaces the alpha the mixed colour carried. At level 0.5 the centre gets alpha
    // 0.3 and the spokes 0.45.
    return {colour.withAlpha (0.6f * level), colour.withAlpha (0.9f * level)};
}

std::uint64_t DeltaLookAndFeel::glowKey (const DeltaMaterialPalette& p, float energy, double nowMs)
{
    if (!drawsGlow (energy))
        return 0;
    const auto lit = glowColoursFor (p, energy, nowMs);
    // The cast must come before the shift, since moving a 32-bit value by 32 is undefined. Colours
    // hold 8 bits a channel, so a pulse step too small to change a byte leaves the key as it was.
    return ((std::uint64_t)lit.centre.getARGB() << 32) | lit.spokes.getARGB();
}

juce::Rectangle<int> DeltaLookAndFeel::glowArea (juce::Rectangle<float> bounds)
{
    return DeltaGlowParts::glowAreaOf (DeltaGlowParts::innerOutlineFor (bounds));
}

void DeltaLookAndFeel::drawTriangleChassis (juce::Graphics& g, juce::Rectangle<float> bounds, bool, float energy,
                                            const juce::Component&)
{
    drawTriangleChassis (g, bounds, energy, (double)juce::Time::getMillisecondCounter());
}

void DeltaLookAndFeel::drawTriangleChassis (juce::Graphics& g, juce::Rectangle<float> b, float energy, double nowMs)
{
    // Must come before innerOutline(), which returns the path of the bounds last prepared; the
    // layer's clip below uses that reference.
    glowParts.prepare (b);
    const auto& inner = glowParts.innerOutline();

    OrluneUI::LayerKey key;
    // Holds each input the layer's painter reads, apart from the constant hexTile; the inner
    // outline follows from `b`. A colour newly used in the painter must be added here, or a cached
    // image would outlive its change. The accents and glowPeak stay out because they colour just
    // the glow.
    key.add (b).add (palette.dropShadow).add (palette.chassisTop).add (palette.chassisBottom);
    key.add (palette.rimHighlight).add (palette.bevelTop).add (palette.bevelBottom).add (palette.edgeShade);
    key.add (palette.coreTop).add (palette.coreBottom);
    // The shadow lies 4 px below the outline, the rim's stroke half a pixel outside it.
    const auto area = b.expanded (1.0f).withBottom (b.getBottom() + 5.0f);
    chassisCache.draw (g, key, area,
                       [&] (juce::Graphics& layer)
                       {
                           const auto outer = createArchitecturalDelta (b);
                           const auto middle = createArchitecturalDelta (insetBy (b, 4.0f));
                           layer.setColour (palette.dropShadow);
                           // Painted first, so the outer triangle covers all of the shadow but
                           // what sticks out below it.
                           layer.fillPath (outer, juce::AffineTransform::translation (0.0f, 4.0f));

                           layer.setGradientFill (juce::ColourGradient (palette.chassisTop, b.getX(), b.getY(),
                                                                        palette.chassisBottom, b.getX(), b.getBottom(),
                                                                        false));
                           layer.fillPath (outer);
                           layer.setColour (palette.rimHighlight);
                           layer.strokePath (outer, stroke (1.0f));

                           layer.setGradientFill (juce::ColourGradient (palette.bevelTop, b.getX(), b.getY(),
                                                                        palette.bevelBottom, b.getX(), b.getBottom(),
                                                                        false));
                           layer.fillPath (middle);
                           layer.setColour (OrluneUI::withAlphaByte (palette.edgeShade, 0x80));
                           layer.strokePath (middle, stroke (3.0f));

                           // Confines the clip to the core's two fills; fillAll would otherwise
                           // cover the bevel and the area around the chassis.
                           const juce::Graphics::ScopedSaveState saved (layer);
                           layer.reduceClipRegion (inner);
                           // The core's gradient spans the inner outline's own box, so coreTop and
                           // coreBottom fall on its edges instead of being cut off by the 9 px
                           // inset.
                           const auto box = inner.getBounds();
                           layer.setGradientFill (juce::ColourGradient (palette.coreTop, box.getX(), box.getY(),
                                                                        palette.coreBottom, box.getX(), box.getBottom(),
                                                                        false));
                           layer.fillAll();
                           layer.setTiledImageFill (hexTile, 0, 0, 1.0f);
                           layer.fillAll();
                       });

    const auto lit = glowColoursFor (palette, energy, nowMs);
    // The outline is drawn even without a glow. It stays out of the cached layer because it has to
    // lie over the glow and the spokes.
    glowParts.draw (g, drawsGlow (energy), lit.centre, lit.spokes,
                    OrluneUI::withAlphaByte (palette.edgeShade, 0xCC));
}

// The width alone picks the form, while the radius comes from the shorter side.
void DeltaLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const float cx = (float)x + (float)width / 2.0f;
    const float cy = (float)y + (float)height / 2.0f;
    const float r = (float)juce::jmin (width, height) / 2.0f;
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    if (width <= 39)
    {
        const juce::Rectangle<float> face ((float)x + 2.0f, (float)y + 2.0f, (float)juce::jmax (0, width - 4),
                                           (float)juce::jmax (0, height - 4));
        g.setColour (palette.bevelTop.brighter (0.1f));
        g.fillEllipse (face);
        juce::Path ring;
        ring.addEllipse (face);
        g.setColour (OrluneUI::withAlphaByte (palette.edgeShade, 0xCC));
        g.strokePath (ring, stroke (1.0f));

        juce::Path pointer;
        // Built pointing up around the origin, then turned and moved to the centre; the other
        // order would swing it around the component's corner. For a 30 px knob r is 15, so it
        // spans y = -11 to -5, starting 2 px inside the face's rim.
        pointer.addRectangle (-1.5f, 4.0f - r, 3.0f, 6.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
        const bool hot = slider.getName().containsIgnoreCase ("Feedback") && sliderPos > 0.7f;
        g.setColour (hot ? palette.secondaryAccent : palette.primaryAccent);
        g.fillPath (pointer);
        return;
    }

    // Leaves room for the 4 px stroke: at 60 px r is 30, the arc's radius 26, and the stroke
    // covers 24 to 28.
    const float arcRadius = r - 4.0f;
    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (palette.knobTrack);
    g.strokePath (track, stroke (4.0f));

    juce::Path value;
    value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (palette.primaryAccent);
    g.strokePath (value, stroke (4.0f));
}
