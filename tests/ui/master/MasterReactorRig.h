#pragma once

#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/master/MasterReactorPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace orlune::test::ui
{
inline const ThemeDescriptor& masterReactorTheme (const char* key)
{
    const auto* row = ThemeManager::findThemeByKey (key);
    return row != nullptr ? *row : registry().front();
}

// A 90 x 822 master section inside a host themed with a registry row, reading its meters from
// `reading` and counting the clip clears it asks for. Its timer and its polling are stopped:
// tests tick by hand.
struct MasterReactorRig
{
    explicit MasterReactorRig (MirewhelpAudioProcessor& processor, const ThemeDescriptor& row = registry().front())
    {
        look.loadTheme (row);
        host.setLookAndFeel (&look);
        host.setSize (90, 822);
        panel =
            std::make_unique<MasterReactorPanel> (processor, processor.getValueTreeState(), sliders, boxes, buttons);
        pollsFromConstruction = panel->isPolling();
        panel->stopPolling();
        panel->stopTimer();
        panel->readMeters = [this] { return reading; };
        panel->clearMeterClip = [this] { ++clipClears; };
        host.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 90, 822);
    }

    ~MasterReactorRig()
    {
        sliders.clear();
        panel.reset();
        host.setLookAndFeel (nullptr);
    }

    MasterReactorRig (const MasterReactorRig&) = delete;
    MasterReactorRig& operator= (const MasterReactorRig&) = delete;

    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            panel->timerCallback();
    }

    // Both channels at the level, the peak hold at `peak`.
    void feed (float rmsDb, float peak, bool clipped = false)
    {
        reading.rmsDb = {rmsDb, rmsDb};
        reading.peakDb = {peak, peak};
        reading.clipped = clipped;
    }

    void openShieldAtRest()
    {
        panel->shieldClosed = false;
        panel->shieldLevel = 0.0f;
    }

    CustomLookAndFeel look;
    juce::Component host;
    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments boxes;
    PanelBase::ButtonAttachments buttons;
    std::unique_ptr<MasterReactorPanel> panel;
    MasterReactorPanel::MeterReading reading;
    int clipClears = 0;
    bool pollsFromConstruction = false;
};

// The item of the menu or one of its sub-menus with this text, or null.
inline const juce::PopupMenu::Item* masterMenuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}
} // namespace orlune::test::ui
