#pragma once

#include "ui/panels/OscillatorPanel.h"

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// Holds the menus the oscillator panels would show, with their options and result
// callbacks, for the scope of a test; a test chooses later through onResult.
struct OscPanelRecordedMenus
{
    struct Shown
    {
        juce::PopupMenu menu;
        juce::PopupMenu::Options options;
        std::function<void (int)> onResult;
    };
    OscPanelRecordedMenus()
        : previous (OscillatorPanel::menuPresenterStorage())
    {
        OscillatorPanel::menuPresenterStorage() =
            [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
        { shown.push_back ({std::move (menu), options, std::move (onResult)}); };
    }
    ~OscPanelRecordedMenus() { OscillatorPanel::menuPresenterStorage() = previous; }
    OscPanelRecordedMenus (const OscPanelRecordedMenus&) = delete;
    OscPanelRecordedMenus& operator= (const OscPanelRecordedMenus&) = delete;

    OscillatorPanel::MenuPresenter previous;
    std::vector<Shown> shown;
};

// Counts the change gestures a parameter begins.
struct OscPanelGestureCount : juce::AudioProcessorParameter::Listener
{
    explicit OscPanelGestureCount (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~OscPanelGestureCount() override { watched.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& watched;
    int gestures = 0;
};
} // namespace orlune::test::ui
