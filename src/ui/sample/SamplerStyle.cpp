/*
 * Paints the raised panels, chips, sunken chambers, hexagon texture and command tiles of the
 * sampler views from one palette held in a function-local static. syncFromComponent overwrites
 * that palette and the painters read it back through material() and lightShell(), so a paint that
 * skips the sync draws with the colours the last synced component left behind. The panel, chip,
 * chamber and tile painters start with a shadow and lay translucent fills and lines over it, so
 * reordering their calls changes the blended result. Sizes are clamped before drawing, and
 * gradients run in the same coordinates as the area they fill.
 */
#include "ui/sample/SamplerStyle.h"

#include "ui/foundation/colour/ColourContrast.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;

namespace
{
// The colours and the light flag travel together, so one assignment switches both and a painter
// cannot pair one theme's colours with another's flag.
struct SyncedPalette
{
    OrluneUI::SamplerMaterial material;
    bool lightShell = false;
};

// The first registry row's palette, for components without a themed look-and-feel above.
const SyncedPalette& firstRowPalette()
{
    // Built once, on the first call, and constant from then on. The registry must hold at least
    // one row by that time, because front() needs an element.
    static const SyncedPalette palette = []
    {
        const auto materials = buildMaterialsForDescriptor (registry().front());
        return SyncedPalette{materials.fxDisplays.sampler, materials.shell.tone == 1};
    }();
    return palette;
}

// The one mutable palette behind all the painters. It starts as a copy of the first row, and a
// sync assigns into the same object, so a reference taken from it stays valid but shows the new
// colours afterwards.
SyncedPalette& currentPalette()
{
    static SyncedPalette palette = firstRowPalette();
    return palette;
}

// Insets such as w - 2 go negative on very small areas: a panel 1 wide would give -1, which
// becomes 0 here. The position is left as given.
Rectangle<float> samplerClampedRect (float x, float y, float w, float h) noexcept
{
    return {x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)};
}

juce::ColourGradient makeVerticalGradient (Rectangle<float> area,
                                          std::initializer_list<std::pair<double, Colour>> stops)
{
    // The gradient starts with no colours, so the stops supply all of them. JUCE expects one at
    // position 0.0; the lists in these painters run from 0.0 to 1.0.
    juce::ColourGradient gradient;
    gradient.point1 = {area.getCentreX(), area.getY()};
    gradient.point2 = {area.getCentreX(), area.getBottom()};
    gradient.isRadial = false;
    for (const auto& [position, colour] : stops)
        gradient.addColour (position, colour);
    return gradient;
}
} // namespace

void SamplerStyle::syncFromComponent (const juce::Component& component)
{
    // getLookAndFeel already resolves through the parents to the default one. Climbing still
    // matters when a component on the way has a look-and-feel of another class: the cast fails
    // there, and the loop goes on to ancestors above it.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&c->getLookAndFeel()))
        {
            // The material is copied, so a later theme change shows only after the next sync.
            currentPalette() = SyncedPalette{themed->materials.fxDisplays.sampler, themed->materials.shell.tone == 1};
            return;
        }
    }
    // Assigned even when nothing themed was found; otherwise this component would be drawn in the
    // palette of whichever one was synced before it.
    currentPalette() = firstRowPalette();
}

// The reference is writable and refers to the shared palette: a change made through it reaches all
// the painters and lasts until the next sync.
OrluneUI::SamplerMaterial& SamplerStyle::material()
{
    return currentPalette().material;
}

bool SamplerStyle::lightShell()
{
    return currentPalette().lightShell;
}

Colour SamplerStyle::text()
{
    const auto& m = material();
    return lightShell() ? withAlphaByte (m.lightPrimaryText, 0xC7) : m.bodyText;
}

juce::Font SamplerStyle::font (float height, bool bold)
{
    return OrluneFonts::make (height, bold);
}

