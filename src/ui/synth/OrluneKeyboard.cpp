#include "ui/synth/OrluneKeyboard.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void OrluneKeyboard::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "OrluneKeyboard");
}
