/*
 * Sends a press either to the bridge or to the stock text button and remembers which, so the
 * release finishes the same route even if keysealEnabled changes in between.
 */
#include "ui/keyseal/OrluneKeysealDiscreteTextButton.h"

OrluneKeysealDiscreteTextButton::OrluneKeysealDiscreteTextButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
}

OrluneKeysealDiscreteTextButton::~OrluneKeysealDiscreteTextButton()
{
    bridge.cancel();
}

void OrluneKeysealDiscreteTextButton::mouseDown (const juce::MouseEvent& e)
{
    bridgePressActive = plainPressActive = false;
    if (keysealEnabled && isEnabled() && bridge.begin (*this, gestureName) != 0)
    {
        bridgePressActive = true; // swallowed: no button press happens
        return;
    }
    plainPressActive = true;
    juce::TextButton::mouseDown (e);
}

void OrluneKeysealDiscreteTextButton::mouseUp (const juce::MouseEvent& e)
{
    if (plainPressActive)
    {
        plainPressActive = false;
        juce::TextButton::mouseUp (e);
        return;
    }
    if (!bridgePressActive)
        return;

    bridge.endWithFlippedIndex (*this);
    // This follows the end of the gesture, so the button shows the parameter, not the flipped
    // lock: parent index 0 shows as off.
    setToggleState (bridge.parentIndex() != 0, juce::dontSendNotification);
    bridgePressActive = false;
}
