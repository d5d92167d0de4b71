/*
 * Lays out and paints the panel from three sources: shapes and bands from PrismCoreGeometry,
 * colours from the theme materials, and flags for the flip, the pulse and the zoz view. Layout
 * caches the hexagon paths, and painting moves copies of them to the centre of the core band.
 * Painting goes strictly from back to front, through frame, aspect strip, core window, hexagon
 * stack and pulse rings, because many layers are translucent and mix with what lies below them.
 * The badge button at the end paints itself from its toggle state and a short timed flash.
 */
#include "ui/panels/PrismCoreComponent.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/PrismCoreGeometry.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include <cmath>

namespace
{
const juce::Colour kOrluneDarkBg (0xff101015);

// Runs the gradient along the diagonal, from the top left corner to the bottom right. It stays on
// as the fill of g afterwards, so a caller sets its own colour before drawing the next shape.
void fillGradient (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour from, juce::Colour to)
{
    g.setGradientFill (juce::ColourGradient (from, r.getTopLeft(), to, r.getBottomRight(), false));
    g.fillRoundedRectangle (r, corner);
}

// The dark well with its honeycomb of radius-7 hexagons, 10.5 px rows, odd rows shifted.
void drawHoneycomb (juce::Graphics& g, juce::Rectangle<float> well)
{
    g.setColour (kOrluneDarkBg);
    g.fillRoundedRectangle (well, 4.0f);

    juce::Path cell;
    // The hexagon is centred on the origin, so each translation below gives the centre of a cell.
    // The other numbers hang on the radius of 7: rows lie 1.5 * 7 = 10.5 apart, a cell is 7 *
    // sqrt(3) = 12.12436 wide, the column step is twice that width and the shift half of it. A new
    // radius needs all of them changed.
    cell.addPolygon ({0.0f, 0.0f}, 6, 7.0f, 0.0f);
    const float rowStep = 10.5f, columnStep = 24.24871f, halfColumn = 12.12436f;
    juce::Path dark, light;
    // Both loops start and end outside the well, so that cells cut by its edge are drawn too. What
    // hangs over is left to the caller's clip region.
    for (float y = well.getY() - 14.0f; y < well.getBottom() + 14.0f; y += rowStep)
    {
        const int row = (int)((y - well.getY()) / rowStep);
        const float shift = (row % 2 != 0) ? 6.062178f : 0.0f;
        for (float x = well.getX() - halfColumn + shift; x < well.getRight() + halfColumn; x += columnStep)
            dark.addPath (cell, juce::AffineTransform::translation (x, y));
    }
    // All cells sit in one path and are stroked in one go, so where outlines meet the translucent
    // colour is laid down once, not twice. The light copy lies half a pixel down and to the right,
    // which gives the dark lines a faint lit edge.
    light = dark;
    light.applyTransform (juce::AffineTransform::translation (0.5f, 0.5f));
    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (dark, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0x0affffff));
    g.strokePath (light, juce::PathStrokeType (1.0f));
}
} // namespace

// Stores the shapes that paint relies on; paint works out its bands afresh but skips the hexagon
// stack while the outer path is empty.
void PrismCoreComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // The visualizer may be absent. It leaves 28 px free above and 69 below: at a height of 300 it
    // is 300 - 97 = 203 tall and ends at 231. The jmax calls keep a tiny panel from asking for a
    // negative size.
    if (auditionVisualizer != nullptr)
        auditionVisualizer->setBounds (4, 28, juce::jmax (w - 8, 0), juce::jmax (h - 97, 0));

    auto shapes = PrismCoreGeometry::shapesFor (w, h);
    cachedShapes.outer = std::move (shapes.outer);
    cachedShapes.inner = std::move (shapes.inner);
    cachedShapes.spokes.assign (shapes.spokes.begin(), shapes.spokes.end());

    updateFooterLayout();
    using PrismCoreGeometry::Corner;
    auditionToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::topLeft));
    reforgeButton.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::topRight));
    qualityToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::bottomLeft));
    zozFluxToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::bottomRight));
    updateAutoMutateOverlayVisibility();
}

