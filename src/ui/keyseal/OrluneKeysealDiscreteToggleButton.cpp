#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"

#include "ui/keyseal/KeysealGestureAdapter.h"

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

    if (bridge.state == 1)
    {
        const int written = bridge.latestIndex() == 0 ? 1 : 0;
        auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (bridge.processor, this);
        if (adapter != nullptr && adapter->updateDiscreteIndex (bridge.parameterId, written))
            bridge.end();
        else
            bridge.cancel();
    }
    else if (bridge.state == 2)
    {
        bridge.end();
    }
    setToggleState (bridge.parentIndex() != 0, juce::dontSendNotification);
    keysealPressPending = false;
}
