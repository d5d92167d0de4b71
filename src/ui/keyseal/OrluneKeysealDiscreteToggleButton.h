#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle of a two-state choice parameter that, while Key Seal WRITE is on and the owner has
// set `keysealEnabled`, flips the selected note's lock instead of the parameter: a click on
// a note locked at 1 writes 0, otherwise 1, as one undo step named "Key Seal Discrete
// Toggle"; the button then shows the parameter's own state again. A refused click changes
// nothing. Otherwise it is a plain toggle button. Message thread only.
class OrluneKeysealDiscreteToggleButton : public juce::ToggleButton
{
public:
    static constexpr const char* gestureName = "Key Seal Discrete Toggle";

    OrluneKeysealDiscreteToggleButton() = default;
    explicit OrluneKeysealDiscreteToggleButton (const juce::String& buttonText);
    ~OrluneKeysealDiscreteToggleButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    OrluneKeysealDiscreteControlBridge bridge;
    bool keysealEnabled = false;     // the owner lets the button take part in Key Seal
    bool keysealPressPending = false; // the press went to Key Seal
    bool plainPressPending = false;   // the press went to the button itself

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeysealDiscreteToggleButton)
};
