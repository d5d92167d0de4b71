#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune::ui
{
// How the editor's menus reach the screen. Every control shows its context and choice menus
// through showMenu, which hands them to one presenter: by default JUCE's asynchronous popup,
// placed by the options (the target component, and the screen area when the menu opens
// somewhere other than beside it). `onResult` receives the chosen id, 0 when dismissed, and
// may be empty when the items carry their own actions. Tests replace the presenter through
// menuPresenter() to read what would be shown and choose later. Message thread only.
using MenuPresenter = std::function<void (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                          std::function<void (int)> onResult)>;

MenuPresenter& menuPresenter();

void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult = {});
// Beside `target`.
void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult = {});

// Targeted at `target`, opening at the last press when that press was on the target: a menu
// placed beside a target as large as a page would open far from the click.
juce::PopupMenu::Options menuOptionsAtPress (juce::Component& target);
// Targeted at `target`, opening at the pointer's position now.
juce::PopupMenu::Options menuOptionsAtPointer (juce::Component& target);
} // namespace orlune::ui
