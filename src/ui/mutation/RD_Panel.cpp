#include "ui/mutation/RD_Panel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void RD_Panel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "RD_Panel (page 7)");
}
