/*
 * Paints the header's hero housings, icons and glyphs from the geometry functions, a ButtonLook
 * and the theme's materials. drawHeroSystemHousing() draws the hexagons and returns the inner
 * rectangle, which has the shape of area the icon functions draw into; an icon goes on top, so the
 * housing has to come first. Each drawing is layered from back to front, mostly with translucent
 * colours, so the order of the calls decides the result. The functions leave the graphics
 * context's colour or gradient changed.
 */
#include "ui/header/HeaderHeroPainting.h"

#include "ui/foundation/colour/ColourContrast.h"

namespace HeaderHeroPainting
{
namespace
{
namespace geometry = HeaderHeroGeometry;

const juce::Colour black (0xFF000000u), white (0xFFFFFFFFu);

// Icon strokes bend smoothly and end round; housing strokes keep sharp corners.
juce::PathStrokeType softStroke (float thickness)
{
    return {thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
}

// Takes the path by value, so the caller's outline stays in place and can be filled or stroked
// again after its shadow.
juce::Path translated (juce::Path path, float dx, float dy)
{
    path.applyTransform (juce::AffineTransform::translation (dx, dy));
    return path;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

// The housing's six colours and two edge colours for a tone.
struct HousingColours
{
    juce::Colour outerTop, outerBottom, middleTop, middleBottom, innerTop, innerBottom, rim, bevel;
};

HousingColours housingColours (const OrluneUI::ThemeMaterials& materials)
{
    if (materials.shell.tone != 1)
    {
        // Every tone other than 1 shares these fixed dark colours and ignores the theme's display
        // material.
        const juce::Colour steel (0xFF0B0D12u), well (0xFF111317u);
        return {steel.brighter (0.12f),
                steel.darker (0.12f),
                black.withAlpha ((juce::uint8)0xF2),
                well,
                well.brighter (0.1f),
                well.darker (0.1f),
                white.withAlpha ((juce::uint8)0x1F),
                black.withAlpha ((juce::uint8)0x8C)};
    }
    // The light theme builds the housing from its display colours instead. Multiplying an alpha by
    // more than 1 is capped at fully opaque by JUCE.
    const auto& display = materials.display;
    return {display.bezel.brighter (0.06f),
            display.screenDeep,
            display.screenTintTop.brighter (0.08f),
            display.screenTintBottom.brighter (0.04f),
            display.screenTintTop.brighter (0.26f),
            display.screenTintBottom.brighter (0.12f),
            display.glassEdge.withMultipliedAlpha (1.15f),
            materials.shell.shadow.withMultipliedAlpha (0.85f)};
}

// The glow behind an icon: a radial fade from `alpha` to nothing.
void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::uint32 rgb, float alpha)
{
    // A radius of zero would put both ends of the gradient on one point, and there would be
    // nothing to fill.
    if (radius <= 0.0f)
        return;
    const juce::Colour colour (0xFF000000u | rgb);
    // The outer stop is the same hue at zero alpha, so the glow fades without turning grey; the
    // second point's distance from the centre sets the radius.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), centre, colour.withAlpha (0.0f),
                                             centre.translated (radius, 0.0f), true));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

// How a hero icon glows in each state: the glow's radius (a share of the icon's width) and
// alpha while pressed, active and hovered, active, hovered and at rest, and the icon's alpha
// at rest.
struct IconGlow
{
    juce::uint32 rgb;
    std::pair<float, float> pressed, activeHovered, active, hovered, resting;
    float restingAlpha;
};

// Fills the glow of an icon in `box` and returns the icon's alpha scale: 0.84 pressed, 1
// active, 0.98 hovered, else the resting alpha.
float drawIconGlow (juce::Graphics& g, juce::Rectangle<float> box, const ButtonLook& button, bool active,
                    const IconGlow& glow)
{
    const bool hover = button.hover, pressed = button.pressed;
    // The first match wins, so a press hides both the active and the hovered glow. The radius is a
    // share of the icon's width: 0.68 in a box 10.2 px wide is about 6.9 px.
    const auto [radius, alpha] = pressed          ? glow.pressed
                                 : active && hover ? glow.activeHovered
                                 : active          ? glow.active
                                 : hover           ? glow.hovered
                                                   : glow.resting;
    fillGlow (g, box.getCentre(), radius * box.getWidth(), glow.rgb, alpha);
    return pressed ? 0.84f : active ? 1.0f : hover ? 0.98f : glow.restingAlpha;
}

// An icon's outline in three soft strokes: a wide halo while hovered and not pressed, a dark
// body, then the light line on top.
struct LayeredStroke
{
    juce::Colour halo;
    float haloWidth;
    juce::Colour body;
    float bodyWidth;
    juce::Colour line;
    float lineWidth;
};

void strokeLayered (juce::Graphics& g, const juce::Path& path, const ButtonLook& button, const LayeredStroke& stroke)
{
    if (button.hover && !button.pressed)
    {
        g.setColour (stroke.halo);
        g.strokePath (path, softStroke (stroke.haloWidth));
    }
    // The body has to be wider than the line to leave a dark edge: 1.36 under 0.7 shows 0.33 px on
    // either side.
    g.setColour (stroke.body);
    g.strokePath (path, softStroke (stroke.bodyWidth));
    g.setColour (stroke.line);
    g.strokePath (path, softStroke (stroke.lineWidth));
}

// The glyph colour of undo, redo and help: the shell text, or in the light theme, whose
// housing takes the display's dark colours (where its deep red indicator would barely show),
// whichever of the indicator, the shell text and white reads best on the housing's face.
juce::Colour utilityInk (const OrluneUI::ThemeMaterials& materials)
{
    if (materials.shell.tone != 1)
        return materials.shell.textPrimary;
    // The face is a gradient, so its halfway colour serves as the background for the contrast
    // choice. It is the face at rest, before hover or press shading, which keeps the ink from
    // changing under the pointer.
    const auto colours = housingColours (materials);
    const auto face = colours.innerTop.interpolatedWith (colours.innerBottom, 0.5f);
    return OrluneUI::readableInk (face, {materials.control.indicator, materials.shell.textPrimary, juce::Colours::white});
}
} // namespace

ButtonLook ButtonLook::of (const juce::Button& button)
{
    // getBounds() is relative to the button's parent, so the look fits a graphics context whose
    // origin is that parent's. The values are a snapshot and must be taken again for each paint.
    return {button.getBounds().toFloat(), button.isMouseOver(), button.isDown(), button.isEnabled()};
}

juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    // Both ends share the same x, so the colour changes with height alone.
    return {top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false};
}

