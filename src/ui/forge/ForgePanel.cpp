#include "ui/forge/ForgePanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void ForgePanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "ForgePanel (page 5)");
}
