#include "ui/modulation/LivingMatrixPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void LivingMatrixPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "LivingMatrixPanel (page 1)");
}

void LivingMatrixPanel::drawConnectionCurves (juce::Graphics&, juce::Component&)
{
    ++connectionCurveDrawings;
}
