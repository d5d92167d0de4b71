#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A text button of a two-state choice parameter that, while Key Seal WRITE is on and the
// owner has set `keysealEnabled`, flips the selected note's lock instead of being pressed: a
// press on a note locked at 1 writes 0, otherwise 1, as one undo step named "Key Seal
// Discrete Toggle"; the button then shows the parameter's own state again. A refused press
// changes nothing. Otherwise it is a plain text button. Message thread only.
class OrluneKeysealDiscreteTextButton : public juce::TextButton
{
public:
    static constexpr const char* gestureName = "Key Seal Discrete Toggle";

    OrluneKeysealDiscreteTextButton() = default;
    explicit OrluneKeysealDiscreteTextButton (const juce::String& buttonText);
    // Cancels a gesture the bridge still runs.
    ~OrluneKeysealDiscreteTextButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    OrluneKeysealDiscreteControlBridge bridge;
    bool keysealEnabled = false;    // the owner has bound the button to its parameter
    bool bridgePressActive = false; // the press went to Key Seal
    bool plainPressActive = false;  // the press went to the button itself

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeysealDiscreteTextButton)
};
