#pragma once

#include "presets/ABSlot.h"
#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The browser's details of the selected preset and its actions. For now the frame the
// browser lays out, with the preset it was given and the requests it reports. Message thread.
class PresetDetailsPane : public juce::Component
{
public:
    PresetDetailsPane();
    ~PresetDetailsPane() override;

    void setPreset (const PresetInfo& preset);
    void clearPreset();
    void paint (juce::Graphics&) override;

    std::function<void (const PresetInfo&)> onLoadRequested;
    std::function<void (const PresetInfo&)> onOverwriteRequested;
    std::function<void (const PresetInfo&, ABSlot)> onAssignToSlot;
    std::function<void (const PresetInfo&)> onMoreLikeThis;
    std::function<void()> onSurpriseMe;
    std::function<void (PresetInfo)> onMetadataChanged;
    std::function<void (const PresetInfo&)> onExportRequested;
    std::function<void (const PresetInfo&)> onShareRequested;

    PresetInfo preset;
    bool hasPreset = false;
    bool compact = false; // written by the browser's layout

private:
    JUCE_DECLARE_NON_COPYABLE (PresetDetailsPane)
};
} // namespace orlune
