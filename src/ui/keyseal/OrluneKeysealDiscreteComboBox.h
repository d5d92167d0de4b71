#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteChoiceControl.h"

// The plain combo box of a choice parameter that locks the choice per note while Key Seal
// WRITE is on (see OrluneKeysealDiscreteChoiceControl). Message thread only.
class OrluneKeysealDiscreteComboBox : public OrluneKeysealDiscreteChoiceControl<juce::ComboBox>
{
    JUCE_LEAK_DETECTOR (OrluneKeysealDiscreteComboBox)
};
