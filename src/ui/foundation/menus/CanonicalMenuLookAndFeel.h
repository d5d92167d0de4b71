#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one look of every popup menu: a dark panel in the theme's menu colours with a thin
// light frame and a 2 px accent stripe on the left, rows in Rajdhani 16 with a rounded
// highlight and an accent tick bar, upper-case section headers underlined in the accent.
// One instance per process; the editor installs it as JUCE's default look-and-feel, so every
// component and menu without a look-and-feel of its own uses it, and re-themes it in place.
// Message thread.
namespace OrluneUI
{
// The shared instance, built on first use (themed with the registry's first row) and kept
// until the process exits.
juce::LookAndFeel_V4& canonicalMenuLnF();

// Re-themes the shared instance: the row's palette (its accent draws the stripe, tick bars
// and headers) and the seven popup colours of the row's materials (menu fields 5 to 11),
// including JUCE's five popup-menu colour ids (the header text's is the accent, as in the
// header's menu look; the standalone window's audio notice reads it). Open menus repaint on
// their next paint.
void rethemeCanonicalMenuLnF (const ThemeDescriptor& descriptor, const ThemeMaterials& materials);

// Makes the shared instance JUCE's default look-and-feel and then empties JUCE's typeface
// cache, which would otherwise keep the fallback face of a "Rajdhani" font looked up while
// another look was the default. From then on every font named "Rajdhani" draws in the
// embedded faces. The editor calls it while it is built.
void installDefaultLook();
} // namespace OrluneUI
