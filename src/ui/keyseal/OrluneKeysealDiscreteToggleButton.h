#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteFlipButton.h"

// The toggle of a two-state choice parameter that flips the selected note's lock while Key
// Seal WRITE is on (see OrluneKeysealDiscreteFlipButton). Message thread only.
class OrluneKeysealDiscreteToggleButton : public OrluneKeysealDiscreteFlipButton<juce::ToggleButton>
{
public:
    using OrluneKeysealDiscreteFlipButton::OrluneKeysealDiscreteFlipButton;

private:
    JUCE_LEAK_DETECTOR (OrluneKeysealDiscreteToggleButton)
};
