#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The context menus of the matrix page and its footer.
struct MatrixMenus
{
    // How a menu is put on screen: asynchronously, for `target`, with `onResult` receiving the
    // chosen id (0 dismissed). It opens at the pointer while the pointer is over the target
    // (the click that asked for it): a menu placed beside a target as large as the page would
    // open far from the click, below the page. Tests replace it.
    using MenuPresenter =
        std::function<void (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)>;

    static MenuPresenter& menuPresenterStorage()
    {
        static MenuPresenter presenter = [] (juce::PopupMenu menu, juce::Component& target,
                                             std::function<void (int)> onResult)
        { menu.showMenuAsync (optionsFor (target), std::move (onResult)); };
        return presenter;
    }

    static juce::PopupMenu::Options optionsFor (juce::Component& target)
    {
        auto options = juce::PopupMenu::Options().withTargetComponent (&target);
        const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        if (target.getScreenBounds().contains (pointer))
            options = options.withTargetScreenArea ({pointer.x, pointer.y, 1, 1});
        return options;
    }
};
