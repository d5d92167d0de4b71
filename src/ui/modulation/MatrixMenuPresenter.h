#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The context menus of the matrix page and its footer.
struct MatrixMenus
{
    // How a menu is put on screen: asynchronously, for `target`, with `onResult` receiving the
    // chosen id (0 dismissed). It opens at the press that asked for it when that press was on
    // the target: a menu placed beside a target as large as the page would open far from the
    // click, below the page. Tests replace it.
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
        const auto press = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition().roundToInt();
        if (target.getScreenBounds().contains (press))
            options = options.withTargetScreenArea ({press.x, press.y, 1, 1});
        return options;
    }
};
