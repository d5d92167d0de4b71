#include "ui/presets/BrowserTopBar.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
TagChip::TagChip (const juce::String& chipLabel)
    : juce::Button (chipLabel)
    , label (chipLabel)
{
}

TagChip::~TagChip() = default;

int TagChip::getBestWidthForHeight (int) const
{
    return juce::roundToInt (browserFont (11.5f, true, 0.06f).getStringWidthFloat (label.toUpperCase())) + 18;
}

void TagChip::paintButton (juce::Graphics&, bool, bool) {}

BrowserTopBar::BrowserTopBar()
{
    sortBox.addItem ("Name A-Z", 1);
    sortBox.setSelectedId (1, juce::dontSendNotification);
}

BrowserTopBar::~BrowserTopBar() = default;

void BrowserTopBar::setMode (BrowserMode newMode)
{
    mode = newMode;
    repaint();
}

void BrowserTopBar::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    resized();
    repaint();
}

void BrowserTopBar::paint (juce::Graphics& g)
{
    // The bar draws no card of its own: the panel's header rule shows below it.
    g.setColour (activeBrowserPalette().textMuted);
    g.setFont (browserFont (15.0f, true, 0.06f));
    g.drawFittedText (mode == BrowserMode::Community ? "BrowserTopBar (Community)" : "BrowserTopBar",
                      getLocalBounds().reduced (18, 10), juce::Justification::centredLeft, 1);
}
} // namespace orlune
