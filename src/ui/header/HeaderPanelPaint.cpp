/*
 * Paints in back-to-front order, each layer partly covering the one before: bar, page rail, preset
 * well, button plates, separators, menu glyph, hero row. All positions come from the child
 * buttons' current bounds, so the bar must have been laid out first, and a button without area
 * loses its face. JUCE paints children after their parent, which puts the buttons' own captions
 * above these faces. The colour set is derived afresh from the theme on each paint, so a theme
 * change needs no more than a repaint here.
 */
#include "ui/header/HeaderHeroPainting.h"
#include "ui/header/HeaderPanel.h"
#include "ui/foundation/text/MiddleEllipsis.h"
#include "ui/foundation/text/OrluneFonts.h"

// The bar's face, drawn under the transparent buttons: a machined background and frame, the
// recessed rail of the page buttons with the lit and the hovered page, the preset well with
// the name display and the main-menu button, the hover plates of the preset buttons, the
// group separators, the menu glyph and the row of hexagonal housings. Every colour comes from
// the theme's materials and the header's colours; nothing is built or kept here.

namespace
{
using HeaderHeroPainting::ButtonLook;
using HeaderHeroPainting::diagonalGradient;
using HeaderHeroPainting::verticalGradient;

// Tests the size alone, not visibility: a button hidden with setVisible (false) but still holding
// bounds passes, so a layout that drops a button has to give it empty bounds.
bool hasArea (const juce::Component& component)
{
    return component.getWidth() > 0 && component.getHeight() > 0;
}

// The colours every layer derives from: the dark bar's gradients grow from its base colour,
// the light bar takes its shell's surfaces.
struct BarColours
{
    // A shell tone of 1 selects the light bar; any other value is treated as dark.
    explicit BarColours (const OrluneUI::ThemeMaterials& m, const HeaderColours& header)
        : light (m.shell.tone == 1)
        , base (m.shell.background)
        , highlight (m.shell.highlightFaint)
        , shadow (m.shell.shadow)
        , surface (m.shell.surface)
        , raised (m.shell.surfaceRaised)
        , accentLine (light ? header.signalAccent : header.navAccent)
    {
    }

    // Brightens in two steps, so top (0) is already lighter than the base, as bottom (0) is
    // already darker. For a base channel of 40, top (0.11) goes to 52 and then 72, while bottom
    // (0.09) goes to 33 and then 30: the lit page's gradient runs from 72 down to 30.
    juce::Colour top (float amount) const { return base.brighter (0.06f).brighter (amount); }
    juce::Colour bottom (float amount) const { return base.darker (0.18f).darker (amount); }
    // A raised plate over `area`: the dark tone's pair, or the light tone's raised surface.
    juce::ColourGradient plate (juce::ColourGradient dark, juce::Rectangle<float> area) const
    {
        // The light tone drops the caller's gradient, so hover and press differences built into
        // `dark` don't show there; the outlines and highlight lines around the plate have to carry
        // them.
        return light ? diagonalGradient (raised.withMultipliedAlpha (0.96f), surface, area) : dark;
    }

    // Must stay declared ahead of accentLine: members initialise in declaration order, and
    // accentLine's initialiser reads `light`.
    bool light;
    juce::Colour base, highlight, shadow, surface, raised, accentLine;
};

// Replaces the graphics context's current fill, gradients included. The same goes for the two
// helpers below, so a gradient has to be set again after a call to one of them.
void fillRounded (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area, corner);
}

// The stroke is centred on the edge of `area`, half of it falling outside; callers inset the
// rectangle where the line has to stay within a shape.
void outlineRounded (juce::Graphics& g, juce::Rectangle<float> area, float corner, float thickness,
                     juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (area, corner, thickness);
}

void line (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawLine (x1, y1, x2, y2, thickness);
}

