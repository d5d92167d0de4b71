/*
 * Splits presses between the bridge and the stock toggle, with one flag per route carrying the
 * choice from press to release.
 */
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"

OrluneKeysealDiscreteToggleButton::OrluneKeysealDiscreteToggleButton (const juce::String& buttonText)
    : juce::ToggleButton (buttonText)
{
}

OrluneKeysealDiscreteToggleButton::~OrluneKeysealDiscreteToggleButton()
{
    bridge.cancel();
}

void OrluneKeysealDiscreteToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // Both flags are cleared first, so a press whose release never arrived cannot steer this one.
    keysealPressPending = plainPressPending = false;
    if (keysealEnabled && isEnabled() && bridge.begin (*this, gestureName) != 0)
    {
        keysealPressPending = true; // swallowed: the button does not toggle
        return;
    }
    plainPressPending = true;
    juce::ToggleButton::mouseDown (e);
}

void OrluneKeysealDiscreteToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (plainPressPending)
    {
        plainPressPending = false;
        juce::ToggleButton::mouseUp (e);
        return;
    }
    if (!keysealPressPending)
        return;

    // A refused press comes here too: nothing is written, but the bridge returns to idle and can
    // begin again on the next press.
    bridge.endWithFlippedIndex (*this);
    setToggleState (bridge.parentIndex() != 0, juce::dontSendNotification);
    keysealPressPending = false;
}
