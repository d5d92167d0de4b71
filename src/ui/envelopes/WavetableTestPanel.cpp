#include "ui/envelopes/WavetableTestPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void WavetableTestPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "WavetableTestPanel (page 8)");
}