juce::ColourGradient diagonalGradient (juce::Colour topLeft, juce::Colour bottomRight, juce::Rectangle<float> area)
{
    return {topLeft, area.getTopLeft(), bottomRight, area.getBottomRight(), false};
}

juce::Rectangle<float> drawHeroSystemHousing (juce::Graphics& g, const ButtonLook& button,
                                              const OrluneUI::ThemeMaterials& materials, juce::Colour tint,
                                              bool active, bool showStatusLight)
{
    const auto housing = geometry::housingFor (button.bounds, button.pressed);
    // The empty rectangle tells the caller that there is no room for an icon either.
    if (housing.isEmpty())
        return {};

    const bool hover = button.hover, pressed = button.pressed;
    // A disabled housing keeps its fills and fades every line, shadow, glow and light.
    const float k = button.enabled ? 1.0f : 0.42f;
    const auto colours = housingColours (materials);
    const auto outer = geometry::pointedHexagon (housing.outer);
    const auto middle = geometry::pointedHexagon (housing.middle);
    const auto inner = geometry::pointedHexagon (housing.inner);
    const auto& in = housing.inner;

    // The drop shadow goes first so that the body covers all but its lower right edge. A press
    // brings it closer, from 1.45 to 0.55 px down, as if the housing were pushed in; disabled, its
    // alpha falls from 0.5 to 0.21.
    g.setColour (black.withAlpha ((pressed ? 0.34f : 0.5f) * k));
    g.fillPath (translated (outer, 0.9f, pressed ? 0.55f : 1.45f));

    // Hover acts on the top colour and a press on the bottom one, so a button that is both gets
    // both changes.
    g.setGradientFill (diagonalGradient (hover ? colours.outerTop.brighter (0.035f) : colours.outerTop,
                                         pressed ? colours.outerBottom.darker (0.025f) : colours.outerBottom,
                                         housing.outer));
    g.fillPath (outer);
    g.setColour (colours.rim.withMultipliedAlpha ((hover ? 1.18f : 1.0f) * k));
    g.strokePath (outer, juce::PathStrokeType (0.9f));
    // The bevel is the same outline shifted down and to the right over the rim.
    g.setColour (colours.bevel.withMultipliedAlpha (k));
    g.strokePath (translated (outer, 0.55f, 0.75f), juce::PathStrokeType (0.95f));

    // The inner hexagon is filled over this one later, so what remains is a dark groove about 1.55
    // px wide along the upright sides.
    g.setGradientFill (diagonalGradient (colours.middleTop, colours.middleBottom, housing.middle));
    g.fillPath (middle);
    g.setColour (black.withAlpha ((pressed ? 0.74f : 0.62f) * k));
    g.strokePath (middle, juce::PathStrokeType (1.95f));
    g.setColour (black.withAlpha ((pressed ? 0.44f : 0.35f) * k));
    g.strokePath (translated (middle, 0.45f, 0.62f), juce::PathStrokeType (1.45f));

    // For the top colour hover ranks above active, and active above rest; the press darkens only
    // the bottom colour.
    g.setGradientFill (diagonalGradient (colours.innerTop.brighter (hover ? 0.1f : active ? 0.055f : 0.025f),
                                         colours.innerBottom.darker (pressed ? 0.1f : 0.015f), in));
    g.fillPath (inner);
    g.setColour (white.withAlpha ((pressed ? 0.055f : hover ? 0.145f : 0.095f) * k));
    g.strokePath (inner, juce::PathStrokeType (0.88f));
    g.setColour (black.withAlpha ((pressed ? 0.42f : 0.28f) * k));
    g.strokePath (translated (inner, 0.26f, 0.42f), juce::PathStrokeType (0.82f));

    if (active)
    {
        // The fade runs to the rectangle's corner, which lies outside the hexagon, so some tint
        // still reaches the hexagon's edges. The tint comes after the face and its edge lines
        // because it has to colour them as well.
        g.setGradientFill (
            juce::ColourGradient (tint.withAlpha ((pressed ? 0.085f : hover ? 0.155f : 0.115f) * k), in.getCentre(),
                                  tint.withAlpha (0.01f * k), in.getBottomRight(), true));
        g.fillPath (inner);
        g.setColour (tint.withAlpha ((pressed ? 0.24f : hover ? 0.42f : 0.34f) * k));
        g.strokePath (inner, juce::PathStrokeType (0.92f));
        g.setColour (tint.withAlpha ((hover ? 0.07f : 0.045f) * k));
        g.strokePath (outer, juce::PathStrokeType (1.55f));
    }
    else if (hover && !pressed)
    {
        // An inactive housing gets only a hint of the tint on hover, 0.035 against 0.115 for an
        // active one at rest, so hovering is not mistaken for being switched on.
        g.setColour (tint.withAlpha (0.035f * k));
        g.fillPath (inner);
        g.setColour (tint.withAlpha (0.095f * k));
        g.strokePath (inner, juce::PathStrokeType (0.78f));
    }

    g.setColour (white.withAlpha ((pressed ? 0.03f : hover ? 0.135f : 0.072f) * k));
    // A short glint just inside the upper left slant and nearly parallel to it: in a 20.5 x 21.2
    // rectangle it runs from about (6.2, 5.1) to (8.2, 3.8).
    g.drawLine (in.getX() + 0.3f * in.getWidth(), in.getY() + 0.24f * in.getHeight(), in.getX() + 0.4f * in.getWidth(),
                in.getY() + 0.18f * in.getHeight(), 0.5f);

    if (showStatusLight)
    {
        const auto centre = geometry::statusLightCentre (in);
        // The dark lens is drawn whether or not the housing is active, so the light keeps its
        // place when it goes out.
        const auto lens = juce::Rectangle<float> (1.84f, 1.84f).withCentre (centre);
        g.setColour (black.withAlpha (0.72f * k));
        g.fillEllipse (lens);
        g.setColour (white.withAlpha (0.055f * k));
        g.drawEllipse (lens, 0.55f);
        const auto light = geometry::statusLightFor (active, hover, pressed);
        if (active)
        {
            // The halo's radius of 1.26 px or more reaches past the lens, whose own radius is
            // 0.92; the core stays inside it.
            fillCircle (g, centre, light.haloRadius, tint.withAlpha (light.haloAlpha * k));
            fillCircle (g, centre, light.coreRadius, tint.brighter (0.32f).withAlpha (0.92f * k));
            g.setColour (white.withAlpha (0.52f * k));
            g.fillEllipse (centre.x - 0.2f, centre.y - 0.22f, 0.4f, 0.4f);
        }
    }
    // This rectangle already includes the press offset, so an icon drawn in it sinks with the
    // face.
    return in;
}

