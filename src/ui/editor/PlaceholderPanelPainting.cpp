#include "ui/editor/PlaceholderPanelPainting.h"

#include "ui/foundation/OrluneFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

void paintPlaceholderPanel (juce::Graphics& g, const juce::Component& panel, const juce::String& caption)
{
    g.fillAll (panel.findColour (juce::ResizableWindow::backgroundColourId));

    const auto text = panel.findColour (juce::Label::textColourId);
    g.setColour (text.withMultipliedAlpha (0.25f));
    g.drawRect (panel.getLocalBounds(), 1);

    g.setColour (text);
    g.setFont (OrluneFonts::bold (18.0f));
    g.drawFittedText (caption, panel.getLocalBounds().reduced (10, 8), juce::Justification::topLeft, 2);
}