void SamplerStyle::fillHardwarePanel (juce::Graphics& g, Rectangle<float> area, float R, float a)
{
    const auto& m = material();
    const bool light = lightShell();
    const float x = area.getX(), y = area.getY();
    const float w = juce::jmax (0.0f, area.getWidth()), h = juce::jmax (0.0f, area.getHeight());
    // The area is rebuilt from the clamped size so that the gradient's end points and the filled
    // shape agree.
    area = {x, y, w, h};

    // The shadow goes first, 2 or 2.5 pixels lower and with a slightly larger radius, so that
    // mainly its lower edge shows past the body. The opacity argument scales this and each later
    // layer alike.
    g.setColour (withAlphaAmount (juce::Colours::black, (light ? 0.18f : 0.48f) * a));
    g.fillRoundedRectangle ({x, y + (light ? 2.0f : 2.5f), w, h}, R + 1.0f);

    if (light)
        fillVerticalGradient (g, area,
                              {{0.0, withAlphaAmount (m.lightPanelHigh, 0.98f * a)},
                               {0.42, withAlphaAmount (m.lightPanelHigh.interpolatedWith (m.lightPanelLow, 0.28f),
                                                       0.99f * a)},
                               {1.0, withAlphaAmount (m.lightPanelLow, a)}},
                              R);
    else
        fillVerticalGradient (g, area,
                              {{0.0, withAlphaAmount (m.panelTop, 0.72f * a)},
                               {0.40, withAlphaAmount (m.panelBody, 0.88f * a)},
                               {0.74, withAlphaAmount (m.panelLow, 0.98f * a)},
                               {1.0, withAlphaAmount (m.panelDeep, a)}},
                              R);

    g.setColour (light ? withAlphaAmount (m.lightEdge, 0.34f * a) : withAlphaAmount (juce::Colours::black, 0.42f * a));
    g.drawRoundedRectangle (samplerClampedRect (x + 1.0f, y + 2.0f, w - 2.0f, h - 2.0f), R - 1.0f, 1.0f);

    g.setColour (withAlphaAmount (juce::Colours::white, (light ? 0.42f : 0.042f) * a));
    g.drawRoundedRectangle (samplerClampedRect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), R, 1.0f);

    g.setColour (withAlphaAmount (juce::Colours::white, (light ? 0.34f : 0.045f) * a));
    g.drawLine (x + R, y + 1.0f, x + w - R, y + 1.0f, 1.0f);
}

juce::Colour SamplerStyle::readableOnPanels (juce::Colour ink, float height, bool bold)
{
    const auto& m = material();
    // The contrast asked for depends on text size and weight, so callers should pass the height
    // and weight they really draw with. The ink is then measured against several surface colours
    // of the current shell, not just one.
    const auto needed = OrluneUI::inkContrastFor (height, bold);
    return lightShell() ? OrluneUI::inkReaching (ink, {m.lightPanelHigh, m.lightPanelLow, m.lightWellTop, m.lightWellBottom}, needed)
                        : OrluneUI::inkReaching (ink, {m.panelTop, m.panelBody, m.panelLow}, needed);
}

void SamplerStyle::drawStatusChip (juce::Graphics& g, Rectangle<float> area, const juce::String& label, Colour accent,
                                   bool active)
{
    const auto& m = material();
    const bool light = lightShell();
    // Inactive chips weaken the accent wash, edge and side bar to 0.48 of their strength; the
    // shadow and the base keep their fixed alpha.
    const float a = active ? 1.0f : 0.48f;
    const float x = area.getX(), y = area.getY();
    const float w = juce::jmax (0.0f, area.getWidth()), h = juce::jmax (0.0f, area.getHeight());
    area = {x, y, w, h};

    g.setColour (withAlphaByte (juce::Colours::black, light ? 0x2E : 0x6B));
    g.fillRoundedRectangle ({x, y + 1.0f, w, h}, 4.0f);
    g.setColour (light ? withAlphaByte (m.lightPanelLow, 0xE0) : withAlphaByte (m.panelBody, 0xC7));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (withAlphaAmount (accent, 0.09f * a));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (light ? withAlphaAmount (m.lightEdge, 0.2f * a) : withAlphaAmount (juce::Colours::white, 0.045f * a));
    g.drawRoundedRectangle (area, 4.0f, 0.85f);
    g.setColour (withAlphaAmount (accent, 0.62f * a));
    g.fillRoundedRectangle ({x, y, juce::jmin (3.0f, w), h}, 2.0f);

    const auto ink = active ? accent : (light ? m.lightFaintText : m.faintText);
    // The alpha is applied before the contrast step, so the ink is judged as translucent as it
    // would be drawn. The 9.5 bold here must match the font set below.
    g.setColour (readableOnPanels (withAlphaByte (ink, 0xDB), 9.5f, true));
    g.setFont (font (9.5f, true));
    g.drawText (label.toUpperCase(), samplerClampedRect (x + 6.0f, y, w - 12.0f, h), juce::Justification::centred, false);
}

