#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace orlune
{
// The preset browser's small set of colours. Every browser paint routine reads the active
// palette at the moment it paints; nothing keeps a copy. Message thread.
struct BrowserPalette
{
    juce::Colour backdrop;      // scrim behind the browser
    juce::Colour panelFill;     // raised panels and elevated cards
    juce::Colour panelOutline;
    juce::Colour accent;
    juce::Colour accentSoft;    // button on-colours, text selection
    juce::Colour textPrimary;
    juce::Colour textSecondary;
    juce::Colour fieldOutline;
    juce::Colour shadow;        // drop shadow of elevated cards
    juce::Colour cardFill;      // flat card fill
    juce::Colour cardOutline;
    juce::Colour inputFill;
    juce::Colour hairline;
    juce::Colour highlight;     // warm highlight
    juce::Colour highlightSoft;
    juce::Colour textMuted;
    bool isMaterialTheme = false; // derived from a theme's materials
};

// The fixed dark palette the browser starts with.
BrowserPalette makeLegacyDarkBrowserPalette();

// The palette of a theme's materials. A theme carries browser colours when one of its two
// shell palettes is flagged by its tone (the alternative pair, Dedav's shell and control
// material, wins over the primary pair); any other theme gets the legacy palette.
BrowserPalette makeBrowserPalette (const OrluneUI::ThemeMaterials& materials);

// The materials of the registry's first theme, built once: what the browser uses when no
// themed look-and-feel sits above it.
const OrluneUI::ThemeMaterials& browserFallbackThemeMaterials();

// A browser's own palette, active from its making until it goes or another is made active:
// the active palette is the one of the live browser themed last, and the legacy dark one
// again once every browser has gone, so nothing a closed browser wore outlives it.
// Message thread.
class BrowserPaletteScope
{
public:
    BrowserPaletteScope();
    ~BrowserPaletteScope();
    BrowserPaletteScope (const BrowserPaletteScope&) = delete;
    BrowserPaletteScope& operator= (const BrowserPaletteScope&) = delete;

    // Sets this browser's palette and makes it the active one.
    void activate (const BrowserPalette& newPalette);

    BrowserPalette palette = makeLegacyDarkBrowserPalette();
};

// The active palette: the one of the browser activated last among those alive, else the
// legacy dark one.
BrowserPalette& activeBrowserPalette();

// The muted ink lifted by `amount` towards the primary text: brighter in the legacy dark
// palette, darker in a light theme's (where brightening would fade it into the cards).
juce::Colour liftedMutedInk (const BrowserPalette& palette, float amount);

// The browser's typeface, Rajdhani, at `height`.
juce::Font browserFont (float height, bool bold, float extraKerning = 0.0f);

// A rounded card (corner 8) in the active palette: elevated with a drop shadow on the panel
// fill, flat on the card fill; a faint sheen one pixel below the top and a 1-pixel outline.
void drawCardBackground (juce::Graphics& g, juce::Rectangle<float> bounds, bool elevated);
} // namespace orlune
