#include "ui/master/MasterMacroOverlay.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void MasterMacroOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "MasterMacroOverlay");
}
