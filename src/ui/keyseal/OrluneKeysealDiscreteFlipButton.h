#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A button (`Base`: juce::ToggleButton or juce::TextButton) of a two-state choice parameter
// that, while Key Seal WRITE is on and the owner has set `keysealEnabled`, flips the selected
// note's lock instead of being pressed: a press on a note locked at 1 writes 0, otherwise 1,
// as one undo step named "Key Seal Discrete Toggle"; the button then shows the parameter's
// own state again. A refused press changes nothing. Otherwise it is the plain button. The
// owner fills the bridge's processor, parameters and parameter id. Message thread only.
template <typename Base>
class OrluneKeysealDiscreteFlipButton : public Base
{
public:
    static constexpr const char* gestureName = "Key Seal Discrete Toggle";

    OrluneKeysealDiscreteFlipButton() = default;
    explicit OrluneKeysealDiscreteFlipButton (const juce::String& buttonText)
        : Base (buttonText)
    {
    }
    // Cancels a gesture the bridge still runs.
    ~OrluneKeysealDiscreteFlipButton() override { bridge.cancel(); }

    void mouseDown (const juce::MouseEvent& e) override
    {
        keysealPressPending = plainPressPending = false;
        if (keysealEnabled && this->isEnabled() && bridge.begin (*this, gestureName) != 0)
        {
            keysealPressPending = true; // swallowed: the button is not pressed
            return;
        }
        plainPressPending = true;
        Base::mouseDown (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (plainPressPending)
        {
            plainPressPending = false;
            Base::mouseUp (e);
            return;
        }
        if (!keysealPressPending)
            return;

        bridge.endWithFlippedIndex (*this);
        this->setToggleState (bridge.parentIndex() != 0, juce::dontSendNotification);
        keysealPressPending = false;
    }

    OrluneKeysealDiscreteControlBridge bridge;
    bool keysealEnabled = false;      // the owner lets the button take part in Key Seal
    bool keysealPressPending = false; // the press went to Key Seal
    bool plainPressPending = false;   // the press went to the button itself

private:
    JUCE_DECLARE_NON_COPYABLE (OrluneKeysealDiscreteFlipButton)
};
