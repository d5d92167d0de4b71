#include "ui/synth/SynthPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"

void SynthPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "SynthPanel (page 0)");
}
