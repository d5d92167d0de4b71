#pragma once

#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The browser's list of presets for the current query. For now the frame the browser lays
// out, with the gestures it reports. Message thread.
class PresetListPane : public juce::Component
{
public:
    PresetListPane();
    ~PresetListPane() override;

    void setCompact (bool shouldBeCompact);
    void paint (juce::Graphics&) override;

    std::function<void (const PresetInfo&)> onSelectionChanged;
    std::function<void (const PresetInfo&)> onPresetActivated; // load, keep the browser open
    std::function<void (const PresetInfo&)> onPresetConfirmed; // load, then close the browser
    std::function<void (const PresetInfo&)> onToggleFavorite;
    std::function<void (const PresetInfo&, juce::Rectangle<int>)> onShowIngredients;

    bool compact = false;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetListPane)
};
} // namespace orlune
