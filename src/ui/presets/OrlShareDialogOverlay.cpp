#include "ui/presets/OrlShareDialogOverlay.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
OrlShareDialogOverlay::OrlShareDialogOverlay()
{
    setWantsKeyboardFocus (true);
}

OrlShareDialogOverlay::~OrlShareDialogOverlay() = default;

void OrlShareDialogOverlay::applyPalette()
{
    repaint();
}

void OrlShareDialogOverlay::updateShareState() {}

void OrlShareDialogOverlay::paint (juce::Graphics& g)
{
    drawCardBackground (g, getLocalBounds().toFloat(), true);
    g.setColour (activeBrowserPalette().textPrimary);
    g.setFont (browserFont (18.0f, true));
    g.drawText ("OrlShareDialogOverlay", getLocalBounds(), juce::Justification::centred, true);
}

void OrlShareDialogOverlay::resized() {}
} // namespace orlune