void paintBackground (juce::Graphics& g, const BarColours& c, float w, float h)
{
    const juce::Rectangle<float> bar (w, h);
    g.setGradientFill (c.light ? verticalGradient (c.base, c.surface, bar)
                               : verticalGradient (c.top (0.018f), c.bottom (0.025f), bar));
    g.fillRect (bar);

    // Takes float rectangles, so a line at a fractional height is blended over two pixel rows:
    // with h = 48 the one at 0.36 h covers 17.28 to 18.28.
    const auto fill = [&g] (juce::Rectangle<float> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (area);
    };
    fill ({0.0f, 0.0f, w, 1.0f}, c.highlight.withMultipliedAlpha (c.light ? 0.62f : 0.7f));
    fill ({0.0f, 1.0f, w, 1.0f}, c.shadow.withMultipliedAlpha (c.light ? 0.32f : 0.78f));
    fill ({8.0f, 0.36f * h, w - 16.0f, 1.0f}, c.highlight.withMultipliedAlpha (0.16f));
    fill ({8.0f, 0.7f * h, w - 16.0f, 1.0f}, c.shadow.withMultipliedAlpha (0.24f));
    // withAlpha replaces the colour's own alpha (0x40 of 255 is about a quarter), whereas
    // withMultipliedAlpha in the other lines scales the alpha the theme supplied.
    fill ({0.0f, h - 1.0f, w, 1.0f}, c.accentLine.withAlpha ((juce::uint8)0x40));

    // The two frames meet without overlapping: the dark stroke covers 0.125 to 0.975 px from the
    // edge, the light one 0.975 to 1.525. Changing an inset or a thickness opens a gap or doubles
    // the line.
    outlineRounded (g, bar.reduced (0.55f), 3.5f, 0.85f, c.shadow.withMultipliedAlpha (c.light ? 0.5f : 0.92f));
    outlineRounded (g, bar.reduced (1.25f), 3.0f, 0.55f, c.highlight.withMultipliedAlpha (c.light ? 0.34f : 0.28f));
}

// Every entry needs a button; the struct's default of null isn't tested for here.
void paintPageRail (juce::Graphics& g, const BarColours& c, const std::vector<HeaderPanel::NavigationEntry>& pages)
{
    juce::Rectangle<float> used;
    for (const auto& entry : pages)
        if (hasArea (*entry.button))
            used = used.isEmpty() ? entry.button->getBounds().toFloat()
                                  : used.getUnion (entry.button->getBounds().toFloat());
    // No page button has area, so there is neither a rail nor a cell to draw.
    if (used.isEmpty())
        return;

    // The rail reaches 4 px past the buttons at the sides and 2 px above and below: buttons
    // filling (10, 6, 400, 36) give a rail of (6, 4, 408, 40).
    const juce::Rectangle<float> rail (used.getX() - 4.0f, used.getY() - 2.0f, used.getWidth() + 8.0f,
                                       used.getHeight() + 4.0f);
    g.setGradientFill (c.light ? verticalGradient (c.raised, c.surface, rail)
                               : verticalGradient (c.top (0.03f), c.bottom (0.05f), rail));
    g.fillRoundedRectangle (rail, 3.0f);
    outlineRounded (g, rail, 3.0f, 1.0f, c.shadow.withMultipliedAlpha (c.light ? 0.35f : 0.6f));
    line (g, rail.getX() + 4.0f, rail.getY() + 0.75f, rail.getRight() - 4.0f, rail.getY() + 0.75f, 0.55f,
          c.highlight.withMultipliedAlpha (0.32f));

    // Runs after the rail is filled so that the cells lie on it. A lit page keeps its lit look
    // under the mouse, and several entries may be lit at once. Everything drawn here stays inside
    // the button's bounds, because a JUCE button repaints just that area when its state changes; a
    // mark reaching further could be left behind.
    for (const auto& entry : pages)
    {
        const auto& button = *entry.button;
        const bool lit = button.getToggleState();
        if (!hasArea (button) || (!lit && !button.isMouseOver()))
            continue;

        const auto b = button.getBounds().toFloat();
        const float x = b.getX(), y = b.getY(), bw = b.getWidth(), bh = b.getHeight();
        // The cell ends exactly where the accent bar starts. A button at (100, 5) of 80 x 30 gives
        // the cell (104, 8, 72, 24) and, when lit, a bar at (108, 32, 64, 3). The jmax calls keep
        // very narrow buttons from producing negative sizes.
        const juce::Rectangle<float> cell (x + 4.0f, y + 3.0f, juce::jmax (0.0f, bw - 8.0f),
                                           juce::jmax (0.0f, bh - 6.0f));
        if (lit)
        {
            g.setGradientFill (c.light ? verticalGradient (c.raised.withMultipliedAlpha (0.96f), c.surface, cell)
                                       : verticalGradient (c.top (0.11f), c.bottom (0.09f), cell));
            g.fillRoundedRectangle (cell, 4.0f);
            outlineRounded (g, cell, 4.0f, 1.0f, c.shadow.withMultipliedAlpha (c.light ? 0.4f : 0.9f));
            line (g, cell.getX() + 4.0f, cell.getY() + 0.7f, cell.getRight() - 4.0f, cell.getY() + 0.7f, 0.6f,
                  c.highlight.withMultipliedAlpha (0.48f));
            fillRounded (g, {x + 8.0f, y + bh - 3.0f, juce::jmax (0.0f, bw - 16.0f), 3.0f}, 1.5f,
                         c.accentLine.withAlpha ((juce::uint8)0xB2));
        }
        else
        {
            // The hovered cell is about 75 % opaque, letting the rail show through, and its accent
            // bar is shorter, thinner and fainter than the lit one, so hovering can't be mistaken
            // for the active page.
            fillRounded (g, cell, 4.0f, (c.light ? c.raised : c.top (0.05f)).withAlpha ((juce::uint8)0xBF));
            fillRounded (g, {x + 10.0f, y + bh - 3.0f, juce::jmax (0.0f, bw - 20.0f), 2.0f}, 1.0f,
                         c.accentLine.withAlpha ((juce::uint8)0x4C));
        }
    }
}

