#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace orlune::test::ui
{
// A popup menu JUCE has open on the desktop: its window's place on the screen and the texts
// of its items, as the items tell them to accessibility clients.
struct OpenMenu
{
    juce::Rectangle<int> screenBounds;
    juce::StringArray items;
};

inline std::vector<OpenMenu> openMenus()
{
    std::vector<OpenMenu> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == nullptr || !window->isVisible())
            continue;
        OpenMenu menu;
        for (auto* child : window->getChildren())
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                menu.items.add (handler->getTitle());
        if (menu.items.isEmpty())
            continue;
        menu.screenBounds = window->getScreenBounds();
        menus.push_back (menu);
    }
    return menus;
}

// Closes every open popup menu and waits until none is left.
inline void dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return openMenus().empty(); }));
}
} // namespace orlune::test::ui
