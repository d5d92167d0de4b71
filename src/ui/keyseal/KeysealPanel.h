#pragma once

#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;

// The Key Seal page (page 6). For now the editor's placeholder of the page: it keeps whether
// it is the active page, counts the refreshes the editor asks of it and keeps the theme it was
// given. Message thread.
class KeysealPanel : public juce::Component
{
public:
    // The page takes the keyboard focus when the header opens it.
    explicit KeysealPanel (MirewhelpAudioProcessor&) { setWantsKeyboardFocus (true); }

    void paint (juce::Graphics&) override;

    // The editor tells the page whether it is the page shown.
    void setPageActive (bool active) { pageActive = active; }
    // Reloads the page from the Key Seal controller.
    void refreshFromController (bool) { ++controllerRefreshes; }
    // Re-themes the lock page.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    bool pageActive = false;
    int controllerRefreshes = 0;
    juce::String themeKey; // of the last theme applied
};
