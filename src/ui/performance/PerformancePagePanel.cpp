#include "ui/performance/PerformancePagePanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void PerformancePagePanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "PerformancePagePanel");
}