void drawGenomeIcon (juce::Graphics& g, juce::Rectangle<float> r, const ButtonLook& button, bool genomeActive)
{
    const bool hover = button.hover, pressed = button.pressed;
    const auto box = geometry::genomeIconBox (r, hover, pressed);
    // The glow is painted here, before the helix, and the returned alpha is kept for the strands'
    // light line below.
    const float alpha = drawIconGlow (g, box, button, genomeActive,
                                      {0x3ED6E8u, {0.46f, 0.085f}, {0.68f, 0.165f}, {0.68f, 0.115f}, {0.64f, 0.125f},
                                       {0.5f, 0.052f}, 0.86f});

    const auto helix = geometry::helixFor (box);
    const juce::Colour light (0xFF8EE7F1u);
    // Rungs come before the strands so that the strands run over their ends. Each is a dark line
    // with a thinner light one on it.
    for (int i = 0; i < helix.rungCount; ++i)
    {
        const auto& rung = helix.rungs[(size_t)i];
        g.setColour (juce::Colour (0xB2278792u));
        g.drawLine (rung, 0.92f);
        g.setColour (light.withAlpha (pressed ? 0.42f : hover ? 0.75f : 0.54f));
        g.drawLine (rung, 0.4f);
    }

    // Both strands go into one path as separate subpaths: stroked together, their translucent
    // colours do not add up where they cross.
    juce::Path strands;
    for (const auto* strand : {&helix.strand, &helix.mirroredStrand})
    {
        strands.startNewSubPath ((*strand)[0]);
        for (size_t i = 1; i < strand->size(); ++i)
            strands.lineTo ((*strand)[i]);
    }
    strokeLayered (g, strands, button,
                   {juce::Colour (0x163ED6E8u), 2.05f, juce::Colour (0xE6247C86u), 1.36f, light.withAlpha (alpha), 0.7f});
}

