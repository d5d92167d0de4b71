#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The envelope editor's view-lock toggle. Its text is a closed or an open padlock character;
// no installed font has those, so the button draws a padlock of its own in its text colour,
// closed while the text is the closed one, dimmed while disabled. Message thread.
class EnvelopeViewLockButton : public juce::ToggleButton
{
public:
    static juce::String lockedText();
    static juce::String unlockedText();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
