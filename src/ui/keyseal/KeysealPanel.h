#pragma once

#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessor;
class KeysealInteractionService;

// The Key Seal page (page 6): the per-note locks and their values. For now the editor's
// placeholder of the page with its value editor and its jump to a lock's control: it keeps
// whether it is the active page, counts the refreshes the editor asks of it and keeps the
// theme it was given. Message thread.
class KeysealPanel : public juce::Component
{
public:
    KeysealPanel (MirewhelpAudioProcessor& processor, KeysealInteractionService& service);

    void paint (juce::Graphics&) override;

    // The editor tells the page whether it is the page shown; the Key Seal service hears it.
    void setPageActive (bool active);
    // Reloads the page from the Key Seal controller.
    void refreshFromController (bool) { ++controllerRefreshes; }
    // Re-themes the lock page.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    // Shows the value editor over the page with `text`, focused.
    void showValueEditor (const juce::String& text);
    // Takes the value typed into the value editor and hides it.
    void commitValueTextEditor();

    // Filled by the editor, both with a target's parameter id: whether the page may offer the
    // jump to the target's control, and the jump itself (true when the control then shows).
    std::function<bool (const juce::String&)> canJumpToControl;
    std::function<bool (const juce::String&)> jumpToControl;

    MirewhelpAudioProcessor& processor;
    KeysealInteractionService& interactionService;
    juce::TextEditor valueEditor;
    bool pageActive = false;
    int controllerRefreshes = 0;
    juce::String themeKey; // of the last theme applied
    int valueCommits = 0;

private:
    bool hidingValueEditor = false; // hiding takes the focus away; that must not commit
};
