#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteFlipButton.h"

// The text button of a two-state choice parameter (a command-style switch such as FREEZE)
// that flips the selected note's lock while Key Seal WRITE is on (see
// OrluneKeysealDiscreteFlipButton). Message thread only.
class OrluneKeysealDiscreteTextButton : public OrluneKeysealDiscreteFlipButton<juce::TextButton>
{
public:
    using OrluneKeysealDiscreteFlipButton::OrluneKeysealDiscreteFlipButton;

private:
    JUCE_LEAK_DETECTOR (OrluneKeysealDiscreteTextButton)
};