// The hover or press plate of one preset button; nothing while it is disabled.
void drawHeaderTextUtilityInteraction (juce::Graphics& g, const juce::Button& button, const BarColours& c)
{
    // One snapshot of the button's state and bounds serves the whole plate.
    const auto look = ButtonLook::of (button);
    if (!look.enabled || (!look.hover && !look.pressed))
        return;

    const auto& b = look.bounds;
    const juce::Rectangle<float> r (b.getX() + 1.5f, b.getY() + 3.0f, juce::jmax (0.0f, b.getWidth() - 3.0f),
                                    juce::jmax (0.0f, b.getHeight() - 6.0f));
    // Also covers buttons that were given no area, which is why the caller doesn't test for them:
    // up to 3 px of width or 6 px of height leaves nothing to fill.
    if (r.isEmpty())
        return;

    // A pressed plate looks sunken: less light at the top, a darker bottom, a stronger shadow
    // outline and a weaker highlight than on hover.
    const bool pressed = look.pressed;
    g.setGradientFill (
        c.plate (diagonalGradient (c.top (pressed ? 0.025f : 0.065f), c.bottom (pressed ? 0.14f : 0.075f), r), r));
    g.fillRoundedRectangle (r, 2.4f);
    outlineRounded (g, r, 2.4f, 0.85f, c.shadow.withMultipliedAlpha (pressed ? 0.68f : 0.42f));
    line (g, r.getX() + 3.0f, r.getY() + 0.65f, r.getRight() - 3.0f, r.getY() + 0.65f, 0.55f,
          c.highlight.withMultipliedAlpha (pressed ? 0.26f : 0.52f));
}

// A separator of two 1 px lines (dark, then light) halfway between two buttons that both
// show, kept 8 px clear of the bar's top and bottom.
void paintGroupSeparator (juce::Graphics& g, const BarColours& c, const juce::Component& left,
                          const juce::Component& right, int h)
{
    if (!hasArea (left) || !hasArea (right))
        return;
    // `left` has to lie left of `right`, as the gap is measured between their facing edges: edges
    // at 200 and 212 put the dark line at 206 and the light one at 207.
    const int x = juce::roundToInt ((float)(left.getRight() + right.getX()) * 0.5f);
    if (h - 8 > 8)
    {
        g.setColour (c.shadow.withMultipliedAlpha (0.38f));
        g.fillRect (x, 8, 1, h - 16);
    }
    // The light line is 1 px shorter at each end. At h = 40 the dark one spans 8 to 32 and the
    // light one 9 to 31; at 17 or 18 only the dark one is left, and at 16 or less neither is.
    if (h - 9 > 9)
    {
        g.setColour (c.highlight.withMultipliedAlpha (0.34f));
        g.fillRect (x + 1, 9, 1, h - 18);
    }
}
} // namespace

