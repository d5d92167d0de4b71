/*
 * Turns a theme's materials into the browser's colours, decides which palette is in force and
 * draws the card shared by the browser's panes. Scopes register in one process-wide list whose
 * last entry is the active one: construction appends, activate moves to the end, destruction
 * removes. activeBrowserPalette reads that last entry, or a resting palette when the list is
 * empty. The list has no lock, so scopes and painting must stay on one thread.
 */
#include "ui/presets/BrowserPalette.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <algorithm>
#include <vector>

namespace orlune
{
// The soft colours repeat the RGB of the full ones: accentSoft is the accent at about 16% and
// highlightSoft the highlight at 14%, so change them together. The false isMaterialTheme sends the
// paint code down its dark branches.
BrowserPalette makeLegacyDarkBrowserPalette()
{
    BrowserPalette palette;
    palette.backdrop = juce::Colour (0xa8000000);
    palette.panelFill = juce::Colour (0xfb0a1016);
    palette.panelOutline = juce::Colour (0xff1f2b37);
    palette.accent = juce::Colour (0xff3fc6f2);
    palette.accentSoft = juce::Colour (0x293fc6f2);
    palette.textPrimary = juce::Colour (0xffe9eef3);
    palette.textSecondary = juce::Colour (0xff97a4b0);
    palette.fieldOutline = juce::Colour (0x14ffffff);
    palette.shadow = juce::Colour (0x99000000);
    palette.cardFill = juce::Colour (0xff0d141b);
    palette.cardOutline = juce::Colour (0xff18232e);
    palette.inputFill = juce::Colour (0xff121b24);
    palette.hairline = juce::Colour (0x0bffffff);
    palette.highlight = juce::Colour (0xffff8c1a);
    palette.highlightSoft = juce::Colour (0x24ff8c1a);
    palette.textMuted = juce::Colour (0xff8a96a2);
    palette.isMaterialTheme = false;
    return palette;
}

BrowserPalette makeBrowserPalette (const OrluneUI::ThemeMaterials& materials)
{
    // Shell and control are chosen as a pair, so inks are not mixed with the other pair's
    // surfaces. Both pointers are set once the ladder is passed, because its last branch returns.
    const OrluneUI::ShellPalette* shell = nullptr;
    const OrluneUI::ControlMaterial* control = nullptr;
    if (materials.forge.shell.tone == 1)
    {
        shell = &materials.forge.shell;
        control = &materials.forge.control;
    }
    else if (materials.shell.tone == 1)
    {
        shell = &materials.shell;
        control = &materials.control;
    }
    else
    {
        return makeLegacyDarkBrowserPalette();
    }

    const auto& s = *shell;
    const auto& c = *control;
    // Read from forge even when the primary pair was chosen. A fully transparent groupText counts
    // as unset, and the control's value text takes its place.
    const auto displayText = materials.forge.groupText;

    BrowserPalette palette;
    palette.backdrop = s.background.withAlpha ((juce::uint8) 0xc2);
    palette.panelFill = s.surfaceRaised.withAlpha ((juce::uint8) 0xfb);
    palette.panelOutline = s.highlightStrong.withAlpha ((juce::uint8) 0xe0);
    palette.accent = c.accent;
    palette.accentSoft = c.trackFill.withAlpha ((juce::uint8) 0x57);
    palette.textPrimary = displayText.getAlpha() != 0 ? displayText : c.valueText;
    palette.textSecondary = c.valueTextDim;
    palette.fieldOutline = s.border.withAlpha ((juce::uint8) 0x99);
    palette.shadow = s.shadow.withAlpha ((juce::uint8) 0x33);
    palette.cardFill = s.surfaceRaised.darker (0.025f).withAlpha ((juce::uint8) 0xfb);
    palette.cardOutline = s.highlightStrong.withAlpha ((juce::uint8) 0x9e);
    palette.inputFill = s.surfaceRaised.brighter (0.1f);
    palette.hairline = s.border.withAlpha ((juce::uint8) 0x52);
    palette.highlight = c.accent;
    palette.highlightSoft = c.accent.withAlpha ((juce::uint8) 0x1f);
    palette.textMuted = c.valueTextDim.withAlpha ((juce::uint8) 0xb8);
    // Secondary and muted texts (column heads, row numbers, the source rail) read on the cards.
    const auto card = palette.cardFill.withAlpha (1.0f).darker (0.06f);
    // Both inks are matched to an opaque, slightly darkened card, although cardFill itself lets a
    // little through. These lines must follow the assignments of cardFill and the two raw inks,
    // which they read.
    palette.textSecondary = OrluneUI::inkReaching (palette.textSecondary, card, OrluneUI::inkContrastFor (11.0f, false));
    palette.textMuted = OrluneUI::inkReaching (palette.textMuted, card, OrluneUI::inkContrastFor (11.0f, false));
    palette.isMaterialTheme = true;
    return palette;
}

// An amount of 0 returns the muted ink unchanged in both branches. With a material theme 1 gives
// exactly textPrimary; the legacy branch heads for white and does not stop at the primary text.
juce::Colour liftedMutedInk (const BrowserPalette& palette, float amount)
{
    return palette.isMaterialTheme ? palette.textMuted.interpolatedWith (palette.textPrimary, amount)
                                   : palette.textMuted.brighter (amount);
}

const OrluneUI::ThemeMaterials& browserFallbackThemeMaterials()
{
    // Built on the first call, which needs a registry with at least one theme; later calls return
    // the same object, whatever the registry holds by then.
    static const OrluneUI::ThemeMaterials materials = buildMaterialsForDescriptor (registry().front());
    return materials;
}

namespace
{
// The live browsers' scopes, the active one last.
std::vector<BrowserPaletteScope*>& liveScopes()
{
    // A function-local static exists as soon as the first scope asks for it, whatever the order of
    // static construction. The pointers do not own their scopes; each destructor takes its own
    // out.
    static std::vector<BrowserPaletteScope*> scopes;
    return scopes;
}

// The palette with no browser alive.
BrowserPalette& restingPalette()
{
    // Callers can write to this one, because activeBrowserPalette hands it out by reference while
    // no scope is alive.
    static BrowserPalette palette = makeLegacyDarkBrowserPalette();
    return palette;
}
} // namespace

BrowserPaletteScope::BrowserPaletteScope()
{
    // The new scope is active at once, with the legacy palette from its member initialiser, until
    // activate gives it another. The list holds this address, which is why a scope cannot be
    // copied.
    liveScopes().push_back (this);
}

BrowserPaletteScope::~BrowserPaletteScope()
{
    auto& scopes = liveScopes();
    // Removing a scope that is not last leaves the active palette alone; removing the last one
    // hands over to the scope before it. With A, B, C in the list, activating A gives B, C, A, and
    // destroying A then makes C active.
    scopes.erase (std::remove (scopes.begin(), scopes.end(), this), scopes.end());
    // The palette a test or a caller wrote with no browser alive does not outlive the browsers
    // either: the last to go leaves the legacy one.
    if (scopes.empty())
        restingPalette() = makeLegacyDarkBrowserPalette();
}

void BrowserPaletteScope::activate (const BrowserPalette& newPalette)
{
    palette = newPalette;
    auto& scopes = liveScopes();
    // Taken out before being appended, so a scope is listed once however often it is themed.
    scopes.erase (std::remove (scopes.begin(), scopes.end(), this), scopes.end());
    scopes.push_back (this);
}

// The reference points into the scope itself: it must not be kept beyond that scope's life, and it
// stops being the active palette when another scope is activated.
BrowserPalette& activeBrowserPalette()
{
    const auto& scopes = liveScopes();
    return scopes.empty() ? restingPalette() : scopes.back()->palette;
}

juce::Font browserFont (float height, bool bold, float extraKerning)
{
    return OrluneFonts::make (height, bold, extraKerning);
}

void drawCardBackground (juce::Graphics& g, juce::Rectangle<float> bounds, bool elevated)
{
    const auto& palette = activeBrowserPalette();
    juce::Path card;
    card.addRoundedRectangle (bounds, 8.0f);

    if (elevated)
    {
        // Drawn before the fill, which then covers the part of the shadow under the card.
        juce::DropShadow (palette.shadow, palette.isMaterialTheme ? 12 : 18, {}).drawForPath (g, card);
        g.setColour (palette.panelFill);
    }
    else
    {
        g.setColour (palette.cardFill);
    }
    g.fillPath (card);

    // The sheen stops 8 pixels from each side, where the rounded corners begin, so a card 16 wide
    // or less has none. Its top is cut to a whole pixel to keep the line sharp: a card at y 10.5
    // gets it at 11.
    if (bounds.getRight() - 8.0f > bounds.getX() + 8.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (palette.isMaterialTheme ? 0x33 : 0x06)));
        g.fillRect (juce::Rectangle<float> (bounds.getX() + 8.0f, (float) (int) (bounds.getY() + 1.0f),
                                            bounds.getWidth() - 16.0f, 1.0f));
    }

    // The outline goes last so that neither the fill nor the sheen covers it.
    g.setColour (elevated ? palette.panelOutline : palette.cardOutline);
    g.strokePath (card, juce::PathStrokeType (1.0f));
}
} // namespace orlune
