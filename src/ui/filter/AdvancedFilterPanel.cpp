#include "ui/filter/AdvancedFilterPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void AdvancedFilterPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "AdvancedFilterPanel");
}
