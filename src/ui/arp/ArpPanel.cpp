#include "ui/arp/ArpPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void ArpPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "ArpPanel (page 2)");
}
