#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The context menus of the matrix page and its footer.
struct MatrixMenus
{
    // How a menu is put on screen: asynchronously, targeted at `target`, with `onResult`
    // receiving the chosen id (0 dismissed). Tests replace it.
    using MenuPresenter =
        std::function<void (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)>;

    static MenuPresenter& menuPresenterStorage()
    {
        static MenuPresenter presenter = [] (juce::PopupMenu menu, juce::Component& target,
                                             std::function<void (int)> onResult)
        { menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target), std::move (onResult)); };
        return presenter;
    }
};
