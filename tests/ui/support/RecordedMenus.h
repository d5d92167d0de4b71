#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Records the menus `Owner` would show (through its static menuPresenterStorage) with their
// targets and result callbacks, instead of showing them, for the scope of a test.
namespace orlune::test::ui
{
template <typename Owner>
struct RecordedMenus
{
    struct Menu
    {
        juce::PopupMenu menu;
        juce::Component* target;
        std::function<void (int)> onResult;
    };

    RecordedMenus()
        : previous (Owner::menuPresenterStorage())
    {
        Owner::menuPresenterStorage() =
            [this] (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)
        { menus.push_back ({std::move (menu), &target, std::move (onResult)}); };
    }
    ~RecordedMenus() { Owner::menuPresenterStorage() = previous; }

    RecordedMenus (const RecordedMenus&) = delete;
    RecordedMenus& operator= (const RecordedMenus&) = delete;

    typename Owner::MenuPresenter previous;
    std::vector<Menu> menus;
};
} // namespace orlune::test::ui
