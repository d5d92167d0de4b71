#pragma once

#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/keyseal/OrluneKeysealDiscreteChoiceControl.h"

// The animated dropdown of a choice parameter that locks the choice per note while Key Seal
// WRITE is on (see OrluneKeysealDiscreteChoiceControl); hover, press and focus animate as on
// every dropdown. Message thread only.
class OrluneKeysealDiscreteDropdown : public OrluneKeysealDiscreteChoiceControl<OrluneDropdown>
{
    JUCE_LEAK_DETECTOR (OrluneKeysealDiscreteDropdown)
};