void drawVelmiraIcon (juce::Graphics& g, juce::Rectangle<float> r, const ButtonLook& button, bool velmiraActive)
{
    const bool hover = button.hover, pressed = button.pressed;
    const auto box = geometry::velmiraIconBox (r, hover, pressed);
    const auto centre = box.getCentre();
    // As with the helix, the glow lies under the icon and its alpha scale carries over to the gold
    // lines.
    const float alpha = drawIconGlow (g, box, button, velmiraActive,
                                      {0xF0AE34u, {0.38f, 0.08f}, {0.56f, 0.16f}, {0.56f, 0.11f}, {0.54f, 0.12f},
                                       {0.42f, 0.05f}, 0.87f});

    const juce::Colour gold (0xFFF6CE86u);
    // The stem is drawn first so that the lens and the dark iris cover its middle. Its gold is
    // weaker than the lens's: 0.82 when active, and about 0.69 while pressed.
    juce::Path stem;
    stem.startNewSubPath (geometry::velmiraStem (box).getStart());
    stem.lineTo (geometry::velmiraStem (box).getEnd());
    g.setColour (juce::Colour (0xDB8D661Eu));
    g.strokePath (stem, softStroke (1.08f));
    g.setColour (gold.withAlpha (0.82f * alpha));
    g.strokePath (stem, softStroke (0.46f));

    const auto lens = geometry::velmiraLens (box);
    strokeLayered (g, lens, button,
                   {juce::Colour (0x16F0AE34u), 1.95f, juce::Colour (0xE68D661Eu), 1.28f, gold.withAlpha (alpha), 0.66f});

    juce::Path iris;
    // JUCE measures the angle from twelve o'clock, so starting at minus 30 degrees gives a flat
    // top and points at the left and right, unlike the housing's upright hexagon. In a 9.6 px high
    // box the radius is about 1.82 px, and the flat top lies about 1.58 px from the centre, level
    // with the lens's highest point.
    iris.addPolygon (centre, 6, geometry::velmiraIrisRadius (box), -juce::MathConstants<float>::pi / 6.0f);
    g.setColour (black.withAlpha ((juce::uint8)0xBD));
    g.fillPath (iris);
    g.setColour (juce::Colour (0xEB9A7021u));
    g.strokePath (iris, softStroke (0.92f));
    // A press dims the outline even when the icon is active; the pupil's radius below follows the
    // same order of states.
    g.setColour (gold.withAlpha ((juce::uint8) (pressed ? 0xB2 : velmiraActive ? 0xFA : hover ? 0xF0 : 0xC7)));
    g.strokePath (iris, softStroke (0.44f));

    // The pupil comes last, since the iris's dark fill would hide it.
    fillCircle (g, centre, pressed ? 0.38f : velmiraActive ? 0.52f : hover ? 0.5f : 0.42f,
                white.withAlpha ((juce::uint8)0xF0));
}

