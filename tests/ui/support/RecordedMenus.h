#pragma once

#include "ui/foundation/menus/MenuPresenter.h"

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// Holds the menus the editor would show, with their options and result callbacks, for the
// scope of a test: while one lives, every control's menu lands here instead of on screen, and
// a test chooses later through onResult.
struct RecordedMenus
{
    struct Menu
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        juce::Component* target; // the options' target component
        std::function<void (int)> onResult;
    };

    RecordedMenus()
        : previous (orlune::ui::menuPresenter())
    {
        orlune::ui::menuPresenter() = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                              std::function<void (int)> onResult) {
            menus.push_back ({std::move (menu), options, options.getTargetComponent(), std::move (onResult)});
        };
    }
    ~RecordedMenus() { orlune::ui::menuPresenter() = previous; }

    RecordedMenus (const RecordedMenus&) = delete;
    RecordedMenus& operator= (const RecordedMenus&) = delete;

    orlune::ui::MenuPresenter previous;
    std::vector<Menu> menus;
};
} // namespace orlune::test::ui
