#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// Holds the menus a control would show, with their result callbacks, for the scope of a test:
// `Control` is a class whose static menuPresenterStorage() puts its menus on screen
// (asynchronously, targeted at a component, with a result callback).
template <typename Control> struct RecordedMenus
{
    struct Menu
    {
        juce::PopupMenu menu;
        juce::Component* target;
        std::function<void (int)> onResult;
    };

    RecordedMenus()
        : previous (Control::menuPresenterStorage())
    {
        Control::menuPresenterStorage() = [this] (juce::PopupMenu menu, juce::Component& target,
                                                  std::function<void (int)> onResult) {
            menus.push_back ({std::move (menu), &target, std::move (onResult)});
        };
    }
    ~RecordedMenus() { Control::menuPresenterStorage() = previous; }

    RecordedMenus (const RecordedMenus&) = delete;
    RecordedMenus& operator= (const RecordedMenus&) = delete;

    typename std::remove_reference_t<decltype (Control::menuPresenterStorage())> previous;
    std::vector<Menu> menus;
};
} // namespace orlune::test::ui