// Has two side effects besides drawing: it can wake the timer, and it ends a pulse whose time is
// up.
void PrismCoreComponent::paint (juce::Graphics& g)
{
    if (!isTimerRunning() && (flipAnimating || reforgePulseActive || autoFlashShowing || zozFluxViewStale()))
        wakeTimer(); // shown again with work left from while it was hidden
    if (getWidth() < 1 || getHeight() < 1)
        return;

    const auto bands = PrismCoreGeometry::bandsFor (getWidth(), getHeight());
    const bool light = materials.shell.tone == 1;
    const auto& shell = materials.shell;
    const auto themeColour = light ? shell.surface : theme.panel;
    // The view flag counts only under the Mutate aspect. With Warp chosen zoz is false whatever
    // the flag says.
    const bool zoz = currentAspect == Aspect::Mutate && zozFluxViewActive;

    // Frame and inner frame.
    if (light)
        fillGradient (g, bands.frame, 6.0f, shell.surfaceRaised, shell.surface);
    else
        fillGradient (g, bands.frame, 6.0f, juce::Colour (0xf2000000), juce::Colour (0xd9000000));
    g.setColour (light ? shell.highlightStrong.withMultipliedAlpha (0.9f)
                       : themeColour.brighter (0.1f).withAlpha ((juce::uint8)0x40));
    g.drawRoundedRectangle (bands.frame, 6.0f, 1.0f);

    g.setColour (light ? shell.surface : themeColour.darker (0.45f));
    g.fillRoundedRectangle (bands.innerFrame, 5.0f);
    g.setColour (light ? shell.highlightStrong.withMultipliedAlpha (0.78f) : juce::Colour (0x0fffffff));
    g.drawRoundedRectangle (bands.innerFrame, 5.0f, 0.9f);

    // Aspect strip.
    const auto strip = bands.topStrip;
    // Without room for the strip the tabs are skipped, yet the core is still drawn.
    if (strip.getWidth() > 0.0f && strip.getHeight() > 0.0f)
    {
        if (light)
            fillGradient (g, strip, 5.0f, materials.menu.background, shell.surface);
        else
            fillGradient (g, strip, 5.0f, juce::Colour (0xf2000000), juce::Colour (0xd9000000));
        g.setColour (light ? shell.highlightStrong.withMultipliedAlpha (0.86f) : juce::Colour (0x14ffffff));
        g.drawRoundedRectangle (strip, 5.0f, 1.0f);

        const float tabWidth = strip.getWidth() / 2.0f;
        for (int i = 0; i < 2; ++i)
        {
            // Each tab takes half the strip less 1 px at either side and 2 px above and below. In
            // a strip 200 wide the first runs from 1 to 99 and the second from 101 to 199.
            const juce::Rectangle<float> tab (strip.getX() + (float)i * tabWidth + 1.0f, strip.getY() + 2.0f,
                                              tabWidth - 2.0f, strip.getHeight() - 4.0f);
            // Two truth values are compared: tab 0 is active when the aspect is Warp and tab 1
            // when it is not, so exactly one of them is active.
            const bool active = (i == 0) == (currentAspect == Aspect::Warp);
            const bool zozTab = active && i == 1 && zoz;
            const bool hovered = hoveredAspectTab == i;

            juce::Colour base;
            // A zoz tab is active as well, so it has to be tested for first. Hovering brightens
            // the idle tab alone.
            if (light)
                base = zozTab ? shell.surfaceRaised.interpolatedWith (PrismCorePalette::ink, 0.26f)
                       : active ? shell.surfaceRaised
                                : shell.surface.brighter (hovered ? 0.1f : 0.0f);
            else
                base = zozTab ? themeColour.brighter (0.06f).interpolatedWith (PrismCorePalette::ink, 0.26f)
                       : active ? themeColour.brighter (0.12f)
                                : themeColour.darker (0.25f).brighter (hovered ? 0.1f : 0.0f);

            // Both ends share the same x, so the shading runs straight down the tab, from slightly
            // lighter than base to clearly darker.
            g.setGradientFill (juce::ColourGradient (base.brighter (zozTab ? 0.04f : 0.05f), tab.getX(), tab.getY(),
                                                     base.darker (0.24f), tab.getX(), tab.getBottom(), false));
            g.fillRoundedRectangle (tab, 4.0f);

            juce::Colour outline;
            if (light)
                outline = active ? materials.menu.menuAccent.withAlpha ((juce::uint8)(zozTab ? 0x4c : 0x5c))
                                 : shell.highlightStrong.withMultipliedAlpha (0.82f);
            else
                outline = zozTab   ? PrismCorePalette::violet.interpolatedWith (PrismCorePalette::lavender, 0.28f).withAlpha ((juce::uint8)0x4c)
                          : active ? themeColour.brighter (0.2f).withAlpha ((juce::uint8)0x66)
                                   : themeColour.brighter (0.2f).withAlpha ((juce::uint8)0x33);
            g.setColour (outline);
            g.drawRoundedRectangle (tab, 4.0f, 1.0f);

            if (zozTab)
            {
                const auto wash = tab.reduced (5.0f, 4.0f);
                g.setColour (PrismCorePalette::violet.withAlpha ((juce::uint8)0x1a));
                g.fillRoundedRectangle (wash, 3.0f);
                g.setColour (PrismCorePalette::lavender.withAlpha ((juce::uint8)0x2e));
                g.drawRoundedRectangle (wash, 3.0f, 0.8f);
            }

            // Bold on the light face for the idle tab too: plain, the thin face never reaches
            // 4.5:1 there; on the dark one it is lifted further than its nominal line.
            g.setFont (OrluneFonts::make (11.5f, active || light));
            // Lavender reads on the dark tab only: on the light one it nearly matches the tab.
            // The idle tab's caption is dimmer than the active one's, yet reads on its plate.
            const auto idle = light ? materials.menu.titleDim : materials.control.valueText.withAlpha ((juce::uint8)0x99);
            // The caption lies across a gradient, so inkReaching is handed a lighter and a darker
            // shade of base rather than base alone. The zoz caption takes fixed colours and skips
            // that step, so a change to its plate means checking these colours by hand.
            g.setColour (zozTab   ? (light ? PrismCorePalette::violet.darker (1.6f)
                                           : PrismCorePalette::lavender.withAlpha ((juce::uint8)0xf5))
                         : active ? OrluneUI::inkReaching (light ? materials.menu.title : materials.control.accent,
                                                           {base.brighter (0.2f), base.darker (0.24f)},
                                                           OrluneUI::inkContrastFor (11.5f, true))
                                  : OrluneUI::inkReaching (idle, {base.brighter (0.05f), base.darker (0.24f)},
                                                          light ? OrluneUI::inkContrastFor (11.0f, false) : 10.0f));
            g.drawText (i == 0 ? "WARP" : (zoz ? "ZOZ FLUX" : "MUTATE"), tab, juce::Justification::centred, false);

            if (active)
            {
                const juce::Colour dot = i == 0 ? juce::Colour (0xff3cc8dc)
                                                : (zoz ? PrismCorePalette::violet.interpolatedWith (PrismCorePalette::lavender, 0.28f) : PrismCorePalette::amber);
                // Three discs of 8, 4 and 2 px share this centre and are painted from the largest
                // down: a soft halo, the dot, and a white glint.
                const juce::Point<float> centre (tab.getRight() - 6.0f, strip.getY() + 8.0f);
                g.setColour (dot.withAlpha ((juce::uint8)0x66));
                g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre));
                g.setColour (dot.withAlpha ((juce::uint8)0xf2));
                g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (centre));
                g.setColour (juce::Colour (0x99ffffff));
                g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (centre));
            }
        }
    }

    // Core window with the honeycomb well.
    const auto core = bands.coreArea;
    const auto well = core.reduced (2.0f);
    if (well.getWidth() > 0.0f && well.getHeight() > 0.0f)
    {
        // Confines the clip to this block. Otherwise it would also cut the core's outline, which
        // lies 2 px outside the well.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (well.toNearestInt());
        OrluneUI::LayerKey key;
        // The well is the only input of drawHoneycomb, whose colours are constants, so it makes up
        // the whole key. If the drawing comes to depend on the theme or anything else, that must
        // go into the key too, or an outdated image could be shown.
        key.add (well);
        honeycombCache.draw (g, key, well, [well] (juce::Graphics& layer) { drawHoneycomb (layer, well); });
    }
    // This tint goes over the honeycomb and lets the cells show through: 0xb8 of 255 covers about
    // 72 percent on the light tone, 0x59 about 35 percent on the dark one.
    if (!zoz)
        g.setColour (light ? themeColour.withAlpha ((juce::uint8)0xb8)
                           : themeColour.darker (0.7f).withAlpha ((juce::uint8)0x59));
    else
        g.setColour (light ? shell.surfaceSunken.withAlpha ((juce::uint8)0x9e)
                           : PrismCorePalette::ink.darker (0.05f).withAlpha ((juce::uint8)0x61));
    g.fillRoundedRectangle (core, 6.0f);
    if (zoz)
    {
        g.setColour (PrismCorePalette::violet.withAlpha ((juce::uint8)0x0e));
        g.fillRoundedRectangle (core, 6.0f);
        g.setColour (PrismCorePalette::amber.withAlpha ((juce::uint8)0x1a));
        g.drawRoundedRectangle (core, 6.0f, 1.05f);
    }
    g.setColour (light ? shell.highlightStrong.withMultipliedAlpha (0.9f) : juce::Colour (0x4c000000));
    g.drawRoundedRectangle (core, 6.0f, 1.5f);

    // Hexagon stack under the flip.
    if (!cachedShapes.outer.isEmpty())
    {
        juce::Graphics::ScopedSaveState saved (g);
        const auto centre = core.getCentre();
        // The clip is set before the transform is added, so it stays the upright core rectangle
        // while the hexagons turn inside it.
        g.reduceClipRegion (core.toNearestInt());
        g.addTransform (PrismCoreGeometry::flipTransform (flipPosition, centre.x));

        // Carries the centre of the outer hexagon to the centre of the core. The inner hexagon and
        // the spokes take the same move, which keeps the stack together.
        const auto d = centre - cachedShapes.outer.getBounds().getCentre();
        const auto move = juce::AffineTransform::translation (d);
        auto outer = cachedShapes.outer;
        outer.applyTransform (move);
        auto inner = cachedShapes.inner;
        inner.applyTransform (move);

        // This shadow comes before the fill, which then covers the part under the hexagon. The
        // inner hexagon's shadow is drawn after its fill and so darkens the face as well.
        juce::DropShadow (juce::Colour (0x99000000), 5, {0, 2}).drawForPath (g, outer);
        const auto ob = outer.getBounds();
        if (light)
            g.setGradientFill (juce::ColourGradient (shell.surfaceRaised, ob.getTopLeft(), shell.surface,
                                                     ob.getBottomRight(), false));
        else
            g.setGradientFill (juce::ColourGradient (themeColour.brighter (0.1f), ob.getTopLeft(),
                                                     themeColour.darker (0.3f), ob.getBottomRight(), false));
        g.fillPath (outer);

        // At rest the face follows the aspect; during a flip it turns at the middle.
        const bool mutateFace = flipAnimating ? flipPosition >= 0.5f : currentAspect == Aspect::Mutate;
        g.setColour (mutateFace ? PrismCorePalette::mutateBody : PrismCorePalette::warpBody);
        g.fillPath (inner);
        if (mutateFace && zoz)
        {
            g.setColour (PrismCorePalette::violet.withAlpha ((juce::uint8)0x13));
            g.fillPath (inner);
            g.setColour (PrismCorePalette::lavender.withAlpha ((juce::uint8)0x29));
            g.strokePath (inner, juce::PathStrokeType (0.85f));
        }
        juce::DropShadow (juce::Colour (0x99000000), 4, {0, 2}).drawForPath (g, inner);

        g.setColour (light ? shell.textSecondary.withMultipliedAlpha (0.18f) : juce::Colour (0x05ffffff));
        // Each spoke is a copy. The move is measured from the untouched outer path, so shifting
        // the cached spokes themselves would push them further with each paint.
        for (auto spoke : cachedShapes.spokes)
        {
            spoke.applyTransform (move);
            g.strokePath (spoke, juce::PathStrokeType (0.8f));
        }
    }

    // Reforge pulse.
    if (reforgePulseActive)
    {
        // Now and reforgePulseStart have to be seconds on the same counter. Halfway through the
        // duration t is 0.5; the clamp holds it at 0 before the start and at 1 after the end.
        const float now = (float)(juce::Time::getMillisecondCounter() * 0.001);
        const float t = juce::jlimit (0.0f, 1.0f, (now - reforgePulseStart) / reforgePulseDuration);
        if (t >= 1.0f)
        {
            // Clearing the flag ends the pulse, and this frame draws no rings. The return leaves
            // paint altogether, so a layer added after this block would be missing from that one
            // frame.
            reforgePulseActive = false;
            return;
        }
        // The clip of the hexagon stack has been lifted by now, so the rings may grow past the
        // core.
        const float grow = PrismCoreGeometry::pulseGrow (t, core);
        for (const auto& ring : PrismCoreGeometry::pulseRings (t, zoz))
        {
            if (ring.alpha <= 0.0f)
                continue;
            const float diameter = grow * ring.diameterFactor;
            g.setColour (ring.colour.withAlpha (ring.alpha));
            g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (core.getCentre()), 2.0f);
        }
    }
}

