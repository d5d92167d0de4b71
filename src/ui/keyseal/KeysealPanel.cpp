#include "ui/keyseal/KeysealPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void KeysealPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "KeysealPanel (page 6)");
}
