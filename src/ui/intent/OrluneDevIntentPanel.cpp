#include "ui/intent/OrluneDevIntentPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void orlune::intent::OrluneDevIntentPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "OrluneDevIntentPanel");
}