void HeaderPanel::paint (juce::Graphics& g)
{
    const BarColours c (materials, colours);
    const auto& shell = materials.shell;

    paintBackground (g, c, (float)getWidth(), (float)getHeight());
    paintPageRail (g, c, navigationEntries);

    // The well spans both buttons, so it is drawn only when both have area; without it the preset
    // name isn't painted either.
    if (hasArea (presetNameButton) && hasArea (mainMenuButton))
        paintPresetWell (g);

    for (auto* button : {&previousPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton})
        drawHeaderTextUtilityInteraction (g, *button, c);
    paintGroupSeparator (g, c, mainMenuButton, previousPresetButton, getHeight());
    paintGroupSeparator (g, c, nextPresetButton, savePresetButton, getHeight());

    // Comes after the well, whose plate for this button would otherwise cover the glyph. It
    // doesn't depend on the name button, so the glyph can appear without a well.
    if (hasArea (mainMenuButton))
    {
        const auto menu = ButtonLook::of (mainMenuButton);
        g.setColour (menu.hover ? shell.textPrimary.withMultipliedAlpha (0.98f)
                                : shell.textSecondary.withMultipliedAlpha (0.82f));
        for (const auto& bar : HeaderHeroGeometry::menuGlyphBars (HeaderHeroGeometry::menuGlyphBox (menu.bounds, menu.pressed)))
            if (!bar.isEmpty())
                g.fillRoundedRectangle (bar, 0.65f);
    }

    // The hero row: each housing, then its icon in the housing's inner rectangle.
    const auto utilityTint = c.light ? materials.control.indicator.withAlpha ((juce::uint8)0xEB)
                                     : shell.textPrimary.withMultipliedAlpha (0.92f);
    // Draws the housing first because it returns the rectangle left for the icon; an empty one
    // means no icon.
    const auto housing = [&] (const juce::Button& button, juce::uint32 tint, bool active, auto&& drawIcon)
    {
        const auto look = ButtonLook::of (button);
        const auto inner = HeaderHeroPainting::drawHeroSystemHousing (g, look, materials, juce::Colour (tint), active, true);
        if (!inner.isEmpty())
            drawIcon (inner, look);
    };
    // The tints of these three housings are fixed ARGB values and don't follow the theme, unlike
    // the undo, redo and help tints below.
    housing (genomeButton, 0xFF3ED6E8u, genomeActive, [&] (auto r, const auto& look)
             { HeaderHeroPainting::drawGenomeIcon (g, r, look, genomeActive); });
    housing (velmiraButton, 0xFFF0AE34u, velmiraActive, [&] (auto r, const auto& look)
             { HeaderHeroPainting::drawVelmiraIcon (g, r, look, velmiraActive); });
    // Arming alone makes the housing active; the selected note and the capture reach just the
    // icon, through the state computed from all three flags.
    housing (keysealWriteButton, 0xFFF2AC40u, keysealWriteArmed,
             [&] (auto r, const auto& look)
             {
                 HeaderHeroPainting::drawKeysealWriteIcon (
                     g, r, look,
                     HeaderHeroGeometry::writeStateOf (keysealWriteArmed, keysealNoteSelected, keysealCapturing));
             });

    for (auto* button : {&undoButton, &redoButton, &helpButton})
    {
        const bool help = button == &helpButton;
        // Undo and redo are never active, so they keep the utility tint; help switches to the
        // signal accent while help mode is on.
        const bool active = help && helpModeActive;
        const auto look = ButtonLook::of (*button);
        const auto inner = HeaderHeroPainting::drawHeroSystemHousing (
            g, look, materials, active ? colours.signalAccent : utilityTint, active, false);
        if (inner.isEmpty())
            continue;
        if (help)
            HeaderHeroPainting::drawHelpGlyph (g, inner, look, helpModeActive, colours.signalAccent, materials);
        else
            HeaderHeroPainting::drawUndoRedoGlyph (g, inner, look, button == &redoButton, materials);
    }
}

