/*
 * Draws popup menus through shared painting helpers, taking panel and row colours from the look's
 * colour ids and the accents from the inherited theme materials. Rows are measured and painted
 * with the same getPopupMenuFont(), so the ideal width belongs to the text that is drawn. A row's
 * state is first reduced to a highlight flag and one ink, which then go to the row painter
 * together.
 */
#include "ui/foundation/menus/AccentMenuLookAndFeel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"

namespace orlune::ui
{
void AccentMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    OrluneUI::paintPopupMenuPanel (g, width, height, findColour (juce::PopupMenu::backgroundColourId),
                                   OrluneUI::whiteWithAlpha (0x1F), materials.menu.accentText);
}

// The shortcut text, icon and per-item colour are ignored here, so a colour set on an item does
// not show.
void AccentMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                               const juce::String& text, const juce::String&, const juce::Drawable*,
                                               const juce::Colour*)
{
    if (isSeparator)
    {
        OrluneUI::paintPopupMenuSeparator (g, area, OrluneUI::whiteWithAlpha (0x1A));
        return;
    }

    const bool highlighted = isActive && isHighlighted;
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const auto highlight = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    auto ink = highlighted ? OrluneUI::highlightedRowInk (findColour (juce::PopupMenu::highlightedTextColourId),
                                                          highlight, background, getPopupMenuFont())
                           : findColour (juce::PopupMenu::textColourId);
    // Dimming acts on the plain text colour, because the flag above already rules out a highlight
    // on an inactive row.
    if (!isActive)
        ink = OrluneUI::inactiveRowInk (ink);
    OrluneUI::paintAccentMenuRow (g, area, highlighted, isTicked, hasSubMenu, text,
                                  {highlight, ink, materials.menu.accent, getPopupMenuFont(), ellipsisOnLongText});
}

void AccentMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                       int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    OrluneUI::accentMenuRowSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth,
                                 idealHeight);
}
} // namespace orlune::ui
