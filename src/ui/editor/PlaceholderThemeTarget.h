#pragma once

#include "ui/foundation/ThemeMaterials.h"
#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune::ui
{
// Stands for a themed part of a page that is not built yet (an oscillator panel, an
// envelope panel, the FX rack, a page's content): it keeps the theme it was given and
// records each re-theming call under its name in the placeholder call log. It paints
// nothing. Message thread only.
class PlaceholderThemeTarget : public juce::Component
{
public:
    PlaceholderThemeTarget (juce::String targetName);

    void applyThemeDescriptor (const ThemeDescriptor& descriptor);
    void lookAndFeelChanged() override;

    juce::String themeKey; // of the last descriptor applied; empty before the first
};
} // namespace orlune::ui
