#include "ui/mutation/RD_Panel2.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void RD_Panel2::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "RD_Panel2 (page 3)");
}
