#include "ui/header/HeaderColours.h"

HeaderColours makeHeaderColours (const OrluneUI::ThemeMaterials& materials) noexcept
{
    HeaderColours colours;
    if (materials.shell.tone != 1)
        return colours;

    // Near-white captions would vanish on the light bar: its own ink, the unlit ones a
    // little lighter, and the popup colours of its menu material.
    colours.navTextOn = materials.shell.textPrimary;
    // The unlit ones in full ink too: lighter, the thin face falls under 4.5:1 at 16 px. The lit
    // one keeps its cell and underline.
    colours.navTextOff = materials.shell.textPrimary;
    colours.signalAccent = juce::Colour (0xFFC8102Eu);
    colours.menuText = materials.menu.popupText;
    colours.menuHighlightBackground = materials.menu.popupHighlight;
    return colours;
}