// Uses the same chamber and panel colours in light and dark shells, since it does not look at
// lightShell().
void SamplerStyle::drawInsetChamber (juce::Graphics& g, Rectangle<float> area, Colour accent, bool active, float R)
{
    const auto& m = material();
    const float x = area.getX(), y = area.getY();
    const float w = juce::jmax (0.0f, area.getWidth()), h = juce::jmax (0.0f, area.getHeight());
    area = {x, y, w, h};

    g.setColour (withAlphaByte (juce::Colours::black, 0xB2));
    // Reaches 1 pixel past each side and 2.8 below the area, so the surface needs that much margin
    // or the shadow is clipped.
    g.fillRoundedRectangle ({x - 1.0f, y + 0.8f, w + 2.0f, h + 2.0f}, R + 1.0f);
    fillVerticalGradient (g, area,
                          {{0.0, withAlphaByte (m.chamberTop, 0xE0)},
                           {0.52, withAlphaByte (m.chamberMid, 0xFA)},
                           {0.88, withAlphaByte (m.panelLow, 0xFA)},
                           {1.0, withAlphaByte (m.panelDeep, 0xFF)}},
                          R);
    g.setColour (withAlphaByte (juce::Colours::black, 0xBD));
    g.drawRoundedRectangle (samplerClampedRect (x + 1.0f, y + 2.0f, w - 2.0f, h - 2.0f), R - 1.0f, 1.05f);
    g.setColour (withAlphaByte (juce::Colours::white, 0x09));
    g.drawRoundedRectangle (samplerClampedRect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), R, 1.0f);

    if (active)
    {
        g.setColour (withAlphaByte (accent, 0x1F));
        // The radius has a floor of 2, so the accent ring stays rounded: R = 3 gives 2 rather than
        // 1.
        g.drawRoundedRectangle (samplerClampedRect (x + 2.0f, y + 2.0f, w - 4.0f, h - 4.0f), juce::jmax (R - 2.0f, 2.0f), 1.0f);
        g.setColour (withAlphaByte (accent, 0x14));
        g.drawLine (x + 10.0f, y + 1.0f, x + w - 10.0f, y + 1.0f, 1.0f);
    }
}

void SamplerStyle::fillVerticalGradient (juce::Graphics& g, Rectangle<float> area,
                                         std::initializer_list<std::pair<double, Colour>> stops, float cornerRadius)
{
    g.setGradientFill (makeVerticalGradient (area, stops));
    if (cornerRadius > 0.0f)
        g.fillRoundedRectangle (area, cornerRadius);
    else
        g.fillRect (area);
}

float SamplerStyle::hexCellSize (float requested) noexcept
{
    // The lower limit also keeps the texture loops moving: at 8 the rows advance by 6 pixels,
    // whereas a size of 0 would never advance.
    return juce::jlimit (8.0f, 24.0f, requested);
}

void SamplerStyle::drawSilkGrainHexTexture (juce::Graphics& g, Rectangle<float> area, Colour, float k, float s, bool)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f || k <= 0.0f)
        return;

    // Cells begin outside the area so that its edges are covered, and the clip cuts off the
    // overhang. The saved state gives the caller's clip back on return.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.toNearestInt());

    const float c = hexCellSize (s);
    // The width between the flat sides of a hexagon whose corner radius is c / 2: c = 16 gives
    // about 13.86.
    const float hw = c * 1.732051f * 0.5f;
    const float r = 0.5f * c;
    const float strength = juce::jlimit (0.0f, 1.0f, k);
    const auto shade = withAlphaAmount (juce::Colours::black, 0.3f * strength);
    const auto sheen = withAlphaAmount (juce::Colours::white, 0.04f * strength);
    const auto sheenShift = juce::AffineTransform::translation (0.5f, 0.5f);

    const juce::PathStrokeType stroke (1.0f);
    juce::Path cell;
    for (float rowY = y - c; rowY < y + h + c; rowY += 0.75f * c)
    {
        const int row = (int)((rowY - y) / (0.75f * c));
        const float shift = (row % 2 != 0) ? hw * 0.5f : 0.0f;
        for (float colX = x - hw + shift; colX < x + w + hw; colX += 2.0f * hw)
        {
            cell.clear();
            cell.addPolygon ({colX, rowY}, 6, r, 0.0f);
            g.setColour (shade);
            g.strokePath (cell, stroke);
            g.setColour (sheen);
            g.strokePath (cell, stroke, sheenShift);
        }
    }
}

