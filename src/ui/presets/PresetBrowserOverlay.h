#pragma once

#include "online/PresetPreviewEngine.h"
#include "ui/presets/SourceTreePane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PresetManager;

namespace orlune
{
// The full-window preset browser. For now the editor's placeholder of the browser: it keeps
// the panel area the editor gives it (the rectangle its panel occupies inside the
// full-window overlay), shows and hides itself (Escape hides it), draws over the performance page when told so
// and repaints when re-themed. Message thread.
class PresetBrowserOverlay : public juce::Component
{
public:
    explicit PresetBrowserOverlay (PresetManager&) { setWantsKeyboardFocus (true); }

    void paint (juce::Graphics&) override;
    // Escape hides the browser.
    bool keyPressed (const juce::KeyPress&) override;
    // Re-themes the browser from its look-and-feel.
    void applyBrowserTheme();

    // Re-themes, shows the overlay in front with keyboard focus and aims it at full
    // visibility; already shown, it only comes to the front and takes focus.
    void show();
    // Aims the overlay at invisibility; at the end of the fade it is hidden and `onHidden`
    // runs. The fade comes with the browser's own work, so for now it ends at once.
    void hide();

    juce::Rectangle<int> panelArea;
    float targetVisibility = 0.0f; // 0..1; above 0.5 means shown or showing
    bool performanceBackdrop = false; // drawn with the performance page as its backdrop
    std::function<void()> onHidden;       // the fade-out has ended
    std::function<void()> onPresetLoaded; // a preset was loaded from the browser

    // The Community panes' previews: start or toggle one by its URL, stop it, and read its
    // state. The browser itself plays nothing.
    std::function<void (const juce::String& url)> onPreviewRequest;
    std::function<void()> onPreviewStop;
    std::function<online::PresetPreviewEngine::Snapshot()> onPreviewSnapshot;

    SourceTreePane sourceTree;
};
} // namespace orlune
