/*
 * Flattens a popup menu into text lines in menu order, without descending into submenus, so that a
 * test can compare a whole menu at once.
 */
#include "ui/support/MenuDescription.h"

namespace orlune::test::ui
{
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.push_back ("---");
            continue;
        }
        auto line = juce::String (item.itemID) + " " + item.text;
        if (item.isSectionHeader)
            line << " (header)";
        // A section header never gets the disabled mark, whatever its isEnabled says.
        if (!item.isSectionHeader && !item.isEnabled)
            line << " (disabled)";
        if (item.isTicked)
            line << " (ticked)";
        lines.push_back (line.toStdString());
    }
    return lines;
}
} // namespace orlune::test::ui
