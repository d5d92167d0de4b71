/*
 * Offers each press and wheel step to the choice menu first and runs the stock combo box handler
 * only when the menu declines; destruction cancels the bridge's gesture.
 */
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"

OrluneKeysealDiscreteComboBox::OrluneKeysealDiscreteComboBox() = default;

OrluneKeysealDiscreteComboBox::~OrluneKeysealDiscreteComboBox()
{
    bridge.cancel();
}

void OrluneKeysealDiscreteComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (!choiceMenu.mouseDown())
        juce::ComboBox::mouseDown (e);
}

void OrluneKeysealDiscreteComboBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!choiceMenu.mouseWheelMove (wheel))
        juce::ComboBox::mouseWheelMove (e, wheel);
}
