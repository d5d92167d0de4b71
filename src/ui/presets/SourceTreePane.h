#pragma once

#include "presets/PresetSourceType.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// The preset browser's tree of sources (factory, user, packs, favourites, recents, community
// catalog, installed). For now a shell that keeps the selected source and its sub-selection
// (a pack or folder name; empty for the whole source). Message thread only.
class SourceTreePane : public juce::Component
{
public:
    // Selects `source` with `subSelection`; with a notification, `onSourceSelected` follows.
    void selectSource (PresetSourceType source, const juce::String& subSelection, juce::NotificationType notification);

    PresetSourceType selectedSource = PresetSourceType::Factory;
    juce::String selectedSubSelection;
    std::function<void (PresetSourceType, const juce::String&)> onSourceSelected;
};
} // namespace orlune