void drawKeysealWriteIcon (juce::Graphics& g, juce::Rectangle<float> r, const ButtonLook& button,
                           HeaderHeroGeometry::WriteState state)
{
    const auto note = geometry::writeNoteFor (r, button.pressed);
    const auto look = geometry::writeNoteLookFor (state, button.hover, button.pressed);
    // The halo is a flat disc behind the head; the off state has no radius and skips it.
    if (look.haloRadius > 0.0f)
        fillCircle (g, note.head.getCentre(), look.haloRadius, look.haloColour);

    // Head, stem and flag overlap, so they are filled as one shape: filled one by one, a
    // translucent ink would be darker where they meet. Non-zero winding keeps those overlaps
    // solid, where the even-odd rule would cut holes.
    juce::Path shape;
    shape.addEllipse (note.head);
    shape.addRectangle (note.stem);
    shape.addPath (note.flag);
    shape.setUsingNonZeroWinding (true);
    g.setColour (look.colour);
    g.fillPath (shape);
}

void drawUndoRedoGlyph (juce::Graphics& g, juce::Rectangle<float> area, const ButtonLook& button, bool isRedo,
                        const OrluneUI::ThemeMaterials& materials)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const bool enabled = button.enabled;
    // A disabled glyph starts from the resting alpha whatever the pointer does, and dim then
    // brings the ink to 0.66 x 0.3, about 0.2.
    const float alpha = !enabled ? 0.66f : button.pressed ? 0.8f : button.hover ? 0.94f : 0.66f;
    const float dim = enabled ? 1.0f : 0.3f;
    // The press offset is also withheld from a disabled button, so it does not seem to react.
    const auto glyph = geometry::undoRedoGlyphFor (area, isRedo, button.pressed && enabled);
    const auto ink = utilityInk (materials).withAlpha (alpha * dim);

    // A wider dark stroke goes under the arc and shows 0.42 px on each side, which keeps the thin
    // ink line legible on the face.
    g.setColour (black.withAlpha (0.62f * dim));
    g.strokePath (glyph.arc, softStroke (1.62f));
    g.setColour (ink);
    g.strokePath (glyph.arc, softStroke (0.78f));

    g.setColour (black.withAlpha (0.66f * dim));
    // The arrowhead is a filled shape, so its shadow is a copy lowered by 0.3 px.
    g.fillPath (translated (glyph.arrowHead, 0.0f, 0.3f));
    g.setColour (ink);
    g.fillPath (glyph.arrowHead);
}

void drawHelpGlyph (juce::Graphics& g, juce::Rectangle<float> r, const ButtonLook& button, bool helpModeActive,
                    juce::Colour signalAccent, const OrluneUI::ThemeMaterials& materials)
{
    // A disabled button shows neither hover nor press.
    const bool enabled = button.enabled;
    const bool hover = enabled && button.hover, pressed = enabled && button.pressed;
    const float dim = enabled ? 1.0f : 0.3f;
    // A press outranks help mode here, so the glyph still dims when clicked while help mode is on.
    const float alpha = pressed ? 0.8f : helpModeActive ? 0.98f : hover ? 0.94f : 0.72f;
    const float width = hover || helpModeActive ? 1.18f : 1.02f;
    // Help mode swaps the ink for the accent colour; withAlpha() replaces the colour's own alpha,
    // so the strength comes from the state alone.
    const auto ink = (helpModeActive ? signalAccent : utilityInk (materials)).withAlpha (alpha * dim);
    const auto glyph = geometry::helpGlyphFor (r, pressed);

    g.setColour (black.withAlpha (0.58f * dim));
    // Being 0.52 px wider, the shadow shows 0.26 px on each side of the hook, and more below it
    // because of the offset.
    g.strokePath (translated (glyph.hook, 0.0f, 0.3f), softStroke (width + 0.52f));
    g.setColour (ink);
    g.strokePath (glyph.hook, softStroke (width));
    // The dot grows slightly in help mode to match the thicker hook.
    fillCircle (g, glyph.dot, helpModeActive ? 0.78f : 0.7f, ink);
}
} // namespace HeaderHeroPainting
