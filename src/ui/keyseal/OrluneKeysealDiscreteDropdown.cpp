/*
 * Gives the choice menu first claim on each press and wheel step, passing what it declines to the
 * animated dropdown's own handlers; destruction cancels the bridge's gesture.
 */
#include "ui/keyseal/OrluneKeysealDiscreteDropdown.h"

OrluneKeysealDiscreteDropdown::OrluneKeysealDiscreteDropdown() = default;

OrluneKeysealDiscreteDropdown::~OrluneKeysealDiscreteDropdown()
{
    bridge.cancel();
}

void OrluneKeysealDiscreteDropdown::mouseDown (const juce::MouseEvent& e)
{
    if (!choiceMenu.mouseDown())
        OrluneDropdown::mouseDown (e);
}

void OrluneKeysealDiscreteDropdown::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!choiceMenu.mouseWheelMove (wheel))
        OrluneDropdown::mouseWheelMove (e, wheel);
}
