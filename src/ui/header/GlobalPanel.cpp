#include "ui/header/GlobalPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void GlobalPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "GlobalPanel (page 4)");
}
