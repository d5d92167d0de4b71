#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;

namespace orlune
{
// The full-window preset browser. For now the editor's placeholder of the browser: it keeps
// the panel area the editor gives it (the rectangle its panel occupies inside the
// full-window overlay) and repaints when re-themed. Message thread.
class PresetBrowserOverlay : public juce::Component
{
public:
    explicit PresetBrowserOverlay (PresetManager&) {}

    void paint (juce::Graphics&) override;
    // Re-themes the browser from its look-and-feel.
    void applyBrowserTheme();

    juce::Rectangle<int> panelArea;
};
} // namespace orlune
