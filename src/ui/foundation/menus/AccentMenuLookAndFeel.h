#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

namespace orlune::ui
{
// The themed look's popup menus with an accent strip down the left edge, rounded highlights
// (never on an inactive row, which is dimmed), a tick bar, a small sub-menu triangle and rows
// sized to their text. The oscillator panel's and the master section's menus are drawn so;
// they differ only in what a text too long for its row does. Message thread.
class AccentMenuLookAndFeel : public CustomLookAndFeel
{
public:
    // `ellipsis`: a long text ends in an ellipsis; otherwise it is squeezed to fit.
    explicit AccentMenuLookAndFeel (bool ellipsis) : ellipsisOnLongText (ellipsis) {}

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    bool ellipsisOnLongText;
};
} // namespace orlune::ui
