/*
 * Lays out the menu's rows once, in the constructor, stacking each at the height the look-and-feel
 * asks for; painting and the area queries then read only those stored rows. Items are copied, so
 * later changes to the menu do not show.
 */
#include "ui/support/PopupMenuPicture.h"

#include <utility>

namespace orlune::test::ui
{
PopupMenuPicture::PopupMenuPicture (const juce::PopupMenu& menu, int width, juce::LookAndFeel* lookToUse,
                                    bool withHighlights)
{
    // Must come before getLookAndFeel, so that rows are measured with the look that later paints
    // them. Null leaves the inherited or default look in force.
    setLookAndFeel (lookToUse);
    auto& look = getLookAndFeel();
    const auto border = look.getPopupMenuBorderSize();
    int y = border;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int idealWidth = 0, idealHeight = 0;
        look.getIdealPopupMenuItemSize (item.text, item.isSeparator, 0, idealWidth, idealHeight);
        if (item.isSectionHeader) // as JUCE's header rows grow their ideal size
            idealHeight += idealHeight / 2;
        rows.push_back ({item, {0, y, width, idealHeight}});
        y += idealHeight;
    }
    setSize (width, y + border);

    if (!withHighlights)
        return;
    const auto choosable = [] (const Row& row)
    { return row.item.isEnabled && !row.item.isSeparator && !row.item.isSectionHeader; };
    bool hovered = false;
    // A ticked row skips std::exchange and so does not use up the hover: with choosable rows A, B
    // (ticked) and C, A is highlighted as hovered, B as ticked, and C stays plain.
    for (auto& row : rows)
        if (choosable (row) && (row.item.isTicked || !std::exchange (hovered, true)))
            row.highlighted = true;
}

juce::Rectangle<int> PopupMenuPicture::rowArea (const juce::String& text) const
{
    for (const auto& row : rows)
        if (!row.item.isSeparator && row.item.text == text)
            return row.area;
    return {};
}

juce::RectangleList<int> PopupMenuPicture::inactiveRowAreas() const
{
    juce::RectangleList<int> areas;
    for (const auto& row : rows)
        if (!row.item.isEnabled && !row.item.isSeparator && !row.item.isSectionHeader)
            areas.add (row.area);
    return areas;
}

juce::Rectangle<int> PopupMenuPicture::separatorArea (int index) const
{
    // The && lets index count down on separators only: from 1, the first separator lowers it to 0
    // and the second matches. A negative index matches none.
    for (const auto& row : rows)
        if (row.item.isSeparator && index-- == 0)
            return row.area;
    return {};
}

void PopupMenuPicture::paint (juce::Graphics& g)
{
    auto& look = getLookAndFeel();
    const juce::PopupMenu::Options options;
    look.drawPopupMenuBackgroundWithOptions (g, getWidth(), getHeight(), options);
    for (const auto& row : rows)
    {
        if (row.item.isSectionHeader)
            look.drawPopupMenuSectionHeaderWithOptions (g, row.area, row.item.text, options);
        else
            look.drawPopupMenuItemWithOptions (g, row.area, row.highlighted, row.item, options);
    }
}
} // namespace orlune::test::ui
