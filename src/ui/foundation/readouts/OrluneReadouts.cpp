/*
 * Holds the process-wide readout mode in one function-local int, which the menu items write
 * through the returned reference, so a choice takes effect at the next read without a
 * notification.
 */
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/menus/MenuPresenter.h"

namespace OrluneReadouts
{
int& modeStorage()
{
    static int mode = native;
    return mode;
}

void addReadoutModeItems (juce::PopupMenu& menu, juce::Component* toRepaint)
{
    menu.addSectionHeader ("READOUTS");

    const auto current = modeStorage();
    const std::pair<Mode, const char*> items[] = {{native, "Native"}, {legacy, "Legacy"}, {off, "Off"}};
    for (const auto& [mode, text] : items)
    {
        // The init-capture copies the mode because a structured binding cannot be captured by name
        // in C++17. `current` was read once above, so the tick shows the mode at building time.
        menu.addItem (text, true, current == mode,
                      [mode = mode, target = juce::Component::SafePointer<juce::Component> (toRepaint)]
                      {
                          modeStorage() = mode;
                          if (auto* component = target.getComponent())
                              component->repaint();
                      });
    }
    menu.addSeparator();
}

void showReadoutModeMenu (juce::Component& component)
{
    juce::PopupMenu menu;
    addReadoutModeItems (menu, &component);
    orlune::ui::showMenu (std::move (menu), component);
}
} // namespace OrluneReadouts