juce::Path SamplerStyle::chamferedOutline (Rectangle<float> r, float c)
{
    // Runs clockwise from the top edge, just after the top-left cut. The cut is not limited here:
    // beyond half the shorter side the edges would cross.
    juce::Path p;
    p.startNewSubPath (r.getX() + c, r.getY());
    p.lineTo (r.getRight() - c, r.getY());
    p.lineTo (r.getRight(), r.getY() + c);
    p.lineTo (r.getRight(), r.getBottom() - c);
    p.lineTo (r.getRight() - c, r.getBottom());
    p.lineTo (r.getX() + c, r.getBottom());
    p.lineTo (r.getX(), r.getBottom() - c);
    p.lineTo (r.getX(), r.getY() + c);
    p.closeSubPath();
    return p;
}

float SamplerStyle::commandTileChamfer (Rectangle<float> area, float maximumChamfer) noexcept
{
    // Two cuts take at most half the width and nine tenths of the height, so a straight piece
    // remains on each side. With a maximum of 8, a 100 by 24 tile gets 8, and a 20 by 10 tile gets
    // min(5, 4.5, 8) = 4.5.
    return juce::jmin (0.25f * area.getWidth(), 0.45f * area.getHeight(), maximumChamfer);
}

void SamplerStyle::drawCommandTile (juce::Graphics& g, Rectangle<float> area, Colour accent, bool on, bool over,
                                    bool down, bool enabled, float maximumChamfer, float)
{
    const auto& m = material();
    const float a = enabled ? 1.0f : 0.34f;
    // The states add up, to 1.28 when on, hovered and pressed together. The top stop then reaches
    // 0.64 + 0.06 * 1.28 = 0.717, still below 1. A disabled tile keeps its state, only dimmed by
    // a.
    const float S = (on ? 0.55f : 0.0f) + (over ? 0.28f : 0.0f) + (down ? 0.45f : 0.0f);
    const float x = area.getX(), y = area.getY();
    const float w = juce::jmax (0.0f, area.getWidth()), h = juce::jmax (0.0f, area.getHeight());
    area = {x, y, w, h};
    // A negative maximum would turn the cuts outwards, so it is raised to 0, which gives a plain
    // rectangle.
    const float c = juce::jmax (0.0f, commandTileChamfer (area, maximumChamfer));

    const auto outline = chamferedOutline (area, c);

    g.setColour (withAlphaAmount (juce::Colours::black, 0.54f * a));
    g.fillPath (outline, juce::AffineTransform::translation (0.0f, 1.55f));
    g.setGradientFill (makeVerticalGradient (area, {{0.0, withAlphaAmount (m.panelTop, (0.64f + 0.06f * S) * a)},
                                                    {0.5, withAlphaAmount (m.panelBody, (0.78f + 0.05f * S) * a)},
                                                    {1.0, withAlphaAmount (m.panelDeep, 0.98f * a)}}));
    g.fillPath (outline);
    if (on || over || down)
    {
        g.setColour (withAlphaAmount (accent, (0.035f + 0.05f * S) * a));
        g.fillPath (outline);
    }
    g.setColour (withAlphaAmount (juce::Colours::white, (over ? 0.085f : 0.045f) * a));
    g.drawLine (x + 6.0f, y + 1.0f, x + w - 6.0f, y + 1.0f, 1.0f);
    g.setColour (withAlphaAmount (juce::Colours::black, 0.7f * a));
    g.drawLine (x + 5.0f, y + h - 1.0f, x + w - 5.0f, y + h - 1.0f, 1.0f);
    g.setColour (withAlphaAmount (juce::Colours::white, 0.05f * a));
    g.strokePath (outline, juce::PathStrokeType (0.85f));
    // On outranks hover and press, which share one strength. An idle tile still keeps a faint
    // accent bar.
    const float barStrength = on ? 0.48f : ((over || down) ? 0.30f : 0.16f);
    g.setColour (withAlphaAmount (accent, barStrength * a));
    g.drawLine (x + 7.0f, y + h - 1.5f, x + w - 7.0f, y + h - 1.5f, on ? 1.25f : 1.0f);
}
