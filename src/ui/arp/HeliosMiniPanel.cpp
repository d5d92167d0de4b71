#include "ui/arp/HeliosMiniPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void HeliosMiniPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "HeliosMiniPanel");
}