// Builds the badge in layers: a dark base, the accent fill, the outline, a ring while it is on or
// flashing, and the caption last.
void PrismCoreComponent::AutoMutateOverlayButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float)juce::jmax (getWidth() - 2, 0);
    const float h = (float)juce::jmax (getHeight() - 2, 0);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const bool on = getToggleState();
    float flash = 0.0f;
    // A negative start means no flash. Otherwise the flash falls in a straight line from 1 to 0
    // within 360 ms, so at 90 ms it is 0.75. A start that lies ahead of the clock counts as 1.
    if (rebakeFlashStartMs >= 0.0)
    {
        const double elapsed = juce::Time::getMillisecondCounterHiRes() - rebakeFlashStartMs;
        if (elapsed < 360.0)
            flash = elapsed < 0.0 ? 1.0f : 1.0f - (float)(elapsed / 360.0);
    }

    const auto shape = PrismCoreGeometry::autoBadgeShape (w, h);
    const float hover = (highlighted || down) ? 0.12f : 0.0f;
    g.setColour (juce::Colours::black.withAlpha (0.46f + hover));
    g.fillPath (shape);
    const juce::Colour accent (on ? 0xffde7a00 : 0xff5e6974);
    // When on, the fill runs from 0.28 up to 0.60 with the flash, and hovering changes only the
    // dark base. When off, hovering doubles the fill from 0.12 to 0.24.
    g.setColour (accent.withAlpha (on ? 0.28f + 0.32f * flash : 0.12f + hover));
    g.fillPath (shape);
    g.setColour (accent.withAlpha ((juce::uint8)(on ? 0xe6 : 0x75)));
    g.strokePath (shape, juce::PathStrokeType (on ? 1.25f : 1.0f));

    if (on || flash > 0.0f)
    {
        // The ring stands 2 px out at rest and 5 px at full flash, and sinks back as the flash
        // fades.
        const float e = 3.0f * flash + 2.0f;
        g.setColour (accent.withAlpha (0.16f + 0.22f * flash));
        g.drawRoundedRectangle (1.0f - e, 1.0f - e, w + 2.0f * e, h + 2.0f * e, 7.0f, 1.2f + flash);
    }

    g.setFont (OrluneFonts::bold (7.0f));
    g.setColour (on ? juce::Colour (0xe0000000) : juce::Colour (0xb2ffffff));
    g.drawText ("AUTO", getLocalBounds(), juce::Justification::centred, false);
}
