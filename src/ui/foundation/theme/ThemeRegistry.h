#pragma once

#include "ui/foundation/theme/ThemePalette.h"

#include <vector>

// One theme as the interface offers it. Copied by value wherever it is passed on; a theme
// is stored and looked up by its key, never by its position in the registry.
struct ThemeDescriptor
{
    ThemeID id;
    juce::String key;         // lower case, stored under "uiThemeKey" in the UI settings
    juce::String displayName; // shown in the theme menu
    bool listedInThemeMenu;
    bool overlaySkin; // drawn over a base theme by some panels; never a base theme
    Theme theme;      // makeTheme (id)
};

// The nine themes in their fixed order, which is the order of every lookup and of the theme
// menu. Row 0 ("orlune.ember_night") is the default; row 3 ("orlune.silk_grain") is the
// overlay skin and shares row 0's palette; row 8 is the one light theme. Built on first use
// and never changed, so references to rows stay valid; any thread.
const std::vector<ThemeDescriptor>& registry();