// Expects both the name and the menu button to have area, which paint checks before calling. Works
// from the outside in: shadow, body, recess, name display, then the menu plate and divider.
void HeaderPanel::paintPresetWell (juce::Graphics& g) const
{
    const BarColours c (materials, colours);
    const auto& display = materials.display;
    const auto recess = materials.shell.surfaceSunken;
    const auto P = presetNameButton.getBounds().toFloat();
    const auto M = mainMenuButton.getBounds().toFloat();

    // The well around the name display and the menu button.
    const auto u = P.getUnion (M);
    // A name button at (500, 8, 180, 28) and a menu button at (684, 8, 28, 28) give a well of
    // (497, 6, 218, 32).
    const juce::Rectangle<float> H (u.getX() - 3.0f, u.getY() - 2.0f, u.getWidth() + 6.0f, u.getHeight() + 4.0f);
    // Offset right and down and drawn before the body, so that mainly its right and lower rims
    // remain visible.
    fillRounded (g, H.translated (0.7f, 1.0f), 4.2f, c.shadow.withMultipliedAlpha (c.light ? 0.24f : 0.76f));
    const auto bodyTop = c.light ? c.raised.withMultipliedAlpha (0.96f) : c.top (0.075f);
    const auto bodyBottom = c.light ? c.surface : c.bottom (0.105f);
    // The second argument is the share of the other colour: the top keeps 54 % of the bezel and
    // takes 46 % of the bar's tone, tying the well to both.
    g.setGradientFill (verticalGradient (display.bezel.interpolatedWith (bodyTop, 0.46f),
                                         display.screenDeep.interpolatedWith (bodyBottom, 0.42f), H));
    g.fillRoundedRectangle (H, 4.2f);
    outlineRounded (g, H, 4.2f, 0.85f, c.highlight.withMultipliedAlpha (c.light ? 0.52f : 0.66f));

    const auto I = H.reduced (1.55f);
    g.setGradientFill (diagonalGradient (
        recess.interpolatedWith (display.screenDeep, 0.42f).withMultipliedAlpha (c.light ? 0.94f : 0.99f),
        display.screenDeep.interpolatedWith (c.shadow, 0.28f), I));
    g.fillRoundedRectangle (I, 3.25f);
    outlineRounded (g, I, 3.25f, 1.2f, juce::Colours::black.withAlpha ((juce::uint8)0xA8));

    // The name display: a tinted screen with its edges, glint, ring and guide line.
    {
        const auto look = ButtonLook::of (presetNameButton);
        const bool hover = look.hover, pressed = look.pressed;
        // The area depends on the press state, and the screen, edges and text below are all
        // measured from it, so they follow it together.
        const auto D = HeaderHeroGeometry::nameDisplayArea (P, pressed);

        const auto c1 = display.screenTintTop.interpolatedWith (recess, 0.24f);
        const auto c2 = display.screenTintBottom.interpolatedWith (recess, 0.34f).withMultipliedAlpha (0.995f);
        const auto upper = c1.withMultipliedAlpha (0.98f);
        auto screen = verticalGradient (upper.brighter (hover ? 0.03f : 0.0f), c2, D);
        // At 40 % of the height a plain two-colour gradient would be 40 % of the way to c2; this
        // stop holds it at 32 %, keeping the upper colour a little longer, with a trace of the
        // display's line colour mixed in.
        screen.addColour (0.4, upper.interpolatedWith (c2, 0.32f).interpolatedWith (display.trace, hover ? 0.02f : 0.01f));
        g.setGradientFill (screen);
        g.fillRoundedRectangle (D, 2.4f);

        outlineRounded (g, D.reduced (0.45f), 2.05f, 1.15f, c.shadow.withMultipliedAlpha (pressed ? 0.92f : 0.72f));
        fillRounded (g, {D.getX() + 3.0f, D.getBottom() - 3.0f, juce::jmax (0.0f, D.getWidth() - 6.0f), 2.0f}, 1.0f,
                     c.shadow.withMultipliedAlpha (0.46f));
        // Leaves 2.2 px free at each end, clear of the rounded corners: a display 24 px high gets
        // side strips of 19.6 px.
        const float stripHeight = juce::jmax (0.0f, D.getHeight() - 4.4f);
        for (const float stripX : {D.getX(), D.getRight() - 1.5f})
            fillRounded (g, {stripX, D.getY() + 2.2f, 1.5f, stripHeight}, 0.7f, c.shadow.withMultipliedAlpha (0.28f));
        fillRounded (g, {D.getX() + 3.0f, D.getY(), juce::jmax (0.0f, D.getWidth() - 6.0f), 1.0f}, 0.5f,
                     c.highlight.withMultipliedAlpha (hover ? 0.72f : 0.46f));

        juce::Path glint;
        glint.startNewSubPath (D.getX() + 0.12f * D.getWidth(), D.getY() + 2.0f);
        glint.lineTo (D.getX() + 0.46f * D.getWidth(), D.getY() + 2.0f);
        g.setColour (c.highlight.withMultipliedAlpha (hover ? 0.3f : 0.18f));
        g.strokePath (glint, juce::PathStrokeType (0.55f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        outlineRounded (g, D.reduced (0.15f), 2.25f, hover ? 0.7f : 0.52f,
                        display.screenRim.interpolatedWith (display.glassEdge, 0.28f)
                            .withMultipliedAlpha (hover ? 0.42f : 0.25f));
        const float guideY = D.getY() + 0.38f * D.getHeight();
        line (g, D.getX() + 5.0f, guideY, D.getRight() - 5.0f, guideY, 0.4f,
              display.glassEdge.withMultipliedAlpha (hover ? 0.34f : 0.2f));

        // The preset's name over its shadow.
        const float textY = D.getY() + 1.5f + (pressed ? 0.3f : 0.0f);
        // Rounded to whole pixels, so the 0.3 px press offset moves the text only when it tips the
        // rounding. A display 176 px wide leaves 160 px for the name.
        const juce::Rectangle<int> text (juce::roundToInt (D.getX() + 8.0f), juce::roundToInt (textY),
                                         juce::roundToInt (juce::jmax (0.0f, D.getWidth() - 16.0f)),
                                         juce::roundToInt (juce::jmax (0.0f, D.getHeight() - 3.0f)));
        // A name too long for the display keeps its start and its end: a Transform preview's
        // name ends with what the change did.
        const auto fullName = presetNameButton.getButtonText();
        // The font is chosen from the full name and then used both for measuring and for drawing;
        // shortening with a different font would cut the name at the wrong width.
        const auto font = OrluneFonts::forText (nameFont, fullName);
        const auto name = orlune::ui::withMiddleEllipsis (fullName, font, (float)text.getWidth());
        g.setFont (font);
        g.setColour (c.shadow.withMultipliedAlpha (0.82f));
        // The text's y is a whole number, so adding 0.7 and rounding puts the shadow exactly 1 px
        // below the name. The final false turns off JUCE's own end ellipsis, the name having been
        // shortened already.
        g.drawText (name, text.withY (juce::roundToInt ((float)text.getY() + 0.7f)), juce::Justification::centred, false);
        g.setColour (hover ? display.label.interpolatedWith (display.highlight, 0.1f)
                           : display.label.withMultipliedAlpha (0.96f));
        g.drawText (name, text, juce::Justification::centred, false);
    }

    // The main-menu button's plate and the divider between it and the name.
    {
        const auto look = ButtonLook::of (mainMenuButton);
        const bool hover = look.hover, pressed = look.pressed;
        const auto R = M.reduced (1.0f).translated (0.0f, pressed ? 0.7f : 0.0f);
        g.setGradientFill (
            c.plate (diagonalGradient (c.top (hover ? 0.12f : 0.07f), c.bottom (pressed ? 0.16f : 0.1f), R), R));
        g.fillRoundedRectangle (R, 2.5f);
        outlineRounded (g, R, 2.5f, 0.75f, c.highlight.withMultipliedAlpha (hover ? 0.72f : 0.42f));
        // The top highlight is left out while pressed, so the plate loses its raised edge as it
        // moves down 0.7 px.
        if (!pressed)
            line (g, R.getX() + 3.0f, R.getY() + 0.65f, R.getRight() - 3.0f, R.getY() + 0.65f, 0.5f,
                  c.highlight.withMultipliedAlpha (hover ? 0.38f : 0.2f));

        // Assumes the name lies left of the menu button: edges at 680 and 684 put the divider's
        // dark line at 682 and its light one at 683.
        const int x = juce::roundToInt ((P.getRight() + M.getX()) * 0.5f);
        const auto fillSpan = [&g, x, &H] (int dx, float inset, juce::Colour colour)
        {
            const float top = H.getY() + inset, bottom = H.getBottom() - inset;
            if (bottom <= top)
                return;
            g.setColour (colour);
            g.fillRect (juce::Rectangle<float> ((float)(x + dx), top, 1.0f, bottom - top));
        };
        fillSpan (0, 3.0f, c.shadow.withMultipliedAlpha (0.72f));
        fillSpan (1, 4.0f, c.highlight.withMultipliedAlpha (0.28f));
    }
}
